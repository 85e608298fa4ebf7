// The modem layer against the master-module emulator program with its modem
// front on a pseudo-terminal, the serial line being a second emulator: dialling,
// the outcomes a modem reports, cancelling, a call dropped by the remote end, and
// the link over the modem at the connection rate.

#include "FakeLinkFixture.h"
#include "PtyMasterEmulator.h"
#include "TempDir.h"

#include "link/ApplicationReceive.h"
#include "link/CommProgress.h"
#include "link/ComInterface.h"
#include "link/IdentifyMaster.h"
#include "link/ModemCall.h"
#include "link/OperatorConfirmation.h"
#include "link/SendGetCommands.h"
#include "model/ApplInfo.h"
#include "model/IDPCommands.h"

#include <QProcess>
#include <QSettings>
#include <QTimer>

#include <memory>
#include <string>

using namespace vexa;
using namespace vexa::test;

namespace {

// Each test runs two emulators: the serial master on a pseudo-terminal, and a modem program
// launched by Start. The settings point the link at the serial slave at 57600.
class ModemCallPtyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureQtApplication();
        serial.Start();
        settings = std::make_unique<QSettings>(QString::fromStdString(dir.File("s.ini")), QSettings::IniFormat);
        settings->setValue("Communication/ComPort", QString::fromStdString(serial.SlavePath()));
        settings->setValue("Communication/BaudRate", 57600);
        // A short dial time-out lets the number whose modem says nothing end within WaitFor's
        // limit.
        settings->setValue("Communication/DialTimeout", 2);
    }
    void TearDown() override
    {
        // The call was made on *link, so it is destroyed before the link.
        call.reset();
        link.reset();
        // The modem program's input is closed and it gets five seconds to finish before it is
        // killed.
        modem.closeWriteChannel();
        if (!modem.waitForFinished(5000))
            modem.kill();
    }

    // Starts the modem program with the outcomes given and makes the link on the
    // serial line with the modem selected.
    void Start(const QStringList& arguments)
    {
        modem.start(QStringLiteral(VEXA_PTY_EMULATOR), QStringList{"--unpaced", "--modem"} + arguments);
        ASSERT_TRUE(modem.waitForStarted(30000));
        // The program's first line of output is the path of its modem pseudo-terminal, and the
        // checks below rely on it being a /dev path.
        ASSERT_TRUE(modem.waitForReadyRead(60000));
        modemPath = QString::fromUtf8(modem.readLine()).trimmed();
        ASSERT_TRUE(modemPath.startsWith("/dev/")) << modemPath.toStdString();
        // The device is stored before the link and the call are made, and the call must report the
        // same path back.
        settings->setValue("Communication/TAPIDevice", modemPath);
        link = TComInterface::CreateOnSerialPort(*settings, true);
        ASSERT_TRUE(link->IsOpen());
        call = std::make_unique<TModemCall>(*link, *settings);
        call->SetGuardTimeMs(600);
        ASSERT_EQ(call->GetModemDevice(), modemPath);
        // The handlers only record what each signal carries. The tests read these fields after
        // WaitFor returns.
        QObject::connect(call.get(), &TModemCall::TapiStatus, [this](const QString& text) { statuses << text; });
        QObject::connect(call.get(), &TModemCall::TapiPortOpened, [this](int32_t rate) { openedRate = rate; });
        QObject::connect(call.get(), &TModemCall::CallEnded, [this](const QString& text) { ended = text; });
        QObject::connect(link.get(), &TComInterface::OnStatus, [this](const QString& text) { linkStatus = text; });
    }

    // Handles events until done or the time is up.
    bool WaitFor(const std::function<bool()>& done, int ms = 60000)
    {
        // A single-shot timer sets late. WaitUntil handles events until the wait is done or late,
        // and the result is done() checked once more, so a wait that timed out reads false.
        bool late = false;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [&] { late = true; });
        limit.start(ms);
        link->Port().WaitUntil([&] { return done() || late; });
        return done();
    }

    bool Connect(const QString& number)
    {
        // Returns false when nothing comes within a minute, or when the call ended without an
        // opened rate. Only a connected call marks the link open.
        call->Dial(number);
        if (!WaitFor([&] { return openedRate != 0 || !ended.isNull(); }) || openedRate == 0)
            return false;
        link->SetOpen(true);
        return true;
    }

    void ExpectBackOnTheSerialLine()
    {
        // The link must be back on the serial slave at the configured 57600, not at the modem's
        // rate, and must still get an answer to an identify.
        EXPECT_EQ(call->State(), TModemState::Idle);
        EXPECT_FALSE(link->IsModem());
        EXPECT_TRUE(link->IsOpen());
        EXPECT_TRUE(LinkOnline);
        EXPECT_EQ(link->Port().PortName().toStdString(), serial.SlavePath());
        EXPECT_EQ(link->GetBaudRate(), 57600);
        // The serial master answers again.
        EXPECT_NE(link->SendAndWait(TIDPMsg(cmdIdentify), ReplyTimeout, false), nullptr);
    }

    TempDir dir;
    TPtyMasterEmulator serial{false};
    QProcess modem;
    QString modemPath;
    std::unique_ptr<QSettings> settings;
    ScriptedUserInteraction ui;
    std::unique_ptr<TComInterface> link;
    std::unique_ptr<TModemCall> call;
    QStringList statuses;
    int32_t openedRate = 0;
    QString ended;
    QString linkStatus;
};

} // namespace

TEST_F(ModemCallPtyTest, ConnectsAtTheReportedRateIdentifiesGetsAndHangsUp)
{
    // The number is scripted without its space. Dialling "0412 345" reaches it and the status
    // shows 0412345, so the space is dropped before dialling.
    Start({"--dial", "0412345=CONNECT 9600"});
    bool online = false;
    QObject::connect(link.get(), &TComInterface::OnOpenChanged, [&](bool open) { online = open; });
    ASSERT_TRUE(Connect("0412 345"));
    EXPECT_TRUE(online);
    EXPECT_TRUE(LinkOnline);
    EXPECT_TRUE(link->IsModem());
    EXPECT_EQ(openedRate, 9600);
    // The connection rate the modem reports becomes the link's baud rate.
    EXPECT_EQ(link->GetBaudRate(), 9600);
    EXPECT_TRUE(statuses.contains("Dialing 0412345...")) << statuses.join('|').toStdString();

    int masterType = UnknownMasterType;
    link->IdentifyMaster(false, masterType);
    EXPECT_NE(masterType, UnknownMasterType);
    // The operator at the machine approves the download (the display's F1).
    THeadlessCommProgress progress;
    EXPECT_TRUE(ConfirmByOperator(*link, masterType, progress, DownloadConfirmation));
    // The get goes through the modem and finds the master without an application.
    TApplInfo got;
    TSendGetHooks hooks;
    // The emulated master holds no application, so the get raises this text instead of returning.
    EXPECT_EQ(RaisedText([&] { GetApplicationCommand(*link, got, progress, hooks); }),
              "Invalid application. Please send a valid application to the VEXA system and try again.");
    EXPECT_TRUE(link->IsModem());

    call->HangUp();
    EXPECT_EQ(ended, "Disconnected");
    EXPECT_EQ(linkStatus, "Disconnected");
    ExpectBackOnTheSerialLine();
}

TEST_F(ModemCallPtyTest, CallsThatDoNotConnectReturnToTheSerialLineWithTheirStatus)
{
    struct Case {
        QString number;
        QString outcome;
        QString status;
    };
    // Each outcome is scripted for its own number, and its text passes to both the call's end and
    // the link's status. The empty outcome ends by the dial time-out, with a text of its own.
    const Case cases[] = {
        {"111", "BUSY", "BUSY"},
        {"222", "NO CARRIER", "NO CARRIER"},
        {"333", "NO ANSWER", "NO ANSWER"},
        // The modem says nothing: the dial time-out hangs up.
        {"444", "", "No answer"},
    };
    QStringList arguments;
    for (const Case& c : cases)
        arguments << "--dial" << c.number + "=" + c.outcome;
    Start(arguments);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number.toStdString());
        // Cleared so that the wait stops on this call's end and not on the previous one's.
        ended = QString();
        call->Dial(c.number);
        ASSERT_TRUE(WaitFor([&] { return !ended.isNull(); }));
        EXPECT_EQ(ended, c.status);
        EXPECT_EQ(linkStatus, c.status);
        EXPECT_EQ(openedRate, 0);
        ExpectBackOnTheSerialLine();
    }
}

TEST_F(ModemCallPtyTest, CancelWhileDiallingHangsUp)
{
    Start({"--dial", "555=CONNECT 9600@5000"});
    call->Dial("555");
    // The hang-up comes once dialling has begun and before any connect, so no rate is ever opened.
    ASSERT_TRUE(WaitFor([&] { return statuses.contains("Dialing 555..."); }));
    call->HangUp();
    EXPECT_EQ(ended, "Disconnected");
    EXPECT_EQ(openedRate, 0);
    ExpectBackOnTheSerialLine();
}

TEST_F(ModemCallPtyTest, HangUpTheModemDoesNotConfirmStillReturnsToTheSerialLine)
{
    Start({"--silent-hangup"});
    // The modem gives no confirmation of the hang-up, yet the call still ends and the link goes
    // back to the serial line.
    ASSERT_TRUE(Connect("888"));
    call->HangUp();
    EXPECT_EQ(ended, "Disconnected");
    ExpectBackOnTheSerialLine();
}

TEST_F(ModemCallPtyTest, RemoteDropReturnsToTheSerialLine)
{
    Start({});
    ASSERT_TRUE(Connect("777"));
    // A line written to the program's input drops the call from the far end, and the call reports
    // NO CARRIER.
    modem.write("drop\n");
    ASSERT_TRUE(WaitFor([&] { return !ended.isNull(); }));
    EXPECT_EQ(ended, "NO CARRIER");
    ExpectBackOnTheSerialLine();
}

TEST_F(ModemCallPtyTest, CarrierLossReturnsToTheSerialLine)
{
    Start({});
    ASSERT_TRUE(Connect("999"));
    // A pseudo-terminal has no DCD line: the port's notice stands in for the
    // driver's report of a dropped carrier.
    emit link->Port().CarrierLost();
    EXPECT_EQ(ended, "NO CARRIER");
    ExpectBackOnTheSerialLine();
}

TEST_F(ModemCallPtyTest, NumberWithModemCommandsIsRefused)
{
    Start({});
    // The number is refused before any dialling: the end text is set at once with no wait, and the
    // link never leaves the serial line.
    call->Dial("0412;H0");
    EXPECT_EQ(ended, "The telephone number contains the character \";\", which cannot be dialled.");
    EXPECT_EQ(call->State(), TModemState::Idle);
    EXPECT_FALSE(link->IsModem());
    EXPECT_EQ(link->Port().PortName().toStdString(), serial.SlavePath());
    EXPECT_TRUE(link->IsOpen());
}
