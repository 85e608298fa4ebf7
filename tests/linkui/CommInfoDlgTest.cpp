/*
 * Qt tests of the communication-info panel, a frameless dialog attached to a fake link whose
 * master emulator answers identify requests. The dialog takes its time from a lambda returning
 * panelNow, so the tests move that clock by hand and call Timer1Timer directly instead of waiting
 * a real second. The packet and error panels follow the link's frame and retry counts; Start,
 * Stop, Wait and Reset, and their automatic forms when the box is checked, control counting. The
 * five lights follow the port only while the panel is shown, and SlideIn and SlideOut animate it,
 * which the QTRY checks wait on.
 */
#include "linkui/CommInfoDlg.h"

#include "linkui/StatusLight.h"

#include "FakeLink.h"
#include "ScriptedUserInteraction.h"

#include "link/IdentifyMaster.h"
#include "model/IDPCommands.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace vexa;
using namespace vexa::test;
using namespace std::chrono_literals;

class CommInfoDlgTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        user = std::make_unique<ScriptedUserInteraction>();
        rig = std::make_unique<TFakeLink>();
        // Builds the link, its port and the master before the dialog is attached to the link.
        rig->Make();
        // A fixed starting point on the counter's clock; the tests only add to it, so every
        // elapsed time is exact.
        panelNow = TCommInfoCounter::TTimePoint(std::chrono::hours(3));
        // The dialog reads time only through this lambda, so changing panelNow is what moves its
        // clock.
        dlg = std::make_unique<TCommInfoDlg>(nullptr, [this] { return panelNow; });
        dlg->SetLink(rig->link.get());
    }
    void cleanup()
    {
        dlg.reset();
        rig.reset();
        user.reset();
    }

    void Design()
    {
        QCOMPARE(dlg->windowTitle(), QString("Comm info"));
        QCOMPARE(dlg->width(), 181);
        // Built collapsed at height 0; SlideIn later grows it to 252.
        QCOMPARE(dlg->height(), 0);
        QVERIFY(dlg->windowFlags() & Qt::FramelessWindowHint);
        // Above the main window only, once the program makes it a satellite of that window;
        // never above every window of the desktop.
        QVERIFY(!(dlg->windowFlags() & Qt::WindowStaysOnTopHint));
        QCOMPARE(dlg->BaudRatePnl->text(), QString("??? "));
        for (QLabel* panel : {dlg->TimePnl, dlg->PkgCnt, dlg->PkgRate, dlg->ErrCnt})
            QCOMPARE(panel->text(), QString("0 "));
        QVERIFY(dlg->cbAuto->isChecked());
        QCOMPARE(dlg->cbAuto->text(), QString("&Automatic control"));
        QCOMPARE(dlg->btnStart->text(), QString("&Start"));
        QCOMPARE(dlg->btnStop->text(), QString("Sto&p"));
        QCOMPARE(dlg->btnWait->text(), QString("&Wait"));
        QCOMPARE(dlg->btnReset->text(), QString("&Reset"));
        QCOMPARE(dlg->Timer1->interval(), 1000);
        QVERIFY(!dlg->Timer1->isActive());
        const TStatusLight* lights[] = {dlg->lightDSR, dlg->lightBR, dlg->lightER, dlg->lightTX, dlg->lightRX};
        const QColor lit[] = {Qt::green, Qt::red, Qt::red, Qt::green, Qt::green};
        for (int i = 0; i < 5; ++i) {
            QVERIFY(!lights[i]->Lit());
            QCOMPARE(lights[i]->LitColour(), lit[i]);
            // The lights sit 25 pixels apart from x 35: DSR at 35, BR at 60, ER at 85, TX at 110,
            // RX at 135.
            QCOMPARE(lights[i]->geometry(), QRect(35 + 25 * i, 17, 13, 13));
        }
    }

    // Five identifications, one of them retried after a bad checksum.
    void CountersFollowAScriptedExchange()
    {
        dlg->btnStart->click();
        QVERIFY(dlg->Timer1->isActive());
        for (int i = 0; i < 5; ++i) {
            // The third request gets a bad checksum and is sent again, so five identifications
            // cost six requests and one error.
            if (i == 2)
                rig->Master().InjectFault({TFaultKind::BadChecksum});
            QVERIFY(rig->link->SendAndWait(IdentifyMessage, ReplyTimeout, true));
        }
        QCOMPARE(rig->Master().RequestCount(cmdIdentify), 6);
        QCOMPARE(dlg->ErrCnt->text(), QString("1 "));

        // Within the first second only the count changes.
        panelNow += 900ms;
        // At 0.9 s no whole second has passed: the count shows 6 but time and rate stay 0.
        dlg->Timer1Timer();
        QCOMPARE(dlg->PkgCnt->text(), QString("6 "));
        QCOMPARE(dlg->TimePnl->text(), QString("0 "));
        QCOMPARE(dlg->PkgRate->text(), QString("0 "));

        panelNow += 3100ms;
        // Four seconds in all: time shows 4 and the rate 6 / 4 = 1.5 per second.
        dlg->Timer1Timer();
        QCOMPARE(dlg->TimePnl->text(), QString("4 "));
        QCOMPARE(dlg->PkgRate->text(), QString("1.5 "));

        // Reset stops the timer and zeroes the link's own frame and retry counts as well as the
        // panels.
        dlg->btnReset->click();
        QVERIFY(!dlg->Timer1->isActive());
        QCOMPARE(rig->link->FrameCount(), 0u);
        QCOMPARE(rig->link->RetryCount(), 0u);
        for (QLabel* panel : {dlg->TimePnl, dlg->PkgCnt, dlg->PkgRate, dlg->ErrCnt})
            QCOMPARE(panel->text(), QString("0 "));
    }

    void FrameWhileWaitingStartsCountingAnew()
    {
        dlg->Start();
        panelNow += 3s;
        // Wait stops the timer; the next frame restarts counting with its start tick at that
        // frame's time, so the five seconds spent waiting never count.
        dlg->btnWait->click();
        QVERIFY(!dlg->Timer1->isActive());
        panelNow += 5s;
        QVERIFY(rig->link->SendAndWait(IdentifyMessage, ReplyTimeout, true));
        QVERIFY(dlg->Timer1->isActive());
        QCOMPARE(dlg->Counter().StartTick(), panelNow);
        panelNow += 1s;
        dlg->Timer1Timer();
        QCOMPARE(dlg->TimePnl->text(), QString("1 "));

        // Unlike Wait, Stop is not undone by a later frame.
        dlg->btnStop->click();
        QVERIFY(!dlg->Timer1->isActive());
        QVERIFY(rig->link->SendAndWait(IdentifyMessage, ReplyTimeout, true));
        QVERIFY(!dlg->Timer1->isActive());
    }

    void AutomaticControlOnlyWhenChecked()
    {
        QVERIFY(rig->link->SendAndWait(IdentifyMessage, ReplyTimeout, true));
        dlg->Start();
        // With the box cleared the automatic calls do nothing: the timer keeps running and the
        // frame count stays 1.
        dlg->cbAuto->setChecked(false);
        dlg->AutoReset();
        dlg->AutoWait();
        dlg->AutoStop();
        QVERIFY(dlg->Timer1->isActive());
        QCOMPARE(rig->link->FrameCount(), 1u);

        // Checked, AutoWait starts waiting, AutoReset zeroes the frames and ends the wait, and
        // AutoStop stops the timer.
        dlg->cbAuto->setChecked(true);
        dlg->AutoWait();
        QVERIFY(dlg->Counter().Waiting());
        dlg->AutoReset();
        QCOMPARE(rig->link->FrameCount(), 0u);
        QVERIFY(!dlg->Counter().Waiting());
        dlg->Start();
        dlg->AutoStop();
        QVERIFY(!dlg->Timer1->isActive());
    }

    void BaudRateFollowsTheLink()
    {
        dlg->ShowBaudRate();
        QCOMPARE(dlg->BaudRatePnl->text(), QString("57600 "));
        // Changing the link's rate updates the panel without another ShowBaudRate call.
        rig->link->SetBaudRate(19200);
        QCOMPARE(dlg->BaudRatePnl->text(), QString("19200 "));
    }

    void SlidesInAboveTheStatusBarAndOut()
    {
        const QRect mainWindow(100, 100, 800, 600);
        // The slide is animated: right after the call it is sliding and not yet shown.
        dlg->SlideIn(mainWindow);
        QVERIFY(dlg->Sliding());
        QVERIFY(!dlg->Shown());
        QTRY_VERIFY(!dlg->Sliding());
        QVERIFY(dlg->Shown());
        QVERIFY(dlg->Monitoring());
        // The panel is 181 by 252; its right edge sits 6 pixels inside the main window's right
        // edge (100 + 800 - 181 - 6 = 713) and its bottom 26 pixels above the window's bottom.
        QCOMPARE(dlg->geometry(), QRect(713, 100 + 600 - 26 - 252 + 1, 181, 252));
        QCOMPARE(dlg->BaudRatePnl->text(), QString("57600 "));
        QVERIFY(dlg->lightDSR->Lit());

        // Shown already: only moved to its place.
        dlg->SlideIn(QRect(0, 0, 800, 600));
        QVERIFY(!dlg->Sliding());
        QCOMPARE(dlg->geometry(), QRect(613, 600 - 26 - 252 + 1, 181, 252));

        // A right click anywhere on the panel stops monitoring, puts out the lights and slides it
        // out to height 0 and hidden.
        QTest::mousePress(dlg.get(), Qt::RightButton, Qt::NoModifier, QPoint(90, 40));
        QVERIFY(!dlg->Monitoring());
        QVERIFY(!dlg->lightDSR->Lit());
        QTRY_VERIFY(!dlg->Sliding());
        QVERIFY(!dlg->Shown());
        QCOMPARE(dlg->height(), 0);
        QVERIFY(!dlg->isVisible());
    }

    void LeftButtonDragsThePanel()
    {
        dlg->SlideIn(QRect(100, 100, 800, 600));
        QTRY_VERIFY(dlg->Shown());
        const QPoint start = dlg->pos();
        // Pressing at (20, 40) and moving to (30, 45) with the button held moves the panel by (10,
        // 5); after the release a move leaves it where it is.
        QTest::mousePress(dlg.get(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 40));
        QMouseEvent move(QEvent::MouseMove, QPointF(30, 45), dlg->mapToGlobal(QPointF(30, 45)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dlg.get(), &move);
        QCOMPARE(dlg->pos(), start + QPoint(10, 5));
        QTest::mouseRelease(dlg.get(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 45));
        QMouseEvent after(QEvent::MouseMove, QPointF(60, 60), dlg->mapToGlobal(QPointF(60, 60)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(dlg.get(), &after);
        QCOMPARE(dlg->pos(), start + QPoint(10, 5));
    }

    void LightsAreWatchedOnlyWhileShown()
    {
        QVERIFY(rig->link->SendAndWait(IdentifyMessage, ReplyTimeout, true));
        QVERIFY(!dlg->lightRX->Lit());
        // Hidden, neither a reply nor an injected line error lights anything.
        rig->port->InjectLineError(0);
        // Advancing the rig's clock lets the port deliver the injected error.
        rig->clock.RunFor(1000);
        QVERIFY(!dlg->lightER->Lit());

        dlg->SlideIn(QRect(100, 100, 800, 600));
        QTRY_VERIFY(dlg->Shown());
        QVERIFY(rig->link->SendAndWait(IdentifyMessage, ReplyTimeout, true));
        QVERIFY(dlg->lightRX->Lit());
        // The receive light goes out by itself some time after the reply.
        QTRY_VERIFY(!dlg->lightRX->Lit());
        rig->port->InjectLineError(0);
        rig->clock.RunFor(1000);
        QVERIFY(dlg->lightER->Lit());
        QVERIFY(!dlg->lightBR->Lit());
    }

    void TransmitBreakAndDsrLightsFollowThePort()
    {
        // Hidden: nothing lights.
        QVERIFY(rig->link->SendAndWait(IdentifyMessage, ReplyTimeout, true));
        // A break and a DSR drop and rise while hidden leave every light out.
        rig->port->InjectBreak(0);
        rig->clock.RunFor(1000);
        rig->port->SetDsr(false);
        rig->port->SetDsr(true);
        for (const TStatusLight* light : {dlg->lightDSR, dlg->lightBR, dlg->lightER, dlg->lightTX})
            QVERIFY(!light->Lit());

        dlg->SlideIn(QRect(100, 100, 800, 600));
        QTRY_VERIFY(dlg->Shown());
        QVERIFY(dlg->lightDSR->Lit());
        QVERIFY(!dlg->lightTX->Lit());

        // A request lights the transmit light, its reply the receive light.
        QVERIFY(rig->link->SendAndWait(IdentifyMessage, ReplyTimeout, true));
        QVERIFY(dlg->lightTX->Lit());
        QVERIFY(dlg->lightRX->Lit());
        QVERIFY(!dlg->lightBR->Lit());
        QTRY_VERIFY(!dlg->lightTX->Lit());

        // A break lights the break light and, as a line error, the error light.
        rig->port->InjectBreak(0);
        rig->clock.RunFor(1000);
        QVERIFY(dlg->lightBR->Lit());
        QVERIFY(dlg->lightER->Lit());
        QVERIFY(!dlg->lightTX->Lit());
        QTRY_VERIFY(!dlg->lightBR->Lit());

        // DSR follows the line, and goes out with the port.
        rig->port->SetDsr(false);
        QVERIFY(!dlg->lightDSR->Lit());
        rig->port->SetDsr(true);
        QVERIFY(dlg->lightDSR->Lit());
        // Closing the link puts DSR out although the line stays high; reopening lights it again.
        rig->link->SetOpen(false);
        QVERIFY(!dlg->lightDSR->Lit());
        rig->link->SetOpen(true);
        QVERIFY(dlg->lightDSR->Lit());

        // SlideOut puts out every light at once, and afterwards a request lights nothing.
        dlg->SlideOut();
        for (const TStatusLight* light : {dlg->lightDSR, dlg->lightBR, dlg->lightER, dlg->lightTX, dlg->lightRX})
            QVERIFY(!light->Lit());
        QVERIFY(rig->link->SendAndWait(IdentifyMessage, ReplyTimeout, true));
        QVERIFY(!dlg->lightTX->Lit());
    }

private:
    std::unique_ptr<ScriptedUserInteraction> user;
    std::unique_ptr<TFakeLink> rig;
    TCommInfoCounter::TTimePoint panelNow;
    std::unique_ptr<TCommInfoDlg> dlg;
};

QTEST_MAIN(CommInfoDlgTest)
#include "CommInfoDlgTest.moc"
