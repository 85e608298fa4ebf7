// One transfer at a time, on the fake port's clock. Space held on a channel
// cell with the automatic start: its repeats come from the window system
// while the start waits for the master, queued before the progress window
// has been made the active window. Qt matches the cell's shortcut by the
// focused widget alone, so without a guard they would run the window's
// command inside the start. They act on nothing. A start the program itself
// asks for while a start runs (the restart after a page change, the automatic
// start) does nothing either. The running start ends as it would alone, once,
// and the tool measures. (F3 and F4 held as the platform repeats them under
// a window manager: HeldKeyTest.)

#include "MeasuringRig.h"
#include "PlatformInput.h"
#include "ToolTestEnvironment.h"

#include "linkui/CommProgressDlg.h"
#include "model/ApplInfo.h"
#include "model/IDPCommands.h"
#include "tool/MainWindow.h"
#include "tool/StatusPanels.h"

#include <QAction>
#include <QRegularExpression>
#include <QWindow>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;
using namespace vexa::measuringtest;

namespace {

// The press and the repeats a held key gives before the command's first wait.
constexpr int Repeats = 8;

enum TAsked { SpaceHeldOnACell, StartAskedByTheProgram };

// A key held down in window and let go: the press, its repeats and the
// release, queued as the window system queues them.
void QueueHeldKey(QWindow* window, Qt::Key key, const QString& text)
{
    for (int i = 0; i < Repeats; ++i)
        QWindowSystemInterface::handleKeyEvent<TQueued>(window, QEvent::KeyPress, key, Qt::NoModifier, text, i > 0);
    QWindowSystemInterface::handleKeyEvent<TQueued>(window, QEvent::KeyRelease, key, Qt::NoModifier, text);
}

} // namespace

Q_DECLARE_METATYPE(TAsked)

class StartDuringTransferTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        EraseAllSettings();
        interaction_ = InstallScriptedInteraction();
    }
    void cleanup() { RemoveScriptedInteraction(interaction_); }

    void aCommandAskedForDuringATransferDoesNothing_data()
    {
        QTest::addColumn<TAsked>("asked");
        QTest::newRow("Space held on a cell, automatic start") << SpaceHeldOnACell;
        QTest::newRow("a start asked for by the program") << StartAskedByTheProgram;
    }

    void aCommandAskedForDuringATransferDoesNothing()
    {
        QFETCH(TAsked, asked);
        // A second modal run of the progress window is a transfer begun inside another.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Recursive call")));
        Rig rig;
        rig.OpenAndLoad();
        TMainWindow& window = *rig.window;
        QVERIFY(window.AutoStart());
        QVERIFY(window.SelectPage(ModulePage));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        if (asked == SpaceHeldOnACell) {
            QVERIFY(!rig.Channel(Fp2)->Selected);
            // What the page's build posted goes first.
            rig.Run(20);
            window.SelectChannel(Fp2);
            QTRY_COMPARE(window.CurrentChannelId(), Fp2);
            QTRY_VERIFY(rig.Cell(Fp2)->hasFocus());
            QVERIFY(window.findChild<QAction*>(QStringLiteral("pmiSelChannel"))->isEnabled());
        }
        if (asked == StartAskedByTheProgram)
            window.ApplInfo().AddMeasuredChannel(rig.Channel(Fp1));
        TCommProgressDlg* progress = window.CommProgressDlg();
        QVERIFY(progress);

        int identifies = 0;
        bool askedMeanwhile = false;
        rig.onRequest = [&](const TIDPMsg& request) {
            if (request.GetCommand() == cmdIdentify)
                ++identifies;
            if (!progress->isVisible())
                return;
            if (asked == StartAskedByTheProgram && !askedMeanwhile) {
                askedMeanwhile = true;
                window.StartMeasuring();
            }
            // What the window system queued is handed on by the wait.
            HandOnAsAWaitDoes();
        };

        if (asked == StartAskedByTheProgram) {
            window.StartMeasuring();
            QVERIFY(askedMeanwhile);
        } else {
            QueueHeldKey(window.windowHandle(), Qt::Key_Space, QStringLiteral(" "));
            // The first press starts the command; the rest come in its waits.
            rig.RunUntil([&] { return !progress->isVisible() && identifies > 0; });
        }
        rig.Run(500);

        QVERIFY(window.isVisible());
        QVERIFY(!progress->isVisible());
        std::string all;
        for (const auto& box : interaction_->shown)
            all += box.text + " | ";
        QVERIFY2(interaction_->shown.empty(), all.c_str());
        // The command ran once, to its end.
        QCOMPARE(identifies, 1);
        QVERIFY(window.Measuring());
        QVERIFY(window.StatusPanels()->LinkStatus().endsWith(QStringLiteral("Measuring...")));
        if (asked == SpaceHeldOnACell)
            QVERIFY(rig.Channel(Fp2)->Selected);
    }

private:
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(StartDuringTransferTest)
#include "StartDuringTransferTest.moc"
