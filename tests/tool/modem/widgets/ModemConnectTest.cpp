// The modem connection from the System menu: the program body on its serial
// line (one emulator on a pseudo-terminal), a second emulator with a modem in
// front of it as the remote master. Connect, the status and the menu's
// enabling, identification over the modem, disconnect; a busy line; the dial
// dialog's phone book, recent numbers and completion.

#include "ToolTestEnvironment.h"

#include "MasterIdentities.h"
#include "PtyMasterEmulator.h"

#include "link/ComInterface.h"
#include "link/IdentifyMaster.h"
#include "link/PhoneBook.h"
#include "linkui/DialDlg.h"
#include "linkui/ModemConfigDlg.h"
#include "model/IDPCommands.h"
#include "model/MessageBoxTypes.h"
#include "model/ModuleTypes.h"
#include "tool/LastChanceHandler.h"
#include "tool/MainWindow.h"
#include "tool/ProgramBody.h"
#include "tool/PropertiesDlg.h"
#include "desktop/SettingsStore.h"
#include "tool/StatusPanels.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QPushButton>
#include <QSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTimer>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;

class ModemConnectTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        EraseAllSettings();
        // Set after the erase, so every test's program starts with this key on.
        SettingsStore().setValue("Splash/DontShow", true);
        interaction_ = InstallScriptedInteraction();
    }
    void cleanup() { RemoveScriptedInteraction(interaction_); }

    void connectIdentifyAndDisconnect()
    {
        // The serial emulator is started before the program, which opens its port during start.
        TPtyMasterEmulator serial(false);
        serial.Start();
        // The remote master answers with the HVQ identity and sits behind a modem front: dialling
        // 0412345 connects at 9600, and dialling 0499 gets BUSY.
        TPtyMasterEmulator remote(false);
        const TMasterReport hvq = MasterOfType(mtHVQ);
        remote.Emulator().Identity.OsId = hvq.OsId;
        remote.Emulator().Identity.ProtocolMajor = hvq.Protocol.Major();
        remote.Emulator().Identity.ProtocolMinor = hvq.Protocol.Minor();
        remote.UseModemFront().SetOutcome("0412345", {"CONNECT 9600", 100'000});
        remote.UseModemFront().SetOutcome("0499", {"BUSY", 100'000});
        remote.Start();
        // The program body starts on the serial emulator at 57600, and the modem device setting
        // points at the remote emulator's terminal.
        SettingsStore().setValue("Communication/ComPort", QString::fromStdString(serial.SlavePath()));
        SettingsStore().setValue("Communication/BaudRate", 57600);
        SettingsStore().setValue("Communication/TAPIDevice", QString::fromStdString(remote.SlavePath()));

        TStartOptions options;
        TProgramBody program(options);
        program.Start();
        TMainWindow* window = program.MainWindow();
        QVERIFY(LinkOnline);
        QAction* miConnect = window->findChild<QAction*>("miConnect");
        QAction* miDisconnect = window->findChild<QAction*>("miDisconnect");
        QVERIFY(miConnect && miDisconnect);
        // Emitted by hand, as opening the System menu would be, so the menu updates which of
        // Connect and Disconnect are enabled.
        emit window->SystemMenu()->aboutToShow();
        QVERIFY(miConnect->isEnabled());
        QVERIFY(!miDisconnect->isEnabled());

        QString device;
        // Stands in for running the dial dialog: it records the device label, types the number
        // with a space and closes the dialog with OK.
        window->ExecDialDialog = [&](TDialDlg& dialog) {
            device = dialog.lblDevice->text();
            dialog.cbNumber->setEditText("0412 345");
            dialog.done(mrOk);
            return int(mrOk);
        };
        window->miConnectClick();
        QCOMPARE(device, "Using device: " + QString::fromStdString(remote.SlavePath()));
        QVERIFY(window->Link()->IsModem());
        QVERIFY(LinkOnline);
        // The rate comes from the modem's CONNECT 9600, not from the 57600 set for the serial
        // line.
        QCOMPARE(window->Link()->GetBaudRate(), 9600);
        QCOMPARE(window->StatusPanels()->LinkStatus(), QString("Modem: Online"));
        emit window->SystemMenu()->aboutToShow();
        QVERIFY(!miConnect->isEnabled());
        QVERIFY(miDisconnect->isEnabled());
        // The number went to the top of the recent numbers.
        QCOMPARE(ReadRecentNumbers(SettingsStore()).value(0), QString("0412 345"));

        int masterType = UnknownMasterType;
        // Identification runs over the modem link; masterType must move away from
        // UnknownMasterType.
        window->Link()->IdentifyMaster(false, masterType);
        QVERIFY(masterType != UnknownMasterType);
        bool dialled = false;
        // The modem's list is read under the emulator's lock; the number was dialled without the
        // space typed in the box.
        remote.Locked([&](TMasterEmulator&) { dialled = remote.ModemFront()->Dialled().back() == "0412345"; });
        QVERIFY(dialled);

        // Disconnect brings the link back to the serial emulator, which still answers an identify
        // command.
        window->miDisconnectClick();
        QVERIFY(!window->Link()->IsModem());
        QVERIFY(LinkOnline);
        QCOMPARE(window->Link()->Port().PortName(), QString::fromStdString(serial.SlavePath()));
        QVERIFY(window->Link()->SendAndWait(TIDPMsg(cmdIdentify), ReplyTimeout, false) != nullptr);

        // A busy line: back on the serial line with the modem's word.
        window->ExecDialDialog = [&](TDialDlg& dialog) {
            dialog.cbNumber->setEditText("0499");
            dialog.done(mrOk);
            return int(mrOk);
        };
        window->miConnectClick();
        // The BUSY result leaves the link on the serial line instead of the modem.
        QVERIFY(!window->Link()->IsModem());
        QVERIFY(LinkOnline);
        QVERIFY2(window->StatusPanels()->LinkStatus().endsWith("BUSY"), qPrintable(window->StatusPanels()->LinkStatus()));

        // A number that would add modem commands is refused; nothing is dialled.
        window->ExecDialDialog = [&](TDialDlg& dialog) {
            dialog.cbNumber->setEditText("0412;H");
            dialog.done(mrOk);
            return int(mrOk);
        };
        interaction_->shown.clear();
        window->miConnectClick();
        // Only one box is shown, and the dial count below stays at two: the connect and the busy
        // call.
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QCOMPARE(QString::fromStdString(interaction_->shown[0].text),
                 QString("The telephone number contains the character \";\", which cannot be dialled."));
        QVERIFY(LinkOnline);
        size_t dials = 0;
        remote.Locked([&](TMasterEmulator&) { dials = remote.ModemFront()->Dialled().size(); });
        QCOMPARE(dials, size_t(2));
        program.Finish();
    }

    // The remote emulator's terminal serves as both the serial port and the modem device, so it
    // must appear in the device list.
    void propertiesListTheModemDeviceAndConfigureIt()
    {
        TPtyMasterEmulator remote(false);
        remote.UseModemFront();
        SettingsStore().setValue("Communication/ComPort", QString::fromStdString(remote.SlavePath()));
        SettingsStore().setValue("Communication/TAPIDevice", QString::fromStdString(remote.SlavePath()));
        TStartOptions options;
        TProgramBody program(options);
        program.Start();
        QStringList listed;
        bool configurable = false;
        bool configured = false;
        // Runs once the preferences dialog's modal loop is going. The inner timer is queued before
        // Config is clicked, so it fires inside the modem configuration dialog's own modal loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TPropertiesDlg*>(QApplication::activeModalWidget());
            // With no properties dialog active, the flags stay false and the checks below fail
            // instead of hanging.
            if (!dialog)
                return;
            for (int i = 0; i < dialog->cbDevice->count(); ++i)
                listed << dialog->cbDevice->itemText(i);
            configurable = dialog->btnConfig->isEnabled();
            QTimer::singleShot(0, [&] {
                if (auto* config = qobject_cast<TModemConfigDlg*>(QApplication::activeModalWidget())) {
                    config->edInit->setText("AT&F");
                    config->seTimeout->setValue(30);
                    config->btnOk->click();
                    configured = true;
                }
            });
            dialog->btnConfig->click();
            // The properties dialog is cancelled after the configuration dialog closed with OK;
            // the checks below expect the modem settings stored all the same.
            dialog->reject();
        });
        program.MainWindow()->miPrefsClick();
        QVERIFY(listed.contains(QString::fromStdString(remote.SlavePath())));
        QVERIFY(configurable);
        QVERIFY(configured);
        // The configuration dialog's OK wrote the initialisation string and the dial timeout to
        // the settings.
        QCOMPARE(SettingsStore().value("Communication/ModemInit").toString(), QString("AT&F"));
        QCOMPARE(SettingsStore().value("Communication/DialTimeout").toInt(), 30);
        program.Finish();
    }

    void dialDialogBookAndRecentNumbers()
    {
        QSettings& settings = SettingsStore();
        // The first recent number is the top one, so the box starts out showing 0412.
        WriteRecentNumbers(settings, {"0412", "0499"});
        WritePhoneEntry(settings, 0, {"Plant", "111"});
        WritePhoneEntry(settings, 1, {"Mill", "222"});
        WritePhoneEntry(settings, 2, {"Yard", "333"});
        TDialDlg dialog(settings, "/dev/ttyS0", true, QString());
        QCOMPARE(dialog.lbNumbers->count(), 3);
        QCOMPARE(dialog.cbNumber->currentText(), QString("0412"));

        // Completion: "04" becomes "0412" with "12" selected; Backspace does not complete.
        QLineEdit* edit = dialog.cbNumber->lineEdit();
        edit->setText("04");
        // The key-up handler is called directly: 04 completes to the recent number 0412, with the
        // added part selected so that further typing replaces it.
        dialog.cbNumberKeyUp(Qt::Key_4);
        QCOMPARE(edit->text(), QString("0412"));
        QCOMPARE(edit->selectedText(), QString("12"));
        edit->setText("04");
        // After Backspace the text is left exactly as typed.
        dialog.cbNumberKeyUp(Qt::Key_Backspace);
        QCOMPARE(edit->text(), QString("04"));

        // A click on an entry puts its number in the box.
        dialog.lbNumbers->setCurrentRow(1);
        // Row 1 is Mill, whose number is 222.
        dialog.lbNumbersClick();
        QCOMPARE(dialog.Number(), QString("222"));

        // Del on the list asks first (No keeps the entry); Yes removes it.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.lbNumbers->setFocus();
        // The scripted No answers the delete question and keeps the entry.
        interaction_->answers = {mrNo};
        QTest::keyClick(dialog.lbNumbers, Qt::Key_Delete);
        QCOMPARE(interaction_->shown.back().text, std::string("Do you want to delete Mill?"));
        QCOMPARE(dialog.lbNumbers->count(), 3);
        dialog.lbNumbers->setCurrentRow(1);
        interaction_->answers = {mrYes};
        dialog.miDelClick();
        QCOMPARE(interaction_->shown.back().text, std::string("Do you want to delete Mill?"));
        QCOMPARE(dialog.lbNumbers->count(), 2);
        QCOMPARE(PhoneBookNames(settings), (QStringList{"Plant", "Yard"}));

        // Export, change the book, import: the book is back after the question.
        QTemporaryDir dir;
        const QString file = dir.filePath("book.reg");
        // Export and import both use this one file.
        dialog.SetOnChooseFile([&](bool) { return file; });
        dialog.btnExportClick();
        // An extra entry is added after the export; answering Yes to the import's question brings
        // back the two exported entries.
        AddPhoneEntry(settings);
        interaction_->answers = {mrYes};
        dialog.btnImportClick();
        QCOMPARE(PhoneBookNames(settings), (QStringList{"Plant", "Yard"}));
        QCOMPARE(dialog.lbNumbers->count(), 2);
        // A damaged file is reported and changes nothing.
        QFile damaged(file);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // A header followed by a line that is not a key: the import shows one error box and leaves
        // the book as it was.
        damaged.write("REGEDIT4\r\n\r\nnot a key\r\n");
        damaged.close();
        const size_t boxes = interaction_->shown.size();
        dialog.btnImportClick();
        QCOMPARE(interaction_->shown.size(), boxes + 1);
        QCOMPARE(interaction_->shown.back().kind, mkError);
        QCOMPARE(PhoneBookNames(settings), (QStringList{"Plant", "Yard"}));

        // Cancel still records the number.
        dialog.cbNumber->setEditText("0555");
        // Cancel still puts 0555 at the top of the recent numbers, ahead of the two written
        // earlier.
        dialog.done(mrCancel);
        QCOMPARE(ReadRecentNumbers(settings), (QStringList{"0555", "0412", "0499"}));
    }

private:
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(ModemConnectTest)
#include "ModemConnectTest.moc"
