// The File commands as the main window wires them: menu items, toolbar
// buttons, recent files, dropped files and the command line.

#include "ToolTestEnvironment.h"
#include "UnreadableFile.h"

#include "desktop/QtUserInteraction.h"
#include "linkui/AppCodesDlg.h"
#include "model/AppCodeList.h"

#include "model/ApplInfo.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "tool/documents/BackupFile.h"
#include "tool/documents/DocumentController.h"
#include "tool/LastChanceHandler.h"
#include "tool/MainWindow.h"
#include "tool/MainWindowSettings.h"
#include "tool/ProgramBody.h"
#include "desktop/SplashForm.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace vexa;
using namespace vexa::test;

namespace {

// Writes an application with one module and the given description into the temporary folder
// through SaveToFile, and returns its path so tests open real files.
QString WriteApplication(const QTemporaryDir& dir, const QString& name, const std::string& description)
{
    TApplInfo appl;
    appl.AddModule(TModuleId(mtHVQ << 8));
    appl.SetDescription(description);
    const QString path = dir.filePath(name);
    appl.SaveToFile(path.toStdString());
    return path;
}

// Looks up an action by its object name; this gives null when no child has that name.
QAction* Action(const TMainWindow& window, const char* name)
{
    return window.findChild<QAction*>(QString::fromLatin1(name));
}

// Sends a drag-enter and then a drop carrying the URLs, checking that the window accepts both.
void Drop(TMainWindow& window, const QList<QUrl>& urls)
{
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    QVERIFY(drop.isAccepted());
    // The file opens once the drop has been released.
    QCoreApplication::processEvents();
}

} // namespace

// Runs the real main window with a scripted interaction that records each message box in shown and
// takes queued answers from answers.
class DocumentCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // Each test prepares a first start and gets a fresh scripted interaction; cleanup removes it
    // so no test sees another's messages.
    void init()
    {
        PrepareOfflineFirstStart();
        interaction_ = InstallScriptedInteraction();
    }

    void cleanup()
    {
        RemoveScriptedInteraction(interaction_);
    }

    // Opens A from the menu and B from the toolbar, then checks that A becomes history item 1 with
    // a "&1 " accelerator and its path as status tip. Choosing that item reopens A and puts B in
    // its place.
    void menuOpensAndHistoryFollows()
    {
        const QString a = WriteApplication(dir_, "A.idt", "A");
        const QString b = WriteApplication(dir_, "B.idt", "B");
        TMainWindow window;
        window.show();
        std::deque<std::string> choices{a.toStdString(), b.toStdString()};
        // Replaces the open dialog; each call hands back the next queued path.
        window.Documents().Hooks.chooseFileToOpen = [&](const std::string&) -> std::optional<std::string> {
            std::string next = choices.front();
            choices.pop_front();
            return next;
        };

        QAction* history1 = Action(window, "miHistory1");
        // With an empty history the separator and all history items are hidden.
        QVERIFY(!Action(window, "miHistoryLine")->isVisible());
        QVERIFY(!history1->isVisible());
        Action(window, "miOpen")->trigger();
        QCOMPARE(window.DocumentKind(), 2);
        QCOMPARE(window.windowTitle(), QStringLiteral("VEXAdevelop - ") + a);
        Action(window, "sbOpen")->trigger();
        QCOMPARE(window.windowTitle(), QStringLiteral("VEXAdevelop - ") + b);
        QCOMPARE(window.History(), QStringList{a});
        QVERIFY(Action(window, "miHistoryLine")->isVisible());
        QVERIFY(history1->isVisible());
        QVERIFY(!Action(window, "miHistory2")->isVisible());
        QVERIFY(history1->text().startsWith(QStringLiteral("&1 ")));
        QCOMPARE(history1->statusTip(), a);
        // The folder of the last opened file becomes the tool's file path, with a trailing slash.
        QCOMPARE(ToolPaths.filePath, dir_.path() + QLatin1Char('/'));

        history1->trigger();
        QCOMPARE(window.windowTitle(), QStringLiteral("VEXAdevelop - ") + a);
        QCOMPARE(window.History(), QStringList{b});
        QVERIFY(interaction_->shown.empty());
    }

    void codeManagerWorksOnTheKnownCodes()
    {
        TMainWindow window;
        window.show();
        KnownAppCodes.Clear();
        KnownAppCodes.Add("ALPHA");
        KnownAppCodes.Add("BETA");

        // Cancel: the known codes stay as they were and nothing is said.
        int listed = -1;
        // trigger blocks while the modal dialog runs, so a zero-delay timer acts on the dialog
        // from inside its event loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TAppCodesDlg*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            listed = static_cast<int>(dialog->Codes().Count());
            dialog->AddCode("GAMMA");
            // Reject discards the added code, so the known codes stay at two.
            dialog->reject();
        });
        Action(window, "miAppCodes")->trigger();
        QCOMPARE(listed, 2);
        QCOMPARE(static_cast<int>(KnownAppCodes.Count()), 2);
        QVERIFY(interaction_->shown.empty());

        // OK: the file is written, the known codes follow, and the user learns
        // that the link sees them after a restart.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TAppCodesDlg*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->AddCode("GAMMA");
            // OK writes AppCodes.ini and updates the known codes. One message then gives the
            // restart text.
            dialog->btnOkClick();
        });
        Action(window, "miAppCodes")->trigger();
        QCOMPARE(static_cast<int>(KnownAppCodes.Count()), 3);
        QVERIFY(KnownAppCodes.Contains("GAMMA"));
        QCOMPARE(interaction_->shown.size(), size_t{1});
        QCOMPARE(interaction_->shown[0].text, std::string(CodesAfterRestartText));
        QVERIFY(QFile::exists(QString::fromStdString(AppCodesFolder()) + QStringLiteral("/AppCodes.ini")));
        // The known codes are shared, so they are cleared for the tests that follow.
        KnownAppCodes.Clear();
    }

    // A save over a file the user may not write (made read-only, or another
    // user's) is refused with the file's name and the reason; the file and
    // its previous copy stay. Run as root, the window's thread gives up its
    // capability to write any file while it saves.
    void aFileTheUserMayNotWriteIsNotReplaced_data()
    {
        // Four rows: a document saved with Ctrl+S and codes saved from the code manager, each over
        // a read-only file and over a file owned by another user.
        QTest::addColumn<QString>("save");
        QTest::addColumn<bool>("otherUser");
        for (const char* save : {"Ctrl+S", "application codes"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, read-only").arg(QLatin1String(save))))
                << QString::fromLatin1(save) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, another user's").arg(QLatin1String(save))))
                << QString::fromLatin1(save) << true;
        }
    }

    void aFileTheUserMayNotWriteIsNotReplaced()
    {
        QFETCH(QString, save);
        QFETCH(bool, otherUser);
        // Only root can hand a file to another owner, so that row is skipped for other users.
        if (otherUser && ::geteuid() != 0)
            QSKIP("only root gives a file to another user");
        TMainWindow window;
        window.show();
        const bool codes = save == QLatin1String("application codes");
        // Each row starts without the files of the one before.
        for (const QString& earlier : {QString::fromStdString(AppCodesFolder()) + QStringLiteral("/AppCodes.ini"),
                                       dir_.filePath("locked.idt"), dir_.filePath("locked.id%")})
            QFile::remove(earlier);
        const QString path = codes ? QString::fromStdString(AppCodesFolder()) + QStringLiteral("/AppCodes.ini")
                                   : WriteApplication(dir_, "locked.idt", "Locked");
        const QString backup = codes ? QString() : dir_.filePath("locked.id%");
        // For codes, a first save creates AppCodes.ini. For a document, the file is opened and a
        // backup beside it is filled with known bytes, so the test can check it stays.
        if (codes) {
            KnownAppCodes.Clear();
            QVERIFY(RunSavingCodeManager(window, "ALPHA"));
            interaction_->shown.clear();
        } else {
            window.OpenFile(path);
            QFile previous(backup);
            QVERIFY(previous.open(QIODevice::WriteOnly | QIODevice::Truncate));
            previous.write("previous copy");
        }
        const QByteArray before = Bytes(path);
        // 0444 makes the file read-only for everyone. 0644 leaves it writable by its owner, who
        // becomes someone else in that row.
        const mode_t mode = otherUser ? 0644 : 0444;
        QCOMPARE(::chmod(path.toLocal8Bit().constData(), mode), 0);
        // Adds an offset to the test's own user and group ids so the file belongs to neither.
        if (otherUser)
            QCOMPARE(::chown(path.toLocal8Bit().constData(), ::getuid() + 4321, ::getgid() + 4321), 0);
        {
            const test::TWithoutReadOverride withoutOverride;
            if (codes) {
                QVERIFY(!RunSavingCodeManager(window, "BETA"));
            } else {
                window.ApplInfo().SetDescription("Changed");
                window.UpdateSaveButton(false);
                Action(window, "miSave")->trigger();
            }
        }
        // Only the document save over a read-only file reports "File is read-only."; the other
        // three rows report the system's permission error.
        const std::string expected = !codes && !otherUser
                                         ? "Cannot save file \"" + path.toStdString() + "\". File is read-only."
                                         : "Cannot write to file \"" + path.toStdString() + "\": Permission denied";
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QCOMPARE(QString::fromStdString(interaction_->shown[0].text), QString::fromStdString(expected));
        QCOMPARE(interaction_->shown[0].kind, mkError);
        // Equal bytes and an unchanged mode show that the refused save neither wrote the file nor
        // changed its permissions.
        QCOMPARE(Bytes(path), before);
        if (!codes)
            QCOMPARE(Bytes(backup), QByteArray("previous copy"));
        struct stat info {};
        QCOMPARE(::stat(path.toLocal8Bit().constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode);
        QVERIFY(QFile::remove(path));
        KnownAppCodes.Clear();
    }

    void saveButtonAndFileMenuFollowTheApplication()
    {
        TMainWindow window;
        window.show();
        QAction* save = Action(window, "sbSave");
        // Save is off while the application is empty; FileMenuClick refreshes the menu items'
        // states.
        QVERIFY(!save->isEnabled());
        window.FileMenuClick();
        QVERIFY(!Action(window, "miSave")->isEnabled());
        QVERIFY(!Action(window, "miSaveAs")->isEnabled());

        window.ApplInfo().AddModule(TModuleId(mtHVQ << 8));
        // Once a module is added, UpdateSaveButton returns true here and Save turns on.
        QVERIFY(window.UpdateSaveButton(false));
        QVERIFY(save->isEnabled());
        window.FileMenuClick();
        QVERIFY(Action(window, "miSave")->isEnabled());

        const QString target = dir_.filePath("saved.idt");
        // The document has no file yet, so Save goes through the save dialog hook, which answers
        // with the target.
        window.Documents().Hooks.chooseFileToSave = [&](TSaveDialogState&) -> std::optional<std::string> {
            return target.toStdString();
        };
        save->trigger();
        QCOMPARE(window.DocumentKind(), 2);
        QCOMPARE(window.windowTitle(), QStringLiteral("VEXAdevelop - ") + target);
        // After the save the button is off until the next change.
        QVERIFY(!save->isEnabled());
        QVERIFY(QFileInfo::exists(target));
    }

    void droppedFileOpensOnlyTheFirst()
    {
        const QString first = WriteApplication(dir_, "dropped1.idt", "First");
        const QString second = WriteApplication(dir_, "dropped2.idt", "Second");
        TMainWindow window;
        window.show();
        // The web URL is passed over; only the first local file opens, and the second is ignored.
        Drop(window, {QUrl(QStringLiteral("https://example.org/x.idt")), QUrl::fromLocalFile(first),
                      QUrl::fromLocalFile(second)});
        // QTRY_COMPARE polls because the file opens only after the drop has returned.
        QTRY_COMPARE(window.windowTitle(), QStringLiteral("VEXAdevelop - ") + first);
        QCOMPARE(window.ApplInfo().Description, std::string("First"));

        // A missing dropped file shows an error and keeps the current document.
        Drop(window, {QUrl::fromLocalFile(dir_.filePath("gone.idt"))});
        QTRY_COMPARE(interaction_->shown.size(), size_t(1));
        QCOMPARE(window.windowTitle(), QStringLiteral("VEXAdevelop - ") + first);
        QCOMPARE(QString::fromStdString(interaction_->shown[0].text),
                 QStringLiteral("Cannot find file: ") + dir_.filePath("gone.idt"));
        QCOMPARE(interaction_->shown[0].kind, mkError);
    }

    void commandLineOpensAFileOnStartAndExitKeepsItInTheHistory()
    {
        const QString path = WriteApplication(dir_, "My Plant.idt", "Plant");
        const QString before = WriteApplication(dir_, "before.idt", "Before");
        WriteHistory({before});
        {
            // Splitting the path at its space gives two arguments, which the program must still
            // open as one file.
            TProgramBody program({path.split(QLatin1Char(' ')), {}});
            program.Start();
            TMainWindow* window = program.MainWindow();
            QCOMPARE(window->DocumentKind(), 2);
            QCOMPARE(window->windowTitle(), QStringLiteral("VEXAdevelop - ") + path);
            QCOMPARE(window->ApplInfo().Description, std::string("Plant"));
            QCOMPARE(window->History(), QStringList{before});
            program.Finish();
        }
        // The settings store is closed first, so the history written on exit is read back from
        // storage.
        CloseSettingsStore();
        QCOMPARE(ReadHistory(), (QStringList{path, before}));
    }

    void closingAsksToSaveChanges()
    {
        TMainWindow window;
        window.show();
        window.ApplInfo().AddModule(TModuleId(mtHVQ << 8));
        window.UpdateSaveButton(false);

        // Cancel keeps the window open and out of the closing state after one confirmation.
        interaction_->answers = {mrCancel};
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        QVERIFY(!window.Closing());
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QCOMPARE(interaction_->shown[0].text,
                 std::string("Your changes are not saved. Do you want to save your changes to \"NoName.idt\"?"));
        QCOMPARE(interaction_->shown[0].kind, mkConfirmation);
        QCOMPARE(interaction_->shown[0].buttons, unsigned(mbYes | mbNo | mbCancel));

        // No closes without saving, after asking again.
        interaction_->answers = {mrNo};
        QVERIFY(window.close());
        QCOMPARE(interaction_->shown.size(), size_t(2));
    }

    void hourglassEndsWhenAnOpenFails()
    {
        QFile corrupt(dir_.filePath("corrupt.idt"));
        QVERIFY(corrupt.open(QIODevice::WriteOnly));
        // Sixty-four bytes of one repeated byte are not a loadable application, so opening the
        // file throws.
        corrupt.write(QByteArray(64, '\x07'));
        corrupt.close();
        TMainWindow window;
        window.show();
        // The real Qt interaction is installed so the busy depth and override cursor are the real
        // ones.
        QtUserInteraction qtUser;
        InstallUserInteraction(&qtUser);
        bool failed = false;
        try {
            window.OpenFile(corrupt.fileName());
        } catch (const std::exception&) {
            failed = true;
        }
        // The scripted interaction is put back before the checks, because a failed QVERIFY returns
        // early and would leave the Qt one installed.
        InstallUserInteraction(interaction_.get());
        QVERIFY(failed);
        // Even though the open threw, the busy depth is back to zero, no override cursor remains,
        // and the document kind stays 0.
        QCOMPARE(qtUser.BusyDepth(), 0);
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(window.DocumentKind(), 0);
    }

private:
    static QByteArray Bytes(const QString& path)
    {
        QFile file(path);
        // An empty array stands for a file that cannot be opened.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The code manager, a code added and OK pressed; true when it closed (the
    // codes were saved), false when it stayed open (closed then by Cancel).
    bool RunSavingCodeManager(TMainWindow& window, const char* code)
    {
        bool closed = true;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TAppCodesDlg*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialog->AddCode(code);
            dialog->btnOkClick();
            // A dialog still visible after OK means the save was refused; it is closed with reject
            // and false is returned.
            if (dialog->isVisible()) {
                closed = false;
                dialog->reject();
            }
        });
        Action(window, "miAppCodes")->trigger();
        return closed;
    }

    // QtTest runs every test function on one instance, so all rows and tests share this folder
    // until the object is destroyed.
    QTemporaryDir dir_;
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(DocumentCommandsTest)
#include "DocumentCommandsTest.moc"
