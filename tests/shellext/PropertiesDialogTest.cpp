// The plug-in as the file managers load it: KDE's properties dialog for a
// file of ours, with the plug-in folder of the build and our file types in a
// temporary MIME database, shows the page "File info" with the file's header;
// two files, or a file of another type, get no such page.

#include "model/ApplInfo.h"
#include "model/CodeTransform.h"
#include "model/DateTime.h"

#include "TempDir.h"

#include <KFileItem>
#include <KPropertiesDialog>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// Set in main and pointing at its local TempDir, which lives until qExec returns.
TempDir* Folder = nullptr;

// Our types and the standard ones in one database, and empty per-user folders,
// so that nothing of the machine's own desktop takes part.
void PrepareDesktopFolders()
{
    const std::filesystem::path root = Folder->Path();
    const std::filesystem::path mime = root / "data" / "mime";
    std::filesystem::create_directories(mime / "packages");
    std::filesystem::copy_file(VEXA_MIME_XML, mime / "packages" / "vexa-files.xml");
    std::filesystem::copy_file(FREEDESKTOP_MIME_XML, mime / "packages" / "freedesktop.org.xml");
    const std::string command = std::string(UPDATE_MIME_DATABASE) + " '" + mime.string() + "'";
    // Aborts, because no test framework is running yet to report the failure.
    if (std::system(command.c_str()) != 0)
        std::abort();
    for (const char* sub : {"home", "config", "cache", "runtime"})
        std::filesystem::create_directories(root / sub);
    // The runtime folder gets owner-only permissions, which the XDG base directory rules ask of
    // XDG_RUNTIME_DIR.
    std::filesystem::permissions(root / "runtime", std::filesystem::perms::owner_all);
    // These must be set before QApplication and KDE read them in main.
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString((root / "runtime").string()));
    qputenv("XDG_DATA_DIRS", QByteArray::fromStdString((root / "data").string()));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((root / "home").string()));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((root / "config").string()));
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString((root / "cache").string()));
}

QStringList TabTexts(const QWidget* dialog)
{
    QStringList texts;
    for (const QTabBar* bar : dialog->findChildren<QTabBar*>())
        for (int i = 0; i < bar->count(); ++i)
            texts << bar->tabText(i).remove(QLatin1Char('&'));
    return texts;
}

QString LabelText(const QWidget* page, const char* name)
{
    const auto* label = page->findChild<QLabel*>(QLatin1String(name));
    // A missing label yields "(none)", so a QCOMPARE fails with a readable value instead of
    // dereferencing null.
    return label ? label->text() : QStringLiteral("(none)");
}

} // namespace

class PropertiesDialogTest : public QObject {
    Q_OBJECT

private:
    std::string application_;
    std::string copy_;
    std::string other_;

private Q_SLOTS:
    // Runs once before the test functions and makes the three files they share.
    void initTestCase()
    {
        vexa::TApplInfo appl;
        appl.Description = "Loader";
        appl.Version.SetVersion(2, 5);
        appl.Comment = "Main loader\r\nsecond line";
        appl.LatestChangeKeyLabel = "Jane Doe";
        appl.LatestChangeDate = vexa::EncodeDateTime({2024, 3, 15, 14, 30, 5, 0});
        // The application is saved with a code so that the page shows the lock label.
        appl.CodeTransform = vexa::MakeCodeTransform("secret");
        appl.Saved = true;
        application_ = Folder->File("pump.idt");
        appl.SaveToFile(application_);
        // The copy gives a second file of the same type for the two-file case.
        copy_ = Folder->File("copy.idt");
        std::filesystem::copy_file(application_, copy_);
        other_ = Folder->File("notes.txt");
        std::ofstream(other_) << "notes\n";
    }

    void pageShowsTheFilesHeader()
    {
        KPropertiesDialog dialog(KFileItem(QUrl::fromLocalFile(QString::fromStdString(application_))));
        // On failure, the message lists the tabs the dialog did show.
        QVERIFY2(TabTexts(&dialog).contains(QStringLiteral("File info")), qPrintable(TabTexts(&dialog).join(", ")));
        const auto* page = dialog.findChild<QWidget*>(QStringLiteral("FileInfoPage"));
        QVERIFY(page);
        QCOMPARE(LabelText(page, "Heading"), QStringLiteral("File is created with"));
        QCOMPARE(LabelText(page, "Description"), QStringLiteral("Loader 2.05"));
        QCOMPARE(LabelText(page, "ChangedBy"), QStringLiteral("Jane Doe"));
        QCOMPARE(LabelText(page, "CommentLabel"), QStringLiteral("Comment:"));
        const auto* comment = page->findChild<QPlainTextEdit*>(QStringLiteral("Comment"));
        QVERIFY(comment && comment->isReadOnly());
        // The CR LF stored in the comment shows as a single newline in the editor.
        QCOMPARE(comment->toPlainText(), QStringLiteral("Main loader\nsecond line"));
        QVERIFY(!page->findChild<QLabel*>(QStringLiteral("Lock"))->isHidden());
        QVERIFY(!page->findChild<QLabel*>(QStringLiteral("Logo"))->isHidden());
        // The log fields are hidden because this is an application file.
        QVERIFY(page->findChild<QLabel*>(QStringLiteral("LogHeader"))->isHidden());
        // The page changes nothing: the dialog has nothing to apply for it.
        const QList<KPropertiesDialogPlugin*> plugins = dialog.findChildren<KPropertiesDialogPlugin*>();
        // The plug-in is found by its class name among every property plug-in the dialog loaded.
        const auto ours = std::find_if(plugins.begin(), plugins.end(), [](const KPropertiesDialogPlugin* p) {
            return QLatin1String(p->metaObject()->className()) == QLatin1String("vexa::TPropertySheetExt");
        });
        QVERIFY(ours != plugins.end());
        // Not dirty, so the dialog has nothing to apply for this page.
        QVERIFY(!(*ours)->isDirty());

        // A picture for the closing note and the README, when asked for.
        const QByteArray grab = qgetenv("VEXA_FILE_INFO_GRAB");
        // The picture is taken only when VEXA_FILE_INFO_GRAB names a file to write.
        if (!grab.isEmpty()) {
            dialog.show();
            for (QTabBar* bar : dialog.findChildren<QTabBar*>())
                for (int i = 0; i < bar->count(); ++i)
                    if (bar->tabText(i).remove(QLatin1Char('&')) == QLatin1String("File info"))
                        bar->setCurrentIndex(i);
            // The wait lets the event loop lay out and paint the dialog before the grab.
            QTest::qWait(300);
            QVERIFY(dialog.grab().save(QString::fromLocal8Bit(grab)));
        }
    }

    void noPageForTwoFiles()
    {
        // Two files of our type in one dialog must not get the page.
        KPropertiesDialog dialog(KFileItemList{KFileItem(QUrl::fromLocalFile(QString::fromStdString(application_))),
                                               KFileItem(QUrl::fromLocalFile(QString::fromStdString(copy_)))});
        QVERIFY(!TabTexts(&dialog).contains(QStringLiteral("File info")));
        QVERIFY(!dialog.findChild<QWidget*>(QStringLiteral("FileInfoPage")));
    }

    void noPageForAnotherType()
    {
        KPropertiesDialog dialog(KFileItem(QUrl::fromLocalFile(QString::fromStdString(other_))));
        // Other tabs must be present, so that a missing "File info" tab is not merely an empty
        // dialog.
        QVERIFY(!TabTexts(&dialog).isEmpty());
        QVERIFY(!TabTexts(&dialog).contains(QStringLiteral("File info")));
    }
};

int main(int argc, char** argv)
{
    TempDir folder;
    Folder = &folder;
    // Runs before QApplication is made, so Qt and KDE start with the temporary folders.
    PrepareDesktopFolders();
    QApplication app(argc, argv);
    // Adds the build's plug-in folder, so KPropertiesDialog loads this build's plug-in.
    QCoreApplication::addLibraryPath(QStringLiteral(VEXA_PLUGIN_DIR));
    PropertiesDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PropertiesDialogTest.moc"
