// The program properties: what the dialog shows, and what OK writes and does
// to the link (on the fake port with the master-module emulator behind it),
// the switches, the satellite windows and the name language. Cancel changes
// nothing.

#include "ToolTestEnvironment.h"

#include "FakeLink.h"
#include "PtyMasterEmulator.h"

#include "desktop/VX.h"
#include "model/ApplInfo.h"
#include "model/NameDisplay.h"
#include "tool/LastChanceHandler.h"
#include "tool/MainWindow.h"
#include "tool/PortMessage.h"
#include "tool/ProgramBody.h"
#include "tool/PropertiesDlg.h"
#include "tool/SatelliteWindows.h"
#include "tool/StatusPanels.h"
#include "tool/ToolProperties.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;

namespace {

// Reads one key from the settings store. An absent key gives an invalid QVariant, and the tests
// use that to show that OK or Cancel wrote nothing under that key.
QVariant Stored(const char* key) { return SettingsStore().value(QLatin1String(key)); }

// Builds a modem device source that lists "Modem A" and "Modem B". When configured is given, each
// name handed to configureDevice is appended to it, so a test can see which device the Configure
// button passed on. Without it, configureDevice keeps its default.
TModemDevices TwoModems(QStringList* configured = nullptr)
{
    TModemDevices modems;
    modems.deviceList = [] { return QStringList{"Modem A", "Modem B"}; };
    if (configured)
        modems.configureDevice = [configured](const QString& name) { configured->append(name); };
    return modems;
}

} // namespace

class PropertiesDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test. It removes the Communication group so that each "not written" check
    // starts from an empty group. It installs the scripted interaction so that messages are
    // recorded instead of blocking. It rereads ToolProperties from settings and gives every dialog
    // a fresh application info.
    void init()
    {
        PrepareOfflineFirstStart();
        SettingsStore().remove(QStringLiteral("Communication"));
        interaction_ = InstallScriptedInteraction();
        ToolProperties = ReadToolProperties();
        NameDisplay = 0;
        appl_ = std::make_unique<TApplInfo>();
        appl_->Language1 = 0;
        appl_->Language2 = 6;
    }
    // Resets NameDisplay, because some tests leave it at 1 or 7 and the next test expects 0. It
    // then removes the scripted interaction installed by init.
    void cleanup()
    {
        appl_.reset();
        NameDisplay = 0;
        RemoveScriptedInteraction(interaction_);
    }

    // Checks the four pages, the captions, the hints and the first-start switch defaults. It then
    // checks that the face's tooltip is replaced whenever the current page changes.
    void pagesControlsAndHints()
    {
        TPropertiesDlg dialog(nullptr, nullptr, *appl_);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Properties"));
        QCOMPARE(dialog.PageControl->count(), 4);
        const QStringList captions{"Comm&unication", "&Modem", "&Dialog", "&Language"};
        for (int page = 0; page < 4; ++page)
            QCOMPARE(dialog.PageControl->tabText(page), captions[page]);
        QCOMPARE(dialog.PageControl->currentIndex(), 0);
        QCOMPARE(dialog.lblComPort->text(), QStringLiteral("Communication &port"));
        QCOMPARE(dialog.cbComPort->toolTip(), QStringLiteral("Com port setting"));
        QVERIFY(dialog.cbComPort->isEditable());
        QCOMPARE(dialog.cbLowSpeed->text(), QStringLiteral("Lo&w speed"));
        QCOMPARE(dialog.lblDevice->text(), QStringLiteral("Device for &remote connection"));
        QCOMPARE(dialog.btnConfig->text(), QStringLiteral("Co&nfigure device..."));
        QCOMPARE(dialog.cbWarnings->text(), QStringLiteral("&Warn if data not sent"));
        QCOMPARE(dialog.cbWarnings->toolTip(), QStringLiteral("Warn if data not sent when closing a window"));
        QCOMPARE(dialog.cbHints->text(), QStringLiteral("&Show VX hints in dialog boxes"));
        QCOMPARE(dialog.cbHints->toolTip(), QStringLiteral("Show hints when mouse pointer is over VX"));
        QCOMPARE(dialog.cbAlwaysOnTop->text(), QStringLiteral("Satellite windows &always on top"));
        QCOMPARE(dialog.cbAlwaysOnTop->toolTip(),
                 QStringLiteral("Channel info, navigator and multimeter always on top of main window"));
        QCOMPARE(dialog.cbDontShow->text(), QStringLiteral("Don't show splash screen at startup"));
        QCOMPARE(dialog.rbText1->text(), QStringLiteral("Language &1 (English)"));
        QCOMPARE(dialog.rbText2->text(), QStringLiteral("Language &2 (Swedish)"));
        QCOMPARE(dialog.rbDefault->text(), QStringLiteral("Default channel name (vSMS)"));
        QVERIFY(dialog.rbText1->isChecked());
        QCOMPARE(dialog.btnOk->text(), QStringLiteral("&OK"));
        QCOMPARE(dialog.btnCancel->text(), QStringLiteral("&Cancel"));
        // Defaults of a first start.
        QVERIFY(dialog.cbWarnings->isChecked() && dialog.cbHints->isChecked() && dialog.cbAlwaysOnTop->isChecked());
        QVERIFY(!dialog.cbDontShow->isChecked());

        // The face's hint follows the page.
        QCOMPARE(dialog.VX1->toolTip(), TPropertiesDlg::PageHint(0).replace('\r', '\n'));
        QVERIFY(dialog.VX1->toolTip().contains(QStringLiteral("\"Low speed\" setting.")));
        dialog.PageControl->setCurrentIndex(2);
        QCOMPARE(dialog.VX1->toolTip(), QStringLiteral("Define the behaviour of dialog boxes, etc."));
        dialog.PageControl->setCurrentIndex(3);
        QVERIFY(dialog.VX1->toolTip().endsWith(QStringLiteral("by vSMS. Example: VIN-C:GJA2-A1")));

        // Without VX hints the face has none.
        ToolProperties.vxHints = false;
        TPropertiesDlg quiet(nullptr, nullptr, *appl_);
        QVERIFY(quiet.VX1->toolTip().isEmpty());
    }

    // The port already in use: no call to the link; its port and rate are written.
    void samePortMakesNoLinkCall()
    {
        // The fake link is made on the port the dialog shows as /dev/ttyS0. The spies count open
        // and baud notifications, so a count of 0 proves OK neither reopened the link nor changed
        // its rate.
        TFakeLink rig;
        rig.Make();
        QSignalSpy opened(rig.link.get(), &TComInterface::OnOpenChanged);
        QSignalSpy rate(rig.link.get(), &TComInterface::OnBaudChanged);
        TPropertiesDlg dialog(nullptr, rig.link.get(), *appl_);
        QCOMPARE(dialog.cbComPort->currentText(), QStringLiteral("/dev/ttyS0"));
        QVERIFY(!dialog.cbLowSpeed->isChecked());
        dialog.btnOk->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(opened.count(), 0);
        QCOMPARE(rate.count(), 0);
        QCOMPARE(rig.port->PortName(), QStringLiteral("/dev/ttyS0"));
        // The stored port is the link's own setting, "1", not the device path shown in the combo
        // box. The same "1" is what GetComPort returns in cancelChangesNothing.
        QCOMPARE(Stored("Communication/ComPort").toString(), QStringLiteral("1"));
        QCOMPARE(Stored("Communication/BaudRate").toInt(), 57600);
        // No modem device listed: the configured one stays.
        QVERIFY(!Stored("Communication/TAPIDevice").isValid());
    }

    void anotherPortGoesToTheLinkAtOnce()
    {
        // Typing a new port and pressing OK moves the link to that port straight away. The link
        // stays open, and the new path is what gets stored.
        TFakeLink rig;
        rig.Make();
        TPropertiesDlg dialog(nullptr, rig.link.get(), *appl_);
        dialog.cbComPort->setCurrentText(QStringLiteral("/dev/vexa-other"));
        dialog.btnOk->click();
        QCOMPARE(rig.link->GetComPort(), QStringLiteral("/dev/vexa-other"));
        QCOMPARE(rig.port->PortName(), QStringLiteral("/dev/vexa-other"));
        QVERIFY(rig.link->IsOpen());
        QCOMPARE(Stored("Communication/ComPort").toString(), QStringLiteral("/dev/vexa-other"));
    }

    // 19200 set by hand: an untouched OK sets 57600 ("Lo&w speed" unchecked).
    void untouchedOkAt19200SetsNormalSpeed()
    {
        // The rate is set to 19200 before the dialog opens. The dialog offers only the low-speed
        // box, which is unchecked here, so OK sets the normal 57600 and stores it.
        TFakeLink rig;
        rig.Make({.ToolBaud = 19200});
        QCOMPARE(rig.link->GetBaudRate(), 19200);
        TPropertiesDlg dialog(nullptr, rig.link.get(), *appl_);
        QVERIFY(!dialog.cbLowSpeed->isChecked());
        dialog.btnOk->click();
        QCOMPARE(rig.link->GetBaudRate(), 57600);
        QCOMPARE(Stored("Communication/BaudRate").toInt(), 57600);
    }

    void lowSpeedIs9600()
    {
        // First half: at 9600 the box opens checked, and an unchanged OK emits no OnBaudChanged.
        // Second half: the rate is raised to 57600, the box is checked by hand, and OK lowers the
        // link and the stored rate to 9600.
        TFakeLink rig;
        rig.Make({.ToolBaud = 9600});
        TPropertiesDlg shown(nullptr, rig.link.get(), *appl_);
        QVERIFY(shown.cbLowSpeed->isChecked());
        QSignalSpy rate(rig.link.get(), &TComInterface::OnBaudChanged);
        shown.btnOk->click();
        QCOMPARE(rate.count(), 0);

        rig.link->SetBaudRate(57600);
        TPropertiesDlg dialog(nullptr, rig.link.get(), *appl_);
        dialog.cbLowSpeed->setChecked(true);
        dialog.btnOk->click();
        QCOMPARE(rig.link->GetBaudRate(), 9600);
        QCOMPARE(Stored("Communication/BaudRate").toInt(), 9600);
    }

    // Over a modem the port and speed are shown but disabled; OK leaves the
    // serial settings and the link's serial port alone.
    void overAModemThePortAndSpeedStay()
    {
        // The modem connection runs at 9600, which is why the disabled low-speed box shows as
        // checked. OK stores no ComPort or BaudRate and leaves the serial port at /dev/ttyS0. With
        // no device stored, it writes the first listed modem.
        TFakeLink rig;
        rig.Make();
        rig.link->SetModemConnection(true, 9600);
        TPropertiesDlg dialog(nullptr, rig.link.get(), *appl_, TwoModems());
        QVERIFY(!dialog.cbComPort->isEnabled());
        QVERIFY(!dialog.cbLowSpeed->isEnabled());
        QVERIFY(dialog.cbLowSpeed->isChecked());
        dialog.btnOk->click();
        QVERIFY(!Stored("Communication/ComPort").isValid());
        QVERIFY(!Stored("Communication/BaudRate").isValid());
        QCOMPARE(rig.port->PortName(), QStringLiteral("/dev/ttyS0"));
        QCOMPARE(Stored("Communication/TAPIDevice").toString(), QStringLiteral("Modem A"));
    }

    // A device that has gone: the first device is selected, and written.
    void goneModemDeviceGivesTheFirst()
    {
        // "Modem Z" is not in the list, so the combo box falls back to index 0, "Modem A", and OK
        // writes that name back.
        SettingsStore().setValue("Communication/TAPIDevice", QStringLiteral("Modem Z"));
        QStringList configured;
        TPropertiesDlg dialog(nullptr, nullptr, *appl_, TwoModems(&configured));
        QCOMPARE(dialog.cbDevice->count(), 2);
        QCOMPARE(dialog.cbDevice->currentText(), QStringLiteral("Modem A"));
        dialog.btnOk->click();
        QCOMPARE(Stored("Communication/TAPIDevice").toString(), QStringLiteral("Modem A"));

        // A stored device that is in the list is selected. The Configure button passes the
        // currently selected name, "Modem B", to configureDevice.
        SettingsStore().setValue("Communication/TAPIDevice", QStringLiteral("Modem B"));
        TPropertiesDlg again(nullptr, nullptr, *appl_, TwoModems(&configured));
        QCOMPARE(again.cbDevice->currentText(), QStringLiteral("Modem B"));
        QVERIFY(again.btnConfig->isEnabled());
        again.btnConfig->click();
        QCOMPARE(configured, QStringList{"Modem B"});
    }

    void withoutTheModemLayerNoDeviceIsListed()
    {
        // A default-constructed modem source lists nothing. The device combo box stays empty and
        // the Configure button is disabled.
        TPropertiesDlg dialog(nullptr, nullptr, *appl_);
        QCOMPARE(dialog.cbDevice->count(), 0);
        QVERIFY(!dialog.btnConfig->isEnabled());
    }

    void switchesAreWrittenAndActAtOnce()
    {
        // The satellite is registered with main while alwaysOnTop is on from the first-start
        // defaults. It therefore starts as a Tool window whose transient parent is main's window.
        QWidget main;
        main.show();
        QWidget satellite(nullptr, Qt::Tool);
        MarkSatelliteWindow(&satellite, &main);
        satellite.show();
        QCOMPARE(satellite.windowType(), Qt::Tool);
        QCOMPARE(satellite.windowHandle()->transientParent(), main.windowHandle());

        TPropertiesDlg dialog(nullptr, nullptr, *appl_);
        dialog.cbWarnings->setChecked(false);
        dialog.cbHints->setChecked(false);
        dialog.cbAlwaysOnTop->setChecked(false);
        dialog.cbDontShow->setChecked(true);
        dialog.btnOk->click();
        QVERIFY(!ToolProperties.sendWarnings && !ToolProperties.vxHints && !ToolProperties.alwaysOnTop);
        QCOMPARE(Stored("Properties/SendWarnings").toBool(), false);
        QCOMPARE(Stored("Properties/VXHints").toBool(), false);
        QCOMPARE(Stored("Properties/AlwaysOnTop").toBool(), false);
        QCOMPARE(Stored("Splash/DontShow").toBool(), true);
        // Once OK has applied alwaysOnTop off, the satellite is a plain Window with no transient
        // parent. It is still visible, so the switch did not hide it.
        QCOMPARE(satellite.windowType(), Qt::Window);
        QVERIFY(!satellite.windowHandle()->transientParent());
        QVERIFY(satellite.isVisible());

        // The second dialog reads DontShow back from the settings written above. Turning
        // alwaysOnTop on again restores the Tool type and main as the owner.
        TPropertiesDlg back(nullptr, nullptr, *appl_);
        QVERIFY(back.cbDontShow->isChecked());
        back.cbAlwaysOnTop->setChecked(true);
        back.btnOk->click();
        QCOMPARE(satellite.windowType(), Qt::Tool);
        QCOMPARE(satellite.windowHandle()->transientParent(), main.windowHandle());
    }

    void nameLanguageWrittenAndShownOnlyWhenChanged()
    {
        // Each view callback appends a tag, so the test sees both whether the views were refreshed
        // and in what order. The expected order is multimeter, names, channel editor.
        QStringList refreshed;
        TPropertiesViews views;
        views.refreshNames = [&] { refreshed << "names"; };
        views.multimeterRows = [&] { refreshed << "multimeter"; };
        views.channelEditor = [&] { refreshed << "channel editor"; };
        // The language is left as it was. OK writes no TextMode and calls none of the views.
        TPropertiesDlg same(nullptr, nullptr, *appl_, {}, views);
        same.btnOk->click();
        QVERIFY(!Stored("Properties/TextMode").isValid());
        QVERIFY(refreshed.isEmpty());

        TPropertiesDlg other(nullptr, nullptr, *appl_, {}, views);
        // Choosing the second button stores TextMode 1 and sets NameDisplay to 1. It also
        // refreshes all three views.
        other.rbText2->setChecked(true);
        other.btnOk->click();
        QCOMPARE(Stored("Properties/TextMode").toInt(), 1);
        QCOMPARE(int(NameDisplay), 1);
        QCOMPARE(refreshed, (QStringList{"multimeter", "names", "channel editor"}));

        // A value none of the buttons stands for: none is checked, and OK keeps it.
        NameDisplay = 7;
        TPropertiesDlg none(nullptr, nullptr, *appl_, {}, views);
        QVERIFY(!none.rbText1->isChecked() && !none.rbText2->isChecked() && !none.rbDefault->isChecked());
        none.btnOk->click();
        QCOMPARE(int(NameDisplay), 7);
    }

    void cancelChangesNothing()
    {
        // Every kind of control is changed before Cancel: port, speed, switches, splash and
        // language. Afterwards no Properties group exists, no Communication or Splash key is
        // stored, and the link keeps port "1" at 19200.
        TFakeLink rig;
        rig.Make({.ToolBaud = 19200});
        TPropertiesDlg dialog(nullptr, rig.link.get(), *appl_, TwoModems());
        dialog.cbComPort->setCurrentText(QStringLiteral("/dev/vexa-other"));
        dialog.cbLowSpeed->setChecked(true);
        dialog.cbWarnings->setChecked(false);
        dialog.cbDontShow->setChecked(true);
        dialog.rbDefault->setChecked(true);
        dialog.btnCancel->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(SettingsStore().childGroups().filter(QStringLiteral("Properties")).isEmpty());
        QVERIFY(!Stored("Communication/ComPort").isValid());
        QVERIFY(!Stored("Communication/TAPIDevice").isValid());
        QVERIFY(!Stored("Splash/DontShow").isValid());
        QCOMPARE(rig.link->GetComPort(), QStringLiteral("1"));
        QCOMPARE(rig.link->GetBaudRate(), 19200);
        QVERIFY(ToolProperties.sendWarnings);
        QCOMPARE(int(NameDisplay), 0);
    }

    // From the File menu; after OK the link status is written anew.
    void fromTheFileMenu()
    {
        // Triggering the command runs the dialog modally and does not return until the dialog
        // closes. The singleShot(0) therefore queues the OK click to run inside the dialog's own
        // event loop.
        TMainWindow window;
        QAction* command = window.findChild<QAction*>(QStringLiteral("miPrefs"));
        QVERIFY(command);
        QCOMPARE(command->text(), QStringLiteral("Proper&ties..."));
        QCOMPARE(command->statusTip(), QStringLiteral("Change VEXAdevelop properties"));
        window.StatusPanels()->SetLinkStatus(QStringLiteral("old text"));
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<TPropertiesDlg*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->btnOk->click();
        });
        command->trigger();
        // The link status was set to "old text" beforehand. After OK it reads "Offline", which
        // shows the status panel is rewritten once the dialog closes.
        QCOMPARE(window.StatusPanels()->LinkStatus(), QStringLiteral("Offline"));
    }

    // Started offline, the user chooses the emulator's pseudo-terminal: it
    // opens at once (lamp green, "Online"); a port that does not open is said
    // as at start-up and the link stays offline.
    void portChosenWhileOfflineOpensAtOnce()
    {
        // The emulator provides a real pseudo-terminal whose slave path can be chosen as the port.
        TPtyMasterEmulator emulator(false);
        emulator.Start();
        const QString pty = QString::fromStdString(emulator.SlavePath());
        // DontShow skips the splash screen. The nonexistent port makes start-up go offline and
        // show exactly one port message.
        SettingsStore().setValue("Splash/DontShow", true);
        SettingsStore().setValue("Communication/ComPort", QStringLiteral("/dev/vexa-no-such-port"));
        TProgramBody program{TStartOptions{}};
        program.Start();
        TMainWindow* window = program.MainWindow();
        QCOMPARE(interaction_->shown.size(), size_t(1)); // the start-up port message
        QVERIFY(!window->StatusPanels()->Online());
        QCOMPARE(window->StatusPanels()->LinkStatus(), QStringLiteral("/dev/vexa-no-such-port: Offline"));

        // Opens the dialog from the menu, types the port and presses OK. It uses the same queued
        // singleShot click, because the trigger blocks until the modal dialog closes.
        auto choosePort = [window](const QString& port) {
            QTimer::singleShot(0, [port] {
                auto* dialog = qobject_cast<TPropertiesDlg*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                dialog->cbComPort->setCurrentText(port);
                dialog->btnOk->click();
            });
            window->findChild<QAction*>(QStringLiteral("miPrefs"))->trigger();
        };
        choosePort(pty);
        // Opening the pseudo-terminal succeeds, so no further message is shown. The lamp goes
        // online and the port path is stored.
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QVERIFY(window->StatusPanels()->Online());
        QCOMPARE(window->StatusPanels()->LinkStatus(), pty + QStringLiteral(": Online"));
        QCOMPARE(Stored("Communication/ComPort").toString(), pty);

        const QString missing = QStringLiteral("/dev/vexa-gone");
        choosePort(missing);
        // The missing port adds one message. Its text is built by PortMessageText from the path,
        // the Missing result, its description and the settings file name.
        QCOMPARE(interaction_->shown.size(), size_t(2));
        QCOMPARE(QString::fromStdString(interaction_->shown[1].text),
                 PortMessageText(missing, TPortOpenResult::Missing, QStringLiteral("Port is missing"),
                                 SettingsStore().fileName()));
        QVERIFY(!window->StatusPanels()->Online());
        QCOMPARE(window->StatusPanels()->LinkStatus(), missing + QStringLiteral(": Offline"));
        // The program is finished before the emulator is stopped, so the link is closed while its
        // pseudo-terminal still exists.
        program.Finish();
        emulator.Stop();
    }

private:
    // Keeps the scripted interaction installed between init and cleanup. Its shown list records
    // each message the program displayed during the test.
    std::unique_ptr<ScriptedInteraction> interaction_;
    // The application info every dialog receives by reference. It is recreated in init, so no test
    // sees another test's changes.
    std::unique_ptr<TApplInfo> appl_;
};

VEXA_TOOL_TEST_MAIN(PropertiesDlgTest)
#include "PropertiesDlgTest.moc"
