// Keys pressed as the platform delivers them (xdotool on the X screen of the
// window-manager tests) while a measuring start on the system overview reads
// every module from the master-module emulator on a pseudo-terminal paced at
// 9,600 baud: Ctrl+N, F3 and Alt+F4 act on nothing of the main window. The
// document stays whole, nothing is asked or refused, and a close is the
// progress window's own, which aborts the start.

#include "ToolTestEnvironment.h"

#include "MasterHeldMeasuring.h"
#include "MasterPreload.h"
#include "MasterWholeApplication.h"
#include "PtyMasterEmulator.h"
#include "PtyToolWindow.h"
#include "SettledWindow.h"
#include "WaitUntil.h"

#include "link/ComInterface.h"
#include "link/CommProgress.h"
#include "model/ApplInfo.h"
#include "model/IDPCommands.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "tool/MainWindow.h"

#include <QProcess>

#include <atomic>
#include <optional>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;

namespace {

constexpr int Baud = 9600;
constexpr int OverviewPage = 0;

} // namespace

class OverviewReadKeysTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        EraseAllSettings();
        interaction_ = InstallScriptedInteraction();
    }
    void cleanup() { RemoveScriptedInteraction(interaction_); }

    void aKeyDuringTheModuleReadActsOnNothing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("aborts");
        QTest::newRow("Ctrl+N") << QStringLiteral("ctrl+n") << false;
        QTest::newRow("F3") << QStringLiteral("F3") << false;
        QTest::newRow("Alt+F4") << QStringLiteral("alt+F4") << true;
    }

    void aKeyDuringTheModuleReadActsOnNothing()
    {
        QFETCH(QString, key);
        QFETCH(bool, aborts);
        if (!UnderWindowManager())
            QSKIP("keys as the platform delivers them need the X screen of the window-manager tests");

        TWholeMaster whole;
        // Five modules: the read of each takes several requests. The master
        // holds the application already.
        TApplInfo appl;
        FillMeasuredApplication(appl, 50);
        for (uint8_t number = 1; number <= 4; ++number)
            appl.AddModule(MakeModuleId(mtGJF2, number))->Name1 = "Boom " + std::to_string(number);
        const QString path = dir_.filePath(QStringLiteral("Measure.idt"));
        appl.SaveToFile(path.toStdString());
        PreloadMaster(appl, whole);

        TPtyMasterEmulator emulator(true);
        THeldMeasuring held;
        // Once the start reads the second module, the key is pressed.
        std::atomic<bool> armed = false;
        std::atomic<int> moduleReads = 0;
        QProcess xdotool;
        bool pressed = false;
        const auto press = [&] {
            pressed = true;
            xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
        };
        emulator.Emulator().AddHandler([&](const TIDPMsg& request) -> std::optional<TIDPMsg> {
            if (armed && request.GetCommand() == cmdGetModuleInfo && ++moduleReads == 2)
                QMetaObject::invokeMethod(qApp, press, Qt::QueuedConnection);
            return std::nullopt;
        });
        TeachWholeApplication(emulator.Emulator(), whole);
        TeachHeldMeasuring(emulator.Emulator(), whole, held);
        auto window = ToolWindowOnTheEmulator(emulator, Baud);
        QVERIFY(window->Link()->IsOpen());
        QVERIFY(Settled(*window));
        window->OpenFile(path);
        window->ApplInfo().Sent = true;

        QVERIFY(window->SelectPage(OverviewPage));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        armed = true;
        window->StartMeasuring();
        armed = false;
        QVERIFY(pressed);
        QVERIFY(xdotool.state() == QProcess::NotRunning || xdotool.waitForFinished(10000));
        QCOMPARE(xdotool.exitCode(), 0);
        // What the key may still do once the start has ended.
        ProcessEventsUntil([] { return false; }, 500);

        QVERIFY(window->isVisible());
        TApplInfo& shown = window->ApplInfo();
        QCOMPARE(shown.GetModuleCount(), size_t(5));
        QCOMPARE(shown.Description, std::string("Measured"));
        QVERIFY(window->windowTitle().contains(QStringLiteral("Measure.idt")));
        std::string all;
        for (const auto& box : interaction_->shown)
            all += box.text + " | ";
        QVERIFY2(interaction_->shown.empty(), all.c_str());
        QCOMPARE(window->Measuring(), !aborts);
        window->StopMeasuring();
        window.reset();
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(OverviewReadKeysTest)
#include "OverviewReadKeysTest.moc"
