// "Change HotSync Action": the configuration call driven offscreen, the action
// shown for a record, what OK and Cancel write into the record and the
// creator values, the settings button, and moving the desktop folders.

#include "FontRows.h"
#include "ModalDriver.h"

#include "conduit/ConduitIdentity.h"
#include "conduit/config/ConduitConfig.h"
#include "conduit/config/ConfigWin.h"
#include "conduit/config/FolderBrowser.h"
#include "conduit/config/PDASyncSetD.h"
#include "desktop/MessageDlg.h"
#include "desktop/VX.h"
#include "platform/handheld/ConfigRecordLayout.h"
#include "platform/handheld/CreatorValues.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <vector>

using namespace vexa;
using namespace vexa::testing;

namespace {

// The creator values and the home folder of this program are private; set
// before anything reads them.
struct TPrivateFolders {
    // Runs during static initialisation, so the creator values and the home folder go to a
    // temporary root before anything reads them.
    TPrivateFolders()
    {
        ::setenv("XDG_CONFIG_HOME", qPrintable(root.filePath("config")), 1);
        ::setenv("HOME", qPrintable(root.filePath("home")), 1);
    }
    QTemporaryDir root;
};
TPrivateFolders PrivateFolders;

// Every byte starts as 0x5A; only the version (1), permanent type, next-sync type and choice kind
// are written.
std::vector<uint8_t> Record(int32_t permanent, int32_t next, int32_t kind)
{
    std::vector<uint8_t> record(ConfigRecordSize, 0x5A);
    WriteConfigField(record.data(), CfgVersionOffset, 1);
    WriteConfigField(record.data(), CfgPermanentTypeOffset, permanent);
    WriteConfigField(record.data(), CfgNextSyncTypeOffset, next);
    WriteConfigField(record.data(), CfgChoiceKindOffset, kind);
    return record;
}

int32_t Configure(std::vector<uint8_t>& record)
{
    // The size goes in by pointer, so the call sees the record's full length.
    uint32_t size = ConfigRecordSize;
    return RunConduitConfig(0, record.data(), &size);
}

void WriteFile(const QString& file, const QByteArray& bytes)
{
    // Parent folders are created first, so a nested path such as "To Palm/sub/deep" can be
    // written.
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

QByteArray ReadFile(const QString& file)
{
    QFile in(file);
    // An unreadable file gives an empty array, so comparing with it fails.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

} // namespace

class ConfigWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test slot and removes the creator values file, so each test starts with
    // nothing stored.
    void init()
    {
        // Nothing stored.
        QFile::remove(QString::fromStdString(CreatorValuesFile()));
    }

    void TextsAndAFaceHint()
    {
        TConfigWindow window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Change HotSync Action"));
        QCOMPARE(window.GroupBox1->title(), QStringLiteral("HotSync Action for VEXAdevelop"));
        QCOMPARE(window.rbSync->text(), QStringLiteral("&Syncronize the files"));
        QCOMPARE(window.rbHHtoPC->text(), QStringLiteral("H&andheld overwrites Desktop"));
        QCOMPARE(window.rbPCtoHH->text(), QStringLiteral("&Desktop overwrites handheld"));
        QCOMPARE(window.rbNothing->text(), QStringLiteral("Do &nothing"));
        QCOMPARE(window.cbDefault->text(), QStringLiteral("Se&t as default"));
        QCOMPARE(window.btnSettings->text(), QStringLiteral("S&ettings..."));
        QCOMPARE(window.btnSetDir->toolTip(),
                 QStringLiteral("Change the location of the VEXA applications' Hotsync folders"));
        QCOMPARE(window.StBrowser->windowTitle(), QStringLiteral("Select HotSync directory"));
        QCOMPARE(window.StBrowser->Text->text(),
                 QStringLiteral("Select the folder where the Palm sync folders will reside."));
        QStringList hints;
        for (const char* hint : ConfigFaceHints)
            hints << QString::fromLatin1(hint);
        // Exactly six hints, and the face's tooltip has to be one of them.
        QCOMPARE(hints.size(), 6);
        QVERIFY(hints.contains(window.VX->toolTip()));
        // The style's tooltip wake-up delay is expected to be 6000.
        QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 6000);
    }

    void ShowCurrentAction_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("checked");
        // Indexed by type: 0 and 1 show rbSync, 2 shows rbHHtoPC, 3 shows rbPCtoHH, and 4 to 8 all
        // show rbNothing.
        const char* radios[] = {"rbSync", "rbSync", "rbHHtoPC", "rbPCtoHH", "rbNothing",
                                "rbNothing", "rbNothing", "rbNothing", "rbNothing"};
        for (int kind : {1, 2})
            for (int type = 0; type <= 8; ++type)
                QTest::addRow("kind %d type %d", kind, type) << kind << type << QString::fromLatin1(radios[type]);
    }

    void ShowCurrentAction()
    {
        QFETCH(int, kind);
        QFETCH(int, type);
        QFETCH(QString, checked);
        TConfigWindow window;
        // The other field holds another type: rbHHtoPC's 2, or rbPCtoHH's 3 beside a 2.
        const int32_t other = type == 2 ? 3 : 2;
        // Kind 1 puts the type in the permanent field and kind 2 in the next-sync field, with
        // other in the remaining field.
        const std::vector<uint8_t> record = kind == 1 ? Record(type, other, 1) : Record(other, type, 2);
        window.ShowCurrentAction(record.data());
        QVERIFY(window.findChild<QRadioButton*>(checked)->isChecked());
        QCOMPARE(window.cbDefault->isChecked(), kind == 1);
        // The bold radio is the permanent one. For kind 2 and type 2, other is 3, so rbHHtoPC is
        // checked while rbPCtoHH is bold.
        const QString boldOne = kind == 1 ? checked : QString::fromLatin1(other == 2 ? "rbHHtoPC" : "rbPCtoHH");
        for (QRadioButton* radio : {window.rbSync, window.rbHHtoPC, window.rbPCtoHH, window.rbNothing})
            QCOMPARE(radio->font().bold(), radio->objectName() == boldOne);
    }

    void SettingsHintFromTheFlags()
    {
        TConfigWindow window;
        // The three tooltip lines shown for 0x33.
        window.SetFormatFlags(0x33);
        window.show();
        QCOMPARE(window.btnSettings->toolTip(),
                 QStringLiteral("Desktop file as application, and\nDesktop file as error log, and\n"
                                "Two desktop files with error and event log separately in text format"));
    }

    void DoNothingForTheNextSyncOnly()
    {
        // Kind 1 with type 3: rbPCtoHH is checked and Set as default starts checked. Clicking Do
        // nothing and unchecking default gives chosen type 6 and kind 2, and the permanent 3
        // stays.
        std::vector<uint8_t> record = Record(3, 3, 1);
        WhenModal<TConfigWindow>([](TConfigWindow* window) {
            QVERIFY(window->rbPCtoHH->isChecked());
            window->rbNothing->click();
            window->cbDefault->click();
            window->btnOk->click();
        });
        QCOMPARE(Configure(record), 0);
        QCOMPARE(ReadConfigField(record.data(), CfgChosenTypeOffset), 6);
        QCOMPARE(ReadConfigField(record.data(), CfgChoiceKindOffset), 2);
        QCOMPARE(ReadConfigField(record.data(), CfgPermanentTypeOffset), 3);
    }

    void OkForGoodWritesKind1()
    {
        // Kind 2: default starts unchecked, so clicking it with rbHHtoPC gives chosen type 2 and
        // kind 1.
        std::vector<uint8_t> record = Record(6, 3, 2);
        WhenModal<TConfigWindow>([](TConfigWindow* window) {
            QVERIFY(!window->cbDefault->isChecked());
            window->rbHHtoPC->click();
            window->cbDefault->click();
            window->btnOk->click();
        });
        QCOMPARE(Configure(record), 0);
        QCOMPARE(ReadConfigField(record.data(), CfgChosenTypeOffset), 2);
        QCOMPARE(ReadConfigField(record.data(), CfgChoiceKindOffset), 1);
    }

    void CancelLeavesTheRecordAndStoresTheFlagsReadAs1()
    {
        // A stored 0 is shown as 1, and Cancel writes back the 1 and the shown folder while the
        // record stays unchanged.
        CmSetCreatorValueDword(ConduitCreator, FormatFlagsValue, 0);
        std::vector<uint8_t> record = Record(0, 2, 1);
        const std::vector<uint8_t> before = record;
        uint32_t shownFlags = 99;
        QString shownFolder;
        WhenModal<TConfigWindow>([&](TConfigWindow* window) {
            shownFlags = window->FormatFlags();
            shownFolder = window->StBrowser->Folder();
            window->rbNothing->click();
            window->btnCancel->click();
        });
        QCOMPARE(Configure(record), 0);
        QCOMPARE(shownFlags, 1u);
        QCOMPARE(shownFolder, QDir::homePath() + "/VEXA software/Applications");
        QVERIFY(record == before);
        QCOMPARE(CmGetCreatorValueDword(ConduitCreator, FormatFlagsValue, 77), 1u);
        QCOMPARE(QString::fromStdString(CmGetCreatorValueString(ConduitCreator, TargetDirValue, "none")), shownFolder);
    }

    void AnEmptyStoredTargetFolderShowsAndKeepsTheDefault()
    {
        // An empty stored folder shows the default under the home folder, and that default is
        // stored.
        CmSetCreatorValueString(ConduitCreator, TargetDirValue, "");
        std::vector<uint8_t> record = Record(0, 0, 1);
        QString shownFolder;
        WhenModal<TConfigWindow>([&](TConfigWindow* window) {
            shownFolder = window->StBrowser->Folder();
            window->btnCancel->click();
        });
        QCOMPARE(Configure(record), 0);
        QCOMPARE(shownFolder, QDir::homePath() + "/VEXA software/Applications");
        QCOMPARE(QString::fromStdString(StoredTargetDir()), shownFolder);
    }

    void ALongTargetFolderIsStoredWhole()
    {
        // A path of over 300 characters is read back whole after Cancel.
        const std::string folder = "/data/" + std::string(300, 'f') + "/sync";
        CmSetCreatorValueString(ConduitCreator, TargetDirValue, folder);
        std::vector<uint8_t> record = Record(0, 0, 1);
        WhenModal<TConfigWindow>([](TConfigWindow* window) { window->btnCancel->click(); });
        QCOMPARE(Configure(record), 0);
        QCOMPARE(CmGetCreatorValueString(ConduitCreator, TargetDirValue, ""), folder);
    }

    void EscapeIsCancel()
    {
        std::vector<uint8_t> record = Record(3, 3, 1);
        const std::vector<uint8_t> before = record;
        // The radio click is dropped because Escape acts as Cancel.
        WhenModal<TConfigWindow>([](TConfigWindow* window) {
            window->rbSync->click();
            QTest::keyClick(window, Qt::Key_Escape);
        });
        QCOMPARE(Configure(record), 0);
        QVERIFY(record == before);
    }

    void SettingsDialogChangesTheStoredFlags()
    {
        std::vector<uint8_t> record = Record(0, 0, 1);
        QString hint;
        WhenModal<TConfigWindow>([&hint](TConfigWindow* window) {
            // The handler for the settings dialog is armed before the button click opens it.
            WhenModal<TPDASyncSettingsDlg>([](TPDASyncSettingsDlg* dialog) {
                QVERIFY(dialog->rbApplication->isChecked());
                dialog->rbErrorLog->click();
                dialog->btnOk->click();
            });
            window->btnSettings->click();
            hint = window->btnSettings->toolTip();
            window->btnCancel->click();
        });
        QCOMPARE(Configure(record), 0);
        QCOMPARE(hint, QStringLiteral("Desktop file as application, and\nDesktop file as error log"));
        // Picking the error log option gives flags 3 and adds a second tooltip line.
        QCOMPARE(CmGetCreatorValueDword(ConduitCreator, FormatFlagsValue, 77), 3u);
    }

    void BrowserRefusesTheDesktopFolders_data() { test::AddFontRows(); }
    void BrowserRefusesTheDesktopFolders()
    {
        const test::RowFont font;
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("To Palm"));
        // The folder name contains "FROM PALM" in another case, and it is still refused.
        QVERIFY(QDir(root.path()).mkpath("Old FROM PALM copy"));
        TFolderBrowser browser(QStringLiteral("caption"), QStringLiteral("text"));
        browser.SelectFolder(root.path());
        QVERIFY(browser.btnOk->isEnabled());
        QCOMPARE(browser.Status->text(),
                 BrowserStatusText(root.path(), QFontMetrics(browser.font()), BrowserStatusWidth));
        browser.SelectFolder(root.filePath("To Palm"));
        QVERIFY(!browser.btnOk->isEnabled());
        browser.SelectFolder(root.filePath("Old FROM PALM copy"));
        QVERIFY(!browser.btnOk->isEnabled());
    }

    void StatusLineIsCutInTheMiddle_data() { test::AddFontRows(); }
    void StatusLineIsCutInTheMiddle()
    {
        const test::RowFont font;
        const QFontMetrics metrics(QApplication::font());
        // A path that fits shows both sync folders as "/data/{From Palm|To Palm}".
        QCOMPARE(BrowserStatusText("/data", metrics, 290), QStringLiteral("/data/{From Palm|To Palm}"));
        const QString longPath = "/data/" + QString(200, 'x') + "/end";
        // A 200-character path is cut in the middle: its start and end are kept around "..." and
        // it fits under 290 pixels.
        const QString cut = BrowserStatusText(longPath, metrics, 290);
        QVERIFY(cut.contains("..."));
        QVERIFY(cut.startsWith("/data/"));
        QVERIFY(cut.endsWith("To Palm}"));
        QVERIFY(metrics.horizontalAdvance(cut) < 290);
    }

    void ChangeDirMovesTheFilesOnYes()
    {
        QTemporaryDir root;
        const QString oldDir = root.filePath("old");
        const QString newDir = root.filePath("new");
        QVERIFY(QDir().mkpath(newDir));
        WriteFile(oldDir + "/To Palm/sub/deep/app.idt", "app");
        WriteFile(oldDir + "/From Palm/back.idt", "back");
        CmSetCreatorValueString(ConduitCreator, TargetDirValue, oldDir.toStdString());
        QStringList questions;
        std::vector<uint8_t> record = Record(0, 0, 1);
        WhenModal<TConfigWindow>([&](TConfigWindow* window) {
            WhenModal<TFolderBrowser>([&](TFolderBrowser* browser) {
                browser->SelectFolder(newDir);
                // The handler holds a shared pointer to itself so it can arm itself again for the
                // second question.
                auto answerYes = std::make_shared<std::function<void(TMessageDlg*)>>();
                *answerYes = [&questions, answerYes](TMessageDlg* box) {
                    questions << box->Label()->text();
                    // It is armed again before the click, so the From Palm question is also
                    // answered; after two questions it stops.
                    if (questions.size() < 2)
                        WhenModal<TMessageDlg>(*answerYes);
                    // Button 1 answers yes, moving the files, including the nested To Palm
                    // folders.
                    box->Button(1)->click();
                };
                WhenModal<TMessageDlg>(*answerYes);
                browser->btnOk->click();
            });
            window->btnSetDir->click();
            window->btnOk->click();
        });
        QCOMPARE(Configure(record), 0);
        QCOMPARE(questions, QStringList({"Some files were found in the To Palm directory, do you want to move them?",
                                         "Some files were found in the From Palm directory, do you want to move them?"}));
        QCOMPARE(ReadFile(newDir + "/To Palm/sub/deep/app.idt"), QByteArray("app"));
        QCOMPARE(ReadFile(newDir + "/From Palm/back.idt"), QByteArray("back"));
        // The old To Palm folder is gone after the move, and the new folder is stored.
        QVERIFY(!QFileInfo::exists(oldDir + "/To Palm"));
        QCOMPARE(QString::fromStdString(CmGetCreatorValueString(ConduitCreator, TargetDirValue, "")), newDir);
    }

    void ChangeDirOnNoKeepsTheFilesAndStoresTheNewFolder()
    {
        QTemporaryDir root;
        const QString oldDir = root.filePath("old");
        const QString newDir = root.filePath("new");
        QVERIFY(QDir().mkpath(newDir));
        WriteFile(oldDir + "/To Palm/app.idt", "app");
        CmSetCreatorValueString(ConduitCreator, TargetDirValue, oldDir.toStdString());
        std::vector<uint8_t> record = Record(0, 0, 1);
        WhenModal<TConfigWindow>([&](TConfigWindow* window) {
            WhenModal<TFolderBrowser>([&](TFolderBrowser* browser) {
                browser->SelectFolder(newDir);
                // Button 2 keeps the files in the old folder; the new folder still gets empty To
                // Palm and From Palm folders.
                WhenModal<TMessageDlg>([](TMessageDlg* box) { box->Button(2)->click(); });
                browser->btnOk->click();
            });
            window->btnSetDir->click();
            // Cancel still keeps the folder chosen.
            window->btnCancel->click();
        });
        QCOMPARE(Configure(record), 0);
        QCOMPARE(ReadFile(oldDir + "/To Palm/app.idt"), QByteArray("app"));
        QVERIFY(QFileInfo(newDir + "/To Palm").isDir());
        QVERIFY(QFileInfo(newDir + "/From Palm").isDir());
        QCOMPARE(QString::fromStdString(CmGetCreatorValueString(ConduitCreator, TargetDirValue, "")), newDir);
    }

    void ChangeDirCancelledKeepsTheOldFolder()
    {
        QTemporaryDir root;
        const QString oldDir = root.filePath("old");
        CmSetCreatorValueString(ConduitCreator, TargetDirValue, oldDir.toStdString());
        std::vector<uint8_t> record = Record(0, 0, 1);
        WhenModal<TConfigWindow>([&](TConfigWindow* window) {
            WhenModal<TFolderBrowser>([&](TFolderBrowser* browser) {
                browser->SelectFolder(root.path());
                // Cancelling the browser keeps the old folder stored and creates no sync folders
                // in root.
                browser->btnCancel->click();
            });
            window->btnSetDir->click();
            window->btnOk->click();
        });
        QCOMPARE(Configure(record), 0);
        QCOMPARE(QString::fromStdString(CmGetCreatorValueString(ConduitCreator, TargetDirValue, "")), oldDir);
        QVERIFY(!QFileInfo::exists(root.filePath("To Palm")));
    }
};

// QTEST_MAIN supplies main, which runs every private slot in turn with init before each one.
QTEST_MAIN(ConfigWindowTest)
#include "ConfigWindowTest.moc"
