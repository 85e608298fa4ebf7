// The main window's status bar as the user sees it: the panels' pictures and
// colours, the hints by column in the message panel, and the clicks (the link
// lamp opening and closing a real port to the master-module emulator on a
// pseudo-terminal).

#include "ToolTestEnvironment.h"

#include "PtyMasterEmulator.h"

#include "link/ComInterface.h"
#include "link/IdentifyMaster.h"
#include "model/ApplInfo.h"
#include "model/CodeTransform.h"
#include "model/ModuleTypes.h"
#include "tool/LastChanceHandler.h"
#include "tool/MainWindow.h"
#include "tool/StatusPanels.h"
#include "tool/StatusPictures.h"

#include <QSignalSpy>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;

namespace {

const QColor Lime(0, 255, 0);
const QColor Navy(0, 0, 128);

QImage Grab(QWidget* widget) { return widget->grab().toImage(); }

// Whether any pixel of the area differs from the panel's face colour.
bool DrawnIn(const QImage& image, const QRect& area, const QColor& face)
{
    for (int y = area.top() + 2; y < area.bottom() - 1; ++y)
        for (int x = area.left() + 1; x < area.right() - 1; ++x)
            if (image.pixelColor(x, y) != face)
                return true;
    return false;
}

void MoveTo(QWidget* widget, int x)
{
    QTest::mouseMove(widget, QPoint(x, widget->height() / 2));
    QCoreApplication::processEvents();
}

int Centre(const QRect& area) { return area.left() + area.width() / 2; }

} // namespace

class StatusBarTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        PrepareOfflineFirstStart();
        interaction_ = InstallScriptedInteraction();
    }
    void cleanup() { RemoveScriptedInteraction(interaction_); }

    void panelsShowTheApplicationSimulatorAndLamp()
    {
        TMainWindow window;
        // Shown first: the frame of an 800-wide window is wider than the test screen, and
        // a window is shown whole on its screen.
        window.show();
        window.resize(800, 500);
        TStatusPanels* status = window.StatusPanels();
        const QColor face = status->palette().color(QPalette::Button);
        const QRect application = status->PanelRect(TStatusPanel::Application);
        const QRect simulator = status->PanelRect(TStatusPanel::Simulator);
        const QRect lamp = status->PanelRect(TStatusPanel::LinkLamp);
        QCOMPARE(application.left(), 296);
        QCOMPARE(simulator.left(), 488);
        QCOMPARE(lamp.left(), 516);

        // An empty application leaves its panel blank; the simulator's open
        // link shows; the lamp is red offline.
        QImage image = Grab(status);
        QVERIFY(!DrawnIn(image, application, face));
        QVERIFY(DrawnIn(image, simulator, face));
        QCOMPARE(image.pixelColor(Centre(lamp), status->height() / 2), QColor(Qt::red));

        // An application: the lock and its description and version.
        window.ApplInfo().AddModule(MakeModuleId(mtHVQ, 0));
        window.ApplInfo().SetDescription("Crane");
        window.ApplInfo().SetVersion(TVersion(2, 5));
        QCOMPARE(status->Application().text, QStringLiteral("Crane 2.05"));
        QVERIFY(!status->Application().hasCode);
        image = Grab(status);
        QVERIFY(DrawnIn(image, application, face));

        // The blink phase hides the simulator's picture.
        status->SetSimulatorLedHidden(true);
        QVERIFY(!DrawnIn(Grab(status), simulator, face));
        status->SetSimulatorLedHidden(false);

        window.OnlineChanged(true);
        QCOMPARE(Grab(status).pixelColor(Centre(lamp), status->height() / 2), Lime);
    }

    void lockAndLinkPicturesDiffer()
    {
        QVERIFY(LockPicture(true) != LockPicture(false));
        QVERIFY(LinkPicture(true) != LinkPicture(false));
        QCOMPARE(LinkPicture(true).width() + 2 <= SimulatorPanelWidth, true);
    }

    void centredMessageShowsTheProgress()
    {
        TStatusPanels status;
        status.SetWidths({200, 192});
        status.resize(700, 20);
        status.SetMessage(QStringLiteral("Copying"));
        status.SetStatusProgress(40);
        // Left-aligned, the progress is not drawn.
        QImage image = Grab(&status);
        QVERIFY(image.pixelColor(5, 2) != Navy);
        status.SetMessageCentred(true);
        image = Grab(&status);
        // 40 percent of 200 pixels.
        QCOMPARE(image.pixelColor(5, 2), Navy);
        QCOMPARE(image.pixelColor(79, 2), Navy);
        QVERIFY(image.pixelColor(81, 2) != Navy);
        status.SetStatusProgress(150);
        QCOMPARE(status.StatusProgress(), 100);
    }

    void hintsFollowThePanelUnderThePointer()
    {
        TMainWindow window;
        window.resize(800, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TStatusPanels* status = window.StatusPanels();
        auto hintAt = [&](TStatusPanel panel) {
            MoveTo(status, status->PanelRect(panel).left() + 3);
            MoveTo(status, Centre(status->PanelRect(panel)));
            return status->Message();
        };
        QCOMPARE(hintAt(TStatusPanel::Application), QStringLiteral("Application description."));
        QCOMPARE(hintAt(TStatusPanel::Simulator), QStringLiteral("Not connected to VEXAsimulate."));
        QCOMPARE(hintAt(TStatusPanel::LinkLamp), QStringLiteral("Offline. Not connected to master module."));
        QCOMPARE(hintAt(TStatusPanel::LinkStatus), QStringLiteral("Com port status."));
        QCOMPARE(hintAt(TStatusPanel::Message), QString());

        window.ApplInfo().AddModule(MakeModuleId(mtHVQ, 0));
        QCOMPARE(hintAt(TStatusPanel::Application),
                 QStringLiteral("Application description. Application is not protected by an application code."));
        window.ApplInfo().CodeTransform = MakeCodeTransform("secret");
        QCOMPARE(hintAt(TStatusPanel::Application),
                 QStringLiteral("Application description. Application is protected by an application code."));
        window.OnlineChanged(true);
        QCOMPARE(hintAt(TStatusPanel::LinkLamp), QStringLiteral("Online. Connected to master module."));
        status->SetSimulatorConnected(true);
        QCOMPARE(hintAt(TStatusPanel::Simulator), QStringLiteral("Connected to VEXAsimulate. Click here to sync."));
    }

    void hintsFollowTheStateWithoutAMouseMove()
    {
        TMainWindow window;
        window.resize(800, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TStatusPanels* status = window.StatusPanels();
        MoveTo(status, Centre(status->PanelRect(TStatusPanel::LinkLamp)));
        QCOMPARE(status->Message(), QStringLiteral("Offline. Not connected to master module."));
        // The pointer stays on the lamp while the port opens and closes.
        window.OnlineChanged(true);
        QCOMPARE(status->Message(), QStringLiteral("Online. Connected to master module."));
        QCOMPARE(status->statusTip(), status->Message());
        window.OnlineChanged(false);
        QCOMPARE(status->Message(), QStringLiteral("Offline. Not connected to master module."));

        MoveTo(status, Centre(status->PanelRect(TStatusPanel::Simulator)));
        status->SetSimulatorConnected(true);
        QCOMPARE(status->Message(), QStringLiteral("Connected to VEXAsimulate. Click here to sync."));

        // The application panel is drawn from the application: its hint follows the next paint.
        MoveTo(status, Centre(status->PanelRect(TStatusPanel::Application)));
        QCOMPARE(status->Message(), QStringLiteral("Application description."));
        window.ApplInfo().AddModule(MakeModuleId(mtHVQ, 0));
        status->update();
        QTRY_COMPARE(status->Message(),
                     QStringLiteral("Application description. Application is not protected by an application code."));

        // Once the pointer has left, a change shows no hint of a panel it is no longer over.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(status, &leave);
        const QString left = status->Message();
        window.OnlineChanged(true);
        QCOMPARE(status->Message(), left);
    }

    void simulatorFieldClickOnlyWhenConnected()
    {
        TMainWindow window;
        window.resize(800, 500);
        window.show();
        int notices = 0;
        window.SimulatorFieldClick = [&] { ++notices; };
        TStatusPanels* status = window.StatusPanels();
        const QPoint at(Centre(status->PanelRect(TStatusPanel::Simulator)), status->height() / 2);
        QTest::mouseClick(status, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(notices, 0);
        status->SetSimulatorConnected(true);
        QTest::mouseClick(status, Qt::LeftButton, Qt::ShiftModifier, at);
        QTest::mouseDClick(status, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(notices, 0);
        QTest::mouseClick(status, Qt::LeftButton, Qt::NoModifier, at, QApplication::doubleClickInterval() + 50);
        QCOMPARE(notices, 1);
    }

    // The lamp closes and opens the real port; the lamp and the link status
    // follow. Shift+click and a double click's second press do nothing.
    void lampClickClosesAndOpensThePort()
    {
        TPtyMasterEmulator emulator;
        emulator.Start();
        SettingsStore().setValue("Communication/ComPort", QString::fromStdString(emulator.SlavePath()));
        auto link = TComInterface::CreateOnSerialPort(SettingsStore(), false);
        QVERIFY(link->IsOpen());
        TComInterface* port = link.get();
        TMainWindow window(std::move(link));
        window.resize(800, 500);
        window.show();
        window.OnlineChanged(port->IsOpen());
        TStatusPanels* status = window.StatusPanels();
        const QRect lamp = status->PanelRect(TStatusPanel::LinkLamp);
        const QPoint at(Centre(lamp), status->height() / 2);
        auto lampColour = [&] { return Grab(status).pixelColor(at); };
        QCOMPARE(lampColour(), Lime);

        QSignalSpy lampClicks(status, &TStatusPanels::LinkLampClicked);
        QTest::mouseClick(status, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(lampClicks.count(), 1);
        QVERIFY(!port->IsOpen());
        QVERIFY(!LinkOnline);
        QCOMPARE(lampColour(), QColor(Qt::red));
        QVERIFY(status->LinkStatus().endsWith(QStringLiteral(": Offline")));

        QTest::mouseClick(status, Qt::LeftButton, Qt::ShiftModifier, at);
        QVERIFY(!port->IsOpen());

        QTest::mouseClick(status, Qt::LeftButton, Qt::NoModifier, at);
        QVERIFY(port->IsOpen());
        QCOMPARE(lampColour(), Lime);
        QVERIFY(status->LinkStatus().endsWith(QStringLiteral(": Online")));
        QVERIFY(interaction_->shown.empty());

        // The link works through the port opened again.
        QVERIFY(port->SendAndWait(IdentifyMessage, ReplyTimeout, true));

        // The double click (the second press of two) does nothing.
        lampClicks.clear();
        QTest::mouseDClick(status, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(lampClicks.count(), 0);
        QVERIFY(port->IsOpen());
    }

private:
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(StatusBarTest)
#include "StatusBarTest.moc"
