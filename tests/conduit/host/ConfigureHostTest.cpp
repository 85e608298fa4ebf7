// vexasync --configure in this process: the plug-in loaded by its file shows
// its window for the stored action, and the choice made with OK is stored for
// the syncs that follow.

#include "../widgets/ModalDriver.h"

#include "platform/handheld/host/ConfigureHost.h"
#include "platform/handheld/host/SyncActionStore.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <sstream>

using namespace vexa;
using namespace vexa::testing;

namespace {

// Points XDG_CONFIG_HOME and HOME into a temporary folder so that the stored action is read and
// written only there. The member root is built before the constructor body runs, so its paths are
// already valid when the variables are set.
struct TPrivateFolders {
    TPrivateFolders()
    {
        ::setenv("XDG_CONFIG_HOME", qPrintable(root.filePath("config")), 1);
        ::setenv("HOME", qPrintable(root.filePath("home")), 1);
    }
    QTemporaryDir root;
};
// A global is constructed before QTEST_MAIN runs any test, and the temporary folder it owns lives
// until the program ends.
TPrivateFolders PrivateFolders;

// Records the window's state as it opens, before the test's choice: the object names of the
// checked radio and the bold radio, and whether the default box was ticked.
struct TShown {
    QString checked;
    QString bold;
    bool isDefault = false;
};

// Reads what the configuration window shows, then chooses radio (none:
// Cancel), with "Se&t as default" as forGood.
void ChooseInTheWindow(TShown& shown, const QString& radio, bool forGood)
{
    // The lambda captures shown by reference, so the caller's TShown must outlive the window; each
    // test registers this before calling RunConfigureHost.
    WhenModal<QDialog>([&shown, radio, forGood](QDialog* window) {
        QCOMPARE(window->windowTitle(), QStringLiteral("Change HotSync Action"));
        for (QRadioButton* button : window->findChildren<QRadioButton*>()) {
            if (button->isChecked())
                shown.checked = button->objectName();
            if (button->font().bold())
                shown.bold = button->objectName();
        }
        auto* setAsDefault = window->findChild<QCheckBox*>("cbDefault");
        shown.isDefault = setAsDefault->isChecked();
        // An empty radio name means Cancel, and it is pressed only after the shown state has been
        // recorded.
        if (radio.isEmpty()) {
            window->findChild<QAbstractButton*>("btnCancel")->click();
            return;
        }
        window->findChild<QAbstractButton*>(radio)->click();
        setAsDefault->setChecked(forGood);
        window->findChild<QAbstractButton*>("btnOk")->click();
    });
}

} // namespace

class ConfigureHostTest : public QObject {
    Q_OBJECT
private slots:
    void ChoicesAreStoredForTheSyncs()
    {
        // The file lies under the XDG_CONFIG_HOME set by PrivateFolders; removing it makes the
        // first run start with nothing stored.
        QFile::remove(PrivateFolders.root.filePath("config/VEXA/vexasync.conf"));
        TSyncHostOptions options;
        options.Configure = true;
        options.ConduitFile = VEXA_CONDUIT_LIBRARY;

        // Nothing stored: the plug-in's default action, do nothing.
        TShown shown;
        // First run: chooses send, ticked as default. The window opens with the plug-in's own
        // default, nothing, both checked and bold.
        ChooseInTheWindow(shown, "rbPCtoHH", true);
        std::ostringstream out;
        std::ostringstream err;
        QCOMPARE(RunConfigureHost(options, out, err), 0);
        QCOMPARE(shown.checked, QStringLiteral("rbNothing"));
        QCOMPARE(shown.bold, QStringLiteral("rbNothing"));
        QVERIFY(shown.isDefault);
        QCOMPARE(out.str(), std::string("Sync action: send for every sync\n"));
        QVERIFY(LoadSyncAction() == (TSyncAction {3, 3, 1}));

        // shown and out are reset between runs, but err is not, so the check at the end covers all
        // three runs.
        shown = {};
        out.str("");
        // Second run: the stored send is shown, and nothing is chosen for the next sync only.
        ChooseInTheWindow(shown, "rbNothing", false);
        QCOMPARE(RunConfigureHost(options, out, err), 0);
        QCOMPARE(shown.checked, QStringLiteral("rbPCtoHH"));
        QCOMPARE(out.str(), std::string("Sync action: nothing for the next sync only, then send\n"));
        QVERIFY(LoadSyncAction() == (TSyncAction {3, 6, 2}));

        shown = {};
        out.str("");
        // Third run: after a one-time choice, the window checks nothing but shows send in bold.
        // Cancel leaves the stored triple as the second run wrote it.
        ChooseInTheWindow(shown, QString(), false);
        QCOMPARE(RunConfigureHost(options, out, err), 0);
        QCOMPARE(shown.checked, QStringLiteral("rbNothing"));
        QCOMPARE(shown.bold, QStringLiteral("rbPCtoHH"));
        QVERIFY(!shown.isDefault);
        QCOMPARE(out.str(), std::string("Cancelled: the sync action stays nothing\n"));
        QVERIFY(LoadSyncAction() == (TSyncAction {3, 6, 2}));
        QCOMPARE(err.str(), std::string());
    }

    // A library without the CfgConduit entry point makes RunConfigureHost return 2, with the
    // file's name in the error text.
    void AMissingEntryPointIsNamed()
    {
        TSyncHostOptions options;
        options.Configure = true;
        options.ConduitFile = VEXA_HANDHELD_LIBRARY;
        std::ostringstream out;
        std::ostringstream err;
        QCOMPARE(RunConfigureHost(options, out, err), 2);
        QVERIFY(err.str().find(std::string("the plug-in ") + VEXA_HANDHELD_LIBRARY + " has no entry point CfgConduit") !=
                std::string::npos);
    }
};

QTEST_MAIN(ConfigureHostTest)
#include "ConfigureHostTest.moc"
