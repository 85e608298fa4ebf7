// vexa_sim_test_peer: a stand-in simulator for trying the development tool's
// simulator link by hand. It joins the user's peer folder (or --folder DIR),
// announces itself, prints what the tool tells it and takes commands, one a
// line, on its standard input:
//
//   goto ID        ask the tool to show the channel ID (decimal or 0x... hex)
//   marker N       put the replay marker at sample N on the tool's graph
//   macro TEXT     send TEXT as a DDE macro to the tool's file-open service
//   hang / answer  stop answering (the tool waits in vain) / answer again
//   quit           announce the close and end (so does the end of the input)

#include "SimulatorTestPeer.h"

#include "platform/peerlink/PeerFolder.h"
#include "platform/peerlink/SimulatorIpc.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

using namespace vexa;
using namespace vexa::test;

namespace {

const char* ResultText(TPeerSendResult result)
{
    switch (result) {
    case TPeerSendResult::Handled:
        return "handled";
    case TPeerSendResult::NoPeer:
        return "no tool";
    case TPeerSendResult::TimedOut:
        return "no answer";
    case TPeerSendResult::Failed:
        return "failed";
    }
    return "";
}

void Say(const QString& line)
{
    QTextStream out(stdout);
    out << line << Qt::endl;
}

bool ReadNumber(const QString& text, int32_t& value)
{
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok, 0);
    if (!ok || number < INT32_MIN || number > 0xFFFFFFFFll)
        return false;
    value = static_cast<int32_t>(static_cast<uint32_t>(number & 0xFFFFFFFF));
    return true;
}

void Usage()
{
    std::fprintf(stderr, "usage: vexa_sim_test_peer [--folder DIR] [--service NAME] [--hang]\n"
                         "commands on standard input: goto ID, marker N, macro TEXT, hang, answer, quit\n");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QString folder = DefaultPeerFolder();
    QString service = QString::fromLatin1(ToolPeerRole);
    bool hang = false;
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--folder") && i + 1 < arguments.size()) {
            folder = arguments[++i];
        } else if (argument == QLatin1String("--service") && i + 1 < arguments.size()) {
            service = arguments[++i];
        } else if (argument == QLatin1String("--hang")) {
            hang = true;
        } else {
            Usage();
            return 2;
        }
    }

    TSimulatorTestPeer peer;
    peer.OnFileNotice = [](const TFileNotice& notice) {
        Say(QStringLiteral("file notice from %1: %2").arg(notice.Sender).arg(QString::fromUtf8(notice.Text)));
    };
    peer.OnMessage = [](const TPeerFrame& frame) {
        Say(QStringLiteral("message %1 (0x%2) from %3, LParam %4")
                .arg(frame.WParam)
                .arg(static_cast<uint32_t>(frame.WParam), 0, 16)
                .arg(frame.SenderId)
                .arg(frame.LParam));
    };
    if (!peer.Start(folder)) {
        std::fprintf(stderr, "vexa_sim_test_peer: %s\n", qPrintable(peer.ErrorText()));
        return 1;
    }
    Say(QStringLiteral("simulator test peer %1 in %2").arg(peer.Id()).arg(folder));
    if (hang)
        peer.SetHung(true);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&] {
        char buffer[4096];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer - 1);
        if (count <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        const QStringList lines = QString::fromLocal8Bit(buffer, count).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            const QString command = line.section(QLatin1Char(' '), 0, 0).trimmed();
            const QString rest = line.section(QLatin1Char(' '), 1).trimmed();
            int32_t number = 0;
            if (command == QLatin1String("goto") && ReadNumber(rest, number)) {
                Say(QStringLiteral("goto: %1").arg(QString::fromLatin1(ResultText(peer.GotoChannel(number)))));
            } else if (command == QLatin1String("marker") && ReadNumber(rest, number)) {
                Say(QStringLiteral("marker: %1").arg(QString::fromLatin1(ResultText(peer.TimeMarker(number)))));
            } else if (command == QLatin1String("macro") && !rest.isEmpty()) {
                Say(QStringLiteral("macro: %1")
                        .arg(QString::fromLatin1(ResultText(peer.SendMacro(service, rest.toUtf8())))));
            } else if (command == QLatin1String("hang")) {
                peer.SetHung(true);
                Say(QStringLiteral("hung"));
            } else if (command == QLatin1String("answer")) {
                peer.SetHung(false);
                Say(QStringLiteral("answering"));
            } else if (command == QLatin1String("quit")) {
                QCoreApplication::quit();
            } else {
                Say(QStringLiteral("unknown command: %1").arg(line));
            }
        }
    });
    const int status = QCoreApplication::exec();
    peer.Close();
    return status;
}
