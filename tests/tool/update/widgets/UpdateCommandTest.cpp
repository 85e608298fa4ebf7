// The update's information dialog and the System menu's "&Update omKT...": the
// header shown with its texts, the item with its hint, and an update file opened as a document starting the update, whose
// information dialog declined ends it before anything is sent.

#include "ToolTestEnvironment.h"
#include "SpecialFile.h"

#include "UpdateFileBuilder.h"

#include "desktop/VX.h"
#include "link/ComInterface.h"
#include "model/Exceptions.h"
#include "model/MessageBoxTypes.h"
#include "model/omKT.h"
#include "tool/CommandLine.h"
#include "tool/LastChanceHandler.h"
#include "tool/MainWindow.h"
#include "tool/MainWindowSettings.h"
#include "tool/ProgramBody.h"
#include "tool/update/idoFileInfoDlg.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <fstream>

using namespace vexa;
using namespace vexa::test;

namespace {

QString WriteUpdateFile(const QTemporaryDir& dir, const std::string& description)
{
    updatetest::UpdateFile file;
    file.Description = description;
    file.Image(64);
    const std::vector<uint8_t> bytes = file.Bytes();
    const QString path = dir.filePath(QStringLiteral("hvq.ido"));
    std::ofstream(path.toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

} // namespace

class UpdateCommandTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        EraseAllSettings();
        SettingsStore().setValue("Communication/ComPort", QStringLiteral("/dev/vexa-no-such-port"));
        SettingsStore().setValue("Splash/DontShow", true);
        DeleteBackupFile();
        interaction_ = InstallScriptedInteraction();
    }

    void cleanup()
    {
        CommandLineSend = false;
        RemoveScriptedInteraction(interaction_);
    }

    void informationDialogShowsTheHeader()
    {
        QTemporaryDir dir;
        TomKT file;
        file.FileName = WriteUpdateFile(dir, "Pump control \xE9").toStdString();
        file.CheckUpdateFile(false);
        TidoFileInfoDlg dialog(true);
        dialog.ShowFile(file);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("omKT file information"));
        QCOMPARE(dialog.stType->text(), QStringLiteral(" VEXA-HVQ"));
        QCOMPARE(dialog.stVersion->text(), QStringLiteral(" 2.05"));
        QCOMPARE(dialog.meComm->toPlainText(), QStringLiteral("Pump control \u00e9"));
        QVERIFY(dialog.meComm->isReadOnly());
        QVERIFY(dialog.btnYes->isDefault());
        QCOMPARE(dialog.btnYes->text(), QStringLiteral("&Yes"));
        QCOMPARE(dialog.btnNo->text(), QStringLiteral("&No"));
        QVERIFY(dialog.VX1->toolTip().startsWith(QStringLiteral("Shows information for the omKT update file.")));
        TidoFileInfoDlg quiet(false);
        QVERIFY(quiet.VX1->toolTip().isEmpty());
    }

    void menuItemAndOpeningAnUpdateFile()
    {
        TStartOptions options;
        TProgramBody program(options);
        program.Start();
        TMainWindow* window = program.MainWindow();
        auto* item = window->findChild<QAction*>("miUpdateomKT");
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("&Update omKT..."));
        QCOMPARE(item->statusTip(), QStringLiteral("Update omKT in the master module"));
        QVERIFY(window->SystemMenu()->actions().contains(item));

        // Opening the file shows its header; No ends the update at once.
        QTemporaryDir dir;
        const QString file = WriteUpdateFile(dir, "Pump control");
        bool shown = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<TidoFileInfoDlg*>(QApplication::activeModalWidget())) {
                shown = dialog->stType->text() == QStringLiteral(" VEXA-HVQ");
                dialog->btnNo->click();
            }
        });
        poll.start(20);
        interaction_->shown.clear();
        window->OpenFile(file);
        poll.stop();
        QVERIFY(shown);
        QVERIFY(!window->UpdateSucceeded());
        QVERIFY(interaction_->shown.empty());
        // The folder of update files follows the file.
        QCOMPARE(ToolPaths.omKTFilePath, dir.path() + QStringLiteral("/"));
        program.Finish();
    }

    // System > "Update omKT..." with a file cut short: in its header the open
    // refuses it, in its records the validation before anything is sent; both
    // name the file.
    void updateCommandNamesAFileCutShort_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("informationShown");
        QTest::newRow("header cut short") << 100 << false;
        QTest::newRow("records cut short") << -3 << true;
    }

    void updateCommandNamesAFileCutShort()
    {
        QFETCH(int, size);
        QFETCH(bool, informationShown);
        TStartOptions options;
        TProgramBody program(options);
        program.Start();
        TMainWindow* window = program.MainWindow();
        QTemporaryDir dir;
        const QString file = WriteUpdateFile(dir, "Pump control");
        QVERIFY(QFile::resize(file, size > 0 ? size : QFileInfo(file).size() + size));

        const UpdateCommandRun run = RunUpdateCommand(*window, file, true);
        QVERIFY(run.chosen);
        QCOMPARE(run.informationShown, informationShown);
        QVERIFY(!window->UpdateSucceeded());
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QCOMPARE(QString::fromStdString(interaction_->shown[0].text),
                 QString::fromLatin1(ReadErrorText) + QStringLiteral(": ") + file);
        QCOMPARE(interaction_->shown[0].kind, mkError);
        program.Finish();
    }

    // System > "Update omKT..." with a name that is no regular file: refused
    // at once with its name, before any information is shown; a named pipe is
    // never opened.
    void updateCommandRefusesANameThatIsNoRegularFile_data()
    {
        QTest::addColumn<int>("kind");
        for (const test::TSpecialFileKind kind : test::HandedSpecialFileKinds)
            QTest::newRow(test::SpecialFileKindName(kind)) << int(kind);
    }

    void updateCommandRefusesANameThatIsNoRegularFile()
    {
        QFETCH(int, kind);
        TStartOptions options;
        TProgramBody program(options);
        program.Start();
        TMainWindow* window = program.MainWindow();
        QTemporaryDir dir;
        const test::TSpecialFile special(test::TSpecialFileKind(kind), dir.filePath("handed.ido").toStdString());
        QVERIFY(special.Made());
        const UpdateCommandRun run = RunUpdateCommand(*window, QString::fromStdString(special.Path()), false);
        QVERIFY(run.chosen);
        QVERIFY(!run.informationShown);
        QVERIFY(!window->UpdateSucceeded());
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QCOMPARE(QString::fromStdString(interaction_->shown[0].text), QString::fromStdString(special.Refusal()));
        QCOMPARE(interaction_->shown[0].kind, mkError);
        QVERIFY(!special.ReaderWaited());
        program.Finish();
    }

private:
    struct UpdateCommandRun {
        bool chosen = false;
        bool informationShown = false;
    };

    // Runs System > "Update omKT..." with file chosen in its file dialog and
    // the information dialog, where it shows, answered Yes or No; the boxes
    // shown are those of this run.
    UpdateCommandRun RunUpdateCommand(TMainWindow& window, const QString& file, bool yes)
    {
        UpdateCommandRun run;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && !run.chosen) {
                run.chosen = true;
                dialog->selectFile(file);
                static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept checks the name
            } else if (auto* information = qobject_cast<TidoFileInfoDlg*>(modal)) {
                run.informationShown = true;
                (yes ? information->btnYes : information->btnNo)->click();
            }
        });
        poll.start(20);
        interaction_->shown.clear();
        window.miUpdateomKTClick();
        poll.stop();
        return run;
    }

    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(UpdateCommandTest)
#include "UpdateCommandTest.moc"
