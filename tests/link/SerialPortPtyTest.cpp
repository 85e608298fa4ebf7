// The real serial port against the master-module emulator program on a
// pseudo-terminal: real bytes, real timing.

#include "FakeLinkFixture.h"
#include "StreamReceiver.h"

#include "PtyMasterEmulator.h"
#include "StallingWriter.h"
#include "ThreadCpuTime.h"
#include "WaitUntil.h"

#include "link/LinkTiming.h"
#include "link/SerialLinkPort.h"
#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/ProtocolErrors.h"

#include <QProcess>
#include <QTimer>

#include <chrono>
#include <string>
#include <vector>

using namespace vexa;
using namespace vexa::test;

namespace {

class SerialPortPtyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureQtApplication();
        emulator.start(QStringLiteral(VEXA_PTY_EMULATOR), {"--os-id", "10027", "--protocol", "5.20"});
        ASSERT_TRUE(emulator.waitForStarted(30000));
        ASSERT_TRUE(emulator.waitForReadyRead(60000));
        slavePath = QString::fromUtf8(emulator.readLine()).trimmed();
        ASSERT_TRUE(slavePath.startsWith("/dev/")) << slavePath.toStdString();
        settings = std::make_unique<QSettings>(QString::fromStdString(dir.File("s.ini")), QSettings::IniFormat);
        settings->setValue("Communication/ComPort", slavePath);
        settings->setValue("Communication/BaudRate", 57600);
    }
    void TearDown() override
    {
        link.reset();
        emulator.closeWriteChannel();
        if (!emulator.waitForFinished(5000))
            emulator.kill();
    }

    TempDir dir;
    QProcess emulator;
    QString slavePath;
    std::unique_ptr<QSettings> settings;
    ScriptedUserInteraction ui;
    std::unique_ptr<TComInterface> link;
};

TEST_F(SerialPortPtyTest, IdentifiesAndMeasuresOverARealPort)
{
    link = TComInterface::CreateOnSerialPort(*settings, false);
    ASSERT_TRUE(link->IsOpen()) << (ui.boxes.empty() ? "" : ui.boxes[0].Text);
    EXPECT_TRUE(ui.boxes.empty());
    // A pseudo-terminal keeps no line-error counters and has no modem lines.
    EXPECT_FALSE(static_cast<TSerialLinkPort&>(link->Port()).PollsLineErrors());
    EXPECT_FALSE(static_cast<TSerialLinkPort&>(link->Port()).PollsModemLines());
    EXPECT_FALSE(link->Port().Dsr());
    qint64 written = 0;
    QObject::connect(&link->Port(), &TLinkPort::BytesWritten, [&](qint64 n) { written += n; });

    const TIDPMsg& reply = link->SendAndWaitOrRaise(TIDPMsg(cmdIdentify), cmdIdentifyReply, ReplyTimeout, true);
    EXPECT_EQ(reply.GetByte(0), 5);
    EXPECT_EQ(reply.GetByte(1), 20);
    EXPECT_EQ(reply.GetWord(2), 10027);
    EXPECT_EQ(written, 5);
    // Answered at the first try: no time-out, no second try.
    EXPECT_EQ(link->RetryCount(), 0u);

    // An unknown request (no master has a command 250) is answered with an error reply.
    const TIDPMsg* error = link->SendAndWait(TIDPMsg(250), ReplyTimeout, false);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetCommand(), cmdError);

    StreamReceiver receiver;
    link->StartCyclicRequest(TIDPMsg(cmdGetMeasValues), &receiver, cmdAck, cmdMeasValues, ReplyTimeout);
    link->Port().WaitUntil([&] { return receiver.counts.size() >= 10 || !receiver.errors.empty(); });
    link->StopCyclicRequest();
    ASSERT_TRUE(receiver.errors.empty());
    for (size_t i = 0; i < receiver.counts.size(); ++i)
        EXPECT_EQ(receiver.counts[i], int32_t(i));
    size_t received = receiver.counts.size();
    link->Port().WaitFor(200);
    EXPECT_EQ(receiver.counts.size(), received);

    // After the stop the link answers requests again at once.
    EXPECT_NE(link->SendAndWait(TIDPMsg(cmdIdentify), ReplyTimeout, false), nullptr);
}

TEST_F(SerialPortPtyTest, RtsRefusedAndTimedByteWaitOnAPseudoTerminal)
{
    link = TComInterface::CreateOnSerialPort(*settings, false);
    ASSERT_TRUE(link->IsOpen());
    TLinkPort& port = link->Port();
    // No modem lines: refused, and the port goes on working.
    EXPECT_FALSE(port.SetRts(true));
    EXPECT_FALSE(port.SetRts(false));
    EXPECT_TRUE(port.IsOpen());
    EXPECT_TRUE(ui.boxes.empty());

    // With the frame assembler standing aside, the master's answer to a frame
    // stays for a raw read.
    link->SetRawMode(true);
    const std::vector<uint8_t> frame = {uint8_t(cmdIdentify), 0, 0, 0, 0};
    QString error;
    ASSERT_TRUE(port.WriteSlowly(frame, 0, error)) << error.toStdString();
    ASSERT_TRUE(port.WaitForInput(1000, [] { return false; }));
    uint8_t first = 0;
    EXPECT_EQ(port.Read(&first, 1), 1u);
    // Away with the rest of the answer, until the line has been quiet a while.
    do
        port.FlushInput();
    while (port.WaitForInput(300, [] { return false; }));
    // Nothing more comes: the wait ends at its time, or at once when stopped.
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(port.WaitForInput(150, [] { return false; }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
    // A wait far longer than a busy machine's delays, stopped at once.
    start = std::chrono::steady_clock::now();
    EXPECT_FALSE(port.WaitForInput(4 * EventWaitMs, [] { return true; }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(EventWaitMs));
    link->SetRawMode(false);
    EXPECT_NE(link->SendAndWait(TIDPMsg(cmdIdentify), ReplyTimeout, false), nullptr);
}

TEST_F(SerialPortPtyTest, MissingDeviceIsReported)
{
    settings->setValue("Communication/ComPort", QString::fromStdString(dir.File("no-such-tty")));
    link = TComInterface::CreateOnSerialPort(*settings, false);
    EXPECT_FALSE(link->IsOpen());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].Text, "Port is missing");
}

} // namespace

namespace {

// The emulator in this process (its own thread) on a pseudo-terminal, for faults
// in real time.
class PtyFaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureQtApplication();
        settings = std::make_unique<QSettings>(QString::fromStdString(dir.File("s.ini")), QSettings::IniFormat);
        settings->setValue("Communication/ComPort", QString::fromStdString(emulator.SlavePath()));
        settings->setValue("Communication/BaudRate", 57600);
    }
    void TearDown() override
    {
        link.reset();
        emulator.Stop();
    }
    void Open()
    {
        emulator.Start();
        link = TComInterface::CreateOnSerialPort(*settings, false);
        ASSERT_TRUE(link->IsOpen());
    }

    TempDir dir;
    TPtyMasterEmulator emulator{true};
    std::unique_ptr<QSettings> settings;
    ScriptedUserInteraction ui;
    std::unique_ptr<TComInterface> link;
};

TEST_F(PtyFaultTest, SplitReplyIsTakenWhenItsLastPartArrives)
{
    // Three parts 150 ms apart: 300 ms in all, more than the 223 ms time-out,
    // which each part restarts.
    emulator.Emulator().InjectFault({TFaultKind::SplitFrame, 150'000, 3, 0});
    Open();
    auto start = std::chrono::steady_clock::now();
    const TIDPMsg& reply = link->SendAndWaitOrRaise(TIDPMsg(cmdIdentify), cmdIdentifyReply, ReplyTimeout, false);
    EXPECT_EQ(reply.GetCommand(), cmdIdentifyReply);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}

TEST_F(PtyFaultTest, BadChecksumIsRetriedAfterTheResync)
{
    emulator.Emulator().InjectFault({TFaultKind::BadChecksum});
    Open();
    const TIDPMsg& reply = link->SendAndWaitOrRaise(TIDPMsg(cmdIdentify), cmdIdentifyReply, ReplyTimeout, true);
    EXPECT_EQ(reply.GetCommand(), cmdIdentifyReply);
    EXPECT_EQ(link->RetryCount(), 1u);
    // The set-baud frame reached the master, which stays at 57600.
    emulator.Locked([](TMasterEmulator& m) {
        EXPECT_EQ(m.RequestCount(cmdSetBaud), 1);
        EXPECT_EQ(m.RequestCount(cmdIdentify), 2);
        EXPECT_EQ(m.BaudRate(), 57600);
    });
}

} // namespace

namespace {

TEST_F(PtyFaultTest, LongestFrameArrivesAtLineSpeed)
{
    // 1500 bytes at 57600 baud take 260 ms, longer than the 223 ms time-out:
    // every part that comes in restarts it.
    TIDPMsg big(cmdChannel);
    for (uint16_t i = 0; i < MaxDataLength; ++i)
        big.SetByte(i, static_cast<uint8_t>(i ^ 0x5A));
    emulator.Emulator().SetAnswer(cmdGetChannel, big);
    Open();
    auto start = std::chrono::steady_clock::now();
    const TIDPMsg& reply = link->SendAndWaitOrRaise(TIDPMsg(cmdGetChannel), cmdChannel, ReplyTimeout, false);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(255));
    ASSERT_EQ(reply.GetDataLength(), MaxDataLength);
    EXPECT_TRUE(std::equal(reply.Data().begin(), reply.Data().end(), big.Data().begin()));
}

// Asks the master once more from inside its reply handler, waiting for the answer.
class AskAgainReceiver : public TReceiver {
public:
    explicit AskAgainReceiver(TComInterface& link) : link_(link) {}
    void HandleReply(const TIDPMsg&) override
    {
        const TIDPMsg* second = link_.SendAndWait(TIDPMsg(cmdGetModuleStatus), ReplyTimeout, false);
        secondCommand = second ? second->GetCommand() : 0;
        done = true;
    }
    void HandleError(int, int) override { done = true; }
    TComInterface& link_;
    uint16_t secondCommand = 0;
    bool done = false;
};

// The other end of the line goes away: while the link is idle, while a request
// waits for its reply, and while a measuring stream runs. Each time the port
// closes at once, the link goes offline and says why, what waits ends with
// "Lost contact", and nothing spins on the dead line.
TEST_F(PtyFaultTest, LineThatGoesAwayClosesThePort)
{
    enum class Moment { Idle, Request, Stream };
    for (Moment moment : {Moment::Idle, Moment::Request, Moment::Stream}) {
        SCOPED_TRACE(int(moment));
        link.reset();
        emulator.Stop();
        TPtyMasterEmulator line{true};
        settings->setValue("Communication/ComPort", QString::fromStdString(line.SlavePath()));
        line.Start();
        link = TComInterface::CreateOnSerialPort(*settings, false);
        ASSERT_TRUE(link->IsOpen());
        ASSERT_TRUE(LinkOnline);
        std::vector<bool> openChanges;
        std::vector<QString> statuses;
        QObject::connect(link.get(), &TComInterface::OnOpenChanged, [&](bool open) { openChanges.push_back(open); });
        QObject::connect(link.get(), &TComInterface::OnStatus, [&](const QString& text) { statuses.push_back(text); });
        // At once is long before the request's time-out (10 s) would end it;
        // the guard leaves room for a busy machine.
        bool late = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] { late = true; });
        guard.start(EventWaitMs);

        switch (moment) {
        case Moment::Idle:
            line.HangUp();
            link->Port().WaitUntil([&] { return !link->IsOpen() || late; });
            break;
        case Moment::Request: {
            // The master takes the request but never answers; a long time-out.
            line.Locked([](TMasterEmulator& m) { m.InjectFault({TFaultKind::IgnoreRequest}); });
            ASSERT_GT(FlashTimeout, static_cast<uint32_t>(EventWaitMs));
            QTimer::singleShot(150, [&] { line.HangUp(); });
            std::string failure;
            try {
                link->SendAndWaitOrRaise(TIDPMsg(cmdIdentify), cmdIdentifyReply, FlashTimeout, true);
            } catch (const ECommError& e) {
                failure = e.Message();
            }
            EXPECT_EQ(failure, "Lost contact (serial port " + line.SlavePath() + ")");
            break;
        }
        case Moment::Stream: {
            StreamReceiver receiver;
            link->StartCyclicRequest(TIDPMsg(cmdGetMeasValues), &receiver, cmdAck, cmdMeasValues, ReplyTimeout);
            link->Port().WaitUntil([&] { return receiver.counts.size() >= 3 || late; });
            line.HangUp();
            link->Port().WaitUntil([&] { return !receiver.errors.empty() || late; });
            EXPECT_EQ(receiver.errors, std::vector<int>{peLostContact});
            link->RemoveReceiver(&receiver);
            break;
        }
        }
        EXPECT_FALSE(late);
        EXPECT_FALSE(link->IsOpen());
        EXPECT_FALSE(LinkOnline);
        EXPECT_EQ(openChanges, std::vector<bool>{false});
        ASSERT_FALSE(statuses.empty());
        EXPECT_EQ(statuses.back(), "Port is missing");

        // Nothing spins on the dead line.
        EXPECT_LT(ThreadCpuTimeOf([&] { link->Port().WaitFor(300); }), std::chrono::milliseconds(100));
        link.reset();
    }
}

TEST_F(PtyFaultTest, PauseAfterEachByteIsSleptThrough)
{
    // At 115200 baud a byte takes 87 us on the line, less than the pause of
    // 100 us after each byte: the bytes go one at a time and the writer sleeps
    // through each pause, giving the processor away (a busy wait would keep
    // it). At 57600 (174 us a byte) the line keeps them apart and the driver
    // gets the frame whole: no sleep a byte.
    Open();
    TIDPMsg longest(cmdAck); // not answered by the master
    longest.SetByte(MaxDataLength - 1, 0);
    const std::vector<uint8_t> frame = longest.Frame();
    const auto pauses = std::chrono::microseconds(100) * frame.size();
    const long bytes = long(frame.size());
    for (int32_t rate : {115200, 57600}) {
        SCOPED_TRACE(rate);
        link->SetBaudRate(rate);
        QString error;
        const long switchesBefore = ThreadVoluntarySwitches();
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(link->Port().WriteSlowly(frame, 100, error)) << error.toStdString();
        const auto took = std::chrono::steady_clock::now() - start;
        const long switches = ThreadVoluntarySwitches() - switchesBefore;
        if (rate == 115200) {
            EXPECT_GE(took, pauses);
            // A pause whose time was up before the thread got to sleep (it
            // was kept from the processor just then) costs no sleep.
            EXPECT_GE(switches, bytes / 2) << "the processor given away " << switches << " times for " << bytes << " bytes";
        } else {
            EXPECT_LT(switches, bytes / 10) << "the processor given away " << switches << " times for " << bytes << " bytes";
        }
    }
}

TEST_F(PtyFaultTest, RequestCutByAStallCostsOneTryWhereTheMasterDropsIt)
{
    // The writer stalls for 150 ms in the middle of a request. A master that
    // drops a frame after 100 ms of silence reads two broken frames and does
    // not answer: the request is sent once more. One that waits for the rest of
    // a frame however late answers at once.
    Open();
    auto& port = static_cast<TSerialLinkPort&>(link->Port());
    const auto dropped = [this] { return emulator.Locked([](TMasterEmulator& m) { return m.DroppedFrames(); }); };
    {
        TStallingWriter writer(port, {{cmdIdentify, 1, 1}}, dropped);
        EXPECT_EQ(link->SendAndWaitOrRaise(TIDPMsg(cmdIdentify), cmdIdentifyReply, ReplyTimeout, true).GetCommand(),
                  cmdIdentifyReply);
        EXPECT_EQ(writer.Stalls(), 1);
    }
    EXPECT_EQ(link->RetryCount(), 1u);
    const int droppedWithGap = dropped();
    EXPECT_GE(droppedWithGap, 1);

    emulator.Locked([](TMasterEmulator& m) { m.FrameGapUs = 0; });
    TStallingWriter writer(port, {{cmdIdentify, 1, 1}});
    EXPECT_EQ(link->SendAndWaitOrRaise(TIDPMsg(cmdIdentify), cmdIdentifyReply, ReplyTimeout, true).GetCommand(),
              cmdIdentifyReply);
    EXPECT_EQ(writer.Stalls(), 1);
    EXPECT_EQ(link->RetryCount(), 1u);
    EXPECT_EQ(dropped(), droppedWithGap);
}

// The tool's thread is held up (a busy machine, a long redraw) while the
// master answers in time: when the thread gets back to its events, the time-out
// is up and the answer is on the line. What came in before the time-out was
// looked at is the master's answer, not a silence: a request takes it, a
// measuring stream goes on without a restart and without a frame lost.
//
// That the master answered in time is measured, not assumed: a busy machine
// may keep the emulator's own thread waiting past the time-out too, and then a
// time-out is the right outcome. Such a try is not the case looked at here; it
// is made again on a fresh line, up to MaxTries times.
class PtyLateLookTest : public ::testing::Test {
protected:
    static constexpr int MaxTries = 8;

    void SetUp() override { EnsureQtApplication(); }
    void TearDown() override { EndTry(); }

    void StartTry()
    {
        EndTry();
        emulator = std::make_unique<TPtyMasterEmulator>(true);
        settings = std::make_unique<QSettings>(QString::fromStdString(dir.File("s.ini")), QSettings::IniFormat);
        settings->setValue("Communication/ComPort", QString::fromStdString(emulator->SlavePath()));
        settings->setValue("Communication/BaudRate", 57600);
        emulator->Start();
        link = TComInterface::CreateOnSerialPort(*settings, false);
        ASSERT_TRUE(link->IsOpen());
    }
    void EndTry()
    {
        link.reset();
        emulator.reset();
    }

    // Keeps the thread from its events until the emulator has sent `total`
    // bytes in all and the link's time-out, armed at `armed` at the latest, is
    // surely up.
    void HoldUpThread(uint64_t total, std::chrono::steady_clock::time_point armed)
    {
        // The master's answer passes through the emulator's own thread,
        // which a busy machine may keep waiting.
        ASSERT_TRUE(WaitUntil([&] { return emulator->BytesToTool() >= total; }, LongWorkWaitMs));
        ASSERT_TRUE(WaitUntil([&] { return std::chrono::steady_clock::now() - armed > TimeOut(); }));
    }
    std::chrono::microseconds TimeOut() const
    {
        return std::chrono::milliseconds(TimerMilliseconds(link->CurrentTimeout()));
    }
    int64_t NowUs() const { return emulator->NowUs(); }

    TempDir dir;
    std::unique_ptr<TPtyMasterEmulator> emulator;
    std::unique_ptr<QSettings> settings;
    ScriptedUserInteraction ui;
    std::unique_ptr<TComInterface> link;
};

TEST_F(PtyLateLookTest, RequestTakesTheAnswerThatCameInTime)
{
    TIDPMsg answer(cmdIdentifyReply);
    answer.SetByte(22, 0);
    int tries = 0;
    for (bool inTime = false; !inTime;) {
        ASSERT_LT(tries++, MaxTries) << "the emulator's answer came after the time-out at every try";
        StartTry();
        StreamReceiver receiver;
        const uint64_t before = emulator->BytesToTool();
        // The earliest moment the link may arm its time-out, and the latest.
        const int64_t sentUs = NowUs();
        link->StartRequest(TIDPMsg(cmdIdentify), &receiver, cmdIdentifyReply, ReplyTimeout);
        const auto armed = std::chrono::steady_clock::now();
        HoldUpThread(before + answer.Frame().size(), armed);
        inTime = emulator->LastWriteUs() - sentUs < TimeOut().count();
        link->Port().WaitUntil([&] { return !receiver.commands.empty() || !receiver.errors.empty(); });
        if (!inTime)
            continue;
        EXPECT_EQ(receiver.commands, std::vector<uint16_t>{cmdIdentifyReply});
        EXPECT_TRUE(receiver.errors.empty());
        EXPECT_EQ(link->State(), lsIdle);
        EXPECT_EQ(link->RetryCount(), 0u);
    }
}

TEST_F(PtyLateLookTest, MeasuringStreamGoesOnWithoutARestart)
{
    TIDPMsg frame(cmdMeasValues);
    frame.SetByte(7, 0);
    int tries = 0;
    for (bool inTime = false; !inTime;) {
        ASSERT_LT(tries++, MaxTries) << "the emulator fell silent past the time-out at every try";
        StartTry();
        StreamReceiver receiver;
        // Silences are watched from the request on: one as long as the time-out
        // would be a master that stopped answering.
        emulator->MarkSilences();
        link->StartCyclicRequest(TIDPMsg(cmdGetMeasValues), &receiver, cmdAck, cmdMeasValues, ReplyTimeout);
        link->Port().WaitUntil([&] { return receiver.counts.size() >= 3 || !receiver.errors.empty(); });
        // Frames keep coming while the thread is held up past the time-out.
        HoldUpThread(emulator->BytesToTool() + 3 * frame.Frame().size(), std::chrono::steady_clock::now());
        const size_t held = receiver.counts.size();
        link->Port().WaitUntil([&] { return receiver.counts.size() >= held + 6 || !receiver.errors.empty(); });
        // A silence of up to half the time-out leaves the frame that ends it
        // the other half to be whole (it takes a few milliseconds on the line).
        inTime = 2 * emulator->LongestSilenceUs() < TimeOut().count();
        link->StopCyclicRequest();
        link->Port().WaitUntil([&] { return !link->FallingQuiet(); });
        if (!inTime)
            continue;
        EXPECT_TRUE(receiver.errors.empty());
        for (size_t i = 0; i < receiver.counts.size(); ++i)
            EXPECT_EQ(receiver.counts[i], int32_t(i));
        emulator->Locked([](TMasterEmulator& m) {
            EXPECT_EQ(m.RequestCount(cmdGetMeasValues), 1);
            EXPECT_EQ(m.RequestCount(cmdStop), 1); // the stop at the end
        });
        EXPECT_EQ(link->RetryCount(), 0u);
    }
}

TEST_F(PtyFaultTest, ReplyHandlerMayWaitForAnotherReply)
{
    Open();
    AskAgainReceiver receiver(*link);
    link->StartRequest(TIDPMsg(cmdIdentify), &receiver, cmdIdentifyReply, ReplyTimeout);
    link->Port().WaitUntil([&] { return receiver.done; });
    EXPECT_EQ(receiver.secondCommand, cmdModuleStatus);
}

} // namespace
