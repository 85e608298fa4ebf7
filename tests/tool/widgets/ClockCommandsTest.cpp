// The System menu's "Set clock" and "Restart master", run in-process without
// a display over the fake port with the master-module emulator: the items, the
// clock and the master without one, the restart's warning, the restart on a
// serial line, and a failed confirmation over a modem that ends as any failed
// transfer.

#include "ToolTestEnvironment.h"

#include "FakeToolLine.h"

#include "link/ClockAndRestart.h"
#include "link/ComInterface.h"
#include "linkui/CommProgressDlg.h"
#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/MessageBoxTypes.h"
#include "model/ProtocolErrors.h"
#include "tool/LastChanceHandler.h"
#include "tool/MainWindow.h"
#include "tool/ProgramBody.h"
#include "tool/StatusPanels.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;

namespace {
// Both commands must show this text when the link is closed.
const char* const NotConnected = "Not connected to a master module. Please connect and try again.";
}

// Each test builds its own fake line and program and ends them in the same order: Detach the line,
// then Finish the program.
class ClockCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // Every test starts over the fake port and answers message boxes through the scripted
    // interaction.
    void init()
    {
        PrepareFakeLineStart();
        interaction_ = InstallScriptedInteraction();
    }

    void cleanup() { RemoveScriptedInteraction(interaction_); }

    void itemsAreOnTheSystemMenu()
    {
        FakeToolLine line;
        TProgramBody program(line.Options());
        program.Start();
        TMainWindow* window = program.MainWindow();
        QAction* setClock = window->findChild<QAction*>("miSetClock");
        QAction* restart = window->findChild<QAction*>("miRestart");
        QVERIFY(setClock && restart);
        QVERIFY(window->SystemMenu()->actions().contains(setClock));
        QVERIFY(window->SystemMenu()->actions().contains(restart));
        QCOMPARE(setClock->text(), QStringLiteral("S&et clock"));
        QCOMPARE(setClock->statusTip(), QStringLiteral("Update date and time in VEXA system"));
        QCOMPARE(restart->text(), QStringLiteral("Res&tart master"));
        QCOMPARE(restart->statusTip(), QStringLiteral("Restart the master module"));
        line.Detach();
        program.Finish();
    }

    void clockIsSetAndAMasterWithoutClockSaysSo()
    {
        FakeToolLine line;
        TProgramBody program(line.Options());
        program.Start();
        TMainWindow* window = program.MainWindow();
        QAction* setClock = window->findChild<QAction*>("miSetClock");
        // Against the default emulator the clock is set once without any box, and the link status
        // ends with the success text.
        setClock->trigger();
        QVERIFY(interaction_->shown.empty());
        QCOMPARE(line.whole.Application.ClockSets, 1);
        QVERIFY(window->StatusPanels()->LinkStatus().endsWith(QString::fromLatin1(SendOkText)));

        // When the emulated master has no clock, the same command must give one error box. The
        // status ends as aborted and the progress dialog is hidden.
        line.whole.Application.HasClock = false;
        setClock->trigger();
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QCOMPARE(interaction_->shown[0].text, std::string(ClockNotSupportedText));
        QCOMPARE(interaction_->shown[0].kind, mkError);
        QVERIFY(window->StatusPanels()->LinkStatus().endsWith(QString::fromLatin1(TransmissionAbortedText)));
        QVERIFY(!window->CommProgressDlg()->isVisible());
        line.Detach();
        program.Finish();
    }

    void restartAsksFirstAndGoesOnASerialLine()
    {
        FakeToolLine line;
        TProgramBody program(line.Options());
        program.Start();
        TMainWindow* window = program.MainWindow();
        QAction* restart = window->findChild<QAction*>("miRestart");

        // Cancel at the warning must send nothing: the master's control list stays empty.
        interaction_->answers = {mrCancel};
        restart->trigger();
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QCOMPARE(interaction_->shown[0].text, std::string(RestartWarningText));
        QCOMPARE(interaction_->shown[0].kind, mkWarning);
        // The warning offers OK and Cancel, which is why the scripted answer can cancel it.
        QCOMPARE(interaction_->shown[0].buttons, unsigned(mbOK | mbCancel));
        QVERIFY(line.whole.Application.Controls.empty());

        // With OK the second trigger shows a second warning and then sends exactly one master
        // reset control.
        interaction_->answers = {mrOk};
        restart->trigger();
        QCOMPARE(interaction_->shown.size(), size_t(2));
        QCOMPARE(line.whole.Application.Controls, std::vector<uint16_t>{ResetMasterControl});
        // On a serial line the restart sends no message through the display.
        QCOMPARE(line.whole.Display.Messages, 0);
        QVERIFY(window->StatusPanels()->LinkStatus().endsWith(QString::fromLatin1(SendOkText)));
        QVERIFY(!window->CommProgressDlg()->isVisible());
        line.Detach();
        program.Finish();
    }

    void failedConfirmationEndsAsAFailedTransfer()
    {
        FakeToolLine line;
        TProgramBody program(line.Options());
        program.Start();
        TMainWindow* window = program.MainWindow();
        // Switches the link to a modem connection at 57600, and makes the emulated display stay
        // silent so that the confirmation gets no reply.
        window->Link()->SetModemConnection(true, 57600);
        line.whole.Display.Reply = TDisplayReply::Silence;
        interaction_->answers = {mrOk};
        window->findChild<QAction*>("miRestart")->trigger();
        // The first box is the warning and the second is the protocol's no-response error. No
        // reset control reaches the master.
        QCOMPARE(interaction_->shown.size(), size_t(2));
        QCOMPARE(interaction_->shown[1].text, ProtocolErrorText(peNoResponse));
        QVERIFY(window->StatusPanels()->LinkStatus().endsWith(QString::fromLatin1(TransmissionAbortedText)));
        QVERIFY(!window->CommProgressDlg()->isVisible());
        QVERIFY(line.whole.Application.Controls.empty());
        // The modem setting is turned back before the line is detached.
        window->Link()->SetModemConnection(false, 0);
        line.Detach();
        program.Finish();
    }

    void offlineSaysNotConnected()
    {
        FakeToolLine line;
        TProgramBody program(line.Options());
        program.Start();
        TMainWindow* window = program.MainWindow();
        // With the link closed, each command shows the not-connected text once and nothing is
        // transferred.
        window->Link()->SetOpen(false);
        window->findChild<QAction*>("miSetClock")->trigger();
        window->findChild<QAction*>("miRestart")->trigger();
        QCOMPARE(interaction_->shown.size(), size_t(2));
        QCOMPARE(interaction_->shown[0].text, std::string(NotConnected));
        QCOMPARE(interaction_->shown[1].text, std::string(NotConnected));
        line.Detach();
        program.Finish();
    }

private:
    // Set in init and removed in cleanup; tests script its answers and read the boxes it recorded.
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(ClockCommandsTest)
#include "ClockCommandsTest.moc"
