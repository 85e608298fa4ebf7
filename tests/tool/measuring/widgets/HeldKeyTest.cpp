// A key held down as the platform delivers it (xdotool on the X screen of the
// window-manager tests, the X server repeating the key) on the main window,
// with the master-module emulator on a pseudo-terminal, the window manager
// activating each progress window a moment late: Space on a channel
// cell with the automatic start (select, start, deselect, ...), F4 on the
// system overview (start, stop, ...) and F3 (Get, again and again). Each
// repeat that comes while a command waits for the master acts on nothing:
// no transfer begins inside another, the tool stays up and ends in a clean
// state, and a start afterwards measures.

#include "ToolTestEnvironment.h"

#include "MasterHeldMeasuring.h"
#include "MasterWholeApplication.h"
#include "MeasuredApplicationSent.h"
#include "PtyMasterEmulator.h"
#include "PtyToolWindow.h"
#include "SettledWindow.h"
#include "WaitUntil.h"

#include "link/ComInterface.h"
#include "link/CommProgress.h"
#include "linkui/CommProgressDlg.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "tool/MainWindow.h"
#include "tool/pages/ModulePageSet.h"
#include "tool/pages/ModuleTabSheet.h"

#include <QAction>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>

using namespace vexa;
using namespace vexa::test;

namespace {

constexpr int Baud = 57600;
constexpr int OverviewPage = 0;
constexpr int ModulePage = 2;
constexpr int HeldMs = 4000;
// How late the window manager activates the progress window.
constexpr int ActivationLateMs = 150;

// The window manager's process, which a test may hold up for a while.
pid_t WindowManager()
{
    const QByteArray pid = qgetenv("VEXA_TEST_WINDOW_MANAGER_PID");
    return pid.isEmpty() ? 0 : pid_t(pid.toLong());
}

// Counts the modal runs of the progress window that begin. At each, the
// window manager is held up for a while, as a busy desktop activates a new
// window late: the key's repeats meanwhile still go to the main window.
class TShowCount : public QObject {
public:
    explicit TShowCount(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
    ~TShowCount() override
    {
        if (widget_)
            widget_->removeEventFilter(this);
        if (held_)
            ::kill(WindowManager(), SIGCONT);
    }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            ++count;
            if (WindowManager() > 0 && !held_ && ::kill(WindowManager(), SIGSTOP) == 0) {
                held_ = true;
                QTimer::singleShot(ActivationLateMs, this, [this] {
                    ::kill(WindowManager(), SIGCONT);
                    held_ = false;
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> widget_;
    bool held_ = false;
};

// Runs xdotool with args and waits for its end; false where it failed.
bool RunXdotool(const QStringList& args)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), args);
    return xdotool.waitForFinished(10000) && xdotool.exitStatus() == QProcess::NormalExit &&
           xdotool.exitCode() == 0;
}

} // namespace

class HeldKeyTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        EraseAllSettings();
        interaction_ = InstallScriptedInteraction();
    }
    void cleanup() { RemoveScriptedInteraction(interaction_); }

    void aHeldKeyLeavesTheToolWhole_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("page");
        QTest::newRow("Space on a cell, automatic start") << QStringLiteral("space") << ModulePage;
        QTest::newRow("F4 on the system overview") << QStringLiteral("F4") << OverviewPage;
        QTest::newRow("F3 on a module page") << QStringLiteral("F3") << ModulePage;
    }

    void aHeldKeyLeavesTheToolWhole()
    {
        QFETCH(QString, key);
        QFETCH(int, page);
        if (!UnderWindowManager())
            QSKIP("keys as the platform delivers them need the X screen of the window-manager tests");
        // A second modal run of the progress window is a transfer begun inside another.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Recursive call")));

        TPtyMasterEmulator emulator(true);
        TWholeMaster whole;
        THeldMeasuring held;
        TeachWholeApplication(emulator.Emulator(), whole);
        TeachHeldMeasuring(emulator.Emulator(), whole, held);
        auto window = ToolWindowOnTheEmulator(emulator, Baud);
        QVERIFY(window->Link()->IsOpen());
        QVERIFY(Settled(*window));

        const std::vector<int32_t> ids =
            OpenAndSendMeasuredApplication(*window, dir_.filePath(QStringLiteral("Measure.idt")));
        QVERIFY(window->AutoStart());

        QVERIFY(window->SelectPage(page));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        TChannel* channel = window->ApplInfo().FindChannel(ids.front());
        QVERIFY(channel);
        if (key == QLatin1String("space")) {
            // What the page's build posted goes first.
            ProcessEventsUntil([] { return false; }, 200);
            window->SelectChannel(channel->GetId());
            TModuleTabSheet* sheet = window->ModulePages().ActivePage();
            QVERIFY(sheet && sheet->HasBody());
            QWidget* cell = sheet->Cell(channel->Kind, channel->Number);
            QVERIFY(cell);
            QVERIFY(ProcessEventsUntil([&] { return window->CurrentChannelId() == channel->GetId() && cell->hasFocus(); }));
            QVERIFY(window->findChild<QAction*>(QStringLiteral("pmiSelChannel"))->isEnabled());
        }
        TCommProgressDlg* progress = window->CommProgressDlg();
        QVERIFY(progress);
        const TShowCount runs(progress);

        // Held for a while: the X server repeats the key into every wait.
        QVERIFY(RunXdotool({QStringLiteral("keydown"), key}));
        bool released = false;
        QTimer::singleShot(HeldMs, window.get(), [&] {
            released = RunXdotool({QStringLiteral("keyup"), key});
        });
        QVERIFY(ProcessEventsUntil([&] { return released; }, 60000));
        // The command the last repeat began ends; nothing follows it.
        QVERIFY(ProcessEventsUntil([&] { return !progress->isVisible(); }, 60000));
        ProcessEventsUntil([] { return false; }, 1000);
        QVERIFY(!progress->isVisible());

        QVERIFY(window->isVisible());
        QVERIFY2(runs.count >= 2, QByteArray::number(runs.count).constData());
        std::string all;
        for (const auto& box : interaction_->shown)
            all += box.text + " | ";
        QVERIFY2(interaction_->shown.empty(), all.c_str());
        if (key == QLatin1String("space")) {
            // The channel measured is the channel selected, and only then.
            channel = window->ApplInfo().FindChannel(ids.front());
            QCOMPARE(window->Measuring(), channel->Selected);
        }
        // A start from here measures.
        if (!window->Measuring()) {
            if (window->ApplInfo().MeasuredChannels().empty())
                window->ApplInfo().AddMeasuredChannel(window->ApplInfo().FindChannel(ids.front()));
            window->ApplInfo().Sent = true;
            QVERIFY(window->SelectPage(page));
            window->StartMeasuring();
        }
        QVERIFY(ProcessEventsUntil([&] { return window->Measuring(); }, 20000));
        window->StopMeasuring();
        window.reset();
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(HeldKeyTest)
#include "HeldKeyTest.moc"
