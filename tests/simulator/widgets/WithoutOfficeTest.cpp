// The simulator where the office is missing: the program does not link the
// office's libraries, starts and runs with the spreadsheet link's library out
// of reach, and only a spreadsheet link says that it cannot open.
#include "CanBusPeer.h"
#include "ScriptedUserInteraction.h"
#include "SimulatorProgram.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ModuleTypes.h"
#include "platform/spreadsheet/OfficeSessionLoader.h"
#include "simulator/MainWindow.h"
#include "simulator/controls/SnapTrackBar.h"
#include "simulator/links/ExcelLinks.h"
#include "simulator/panels/ModulePanel.h"
#include "simulator/panels/SliderInputGroup.h"

#include "SimWindowTestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace vexa;
using namespace vexa::sim;

class WithoutOfficeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Settings are read and written under this program name; cleanupTestCase clears them.
        SetSettingsProgram(QStringLiteral("VEXAsimulate"));
        // The link's library is looked for in an empty folder only.
        qputenv(spreadsheet::PluginPathVariable, nowhere_.path().toUtf8());
    }

    void cleanupTestCase()
    {
        // Removes what the tests wrote to the settings before the store is closed.
        SettingsStore().clear();
        CloseSettingsStore();
    }

    void theProgramLinksNoOfficeLibrary()
    {
        QProcess readelf;
        readelf.start(QStringLiteral("readelf"), {QStringLiteral("--dynamic"), QStringLiteral(VEXA_SIM_PROGRAM)});
        // Waits up to 10 s for readelf.
        QVERIFY(readelf.waitForFinished(10000));
        QCOMPARE(readelf.exitCode(), 0);
        const QString dynamic = QString::fromLocal8Bit(readelf.readAllStandardOutput());
        // Checks that readelf did list dependencies, so the two checks below are not passed by
        // empty output.
        QVERIFY(dynamic.contains(QStringLiteral("(NEEDED)")));
        // QVERIFY2 prints the whole dynamic section when a forbidden name appears.
        QVERIFY2(!dynamic.contains(QStringLiteral("uno_")), qPrintable(dynamic));
        QVERIFY2(!dynamic.contains(QStringLiteral("libreoffice")), qPrintable(dynamic));
    }

    void theProgramStartsAndRunsWithoutTheLinksLibrary()
    {
        // A user of its own, on a virtual bus that the program hosts itself.
        test::TSimulatorProgram program(QStringLiteral(VEXA_SIM_PROGRAM));
        // The only variable set in the child's environment points the plugin search at the empty
        // folder.
        QProcessEnvironment withoutLibrary;
        withoutLibrary.insert(QString::fromLatin1(spreadsheet::PluginPathVariable), nowhere_.path());
        // Uses a port found free, so it does not clash with other buses.
        QVERIFY(program.Start(test::TestBusUrl(test::FreeTcpPort()), {}, withoutLibrary));
        // It gets past the start (a missing library would end it at once)
        // and runs its event loop.
        QVERIFY(!program.EndsWithin(3000));
        QVERIFY(program.Running());
        // Besides staying alive, the program must also report that it runs.
        QVERIFY(program.AwaitRun());
        program.Stop();
    }

    void onlyTheLinkSaysItCannotOpen()
    {
        QVERIFY(test::OpenCase(interaction_));
        test::UseBus(QStringLiteral("virtualcan"), test::TestBusUrl(test::FreeTcpPort()));
        auto window = std::make_unique<TMainWindow>();
        // Drops the boxes shown while the window was built, so only the link's messages are
        // counted.
        interaction_->boxes.clear();
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtGJA, 0));
        // One VIN channel on GJA 0, saved to a file and opened, gives exactly one panel.
        auto vin = std::make_unique<TChannel>(ctVIN);
        vin->ModuleType = mtGJA;
        appl.AddChannel(std::move(vin));
        const QString file = folder_.filePath(QStringLiteral("crane.idt"));
        appl.SaveToFile(file.toStdString());
        window->OpenSimulationFile(file, false);
        QCOMPARE(window->PanelCount(), 1);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QWidget* slider = window->GetPanel(0)->VoltageInputs()->Slider(0);
        slider->setFocus();
        // Focus comes through the event loop, so it is polled for.
        QTRY_VERIFY(slider->hasFocus());

        window->ExcelLinks()->miLinkToExcel->trigger();
        QCOMPARE(interaction_->boxes.size(), size_t(1));
        QCOMPARE(interaction_->boxes[0].Kind, mkError);
        const QString text = QString::fromStdString(interaction_->boxes[0].Text);
        QVERIFY2(text.startsWith(QStringLiteral("Failed to open LibreOffice Calc.")), qPrintable(text));
        QVERIFY2(text.contains(QString::fromLatin1(spreadsheet::CalcPluginName)), qPrintable(text));
        // A failed open adds no link.
        QCOMPARE(window->ExcelLinks()->List().Count(), 0);
        // The simulation goes on: the file and its panel stay.
        QCOMPARE(window->CurrentFile(), file);
        QCOMPARE(window->PanelCount(), 1);
        // Asked again, it says the same.
        window->ExcelLinks()->miLinkToExcel->trigger();
        QCOMPARE(interaction_->boxes.size(), size_t(2));
        // A second try gives the same single error and no other message.
        QCOMPARE(interaction_->boxes[1].Text, interaction_->boxes[0].Text);
        window.reset();
        test::CloseCase(interaction_);
    }

    void theLibraryIsLookedForBesideTheProgramThenInItsInstalledPlace_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("set");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QStringList>("folders");

        // With nothing set, the search covers the program's folder and then lib/vexa beside its
        // parent.
        QTest::newRow("installed") << QStringLiteral("/opt/vexa/bin") << false << QString()
                                   << QStringList{QStringLiteral("/opt/vexa/bin"), QStringLiteral("/opt/vexa/lib/vexa")};
        // A set value replaces both default folders.
        QTest::newRow("set") << QStringLiteral("/opt/vexa/bin") << true << QStringLiteral("/srv/plugins")
                             << QStringList{QStringLiteral("/srv/plugins")};
        // A value that is set but empty gives no folder at all, unlike one that is unset.
        QTest::newRow("set empty") << QStringLiteral("/opt/vexa/bin") << true << QString() << QStringList();
    }

    void theLibraryIsLookedForBesideTheProgramThenInItsInstalledPlace()
    {
        QFETCH(QString, program);
        QFETCH(bool, set);
        QFETCH(QString, setting);
        QFETCH(QStringList, folders);
        // An unset value is std::nullopt, so it stays distinct from an empty string.
        const std::optional<QString> path = set ? std::optional<QString>(setting) : std::nullopt;
        QCOMPARE(spreadsheet::PluginFolders(program, path), folders);
    }

    void aProgramOfTheBuildTreeAlsoLooksInTheBuildTree()
    {
        // This test program lives in the build tree.
        const QStringList folders = spreadsheet::PluginFolders(QCoreApplication::applicationDirPath(), std::nullopt);
        // From the build tree a third folder is added, and the Calc plugin file must be present in
        // it.
        QCOMPARE(folders.size(), 3);
        QVERIFY(QFileInfo::exists(QDir(folders[2]).filePath(QString::fromLatin1(spreadsheet::CalcPluginName))));
    }

private:
    // An empty folder that lasts for the whole test case, so the plugin path always points at a
    // folder that exists but holds nothing.
    QTemporaryDir nowhere_;
    // Holds the simulation file written by onlyTheLinkSaysItCannotOpen.
    QTemporaryDir folder_;
    std::unique_ptr<ScriptedUserInteraction> interaction_;
};

VEXA_SIM_WINDOW_TEST_MAIN(WithoutOfficeTest)

#include "WithoutOfficeTest.moc"
