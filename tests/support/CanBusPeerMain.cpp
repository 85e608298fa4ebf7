// vexa_can_peer: a node on a virtual CAN bus, for trying the simulator by hand
// and for tests that need the bus in another process.
//
//   vexa_can_peer --bus tcp://127.0.0.1:35468/can0 [--send ID:HEXBYTES ...]
//                 [--every MS] [--seconds N] [--quiet]
//
// It hosts the bus when it is the first node on that port, prints "ready" once
// connected, then one line per frame received: milliseconds since start, a TAB,
// the identifier in decimal, a TAB and the data bytes in hexadecimal. With
// --send it sends the given frames in turn, one every MS milliseconds (default
// 10). It ends after N seconds (default: when killed).

#include "CanBusPeer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTimer>

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace {

struct PeerOptions {
    QString url = QStringLiteral("tcp://127.0.0.1:35468/can0");
    std::vector<std::pair<uint32_t, QByteArray>> frames;
    int everyMs = 10;
    int seconds = 0;
    bool quiet = false;
};

bool ParseFrame(const QString& text, std::pair<uint32_t, QByteArray>& frame)
{
    const int colon = text.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    bool ok = false;
    frame.first = text.left(colon).toUInt(&ok);
    frame.second = QByteArray::fromHex(text.mid(colon + 1).toLatin1());
    return ok && frame.first <= 0x7FF && frame.second.size() <= 8;
}

bool ParseOptions(const QStringList& arguments, PeerOptions& options)
{
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == QLatin1String("--bus") && hasValue) {
            options.url = arguments[++i];
        } else if (argument == QLatin1String("--send") && hasValue) {
            std::pair<uint32_t, QByteArray> frame;
            if (!ParseFrame(arguments[++i], frame))
                return false;
            options.frames.push_back(frame);
        } else if (argument == QLatin1String("--every") && hasValue) {
            options.everyMs = arguments[++i].toInt();
        } else if (argument == QLatin1String("--seconds") && hasValue) {
            options.seconds = arguments[++i].toInt();
        } else if (argument == QLatin1String("--quiet")) {
            options.quiet = true;
        } else {
            return false;
        }
    }
    return options.everyMs > 0 && options.seconds >= 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.canbus.plugins.*=false"));
    PeerOptions options;
    if (!ParseOptions(QCoreApplication::arguments(), options)) {
        std::fprintf(stderr,
                     "usage: vexa_can_peer --bus tcp://127.0.0.1:PORT/can0 [--send ID:HEXBYTES ...] "
                     "[--every MS] [--seconds N] [--quiet]\n");
        return 2;
    }

    vexa::test::TCanBusPeer peer(options.url);
    if (!peer.Connected()) {
        std::fprintf(stderr, "vexa_can_peer: cannot connect to %s\n", qPrintable(options.url));
        return 1;
    }

    QElapsedTimer clock;
    clock.start();
    std::mutex output;
    if (!options.quiet) {
        peer.SetOnFrame([&](const vexa::test::TPeerFrame& frame) {
            std::lock_guard<std::mutex> lock(output);
            std::printf("%lld\t%u\t%s\n", static_cast<long long>(clock.elapsed()), frame.id,
                        frame.data.toHex(' ').constData());
            std::fflush(stdout);
        });
    }
    {
        std::lock_guard<std::mutex> lock(output);
        std::printf("ready %s\n", qPrintable(options.url));
        std::fflush(stdout);
    }

    QTimer sender;
    size_t next = 0;
    if (!options.frames.empty()) {
        QObject::connect(&sender, &QTimer::timeout, [&] {
            const auto& frame = options.frames[next];
            peer.Send(frame.first, frame.second);
            next = (next + 1) % options.frames.size();
        });
        sender.start(options.everyMs);
    }
    if (options.seconds > 0)
        QTimer::singleShot(options.seconds * 1000, &application, &QCoreApplication::quit);
    return QCoreApplication::exec();
}
