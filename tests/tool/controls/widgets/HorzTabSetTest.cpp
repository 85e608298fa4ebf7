// The horizontal tab set: selection and its events, the caption list keeping
// the selection consistent, mouse, keyboard, scrolling and painting.

#include "FontRows.h"
#include "model/Exceptions.h"
#include "tool/controls/HorzTabSet.h"
#include "tool/controls/TabScroller.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace vexa;

namespace {

// Notes every event of a tab set, in order.
struct EventLog {
    // Strings in the order the handlers fired, each one of "changing N", "click" or "change",
    // where N is the index the set offered.
    QStringList events;
    // The answer written back into allowChange by the changing handler; false makes the set refuse
    // every change it offers.
    bool allow = true;

    // All three handlers capture this log's pointer, so the events land in this object; attach
    // after any setup whose events should not be recorded.
    void Attach(THorzTabSet& tabs)
    {
        tabs.SetOnChanging([this](QObject*, int newTab, bool& allowChange) {
            // The set must offer each change as allowed, so only the handler's answer decides
            // whether it goes through.
            QCOMPARE(allowChange, true);
            events << QStringLiteral("changing %1").arg(newTab);
            allowChange = allow;
        });
        tabs.SetOnClick([this](QObject*) { events << QStringLiteral("click"); });
        tabs.SetOnChange([this](QObject*) { events << QStringLiteral("change"); });
    }
};

// Builds stem plus index from zero, so Captions(3) gives Tab0, Tab1 and Tab2.
QStringList Captions(int count, const QString& stem = QStringLiteral("Tab"))
{
    QStringList captions;
    for (int i = 0; i < count; ++i)
        captions << stem + QString::number(i);
    return captions;
}

// A point in the middle of the drawn tab `index` of a horizontal set.
QPoint PointOnTab(const THorzTabSet& tabs, int index)
{
    // DrawnTabs holds only the drawn tabs, starting at FirstVisibleTab, so the index is shifted by
    // it; at() checks the bound, so asking for an undrawn tab fails instead of reading past the
    // end.
    const TDrawnTab& tab = tabs.DrawnTabs().at(size_t(index - tabs.FirstVisibleTab()));
    // Start and Length run along the strip, so a tab with Start 14 and Length 10 is hit at 19.
    const int along = tab.Start + tab.Length / 2;
    // Hanging tabs have the base line at the top, so the point is 2 rows down; tabs on top meet it
    // at the bottom, so it is 3 rows up, where every tab reaches whatever the set's height.
    return tabs.TabPosition() == tpBottom ? QPoint(along, 2) : QPoint(along, tabs.height() - 3);
}

// The drawn tabs, VisibleTabs and the scroller are only brought up to date by painting, so the
// tests show the widget, wait for it to be exposed and force a paint with grab.
void ShowAndPaint(QWidget& widget)
{
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    widget.grab();
}

} // namespace

class HorzTabSetTest : public QObject {
    Q_OBJECT

private slots:
    // One row for each font of the shared list and each of the two tab positions; the font columns
    // are filled by the shared helper.
    void AccentsOfCapitalsStayOffTheEdges_data()
    {
        test::AddFontColumns();
        QTest::addColumn<int>("position");
        for (const test::FontRowData& font : test::FontRowList()) {
            QTest::addRow("tabs below the base line, %s", font.Name) << font.Family << font.Points << int(tpBottom);
            QTest::addRow("tabs above the base line, %s", font.Name) << font.Family << font.Points << int(tpTop);
        }
    }
    // Draws the same set twice, once with plain capitals and once with their accented forms, so
    // the pixels that differ are exactly where the accents went.
    void AccentsOfCapitalsStayOffTheEdges()
    {
        const test::RowFont font;
        QFETCH(int, position);
        // Each picture comes from a fresh set that differs only in its first caption, so any
        // change in the image is caused by that caption.
        const auto picture = [position](const QString& first) {
            THorzTabSet tabs;
            // Red letters, so that letters drawn over the black lines show.
            QPalette palette = tabs.palette();
            palette.setColor(QPalette::ButtonText, Qt::red);
            tabs.setPalette(palette);
            tabs.SetTabPosition(static_cast<TTabPosition>(position));
            tabs.SetTabs({first, QStringLiteral("Ugly")});
            // A fixed size keeps the two images the same size, which the pixel by pixel comparison
            // below needs.
            tabs.resize(300, 40);
            return tabs.grab().toImage();
        };
        // A separate default set, read only for StripDepth, the bound the accents must stay
        // within.
        THorzTabSet measure;
        const int depth = measure.StripDepth();
        const QImage plain = picture(QStringLiteral("AUO"));
        const QImage accented = picture(QStringLiteral("\u00C5\u00DC\u00D6"));
        QCOMPARE(plain.size(), accented.size());
        // Where the two differ are the accents: never on the base line nor on
        // the outer edge of the tab, and never outside the strip.
        int accentPixels = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                if (plain.pixelColor(x, y) == accented.pixelColor(x, y))
                    continue;
                ++accentPixels;
                // Counts rows from the base line: hanging tabs have it at the top, so y is used as
                // is; tabs on top have it at the bottom, so in a 40 high picture y 37 is row 2.
                const int fromBase = position == tpBottom ? y : plain.height() - 1 - y;
                // Rows 0 and 1 are the two base line rows and the last two rows of the strip its
                // outer edge, so with a depth of 20 accents are only allowed on rows 2 to 17.
                QVERIFY2(fromBase >= 2 && fromBase <= depth - 3,
                         qPrintable(QStringLiteral("accent at row %1 of a strip %2 deep").arg(fromBase).arg(depth)));
            }
        // Without any differing pixel the loop above would pass without checking anything.
        QVERIFY(accentPixels > 0);
    }


    void StartsWithTheUsualDefaults()
    {
        THorzTabSet tabs;
        // The default width of 185 is the one the scroller geometry test below relies on.
        QCOMPARE(tabs.size(), QSize(185, 21));
        QCOMPARE(tabs.TabIndex(), -1);
        QCOMPARE(tabs.Tabs().Count(), 0);
        QVERIFY(tabs.AutoScroll());
        QVERIFY(tabs.DitherBackground());
        QCOMPARE(tabs.StartMargin(), 5);
        QCOMPARE(tabs.EndMargin(), 5);
        QCOMPARE(tabs.TabHeight(), 20);
        QCOMPARE(tabs.TabPosition(), tpTop);
        QCOMPARE(tabs.Style(), tsStandard);
        QCOMPARE(tabs.SelectedColor(), tabs.palette().color(QPalette::Button));
        QCOMPARE(tabs.BackgroundColor(), tabs.palette().color(QPalette::Button));
        QCOMPARE(tabs.UnselectedColor(), tabs.palette().color(QPalette::Base));
        QCOMPARE(tabs.font().pointSize(), 8);
    }

    void AnEmptySetPaintsAndRefusesIndexZero()
    {
        THorzTabSet tabs;
        EventLog log;
        log.Attach(tabs);
        // With no tabs the index is already -1, so setting it again is no change and fires
        // nothing.
        tabs.SetTabIndex(-1);
        QVERIFY(log.events.isEmpty());
        try {
            tabs.SetTabIndex(0);
            QFAIL("index 0 of no tabs was accepted");
        } catch (const Exception& e) {
            QCOMPARE(QString::fromStdString(e.Message()), QStringLiteral("Tab index out of bounds"));
        }
        // Below zero only -1, meaning no selection, is accepted.
        QVERIFY_THROWS_EXCEPTION(Exception, tabs.SetTabIndex(-2));
        // A height of 30 puts the base line at rows 28 and 29, the rows checked below.
        tabs.resize(185, 30); // taller than the tabs need: the picture fits the control
        const QImage picture = tabs.grab().toImage();
        QCOMPARE(picture.size(), QSize(185, 30));
        QCOMPARE(tabs.VisibleTabs(), 0);
        QVERIFY(!tabs.Scroller()->isVisibleTo(&tabs));
        // The base line of a set with its tabs on top runs along the bottom.
        QCOMPARE(picture.pixel(50, 29), tabs.palette().color(QPalette::Dark).rgb());
        QCOMPARE(picture.pixel(50, 28), tabs.palette().color(QPalette::WindowText).rgb());
        QVERIFY(picture.pixel(50, 27) != tabs.palette().color(QPalette::WindowText).rgb());
    }

    void SettingTheCaptionsSelectsTheFirstTab()
    {
        THorzTabSet tabs;
        EventLog log;
        log.Attach(tabs);
        // Giving captions to a set with no selection selects tab 0 through the full sequence of
        // changing, click and change.
        tabs.SetTabs({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
        QCOMPARE(tabs.TabIndex(), 0);
        QCOMPARE(log.events, QStringList({QStringLiteral("changing 0"), QStringLiteral("click"),
                                          QStringLiteral("change")}));
        log.events.clear();
        // Removing every caption drops the selection to -1 without any event.
        tabs.SetTabs({});
        QCOMPARE(tabs.TabIndex(), -1);
        QVERIFY(log.events.isEmpty());
    }

    void AClickOnATabSelectsIt_data()
    {
        QTest::addColumn<int>("position");
        QTest::newRow("tabs on top") << int(tpTop);
        QTest::newRow("tabs hanging") << int(tpBottom);
    }

    void AClickOnATabSelectsIt()
    {
        QFETCH(int, position);
        THorzTabSet tabs;
        tabs.SetTabPosition(TTabPosition(position));
        tabs.SetTabs(Captions(3));
        EventLog log;
        log.Attach(tabs);
        ShowAndPaint(tabs);
        QCOMPARE(tabs.VisibleTabs(), 3);
        // The click point is found after painting, so the drawn tabs match what is on screen.
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, PointOnTab(tabs, 2));
        QCOMPARE(tabs.TabIndex(), 2);
        QCOMPARE(log.events, QStringList({QStringLiteral("changing 2"), QStringLiteral("click"),
                                          QStringLiteral("change")}));
        // Right button, and presses away from the tabs, do nothing.
        log.events.clear();
        // The right button changes nothing, which the empty log checked at the end confirms.
        QTest::mouseClick(&tabs, Qt::RightButton, {}, PointOnTab(tabs, 0));
        // In a taller set, a press on the far side of the tabs from the base line.
        tabs.resize(185, 40);
        // Repaints so the drawn tabs match the new size before a point is taken from them.
        tabs.grab();
        const int along = PointOnTab(tabs, 0).x();
        // For tabs on top, y 2 is far from the bottom base line; for hanging tabs, y 37 of 40 is
        // far from the top base line.
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, QPoint(along, position == tpTop ? 2 : 37));
        QCOMPARE(tabs.TabIndex(), 2);
        QVERIFY(log.events.isEmpty());
    }

    void ARefusedChangeLeavesEverythingAsItWas()
    {
        THorzTabSet tabs;
        tabs.SetTabs(Captions(3));
        EventLog log;
        log.Attach(tabs);
        log.allow = false;
        ShowAndPaint(tabs);
        const QImage before = tabs.grab().toImage();
        // Both a click and SetTabIndex ask the changing handler first; refused, neither reaches
        // click or change.
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, PointOnTab(tabs, 1));
        tabs.SetTabIndex(2);
        QCOMPARE(tabs.TabIndex(), 0);
        QCOMPARE(tabs.FirstVisibleTab(), 0);
        QCOMPARE(log.events, QStringList({QStringLiteral("changing 1"), QStringLiteral("changing 2")}));
        // A refused change must not repaint anything differently either.
        QCOMPARE(tabs.grab().toImage(), before);
    }

    void DeletingKeepsTheSelectedNumber()
    {
        THorzTabSet tabs;
        tabs.SetTabs(Captions(5));
        tabs.SetTabIndex(2);
        EventLog log;
        log.Attach(tabs);
        // Deleting before the selection keeps the selected number 2, so the selection now names
        // Tab3 and no event fires.
        tabs.Tabs().Delete(1);
        QCOMPARE(tabs.TabIndex(), 2);
        QCOMPARE(tabs.Tabs().Strings(2), QStringLiteral("Tab3"));
        QVERIFY(log.events.isEmpty());
        // Deleting the selected tab keeps the number 2 for the tab that moved into it and reports
        // only a click, with no changing or change.
        tabs.Tabs().Delete(2);
        QCOMPARE(tabs.TabIndex(), 2);
        QCOMPARE(log.events, QStringList({QStringLiteral("click")}));
        log.events.clear();
        // With the last tab selected and deleted, number 2 no longer exists, so the selection
        // falls back to 1.
        tabs.Tabs().Delete(2); // the last one, selected: the selection moves back
        QCOMPARE(tabs.TabIndex(), 1);
        QCOMPARE(log.events, QStringList({QStringLiteral("click")}));
    }

    void DeletingKeepsTheFirstVisibleTabInTheList()
    {
        THorzTabSet tabs;
        tabs.SetTabs(Captions(12, QStringLiteral("Channel")));
        ShowAndPaint(tabs);
        // Scrolling to the maximum puts the first drawn tab well past the start.
        tabs.Scroller()->SetPosition(tabs.Scroller()->Max());
        const int first = tabs.FirstVisibleTab();
        QVERIFY(first > 1);
        // Deleting tabs from the end until the first drawn one is the last left.
        while (tabs.Tabs().Count() > first + 1)
            tabs.Tabs().Delete(tabs.Tabs().Count() - 1);
        QCOMPARE(tabs.FirstVisibleTab(), first);
        // Deleting the first drawn tab when it is the last in the list moves the first drawn one
        // back by one.
        tabs.Tabs().Delete(tabs.Tabs().Count() - 1);
        QCOMPARE(tabs.FirstVisibleTab(), first - 1);
        // Deleting a tab before the first drawn one also shifts it back, so the same tab stays
        // first.
        tabs.Tabs().Delete(0);
        QCOMPARE(tabs.FirstVisibleTab(), first - 2);
        QVERIFY(tabs.FirstVisibleTab() < tabs.Tabs().Count());
        // Painting afterwards draws from that tab on.
        tabs.grab();
        QVERIFY(tabs.VisibleTabs() >= 1);
        // Down to no tabs the first drawn index returns to 0.
        while (tabs.Tabs().Count() > 0)
            tabs.Tabs().Delete(0);
        QCOMPARE(tabs.FirstVisibleTab(), 0);
    }

    void InsertingAddingAndClearingKeepTheSelectionConsistent()
    {
        THorzTabSet tabs;
        tabs.SetTabs(Captions(3));
        tabs.SetTabIndex(1);
        EventLog log;
        log.Attach(tabs);
        // Inserting at or before the selection shifts it up, from 1 to 2, so Tab1 stays selected.
        tabs.Tabs().Insert(1, QStringLiteral("New"));
        QCOMPARE(tabs.TabIndex(), 2);
        QCOMPARE(tabs.Tabs().Strings(2), QStringLiteral("Tab1"));
        // Inserting after the selection leaves it at 2.
        tabs.Tabs().Insert(3, QStringLiteral("After"));
        QCOMPARE(tabs.TabIndex(), 2);
        // Add returns the new tab's index: 3 captions plus New and After make 5 tabs, so Last
        // lands at 5.
        QCOMPARE(tabs.Tabs().Add(QStringLiteral("Last")), 5);
        // Put only replaces a caption, so the count and the selection stay.
        tabs.Tabs().Put(0, QStringLiteral("First"));
        tabs.Tabs().AddStrings({QStringLiteral("X"), QStringLiteral("Y")});
        // 3 captions, plus New, After and Last, plus X and Y, make 8.
        QCOMPARE(tabs.Tabs().Count(), 8);
        QCOMPARE(tabs.TabIndex(), 2);
        // The bulk operations must leave updates enabled afterwards.
        QVERIFY(tabs.updatesEnabled());
        tabs.Tabs().Clear();
        QCOMPARE(tabs.TabIndex(), -1);
        QCOMPARE(tabs.Tabs().Count(), 0);
        QVERIFY(log.events.isEmpty());
        // Deleting from an empty list throws instead of being ignored.
        QVERIFY_THROWS_EXCEPTION(Exception, tabs.Tabs().Delete(0));
    }

    void TheSelectedTabIsDrawnDifferently()
    {
        THorzTabSet tabs;
        tabs.SetTabs(Captions(3));
        ShowAndPaint(tabs);
        const QImage first = tabs.grab().toImage();
        tabs.SetTabIndex(1);
        const QImage second = tabs.grab().toImage();
        QVERIFY(first != second);

        // Owner drawn with an empty face: the fill colours show.
        tabs.SetSelectedColor(Qt::red);
        tabs.SetUnselectedColor(Qt::blue);
        QList<QPair<int, bool>> drawn;
        // Records each call's index and selected flag; the handler paints nothing.
        tabs.SetOnDrawTab([&drawn](QObject*, QPainter* canvas, QRect r, int index, bool selected) {
            QVERIFY(canvas);
            QVERIFY(r.isValid());
            drawn.append({index, selected});
        });
        // Owner drawing with an empty handler leaves the selected and unselected fills visible.
        tabs.SetStyle(tsOwnerDraw);
        const QImage owner = tabs.grab().toImage();
        // An owner drawn strip is exactly TabHeight deep, 20 by default.
        QCOMPARE(tabs.StripDepth(), 20);
        // The handler runs once for each drawn tab, in order, and only tab 1 is marked selected.
        QCOMPARE(drawn, (QList<QPair<int, bool>>{{0, false}, {1, true}, {2, false}}));
        // Tabs are on top, so the strip ends at the bottom: in a 21 high set its middle is row 21
        // - 10 = 11.
        const int middleRow = tabs.height() - tabs.StripDepth() / 2;
        for (int index = 0; index < 3; ++index) {
            const TDrawnTab& tab = tabs.DrawnTabs()[size_t(index)];
            QCOMPARE(owner.pixelColor(tab.Start + tab.Length / 2, middleRow),
                     QColor(index == 1 ? Qt::red : Qt::blue));
        }
    }

    void OwnerMeasuredTabsFollowTheMeasure()
    {
        THorzTabSet tabs;
        tabs.SetStyle(tsOwnerDraw);
        // The handler is offered a positive length and replaces it with 10 plus the index.
        tabs.SetOnMeasureTab([](QObject*, int index, int& length) {
            QVERIFY(length > 0);
            length = 10 + index;
        });
        tabs.SetTabs(Captions(3));
        tabs.grab();
        // Each tab starts nine pixels after the previous one ends: 5 margin plus 9 gives 14, 14 +
        // 10 + 9 gives 33 and 33 + 11 + 9 gives 53.
        QCOMPARE(tabs.DrawnTabs(), (std::vector<TDrawnTab>{{14, 10}, {33, 11}, {53, 12}}));
    }

    void TooManyTabsBringTheScroller()
    {
        THorzTabSet tabs;
        tabs.SetTabs(Captions(12, QStringLiteral("Channel")));
        ShowAndPaint(tabs);
        TTabScroller* scroller = tabs.Scroller();
        QVERIFY(scroller->isVisible());
        QVERIFY(tabs.VisibleTabs() < 12);
        // The scroller's maximum is the number of tabs that do not fit, so the last position shows
        // the last tab.
        QCOMPARE(scroller->Max(), 12 - tabs.VisibleTabs());
        // The scroller is 23 by 13, 2 pixels from the right edge and 3 from the top, so it starts
        // at x 160.
        QCOMPARE(scroller->geometry(), QRect(185 - 23 - 2, 3, 23, 13));
        // The right arrow shows the tabs from the next one on; the selection stays.
        QTest::mouseClick(scroller, Qt::LeftButton, {}, QPoint(17, 6));
        QCOMPARE(tabs.FirstVisibleTab(), 1);
        // Scrolling only moves the drawn range; it never changes the selection.
        QCOMPARE(tabs.TabIndex(), 0);
        // Selecting a tab beyond the drawn ones brings it into view.
        tabs.SetTabIndex(11);
        tabs.grab();
        QVERIFY(tabs.FirstVisibleTab() > 1);
        // A tab beyond the drawn range is brought in as the last drawn tab.
        QCOMPARE(tabs.FirstVisibleTab() + tabs.VisibleTabs() - 1, 11);
        tabs.SetTabIndex(0);
        QCOMPARE(tabs.FirstVisibleTab(), 0);
        // Wide enough for all: the scroller goes.
        tabs.resize(2000, 21);
        tabs.grab();
        QCOMPARE(tabs.VisibleTabs(), 12);
        QVERIFY(!scroller->isVisible());
    }

    void ShrinkingKeepsTheSelectedTabInView()
    {
        THorzTabSet tabs;
        tabs.resize(600, 21);
        tabs.SetTabs(Captions(12, QStringLiteral("Channel")));
        // Before the set has a window nothing is scrolled.
        tabs.SetTabIndex(9);
        QCOMPARE(tabs.FirstVisibleTab(), 0);
        ShowAndPaint(tabs);
        QVERIFY(tabs.FirstVisibleTab() + tabs.VisibleTabs() > 9);
        tabs.resize(185, 21);
        tabs.grab();
        QVERIFY(tabs.FirstVisibleTab() <= 9);
        QVERIFY(tabs.FirstVisibleTab() + tabs.VisibleTabs() > 9);
        QCOMPARE(tabs.TabIndex(), 9);
        // After shrinking, the scroller's position follows the first drawn tab.
        QCOMPARE(tabs.Scroller()->Position(), tabs.FirstVisibleTab());
    }

    void WithoutAutoScrollTheExtraTabsAreCutOff()
    {
        THorzTabSet tabs;
        tabs.SetAutoScroll(false);
        tabs.SetTabs(Captions(12, QStringLiteral("Channel")));
        ShowAndPaint(tabs);
        QVERIFY(tabs.VisibleTabs() < 12);
        QVERIFY(!tabs.Scroller()->isVisible());
        const TDrawnTab& last = tabs.DrawnTabs().back();
        // The last drawn tab's end, with its edge, stays inside the end margin of 5 from the
        // right.
        QVERIFY(last.Start + last.Length + TabEdgeWidth <= 185 - 5);
    }

    void AcceleratorsSelectTabs()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* edit = new QLineEdit;
        auto* tabs = new THorzTabSet;
        layout->addWidget(edit);
        layout->addWidget(tabs);
        // The character after the ampersand is each tab's accelerator.
        tabs->SetTabs({QStringLiteral("&Alpha"), QStringLiteral("&Beta"), QStringLiteral("&Gamma")});
        EventLog log;
        log.Attach(*tabs);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Typed at the focused tab set.
        tabs->setFocus();
        // A plain key typed at the focused set selects the tab with that accelerator, with the
        // usual events.
        QTest::keyClick(tabs, Qt::Key_G);
        QCOMPARE(tabs->TabIndex(), 2);
        QCOMPARE(log.events, QStringList({QStringLiteral("changing 2"), QStringLiteral("click"),
                                          QStringLiteral("change")}));
        // Alt with the character anywhere in the window.
        edit->setFocus();
        // Alt with the character works while another widget has the focus.
        QTest::keyClick(edit, Qt::Key_B, Qt::AltModifier);
        QCOMPARE(tabs->TabIndex(), 1);
        // The selected tab's own character changes nothing.
        log.events.clear();
        // Choosing the tab that is already selected is no change, so nothing fires.
        QTest::keyClick(edit, Qt::Key_B, Qt::AltModifier);
        QVERIFY(log.events.isEmpty());
    }

    void TheFocusedSetTakesEveryKey()
    {
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* tabs = new THorzTabSet;
        auto* edit = new QLineEdit;
        layout->addWidget(tabs);
        layout->addWidget(edit);
        tabs->SetTabs(Captions(3));
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        tabs->setFocus();
        // Tab does not move the focus on to the line edit.
        QTest::keyClick(tabs, Qt::Key_Tab);
        QVERIFY(tabs->hasFocus());
        // Escape is taken by the set too, so the dialog stays open.
        QTest::keyClick(tabs, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        // Neither key changed the selection.
        QCOMPARE(tabs->TabIndex(), 0);
    }

    void PropertiesRepaintOnlyWhenTheyChange()
    {
        THorzTabSet tabs;
        tabs.resize(185, 30);
        tabs.SetTabs(Captions(3));
        const QImage dithered = tabs.grab().toImage();
        // The dither is already on by default, so setting it again leaves the picture unchanged.
        tabs.SetDitherBackground(true);
        QCOMPARE(tabs.grab().toImage(), dithered);
        tabs.SetDitherBackground(false);
        QVERIFY(tabs.grab().toImage() != dithered);
        tabs.SetCtl3D(false);
        const QImage flat = tabs.grab().toImage();
        // Without the 3-D look the base line is a single frame line.
        QCOMPARE(flat.pixel(170, 29), tabs.palette().color(QPalette::WindowText).rgb());
        QVERIFY(flat.pixel(170, 28) != tabs.palette().color(QPalette::WindowText).rgb());
        tabs.SetTabHeight(30);
        QCOMPARE(tabs.TabHeight(), 30);
        // Owner drawn, the strip depth follows TabHeight, now 30.
        tabs.SetStyle(tsOwnerDraw);
        QCOMPARE(tabs.StripDepth(), 30);
        // In the standard style the strip depth follows the font instead, so a 20 point font makes
        // it deeper than 20.
        tabs.setFont(QFont(QStringLiteral("Sans"), 20));
        tabs.SetStyle(tsStandard);
        QVERIFY(tabs.StripDepth() > 20);
        tabs.grab();
    }
};

QTEST_MAIN(HorzTabSetTest)

#include "HorzTabSetTest.moc"
