// Peers in this process on real local sockets: a send waits for "handled",
// answers nest, a broadcast reaches every other peer, and a dead, hung or
// misbehaving peer costs no more than its time-out.

#include "platform/peerlink/PeerEndpoint.h"
#include "platform/peerlink/PeerFolder.h"

#include "TempDir.h"
#include "WaitUntil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace vexa;

namespace {

// Every test uses a "vexa" folder inside its own temporary directory, so sockets from one test
// never meet another.
QString FolderIn(const TempDir& dir) { return QString::fromStdString(dir.File("vexa")); }

// Binds a socket at path and closes it without removing the file, as a
// program that crashed leaves it.
void LeaveDeadSocket(const QString& path)
{
    // bind creates the socket file, but without listen nothing accepts, so a connection to it is
    // refused. The address is zero-initialised, so the copied path stays zero-terminated when it
    // is shorter than sun_path.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

} // namespace

// SendMessage takes the target's id, then WParam and LParam. The simulator's handler sends back to
// the tool while the tool's own send is still waiting, and the trace order shows the tool's
// handler running inside that wait.
TEST(PeerExchange, AnswersNestInsideTheSend)
{
    TempDir dir;
    TPeerEndpoint tool(QStringLiteral("vexadev"), 101);
    TPeerEndpoint simulator(QStringLiteral("vexasim"), 202);
    ASSERT_TRUE(tool.Open(FolderIn(dir))) << tool.ErrorText().toStdString();
    ASSERT_TRUE(simulator.Open(FolderIn(dir)));
    std::vector<std::string> trace;
    simulator.OnFrame = [&](const TPeerFrame& frame) {
        trace.push_back("simulator got " + std::to_string(frame.WParam));
        EXPECT_EQ(simulator.SendMessage(frame.SenderId, 6, 202), TPeerSendResult::Handled);
        trace.push_back("simulator answered");
    };
    tool.OnFrame = [&](const TPeerFrame& frame) {
        EXPECT_EQ(frame.SenderId, 202u);
        trace.push_back("tool got " + std::to_string(frame.WParam) + " from " + std::to_string(frame.LParam));
    };
    EXPECT_EQ(tool.SendMessage(202, 5, 101), TPeerSendResult::Handled);
    trace.push_back("send returned");
    EXPECT_EQ(trace, (std::vector<std::string>{"simulator got 5", "tool got 6 from 202", "simulator answered",
                                               "send returned"}));
}

TEST(PeerExchange, BroadcastReachesEveryOtherPeerButNoService)
{
    TempDir dir;
    TPeerEndpoint tool(QStringLiteral("vexadev"), 101);
    TPeerEndpoint first(QStringLiteral("vexasim"), 202);
    TPeerEndpoint second(QStringLiteral("vexasim"), 303);
    // The service listens in the same folder under the name "vexadev-System" and shares the tool's
    // id 101. It does not count as a peer for the broadcast.
    TPeerServer service(101);
    for (TPeerEndpoint* peer : {&tool, &first, &second})
        ASSERT_TRUE(peer->Open(FolderIn(dir)));
    ASSERT_TRUE(service.Listen(FolderIn(dir), QStringLiteral("vexadev-System")));
    int toolGot = 0, firstGot = 0, secondGot = 0, serviceGot = 0;
    tool.OnFrame = [&](const TPeerFrame&) { ++toolGot; };
    first.OnFrame = [&](const TPeerFrame&) { ++firstGot; };
    second.OnFrame = [&](const TPeerFrame& frame) {
        ++secondGot;
        EXPECT_EQ(frame.WParam, 0x7FFFFFFA);
    };
    service.OnFrame = [&](const TPeerFrame&) { ++serviceGot; };
    // The broadcast reaches the two simulators and returns 2; the sender itself gets nothing.
    EXPECT_EQ(tool.BroadcastMessage(0x7FFFFFFA, 101), 2);
    EXPECT_EQ(toolGot, 0);
    EXPECT_EQ(firstGot, 1);
    EXPECT_EQ(secondGot, 1);
    EXPECT_EQ(serviceGot, 0);
    // No socket exists for id 999, so the send reports NoPeer.
    EXPECT_EQ(tool.SendMessage(999, 5, 101), TPeerSendResult::NoPeer);
}

TEST(PeerExchange, CopyDataArrivesWhole)
{
    TempDir dir;
    TPeerEndpoint tool(QStringLiteral("vexadev"), 101);
    TPeerEndpoint simulator(QStringLiteral("vexasim"), 202);
    ASSERT_TRUE(tool.Open(FolderIn(dir)));
    ASSERT_TRUE(simulator.Open(FolderIn(dir)));
    QByteArray got;
    simulator.OnFrame = [&](const TPeerFrame& frame) {
        EXPECT_EQ(frame.Kind, TPeerFrameKind::CopyData);
        got = frame.Data;
    };
    // The text is UTF-8 with a non-ASCII character, so the comparison checks that the bytes arrive
    // unchanged.
    const QByteArray text = QStringLiteral("/run/user/backup.idt|Kran Süd.idt").toUtf8();
    EXPECT_EQ(tool.SendCopyData(202, 0, text), TPeerSendResult::Handled);
    EXPECT_EQ(got, text);
}

TEST(PeerExchange, ADeadPeersSocketIsClearedAway)
{
    TempDir dir;
    TPeerEndpoint tool(QStringLiteral("vexadev"), 101);
    ASSERT_TRUE(tool.Open(FolderIn(dir)));
    // A socket whose program went without removing it: nobody answers there.
    const QString stale = QDir(FolderIn(dir)).filePath(QStringLiteral("vexasim-2147483000"));
    LeaveDeadSocket(stale);
    ASSERT_TRUE(QFile::exists(stale));
    // Its connection is refused: nobody there, and no answer is waited for
    // (that would be a time-out).
    EXPECT_EQ(tool.SendMessage(2147483000, 5, 101), TPeerSendResult::NoPeer);
    EXPECT_FALSE(QFile::exists(stale));
    // A broadcast clears it away too.
    LeaveDeadSocket(stale);
    ASSERT_TRUE(QFile::exists(stale));
    // The broadcast reaches nobody, returns 0, and removes the dead socket's file.
    EXPECT_EQ(tool.BroadcastMessage(5, 101), 0);
    EXPECT_FALSE(QFile::exists(stale));
}

TEST(PeerExchange, AHungPeerCostsTheTimeOut)
{
    TempDir dir;
    TPeerEndpoint tool(QStringLiteral("vexadev"), 101);
    ASSERT_TRUE(tool.Open(FolderIn(dir)));
    // The server listens under the simulator's socket name but never reads or answers, so the send
    // waits for the full PeerReplyTimeoutMs. 50 ms of slack below allows for timer rounding.
    QLocalServer hung;
    ASSERT_TRUE(hung.listen(QDir(FolderIn(dir)).filePath(QStringLiteral("vexasim-202"))));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(tool.SendMessage(202, 5, 101), TPeerSendResult::TimedOut);
    EXPECT_GE(clock.elapsed(), PeerReplyTimeoutMs - 50);
    // The time-out ends the wait; a busy machine may be late with it, never this late.
    EXPECT_LT(clock.elapsed(), PeerReplyTimeoutMs + test::EventWaitMs);
}

TEST(PeerExchange, MalformedOrOversizeFramesCloseTheirConnection)
{
    TempDir dir;
    TPeerEndpoint simulator(QStringLiteral("vexasim"), 202);
    ASSERT_TRUE(simulator.Open(FolderIn(dir)));
    int got = 0;
    simulator.OnFrame = [&](const TPeerFrame&) { ++got; };
    const QString path = QDir(FolderIn(dir)).filePath(QStringLiteral("vexasim-202"));

    // Connects directly and writes raw bytes. The event loop runs only while the socket is still
    // connected, because the disconnect may already have happened; 2 s caps the wait.
    auto sendBytes = [&](const QByteArray& bytes) {
        QLocalSocket socket;
        socket.connectToServer(path);
        EXPECT_TRUE(socket.waitForConnected(5000));
        socket.write(bytes);
        socket.flush();
        // The peer closes the connection without an answer.
        QEventLoop loop;
        QObject::connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        if (socket.state() != QLocalSocket::UnconnectedState)
            loop.exec();
        EXPECT_EQ(socket.state(), QLocalSocket::UnconnectedState);
        EXPECT_EQ(socket.readAll(), QByteArray());
    };
    char length[4];
    // A frame starts with a 4-byte little-endian length and one kind byte. The first frame
    // announces 65537 bytes; the second announces 5 with kind byte 7 and four zero bytes. Neither
    // reaches OnFrame.
    qToLittleEndian<uint32_t>(65537, length);
    sendBytes(QByteArray(length, 4) + QByteArray(1, '\3') + QByteArray(65537, 'x'));
    qToLittleEndian<uint32_t>(5, length);
    sendBytes(QByteArray(length, 4) + QByteArray(1, '\7') + QByteArray(4, '\0'));
    EXPECT_EQ(got, 0);
    // A sender that would go beyond the limit is refused before anything is sent.
    TPeerEndpoint tool(QStringLiteral("vexadev"), 101);
    ASSERT_TRUE(tool.Open(FolderIn(dir)));
    // 70000 bytes of copy data are refused on the sending side with Failed, and nothing arrives.
    EXPECT_EQ(tool.SendCopyData(202, 0, QByteArray(70000, 'x')), TPeerSendResult::Failed);
    EXPECT_EQ(got, 0);
    // The peer still answers proper frames.
    EXPECT_EQ(tool.SendMessage(202, 5, 101), TPeerSendResult::Handled);
    EXPECT_EQ(got, 1);
}

TEST(PeerExchange, AServiceReplacesAStaleSocketButNotALiveOne)
{
    TempDir dir;
    // PreparePeerFolder returns an empty string when it succeeds.
    ASSERT_EQ(PreparePeerFolder(FolderIn(dir)), QString());
    const QString name = QStringLiteral("vexadev-System");
    LeaveDeadSocket(QDir(FolderIn(dir)).filePath(name));
    TPeerServer first(1);
    // The dead socket left under the name is replaced. A second service then finds a live listener
    // there and is refused, while the first keeps listening.
    EXPECT_TRUE(first.ListenReplacingStale(FolderIn(dir), name)) << first.ErrorText().toStdString();
    TPeerServer second(2);
    EXPECT_FALSE(second.ListenReplacingStale(FolderIn(dir), name));
    EXPECT_TRUE(first.IsListening());
}

TEST(PeerExchange, AFolderOthersMayWriteIsRefused)
{
    TempDir dir;
    // mkdir's mode is reduced by the umask, so chmod sets 0777 explicitly. Open then refuses the
    // folder, the message names it, and the endpoint stays closed.
    ASSERT_EQ(::mkdir(dir.File("vexa").c_str(), 0777), 0);
    ::chmod(dir.File("vexa").c_str(), 0777);
    TPeerEndpoint tool(QStringLiteral("vexadev"), 101);
    EXPECT_FALSE(tool.Open(FolderIn(dir)));
    EXPECT_EQ(tool.ErrorText(), QStringLiteral("Other users may write into the folder \"%1\".").arg(FolderIn(dir)));
    EXPECT_FALSE(tool.IsOpen());
}
