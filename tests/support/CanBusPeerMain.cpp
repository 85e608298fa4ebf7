// vexa_can_peer: a node on a virtual CAN bus, for trying the simulator by hand
// and for tests that need the bus in another process; it can play the master.
//
//   vexa_can_peer --bus tcp://127.0.0.1:35468/can0 [--send ID:HEXBYTES ...]
//                 [--identity OBJECT ...] [--command NODE:CODE ...]
//                 [--model NAME[:ADDRESS] ... | --full-set]
//                 [--every MS | --cycle MS] [--seconds N] [--quiet]
//
// It hosts the bus when it is the first node on that port (with our host, which
// notes each connection's refused lines on the standard error), and joins it,
// also a bus that another process hosts, through our own node (which notes
// the host's refused lines there too); it prints "ready" once connected, then
// one line per frame received: milliseconds since start, a TAB, the
// identifier in decimal, a TAB and the data bytes in hexadecimal. The
// frames to send are given by --send (any frame), --identity (the master's
// identity request for that object to all modules) and --command (a network
// command: node and code, in decimal), --model (a master cycle of that module:
// GJA, GJE, Nuv, GJA2, GJH, WYK8 or GJF2 at ADDRESS, default 0: the
// configuration that enables its inputs, its output frames and its input
// commands) and --full-set (the cycle of every model at every address it may
// have), in that order of the command line.
// They go out in turn, one every MS milliseconds (--every, default 10), or all
// together once per master cycle of MS milliseconds (--cycle). It ends after N
// seconds (default: when killed). Without --bus, or with wrong arguments, it
// prints its usage and ends with status 2.

#include "CanBusPeer.h"
#include "CanMaster.h"
#include "CanMasterModels.h"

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
    // The bus to join; there is no default, so that two tries never share a
    // bus by chance.
    QString url;
    std::vector<std::pair<uint32_t, QByteArray>> frames;
    int everyMs = 10;
    int cycleMs = 0;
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
        } else if (argument == QLatin1String("--identity") && hasValue) {
            bool ok = false;
            const uint object = arguments[++i].toUInt(&ok);
            if (!ok || object > 255)
                return false;
            options.frames.push_back(vexa::test::IdentityRequestFrame(static_cast<uint8_t>(object)));
        } else if (argument == QLatin1String("--command") && hasValue) {
            const QStringList parts = arguments[++i].split(QLatin1Char(':'));
            bool nodeOk = false;
            bool codeOk = false;
            const uint node = parts.size() == 2 ? parts[0].toUInt(&nodeOk) : 0;
            const uint code = parts.size() == 2 ? parts[1].toUInt(&codeOk) : 0;
            if (!nodeOk || !codeOk || node > 255 || code > 255)
                return false;
            options.frames.push_back(vexa::test::NetworkCommandFrame(static_cast<uint8_t>(node), static_cast<uint8_t>(code)));
        } else if (argument == QLatin1String("--model") && hasValue) {
            const QStringList parts = arguments[++i].split(QLatin1Char(':'));
            const auto model = vexa::test::ModelByName(parts[0]);
            bool addressOk = parts.size() == 1;
            const uint address = parts.size() == 2 ? parts[1].toUInt(&addressOk) : 0;
            if (!model || !addressOk || parts.size() > 2 || address >= vexa::test::ModelCommands(*model).addresses)
                return false;
            const auto cycle = vexa::test::MasterCycle(*model, static_cast<uint8_t>(address));
            options.frames.insert(options.frames.end(), cycle.begin(), cycle.end());
        } else if (argument == QLatin1String("--full-set")) {
            const auto cycle = vexa::test::FullSetCycle();
            options.frames.insert(options.frames.end(), cycle.begin(), cycle.end());
        } else if (argument == QLatin1String("--cycle") && hasValue) {
            options.cycleMs = arguments[++i].toInt();
            if (options.cycleMs <= 0)
                return false;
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
    return !options.url.isEmpty() && options.everyMs > 0 && options.seconds >= 0;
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
                     "[--identity OBJECT ...] [--command NODE:CODE ...] [--model GJA|GJE|Nuv|GJA2|GJH|WYK8|GJF2[:ADDRESS] "
                     "...] [--full-set] [--every MS | --cycle MS] [--seconds N] [--quiet]\n");
        return 2;
    }

    vexa::test::TCanBusPeer peer(options.url);
    if (!peer.Connected()) {
        std::fprintf(stderr, "vexa_can_peer: cannot connect to %s\n", qPrintable(options.url));
        return 1;
    }

    // It runs for long: the frames are printed, not kept.
    peer.SetKeepReceived(false);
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
    if (!options.frames.empty() && options.cycleMs > 0) {
        sender.setTimerType(Qt::PreciseTimer);
        QObject::connect(&sender, &QTimer::timeout, [&] { peer.SendMany(options.frames); });
        sender.start(options.cycleMs);
    } else if (!options.frames.empty()) {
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
