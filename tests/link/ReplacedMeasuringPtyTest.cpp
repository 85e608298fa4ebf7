// A measuring request replaced again and again while its stream runs, over the
// real serial port against the master-module emulator on a pseudo-terminal at
// 57,600 baud (as a user who clicks one channel's box after another while
// measuring does). Each replacement stops the running stream by settling the
// line: the stop frame, then the quiet wait, in which the rest of the frame the
// master was sending comes in and is flushed, notice by notice. A flush that
// comes between the port's notice of new bytes and Qt's read of them leaves
// that read nothing to read, which Qt reports as an error of the port. The
// device is still there: the port stays open, and measuring goes on.

#include "FakeLinkFixture.h"
#include "StreamReceiver.h"

#include "PtyMasterEmulator.h"
#include "WaitUntil.h"

#include "link/ComInterface.h"
#include "link/SerialLinkPort.h"
#include "model/IDPCommands.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace vexa;
using namespace vexa::test;

namespace {

// The tool's thread serves more connections than the port (the window
// system's among them) and reads each until nothing is left, which leaves
// EAGAIN as the thread's last error. Qt reports a read of the port that finds
// nothing with the thread's last error: with EAGAIN, a ResourceError.
class TOtherConnection {
public:
    TOtherConnection() { EXPECT_EQ(::pipe2(fds_.data(), O_NONBLOCK | O_CLOEXEC), 0); }
    ~TOtherConnection()
    {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    TOtherConnection(const TOtherConnection&) = delete;
    TOtherConnection& operator=(const TOtherConnection&) = delete;

    void ReadToTheEnd()
    {
        char byte = 0;
        while (::read(fds_[0], &byte, 1) == 1) {
        }
    }

private:
    std::array<int, 2> fds_{-1, -1};
};

// Runs the thread's events a turn at a time, the other connection read to its
// end before each turn, until done() or the limit.
bool RunEventsUntil(TOtherConnection& other, const std::function<bool()>& done, int ms = EventWaitMs)
{
    QTimer wake;
    wake.start(int(StopCheckMs));
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > ms)
            return done();
        other.ReadToTheEnd();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

class ReplacedMeasuringPtyTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureQtApplication(); }

    TOtherConnection other;
    TempDir dir;
    ScriptedUserInteraction ui;
};

TEST_F(ReplacedMeasuringPtyTest, PortStaysOpenThroughEveryReplacement)
{
    constexpr int Replacements = 40;
    TPtyMasterEmulator emulator(true);
    // A master measuring 29 channels (6 + 29 x 10 data bytes: 52 ms on the
    // line), one frame after the other: a stop frame reaches it in the middle
    // of one, whose rest then comes in during the quiet wait.
    emulator.Emulator().StreamFrameLength = 296;
    emulator.Emulator().StreamPeriodUs = 1000;
    emulator.Start();
    QSettings settings(QString::fromStdString(dir.File("s.ini")), QSettings::IniFormat);
    settings.setValue("Communication/ComPort", QString::fromStdString(emulator.SlavePath()));
    settings.setValue("Communication/BaudRate", 57600);
    std::unique_ptr<TComInterface> link = TComInterface::CreateOnSerialPort(settings, false);
    ASSERT_TRUE(link->IsOpen());
    bool gone = false;
    int closes = 0;
    QObject::connect(&link->Port(), &TLinkPort::Gone, [&] { gone = true; });
    QObject::connect(link.get(), &TComInterface::OnOpenChanged, [&](bool open) { closes += open ? 0 : 1; });

    StreamReceiver receiver;
    // What the port and the link did, for the message of a failure.
    const auto outcome = [&] {
        std::string text = std::string("port ") + (link->IsOpen() ? "open" : "closed") + ", " +
                           (gone ? "device lost" : "device not lost") + ", closed " + std::to_string(closes) +
                           " times, errors:";
        if (receiver.errors.empty())
            text += " none";
        for (int code : receiver.errors)
            text += " \"" + link->ErrorText(code) + "\"";
        return text;
    };
    const auto ended = [&] { return gone || !link->IsOpen() || !receiver.errors.empty(); };
    size_t sinceReplaced = 0;
    const auto measure = [&] {
        link->StartCyclicRequest(TIDPMsg(cmdGetMeasValues), &receiver, cmdAck, cmdMeasValues, ReplyTimeout);
        sinceReplaced = receiver.counts.size();
    };
    // The master's acknowledge came: the stream of the last request runs.
    const auto acknowledged = [&] { return link->State() == lsCyclicRunning; };
    measure();
    for (int i = 0; i < Replacements; ++i) {
        // Once the stream runs, replaced at another moment of the frame
        // coming in each time (1 to 46 ms after a frame).
        ASSERT_TRUE(RunEventsUntil(other, [&] { return receiver.counts.size() > sinceReplaced || ended(); }) &&
                    !ended())
            << "no frame before replacement " << i << ": " << outcome();
        bool replaced = false;
        QTimer::singleShot(1 + 5 * (i % 10), link.get(), [&] {
            measure();
            replaced = true;
        });
        ASSERT_TRUE(RunEventsUntil(other, [&] { return replaced; })) << "replacement " << i;
        ASSERT_TRUE(RunEventsUntil(other, [&] { return acknowledged() || ended(); }) && !ended())
            << "replacement " << i << " not acknowledged: " << outcome();
    }
    // Frames keep coming after the last replacement.
    EXPECT_TRUE(RunEventsUntil(other, [&] { return receiver.counts.size() >= sinceReplaced + 2 || ended(); }) &&
                !ended())
        << "no frames after the last replacement: " << outcome();
    EXPECT_FALSE(gone) << outcome();
    EXPECT_EQ(closes, 0) << outcome();
    EXPECT_TRUE(link->IsOpen()) << outcome();
    EXPECT_EQ(receiver.errors, std::vector<int>{}) << outcome();
    link->StopCyclicRequest();
}

// The same at the port: bytes are in, the input is flushed before the port's
// notice of them is handled, and the read that the notice makes finds nothing.
// The device is still there: the port stays open and hears the next bytes.
TEST_F(ReplacedMeasuringPtyTest, InputFlushedBeforeItsReadIsNoLoss)
{
    int master = -1;
    int slave = -1;
    std::array<char, 256> name{};
    ASSERT_EQ(::openpty(&master, &slave, name.data(), nullptr, nullptr), 0);
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    {
        TSerialLinkPort port;
        port.SetPortName(QString::fromLatin1(name.data()));
        QString error;
        ASSERT_EQ(port.Open(error), TPortOpenResult::Opened) << error.toStdString();
        bool gone = false;
        int notices = 0;
        QObject::connect(&port, &TLinkPort::Gone, [&] { gone = true; });
        QObject::connect(&port, &TLinkPort::DataAvailable, [&] { ++notices; });

        const std::array<uint8_t, 3> bytes{1, 2, 3};
        ASSERT_EQ(::write(master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        pollfd in{slave, POLLIN, 0};
        ASSERT_EQ(::poll(&in, 1, EventWaitMs), 1);
        // One turn of the thread's events: the flush (an event already
        // queued), then the port's notice of the bytes.
        QMetaObject::invokeMethod(
            &port,
            [&] {
                port.FlushInput();
                other.ReadToTheEnd();
            },
            Qt::QueuedConnection);
        QCoreApplication::processEvents();
        bool turned = false;
        QMetaObject::invokeMethod(&port, [&] { turned = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(RunEventsUntil(other, [&] { return turned; }));
        EXPECT_EQ(notices, 0) << "the bytes were read before the flush";
        EXPECT_FALSE(gone);
        EXPECT_TRUE(port.IsOpen());

        ASSERT_EQ(::write(master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        EXPECT_TRUE(RunEventsUntil(other, [&] { return notices > 0 || gone; }));
        EXPECT_EQ(port.BytesAvailable(), bytes.size());
        EXPECT_TRUE(port.IsOpen());

        // A device that goes right after is lost at once all the same.
        ::close(master);
        master = -1;
        EXPECT_TRUE(RunEventsUntil(other, [&] { return gone; }));
        EXPECT_FALSE(port.IsOpen());
    }
    if (master >= 0)
        ::close(master);
    ::close(slave);
}

} // namespace
