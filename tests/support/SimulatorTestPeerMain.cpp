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
//
// With --tool it plays the development tool for trying the simulator: it
// announces itself, prints what the simulator tells it (its presence, the
// channels and replay samples it asks for, its close) and takes
//
//   notice TEXT    a file notice as after a send or get, "FILE|DOCUMENT"
//                  (the tool announces itself first, as it does)
//   announce       the tool's announcement once more
//   hang / answer, quit   as above (quit announces the tool's close)

#include "SimulatorTestPeer.h"
#include "ToolTestPeer.h"

#include "platform/peerlink/PeerFolder.h"
#include "platform/peerlink/SimulatorIpc.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <cstdio>
#include <functional>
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
    std::fprintf(stderr, "usage: vexa_sim_test_peer [--tool] [--folder DIR] [--service NAME] [--hang]\n"
                         "commands on standard input: goto ID, marker N, macro TEXT, hang, answer, quit\n"
                         "with --tool: notice FILE|DOCUMENT, announce, hang, answer, quit\n");
}

void SayMessage(const TPeerFrame& frame)
{
    Say(QStringLiteral("message %1 (0x%2) from %3, LParam %4")
            .arg(frame.WParam)
            .arg(static_cast<uint32_t>(frame.WParam), 0, 16)
            .arg(frame.SenderId)
            .arg(frame.LParam));
}

// The commands of one input line for the peer; false for an unknown command.
using TCommand = std::function<bool(const QString& command, const QString& rest)>;

// Reads the commands from standard input until "quit" or its end.
int RunCommands(QCoreApplication& application, const TCommand& perform)
{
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
            if (command == QLatin1String("quit"))
                QCoreApplication::quit();
            else if (!perform(command, rest))
                Say(QStringLiteral("unknown command: %1").arg(line));
        }
    });
    return QCoreApplication::exec();
}

int PlayTool(QCoreApplication& application, const QString& folder, bool hang)
{
    TToolTestPeer tool;
    tool.OnMessage = SayMessage;
    if (!tool.Start(folder)) {
        std::fprintf(stderr, "vexa_sim_test_peer: %s\n", qPrintable(tool.ErrorText()));
        return 1;
    }
    Say(QStringLiteral("tool test peer %1 in %2").arg(tool.Id()).arg(folder));
    if (hang)
        tool.SetHung(true);
    const int status = RunCommands(application, [&](const QString& command, const QString& rest) {
        if (command == QLatin1String("notice") && !rest.isEmpty()) {
            Say(QStringLiteral("notice: %1").arg(QString::fromLatin1(ResultText(tool.SendFileNotice(rest.toUtf8())))));
        } else if (command == QLatin1String("announce")) {
            tool.Announce();
            Say(QStringLiteral("announced"));
        } else if (command == QLatin1String("hang")) {
            tool.SetHung(true);
            Say(QStringLiteral("hung"));
        } else if (command == QLatin1String("answer")) {
            tool.SetHung(false);
            Say(QStringLiteral("answering"));
        } else {
            return false;
        }
        return true;
    });
    tool.Close();
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QString folder = DefaultPeerFolder();
    QString service = QString::fromLatin1(ToolPeerRole);
    bool hang = false;
    bool playTool = false;
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--folder") && i + 1 < arguments.size()) {
            folder = arguments[++i];
        } else if (argument == QLatin1String("--service") && i + 1 < arguments.size()) {
            service = arguments[++i];
        } else if (argument == QLatin1String("--hang")) {
            hang = true;
        } else if (argument == QLatin1String("--tool")) {
            playTool = true;
        } else {
            Usage();
            return 2;
        }
    }
    if (playTool)
        return PlayTool(application, folder, hang);

    TSimulatorTestPeer peer;
    peer.OnFileNotice = [](const TFileNotice& notice) {
        Say(QStringLiteral("file notice from %1: %2").arg(notice.Sender).arg(QString::fromUtf8(notice.Text)));
    };
    peer.OnMessage = SayMessage;
    if (!peer.Start(folder)) {
        std::fprintf(stderr, "vexa_sim_test_peer: %s\n", qPrintable(peer.ErrorText()));
        return 1;
    }
    Say(QStringLiteral("simulator test peer %1 in %2").arg(peer.Id()).arg(folder));
    if (hang)
        peer.SetHung(true);

    const int status = RunCommands(application, [&](const QString& command, const QString& rest) {
        int32_t number = 0;
        if (command == QLatin1String("goto") && ReadNumber(rest, number)) {
            Say(QStringLiteral("goto: %1").arg(QString::fromLatin1(ResultText(peer.GotoChannel(number)))));
        } else if (command == QLatin1String("marker") && ReadNumber(rest, number)) {
            Say(QStringLiteral("marker: %1").arg(QString::fromLatin1(ResultText(peer.TimeMarker(number)))));
        } else if (command == QLatin1String("macro") && !rest.isEmpty()) {
            const TPeerSendResult result = peer.SendMacro(service, rest.toUtf8());
            Say(QStringLiteral("macro: %1").arg(QString::fromLatin1(ResultText(result))));
        } else if (command == QLatin1String("hang")) {
            peer.SetHung(true);
            Say(QStringLiteral("hung"));
        } else if (command == QLatin1String("answer")) {
            peer.SetHung(false);
            Say(QStringLiteral("answering"));
        } else {
            return false;
        }
        return true;
    });
    peer.Close();
    return status;
}
