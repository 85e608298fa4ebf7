// The main window's keys as the user presses them: seen by the window first,
// still received by the focused control; page stepping, going to a channel by
// letter, the channel editor's and the cursors' hooks, Ctrl held; and the page
// change's steps with measuring and the page's last channel.

#include "ToolTestEnvironment.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/ModuleTypes.h"
#include "tool/LastChanceHandler.h"
#include "tool/MainWindow.h"
#include "tool/pages/ModulePanel.h"
#include "tool/pages/ModuleTabSheet.h"
#include "tool/pages/SystemOverview.h"
#include "tool/controls/ChannelControl.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;

namespace {

constexpr TModuleId HvqId = MakeModuleId(mtHVQ, 0);
constexpr TModuleId GjaId = MakeModuleId(mtGJA, 1);

// Counts the keys a widget receives.
class KeyCounter : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++presses;
        return false;
    }
};

void AddChannel(TApplInfo& appl, uint8_t kind, TModuleId module, uint8_t number)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->ModuleType = ModuleIdType(module);
    channel->ModuleNumber = ModuleIdNumber(module);
    channel->Number = number;
    appl.AddChannel(std::move(channel));
}

} // namespace

class KeyPreviewTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        PrepareOfflineFirstStart();
        interaction_ = InstallScriptedInteraction();
        window_ = std::make_unique<TMainWindow>();
        TApplInfo& appl = window_->ApplInfo();
        appl.AddModule(HvqId);
        appl.AddModule(GjaId);
        AddChannel(appl, ctDOUT, GjaId, 0);
        AddChannel(appl, ctVIN, GjaId, 0);
        window_->SetDocument(1, QString(), true);
        window_->resize(900, 600);
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QCOMPARE(window_->PageControl()->count(), 4);
    }
    void cleanup()
    {
        window_.reset();
        RemoveScriptedInteraction(interaction_);
    }

    // F8 steps to the next page and wraps from the last to the overview; F7
    // and Shift+F8 step back; the focused control gets every key as well.
    void functionKeysStepThePagesAndTheControlStillGetsThem()
    {
        QTabWidget* pages = window_->PageControl();
        auto* edit = new QLineEdit(window_->OverviewPage());
        edit->show();
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        KeyCounter counter;
        edit->installEventFilter(&counter);
        QTest::keyClick(edit, Qt::Key_A);
        QCOMPARE(edit->text(), QStringLiteral("a"));
        QTest::keyClick(edit, Qt::Key_F8);
        QCOMPARE(counter.presses, 2);
        QTRY_COMPARE(pages->currentIndex(), 1);

        pages->setCurrentIndex(3);
        QTest::keyClick(pages, Qt::Key_F8);
        QTRY_COMPARE(pages->currentIndex(), 0);
        QTest::keyClick(pages, Qt::Key_F7);
        QTRY_COMPARE(pages->currentIndex(), 3);
        QTest::keyClick(pages, Qt::Key_F8, Qt::ShiftModifier);
        QTRY_COMPARE(pages->currentIndex(), 2);
        QTest::keyClick(pages, Qt::Key_F7, Qt::ShiftModifier);
        QTRY_COMPARE(pages->currentIndex(), 3);
    }

    // Ctrl+Tab and Ctrl+Shift+Tab step one page each (the page control's own
    // stepping is off).
    void ctrlTabStepsOnePage()
    {
        QTabWidget* pages = window_->PageControl();
        pages->setFocus();
        QTRY_VERIFY(pages->hasFocus());
        // The step is posted: once it came, nothing more is pending.
        QTest::keyClick(pages, Qt::Key_Tab, Qt::ControlModifier);
        QTRY_VERIFY(pages->currentIndex() != 0);
        QCoreApplication::processEvents();
        QCOMPARE(pages->currentIndex(), 1);
        QTest::keyClick(pages, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(pages->currentIndex() != 1);
        QCoreApplication::processEvents();
        QCOMPARE(pages->currentIndex(), 0);
    }

    void ctrlShiftLetterGoesToTheChannelOfItsNumber()
    {
        const TChannelId dout0 = MakeChannelId(ctDOUT, mtGJA, 1, 0);
        QVERIFY(window_->SelectChannel(dout0));
        QTRY_COMPARE(window_->PageControl()->currentWidget(), window_->ModulePages().PageOf(GjaId));
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
        const TChannelId dout2 = MakeChannelId(ctDOUT, mtGJA, 1, 2);
        QTRY_COMPARE(window_->CurrentChannelId(), dout2);

        const TChannelId vin0 = MakeChannelId(ctVIN, mtGJA, 1, 0);
        QVERIFY(window_->SelectChannel(vin0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(window_->CurrentChannelId(), MakeChannelId(ctVIN, mtGJA, 1, 2));

        // Beyond the kind's count: nothing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::qWait(50);
        QCOMPARE(window_->CurrentChannelId(), MakeChannelId(ctVIN, mtGJA, 1, 2));
    }

    void enterAndTheCursorKeysReachTheirHooks()
    {
        int editorShown = 0;
        QList<QPair<char, int>> moves;
        window_->KeyHooks.showChannelEditor = [&] { ++editorShown; };
        window_->KeyHooks.focusedCursor = [] { return TFocusedCursor::Right; };
        window_->KeyHooks.moveLeftCursor = [&](int delta) { moves.append({'L', delta}); };
        window_->KeyHooks.moveRightCursor = [&](int delta) { moves.append({'R', delta}); };
        QWidget* target = window_->PageControl();
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key_Return);
        QCOMPARE(editorShown, 1);
        QTest::keyClick(target, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(target, Qt::Key_F11, Qt::ControlModifier);
        QCOMPARE(moves, (QList<QPair<char, int>>{{'R', 1}, {'L', 1}, {'R', -1}}));
    }

    // A key with Ctrl alone holds Ctrl until a key is released without it, or
    // the window loses the focus.
    void ctrlHeldEndsWithItsKeyOrTheFocus()
    {
        QWidget* target = window_->PageControl();
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        QTest::keyPress(target, Qt::Key_X, Qt::ControlModifier);
        QVERIFY(window_->CtrlHeld);
        QTest::keyRelease(target, Qt::Key_X, Qt::NoModifier);
        QVERIFY(!window_->CtrlHeld);

        QTest::keyPress(target, Qt::Key_X, Qt::ControlModifier);
        QVERIFY(window_->CtrlHeld);
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!window_->CtrlHeld);
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QCOMPARE(window_->ActiveToolWindow, 0);
    }

    // A page change stops a running measurement and starts it again on the
    // new page, whose body is built and whose last channel becomes current.
    void pageChangeRestartsMeasuringAndGoesToTheLastChannel()
    {
        bool measuring = true;
        QStringList steps;
        TPageSwitchHooks& hooks = window_->PageSwitch().Hooks;
        const auto stop = hooks.stopMeasuring;
        hooks.measuring = [&] { return measuring; };
        hooks.stopMeasuring = [&] {
            steps << QStringLiteral("stop");
            measuring = false;
            stop();
        };
        hooks.setMeasureControls = [&](int state) { steps << QStringLiteral("controls %1").arg(state); };
        hooks.startMeasuring = [&] {
            steps << QStringLiteral("start");
            measuring = true;
        };
        TModuleTabSheet* gja = window_->ModulePages().PageOf(GjaId);
        const TChannelId vin0 = MakeChannelId(ctVIN, mtGJA, 1, 0);
        gja->LastChannelId = vin0;
        window_->PageControl()->setCurrentWidget(gja);
        QCOMPARE(steps, (QStringList{"stop", "controls 1", "start"}));
        QVERIFY(measuring);
        QVERIFY(gja->HasBody());
        QTRY_COMPARE(window_->CurrentChannelId(), vin0);

        // Without a running measurement the controls only become ready; the
        // module page left frees its body.
        measuring = false;
        steps.clear();
        window_->PageControl()->setCurrentIndex(0);
        QCOMPARE(steps, (QStringList{"stop", "controls 1"}));
        QVERIFY(!gja->HasBody());
    }

    // The overview's rows follow the window's width; the graph is laid out on
    // every resize.
    void resizeLaysOutTheRowsAndTheGraph()
    {
        int graphLayouts = 0;
        window_->PageSwitch().Hooks.layoutGraph = [&] { ++graphLayouts; };
        window_->PageControl()->setCurrentIndex(0);
        QCOMPARE(window_->Overview()->PanelCount(), 2);
        window_->resize(1000, 600);
        QTRY_COMPARE(window_->Overview()->Panel(0)->width(), 950);
        QCOMPARE(window_->Overview()->Panel(1)->width(), 950);
        QVERIFY(graphLayouts >= 1);
    }

    void pageDownScrollsTheOverview()
    {
        TApplInfo& appl = window_->ApplInfo();
        for (uint8_t number = 0; number < 4; ++number) {
            appl.AddModule(MakeModuleId(mtGJE, number));
            appl.AddModule(MakeModuleId(mtNuv, number));
        }
        window_->SetDocument(1, QString(), true);
        window_->PageControl()->setCurrentIndex(0);
        window_->PageControl()->setFocus();
        QScrollBar* bar = window_->Overview()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        const int step = window_->Overview()->height() - 15;
        QTest::keyClick(window_->PageControl(), Qt::Key_PageDown);
        QCOMPARE(bar->value(), std::min(step, bar->maximum()));
        QTest::keyClick(window_->PageControl(), Qt::Key_PageUp);
        QCOMPARE(bar->value(), 0);
    }

    // With a channel cell of a module page focused (as after a click on it),
    // Page Down shows the next screen of the page and Page Up the one before:
    // one screen each, however the key goes on from the cell.
    void pageKeysFromAFocusedCellMoveOneScreen()
    {
        TApplInfo& appl = window_->ApplInfo();
        for (uint8_t number = 0; number < 8; ++number)
            AddChannel(appl, ctVIN, GjaId, number);
        window_->SetDocument(1, QString(), true);
        window_->resize(900, 320);
        window_->PageControl()->setCurrentIndex(3);
        TModuleTabSheet* page = window_->ModulePages().ActivePage();
        QVERIFY(page && page->HasBody());
        QCOMPARE(page->Tag(), GjaId);
        TChannelControl* cell = page->Cell(ctVIN, 0);
        QVERIFY(cell);
        cell->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(cell->hasFocus());
        QScrollArea* box = page->ScrollBox();
        QScrollBar* bar = box->verticalScrollBar();
        const int step = box->height() - 15;
        QTRY_VERIFY(bar->maximum() >= 2 * step);
        bar->setValue(0);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QCOMPARE(bar->value(), step);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QCOMPARE(bar->value(), 2 * step);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
        QCOMPARE(bar->value(), step);
        QVERIFY(cell->hasFocus());
    }

private:
    std::unique_ptr<ScriptedInteraction> interaction_;
    std::unique_ptr<TMainWindow> window_;
};

VEXA_TOOL_TEST_MAIN(KeyPreviewTest)
#include "KeyPreviewTest.moc"
