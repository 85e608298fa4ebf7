// The graph's "Trig" page on its own: filling from the graph log, reading the
// fields back with their range messages, the handlers' enabled states, the
// trigger slot after "Trigger on this channel", and the stop timer on a clock
// of the test's.

#include "FontRows.h"
#include "ToolTestEnvironment.h"

#include "../../../desktop/MessageBoxDriver.h"

#include "model/ApplInfo.h"
#include "model/GraphInfo.h"
#include "tool/graph/GraphPage.h"
#include "tool/graph/GraphPageParts.h"
#include "tool/graph/TrigStopTimer.h"
#include "tool/graph/TriggerPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QtTest>

using namespace vexa;
using namespace vexa::testing;

namespace {

// Runs read and reports how it went: "<accepted>" when read returns true, otherwise the text of
// the message box it raised, or "<no box>" when it refused without raising one. The capture is
// armed before read is called, because the box appears during that call.
QString Refusal(const std::function<bool()>& read)
{
    QString message = QStringLiteral("<no box>");
    CaptureNextMessageBox(&message);
    return read() ? QStringLiteral("<accepted>") : message;
}

} // namespace

class TriggerPageTest : public QObject {
    Q_OBJECT

private slots:
    // Each stop time is shown in its own unit. 59 s stays in seconds as "59.00", 90 s becomes
    // "1.50" minutes, and 7200 s becomes "2.00" hours.
    void stopTimeIsShownInItsUnit()
    {
        TGraphInfo graph;
        TTriggerPage page(graph);
        const struct {
            float seconds;
            const char* text;
            const char* unit;
        } cases[] = {{59, "59.00", "seconds"}, {90, "1.50", "minutes"}, {7200, "2.00", "hours"}};
        for (const auto& c : cases) {
            graph.StopTime = c.seconds;
            page.ShowSettings();
            QCOMPARE(page.edStopTime->text(), QString::fromLatin1(c.text));
            QCOMPARE(page.cbStopTimeSort->currentText(), QString::fromLatin1(c.unit));
        }
    }

    // The fields their conditions leave editable are read: the start and stop
    // level and offset with a slope chosen, the stop time with "Stop after".
    void fieldsAreReadWithTheirUnitAndRanges()
    {
        TGraphInfo graph;
        graph.TriggerSlot = 0;
        graph.StartSlope = tslRising;
        graph.StopSlope = tslRising;
        TTriggerPage page(graph);
        page.ShowSettings();
        // The first argument is false here, which leaves the fields editable. The handler test
        // below shows that true locks every one of them.
        page.UpdateControls(false, true, true);
        page.edStartLevel->setText("12.5");
        page.edStartDelay->setText("0.5");
        page.edStopLevel->setText("-3");
        page.edStopDelay->setText("15");
        QVERIFY(page.ReadSettings());
        QCOMPARE(graph.StartLevel, 12.5f);
        QCOMPARE(graph.StartOffset, 0.5f);
        QCOMPARE(graph.StopLevel, -3.0f);
        QCOMPARE(graph.StopOffset, 15.0f);
        page.cbStopTime->click();
        page.edStopTime->setText("2");
        // Two minutes are stored as seconds: 2 × 60 = 120.
        page.cbStopTimeSort->setCurrentIndex(stuMinutes);
        QVERIFY(page.ReadSettings());
        QCOMPARE(graph.StopTime, 120.0f);

        // 16 lies past the offset range of 0 to 15, so the read is refused with that range in the
        // message.
        page.edStartDelay->setText("16");
        QCOMPARE(Refusal([&] { return page.ReadSettings(); }),
                 QStringLiteral("Offset is out of range. Must be within the range 0.00 - 15.00."));
        page.edStartDelay->setText("1");
        page.edStopTime->setText("x");
        QCOMPARE(Refusal([&] { return page.ReadSettings(); }), QStringLiteral("Stop after is not valid."));
        page.edStopTime->setText("2");
        // Clicking "Stop after" off frees the stop level again. While "Stop after" is on, the stop
        // level is read-only, as the handler test shows.
        page.cbStopTime->click();
        // 32000.01 is just past the ±32000 level bound.
        page.edStopLevel->setText("32000.01");
        QCOMPARE(Refusal([&] { return page.ReadSettings(); }),
                 QStringLiteral("Level is out of range. Must be within the range -32000.00 - 32000.00."));
        // The fields before the invalid one are stored.
        QCOMPARE(graph.StartOffset, 1.0f);
        QCOMPARE(graph.StopTime, 120.0f);
    }

    // A field that its condition greys out takes a number typed into it as
    // its value; anything else gives way to the value it had. What it shows
    // is what it holds.
    void aFieldThatGreysOutKeepsItsLastValidValue()
    {
        TGraphInfo graph;
        graph.TriggerSlot = 0;
        graph.StartLevel = 12.5f;
        graph.StopTime = 90;
        // Starts from a start level of 12.5 and a stop time of 90 s, so a rejected entry has a
        // known value to fall back to.
        TTriggerPage page(graph);
        page.ShowSettings();
        page.UpdateControls(false, true, true);
        const struct {
            const char* typed;
            float kept;
            const char* shown;
        } levels[] = {{"5o", 12.5f, "12.50"}, {"40000", 12.5f, "12.50"}, {"3", 3.0f, "3.00"}, {"", 3.0f, "3.00"}};
        for (const auto& c : levels) {
            // The slope handler is called by hand after each index change. The level edit is
            // unlocked with a rising slope and greyed out again with none.
            page.cbStartSlope->setCurrentIndex(tslRising);
            page.cbStartSlopeChange();
            QVERIFY(!page.edStartLevel->isReadOnly());
            page.edStartLevel->setText(QString::fromLatin1(c.typed));
            page.cbStartSlope->setCurrentIndex(tslNone);
            page.cbStartSlopeChange();
            QVERIFY(page.edStartLevel->isReadOnly());
            QCOMPARE(graph.StartLevel, c.kept);
            QCOMPARE(page.edStartLevel->text(), QString::fromLatin1(c.shown));
        }

        const struct {
            const char* typed;
            int unit;
            float kept;
            const char* shown;
            const char* shownUnit;
        } stopTimes[] = {{"5o", stuHours, 90, "1.50", "minutes"}, {"2", stuHours, 7200, "2.00", "hours"}};
        for (const auto& c : stopTimes) {
            page.cbStopTime->click();
            QVERIFY(!page.edStopTime->isReadOnly());
            page.edStopTime->setText(QString::fromLatin1(c.typed));
            page.cbStopTimeSort->setCurrentIndex(c.unit);
            page.cbStopTime->click();
            QVERIFY(page.edStopTime->isReadOnly());
            QCOMPARE(graph.StopTime, c.kept);
            QCOMPARE(page.edStopTime->text(), QString::fromLatin1(c.shown));
            QCOMPARE(page.cbStopTimeSort->currentText(), QString::fromLatin1(c.shownUnit));
        }
    }

    // Each font row added here runs the check below once.
    void theTriggerCheckBoxShowsItsWholeText_data() { test::AddFontRows(); }
    void theTriggerCheckBoxShowsItsWholeText()
    {
        const test::RowFont font;
        // The page stands in the graph's right panel, beside the tab strip.
        TGraphInfo graph;
        TApplInfo appl;
        TGraphPage graphPage(graph, appl);
        auto* page = new TTriggerPage(graph);
        graphPage.AddNotebookPage(QStringLiteral("Trig"), page);
        // The page is given the full right panel plus 300 px for the rest of the graph page.
        graphPage.resize(graphPage.RightPanelWidth() + 300, 500);
        graphPage.show();
        QVERIFY(QTest::qWaitForWindowExposed(&graphPage));
        // The Trig page is made the current notebook page, so it is the one shown and laid out.
        graphPage.findChild<QStackedWidget*>(QStringLiteral("nbGraph"))->setCurrentWidget(page);
        QString shown = page->cbTrigChan->text();
        // The check box text may be split over lines, so its line breaks are turned into spaces
        // before the comparison.
        shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
        QCOMPARE(shown, QStringLiteral("Trigger on this channel"));
        // The check is retried until the layout gives the box at least the width its size hint
        // asks for.
        QTRY_VERIFY2(page->cbTrigChan->width() >= page->cbTrigChan->sizeHint().width(),
                     qPrintable(QStringLiteral("%1 px wide, the text needs %2")
                                    .arg(page->cbTrigChan->width())
                                    .arg(page->cbTrigChan->sizeHint().width())));
        QVERIFY(page->cbTrigChan->geometry().right() < page->width());
        // The page and the tab strip beside it must fit together inside the right panel.
        QVERIFY(page->width() + graphpage::TabStripWidth <= graphPage.RightPanelWidth());
    }

    void handlersSetTheEnabledStates()
    {
        TGraphInfo graph;
        // No trigger channel is set, so the check box is enabled but the slope controls stay off
        // until a channel is chosen.
        graph.ActiveSlot = 1;
        TTriggerPage page(graph);
        page.ShowSettings();
        page.UpdateControls(false, true, true);
        QVERIFY(page.cbTrigChan->isEnabled());
        QVERIFY(!page.cbStartSlope->isEnabled());

        // Checking the box makes the active slot, 1, the trigger slot. The levels stay read-only
        // while no slope is chosen.
        page.cbTrigChan->click();
        QCOMPARE(int(graph.TriggerSlot), 1);
        QVERIFY(page.cbStartSlope->isEnabled());
        QVERIFY(page.edStartLevel->isReadOnly());
        QVERIFY(page.cbStopTime->isEnabled());
        QVERIFY(!page.cbStopTimeSort->isEnabled());

        // Index 1 of the slope box is tslRising and index 2 is tslFalling, as the comparisons
        // below confirm.
        page.cbStartSlope->setCurrentIndex(1);
        page.cbStartSlopeChange();
        QCOMPARE(int(graph.StartSlope), int(tslRising));
        QVERIFY(!page.edStartLevel->isReadOnly());
        QVERIFY(!page.edStartDelay->isReadOnly());

        page.cbStopSlope->setCurrentIndex(2);
        page.cbStopSlopeChange();
        QCOMPARE(int(graph.StopSlope), int(tslFalling));
        QVERIFY(!page.edStopLevel->isReadOnly());

        // Turning "Stop after" on disables the stop slope, locks the stop level, and frees the
        // time field and its unit box.
        page.cbStopTime->click();
        QVERIFY(graph.StopTimeOn);
        QVERIFY(!page.cbStopSlope->isEnabled());
        QVERIFY(page.edStopLevel->isReadOnly());
        QVERIFY(!page.edStopTime->isReadOnly());
        QVERIFY(page.cbStopTimeSort->isEnabled());

        // With the first argument true, every field is locked and every control is disabled,
        // whatever state it had before.
        page.UpdateControls(true, true, true);
        for (QLineEdit* edit : {page.edStartLevel, page.edStartDelay, page.edStopLevel, page.edStopDelay, page.edStopTime})
            QVERIFY(edit->isReadOnly());
        QVERIFY(!page.cbTrigChan->isEnabled());
        QVERIFY(!page.cbStartSlope->isEnabled());
        QVERIFY(!page.cbStopTime->isEnabled());
    }

    void uncheckingClearsOnlyTheTriggerChannel()
    {
        TGraphInfo graph;
        // The trigger sits on the active slot, so the check box starts out checked.
        graph.TriggerSlot = 2;
        graph.ActiveSlot = 2;
        TTriggerPage page(graph);
        page.ShowSettings();
        page.UpdateControls(false, true, true);
        QVERIFY(page.cbTrigChan->isChecked());
        page.cbTrigChan->click();
        QCOMPARE(int(graph.TriggerSlot), -1);
        QVERIFY(!page.cbStartSlope->isEnabled());
        QVERIFY(!page.cbStopTime->isEnabled());

        // Unchecking on another channel leaves the trigger where it is.
        graph.TriggerSlot = 4;
        // Reloading with the trigger on slot 4 while slot 2 is active leaves the box unchecked.
        page.ShowSettings();
        QVERIFY(!page.cbTrigChan->isChecked());
        // The box is checked first so that the click unchecks it. Because the trigger is on
        // another channel, the trigger must stay there.
        page.cbTrigChan->setChecked(true);
        page.cbTrigChan->click();
        QCOMPARE(int(graph.TriggerSlot), 4);
    }

    void stopTimerWaitsOutAThousandHours()
    {
        // Milliseconds on a clock the test controls, starting at 0.
        int64_t now = 0;
        int fired = 0;
        TTrigStopTimer timer;
        timer.SetClock([&now] { return now; });
        timer.OnTimer = [&fired] { ++fired; };
        constexpr int64_t Hour = 3600LL * 1000;
        // 1000 hours is 3,600,000,000 ms, which is past what a 32-bit int can hold.
        timer.Arm(1000 * Hour);
        QVERIFY(timer.Enabled());
        // The first wait is capped at MaxStepMs rather than the whole 1000 hours.
        QCOMPARE(int64_t(timer.CurrentWaitMs()), TStopTimerDeadline::MaxStepMs);
        // Past 2^31 ms (about 24.8 days) the wait goes on.
        now = 2'147'483'648LL;
        timer.Tick();
        QCOMPARE(fired, 0);
        QVERIFY(timer.Enabled());
        // One millisecond before the deadline, the remaining wait is exactly 1 ms and the timer
        // has not fired.
        now = 1000 * Hour - 1;
        timer.Tick();
        QCOMPARE(fired, 0);
        QCOMPARE(timer.CurrentWaitMs(), 1);
        // At the deadline the timer fires once and disables itself, so the tick after it does
        // nothing.
        now = 1000 * Hour;
        timer.Tick();
        QCOMPARE(fired, 1);
        QVERIFY(!timer.Enabled());
        timer.Tick();
        QCOMPARE(fired, 1);
    }

    // Runs on the real clock. The 20 ms timer is given up to 5 s to fire on the event loop.
    void stopTimerFiresOnTheEventLoop()
    {
        TTrigStopTimer timer;
        int fired = 0;
        timer.OnTimer = [&fired] { ++fired; };
        timer.Arm(20);
        QTRY_COMPARE_WITH_TIMEOUT(fired, 1, 5000);
        timer.Arm(20);
        // A timer that is armed and then disabled must never fire. Waiting 60 ms, three times its
        // delay, leaves the count at 1.
        timer.Disable();
        QTest::qWait(60);
        QCOMPARE(fired, 1);
    }
};

VEXA_TOOL_TEST_MAIN(TriggerPageTest)
#include "TriggerPageTest.moc"
