// The master-module emulator program as vexadev meets it through its serial
// port setting: the master type and system software it is told to report, and
// the operator's display answering with the chosen key, an error reply or
// nothing.

#include "FakeLinkFixture.h"
#include "MasterHeldMeasuring.h"
#include "StreamReceiver.h"
#include "TempDir.h"
#include "WaitUntil.h"

#include "link/ApplicationReceive.h"
#include "link/ApplicationSend.h"
#include "link/CommProgress.h"
#include "model/ApplInfo.h"
#include "link/ComInterface.h"
#include "link/SendGetCommands.h"
#include "link/SendGates.h"
#include "model/ChannelKinds.h"
#include "model/IDPCommands.h"
#include "model/ModuleTypes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

using namespace vexa;
using namespace vexa::test;

namespace {

class PtyEmulatorProgramTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureQtApplication(); }
    void TearDown() override
    {
        link.reset();
        emulator.closeWriteChannel();
        if (!emulator.waitForFinished(5000))
            emulator.kill();
    }

    // Starts the program with arguments and opens the link on its pseudo-terminal.
    void Start(const QStringList& arguments, int baud = 57600)
    {
        emulator.start(QStringLiteral(VEXA_PTY_EMULATOR), arguments);
        ASSERT_TRUE(emulator.waitForStarted(30000));
        ASSERT_TRUE(emulator.waitForReadyRead(60000));
        const QString slavePath = QString::fromUtf8(emulator.readLine()).trimmed();
        ASSERT_TRUE(slavePath.startsWith("/dev/")) << slavePath.toStdString();
        settings = std::make_unique<QSettings>(QString::fromStdString(dir.File("s.ini")), QSettings::IniFormat);
        settings->setValue("Communication/ComPort", slavePath);
        settings->setValue("Communication/BaudRate", baud);
        link = TComInterface::CreateOnSerialPort(*settings, false);
        ASSERT_TRUE(link->IsOpen());
    }

    TempDir dir;
    QProcess emulator;
    std::unique_ptr<QSettings> settings;
    ScriptedUserInteraction ui;
    std::unique_ptr<TComInterface> link;
};

} // namespace

TEST_F(PtyEmulatorProgramTest, ReportsTheMasterTypeAndSoftwareItIsGiven)
{
    Start({"--unpaced", "--master", "WYK8", "--software", "3.61"});
    int masterType = mtWYK8;
    const TIDPMsg& reply = link->IdentifyMaster(true, masterType);
    EXPECT_EQ(masterType, mtWYK8);
    EXPECT_EQ(SystemSoftwareNumber(reply), 361);
    EXPECT_EQ(reply.GetByte(6), 0);
}

TEST_F(PtyEmulatorProgramTest, DisplayAnswersWithTheChosenKey)
{
    Start({"--unpaced", "--display-key", "5"});
    const TIDPMsg& reply = link->SendAndWaitOrRaise(OperatorConfirmationMessage(DownloadConfirmation), -1, ReplyTimeout, false);
    EXPECT_EQ(reply.GetCommand(), cmdDisplayAnswer);
    EXPECT_EQ(reply.GetWord(0), 5);
    EXPECT_FALSE(ApprovedByDisplayAnswer(reply));
}

TEST_F(PtyEmulatorProgramTest, DisplayOfAMasterThatDoesNotKnowIt)
{
    Start({"--unpaced", "--display-error", "2"});
    const TIDPMsg& reply = link->SendAndWaitOrRaise(OperatorConfirmationMessage(DownloadConfirmation), -1, ReplyTimeout, false);
    EXPECT_EQ(reply.GetCommand(), cmdError);
    EXPECT_EQ(reply.GetWord(0), 2);
}

TEST_F(PtyEmulatorProgramTest, SilentDisplayGivesNoResponse)
{
    Start({"--unpaced", "--display-silent"});
    EXPECT_EQ(RaisedText([&] { link->SendAndWaitOrRaise(OperatorConfirmationMessage(DownloadConfirmation), -1, 0, false); }),
              "No response from VEXA system");
}

// In real time on the pseudo-terminal: sent an application, the program
// measures its channels (moving, status 64 "OK") at the application's system cycle,
// so the time stamps keep pace with the clock.
TEST_F(PtyEmulatorProgramTest, MeasuresTheApplicationItWasSentAtItsCycle)
{
    constexpr int CycleMs = 20;
    Start({});
    TApplInfo appl;
    const std::vector<int32_t> ids = FillMeasuredApplication(appl, CycleMs);
    THeadlessCommProgress progress;
    SendApplicationToMaster(*link, appl, progress, {});

    MeasuredValuesReceiver receiver;
    QElapsedTimer clock;
    int64_t firstMs = -1;
    int64_t lastMs = -1;
    size_t seen = 0;
    link->StartCyclicRequest(MeasValuesRequest(ids), &receiver, cmdAck, cmdMeasValues, ReplyTimeout);
    clock.start();
    while (clock.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (receiver.frames.size() != seen) {
            seen = receiver.frames.size();
            lastMs = clock.elapsed();
            if (firstMs < 0)
                firstMs = lastMs;
        }
    }
    link->StopCyclicRequest();
    ASSERT_GE(receiver.frames.size(), 2u);
    EXPECT_TRUE(receiver.errors.empty());
    for (const auto& frame : receiver.frames)
        for (const auto& record : frame.Records)
            EXPECT_EQ(record.Status, 64);
    for (int32_t id : ids) {
        const std::vector<int32_t> values = receiver.ValuesOf(id);
        EXPECT_NE(values.front(), values.back()) << id;
    }
    // The stamps span what the clock saw between the first and the last frame,
    // within a cycle and the scheduling of two arrivals.
    const int64_t stampedMs = int64_t(receiver.frames.back().Stamp - receiver.frames.front().Stamp) * CycleMs;
    EXPECT_LE(std::llabs(stampedMs - (lastMs - firstMs)), CycleMs + 40) << stampedMs << " ms stamped";
}

namespace {

// A tool ends while the program measures (its port closes, no stop frame goes
// out) and starts again: the program streams on, as a master does until the
// stop frame, and the get of the new link succeeds at once. At 9600 baud, with
// frames shorter than the cycle, and with frames longer than it (a stream
// without a gap, which the new link meets in the middle of a frame); the get
// given at once (its first command meets the stream, which is stopped, and
// the command is sent once more), or once the stream has run into the new
// link (it is stopped before the first command, which goes out once).
TEST_F(PtyEmulatorProgramTest, GetOfAToolStartedAgainWhileTheProgramMeasured)
{
    struct Case {
        const char* name;
        int cycleMs;
        uint8_t notHeld; // records beyond the held channels, 10 bytes each
    };
    for (const Case& c : {Case{"frames with gaps", 100, 0}, Case{"frames without gaps", 20, 20}}) {
    for (bool later : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + (later ? ", get given later" : ", get given at once"));
        TearDown();
        Start({"--baud", "9600", "--cycle", QString::number(c.cycleMs)}, 9600);
        TApplInfo sent;
        std::vector<int32_t> ids = FillMeasuredApplication(sent, static_cast<uint16_t>(c.cycleMs));
        THeadlessCommProgress progress;
        SendApplicationToMaster(*link, sent, progress, {});
        for (uint8_t n = 1; n <= c.notHeld; ++n)
            ids.push_back(MakeChannelId(ctMEM, mtHVQ, 0, static_cast<uint8_t>(10 + n)));
        {
            MeasuredValuesReceiver leftReceiver;
            link->StartCyclicRequest(MeasValuesRequest(ids), &leftReceiver, cmdAck, cmdMeasValues, ReplyTimeout);
            ASSERT_TRUE(ProcessEventsUntil([&] { return leftReceiver.frames.size() >= 5; }));
            link.reset();
        }
        link = TComInterface::CreateOnSerialPort(*settings, false);
        ASSERT_TRUE(link->IsOpen());
        if (later) {
            ASSERT_TRUE(ProcessEventsUntil([&] { return link->FrameCount() >= 3; }));
        }
        TApplInfo got;
        std::string failure = "(nothing raised)";
        try {
            ReceiveApplicationFromMaster(*link, got, progress, false, "");
        } catch (const std::exception& e) {
            failure = e.what();
        }
        EXPECT_EQ(failure, "(nothing raised)");
        EXPECT_EQ(got.GetChannelCount(), sent.GetChannelCount());
        if (later) {
            EXPECT_EQ(link->RetryCount(), 0u);
        } else {
            EXPECT_LE(link->RetryCount(), 1u);
        }
        EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().Text;
    }
    }
}

} // namespace
