// The vertical tab set: its change event is asked before a change and may
// refuse it; the strip runs down the control.

#include "FontRows.h"
#include "model/Exceptions.h"
#include "tool/controls/TabScroller.h"
#include "tool/controls/VertTabSet.h"

#include <QtTest>

using namespace vexa;

namespace {

// Builds the captions Ch0 up to Ch(count-1); a count of 0 gives an empty list.
QStringList Channels(int count)
{
    QStringList captions;
    for (int i = 0; i < count; ++i)
        captions << QStringLiteral("Ch%1").arg(i);
    return captions;
}

// The graph page's set: owner drawn, every tab 11 pixels long, no start margin.
void MakeChannelSet(TVertTabSet& tabs)
{
    tabs.SetStyle(tsOwnerDraw);
    tabs.SetStartMargin(0);
    // The handler ignores the tab index and sets every length to 11.
    tabs.SetOnMeasureTab([](QObject*, int, int& length) { length = 11; });
}

} // namespace

class VertTabSetTest : public QObject {
    Q_OBJECT

private slots:
    // A new set has no selection (index -1), so selecting tab 0 of an empty list throws.
    void StartsWithTheUsualDefaults()
    {
        TVertTabSet tabs;
        QCOMPARE(tabs.size(), QSize(21, 185));
        QCOMPARE(tabs.TabWidth(), 20);
        QCOMPARE(tabs.TabIndex(), -1);
        QCOMPARE(tabs.StartMargin(), 5);
        QCOMPARE(tabs.font().pointSize(), 8);
        QVERIFY_THROWS_EXCEPTION(Exception, tabs.SetTabIndex(0));
        // Layout happens during painting, so grab() runs before each VisibleTabs or DrawnTabs
        // check here and after each resize.
        tabs.grab();
        QCOMPARE(tabs.VisibleTabs(), 0);
    }

    void TenChannelsNeedTwoHundredNinePixels()
    {
        TVertTabSet tabs;
        MakeChannelSet(tabs);
        tabs.SetTabs(Channels(10));
        tabs.resize(30, 209 + 5);
        tabs.grab();
        QCOMPARE(tabs.VisibleTabs(), 10);
        QVERIFY(!tabs.Scroller()->isVisibleTo(&tabs));
        // The last tab's start plus its 11 pixels and TabEdgeWidth comes to exactly 209, so the
        // height 209 + 5 shows all ten with the scroller hidden.
        QCOMPARE(tabs.DrawnTabs().back().Start + 11 + TabEdgeWidth, 209);
        // One pixel less no longer fits the tenth tab, so some tabs drop out and the scroller
        // appears.
        tabs.resize(30, 208 + 5);
        tabs.grab();
        QVERIFY(tabs.VisibleTabs() < 10);
        QVERIFY(tabs.Scroller()->isVisibleTo(&tabs));
        // The scroller is bottom-aligned at x 3: y = 213 - 13 - 2 = 198, in its 23 by 13 default
        // size.
        QCOMPARE(tabs.Scroller()->geometry(), QRect(3, 213 - 13 - 2, 23, 13));
    }

    void AClickAlongTheStripSelectsTheTab()
    {
        TVertTabSet tabs;
        MakeChannelSet(tabs);
        tabs.SetTabs(Channels(5));
        QStringList events;
        tabs.SetOnChange([&events](QObject*, int newTab, bool& allow) {
            // allow arrives true, so a handler that leaves it alone permits the change.
            QVERIFY(allow);
            events << QStringLiteral("changing %1").arg(newTab);
        });
        tabs.SetOnClick([&events](QObject*) { events << QStringLiteral("click"); });
        tabs.resize(40, 185);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        tabs.grab();
        const TDrawnTab& fourth = tabs.DrawnTabs()[3];
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, QPoint(5, fourth.Start + 5));
        QCOMPARE(tabs.TabIndex(), 3);
        // The change is asked before the click event is fired.
        QCOMPARE(events, QStringList({QStringLiteral("changing 3"), QStringLiteral("click")}));
        // Right of the band: nothing.
        events.clear();
        // An x one pixel past StripDepth lies outside the tab band, so the click selects nothing
        // and fires nothing.
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, QPoint(tabs.StripDepth() + 1, tabs.DrawnTabs()[1].Start + 5));
        QCOMPARE(tabs.TabIndex(), 3);
        QVERIFY(events.isEmpty());
    }

    void ARefusedChangeLeavesTheSelectionAndPicture()
    {
        TVertTabSet tabs;
        MakeChannelSet(tabs);
        tabs.SetTabs(Channels(5));
        int clicks = 0;
        tabs.SetOnClick([&clicks](QObject*) { ++clicks; });
        tabs.SetOnChange([](QObject*, int, bool& allow) { allow = false; });
        const QImage before = tabs.grab().toImage();
        tabs.SetTabIndex(4);
        // The 0 is the selection SetTabs made before the refusing handler was installed;
        // SetTabIndex(4) keeps it.
        QCOMPARE(tabs.TabIndex(), 0);
        QCOMPARE(tabs.FirstVisibleTab(), 0);
        QCOMPARE(clicks, 0);
        QCOMPARE(tabs.grab().toImage(), before);
    }

    void TheSelectedChannelIsDrawnDifferently()
    {
        TVertTabSet tabs;
        MakeChannelSet(tabs);
        tabs.SetSelectedColor(Qt::red);
        tabs.SetUnselectedColor(Qt::blue);
        int faces = 0;
        tabs.SetOnDrawTab([&faces](QObject*, QPainter* canvas, QRect r, int, bool) {
            QVERIFY(canvas);
            // The face is 20 wide, the default TabWidth, and 11 high, the measured length.
            QCOMPARE(r.width(), 20);
            QCOMPARE(r.height(), 11);
            ++faces;
        });
        tabs.SetTabs(Channels(4));
        tabs.SetTabIndex(2);
        const QImage picture = tabs.grab().toImage();
        // Each of the four tabs is drawn exactly once per grab.
        QCOMPARE(faces, 4);
        const int across = tabs.StripDepth() / 2;
        for (int index = 0; index < 4; ++index) {
            const TDrawnTab& tab = tabs.DrawnTabs()[size_t(index)];
            // The handler paints nothing, so the colour sampled at the middle of each tab is the
            // fill from SetSelectedColor or SetUnselectedColor.
            QCOMPARE(picture.pixel(across, tab.Start + tab.Length / 2), QColor(index == 2 ? Qt::red : Qt::blue).rgb());
        }
        // The base line down the left edge.
        QCOMPARE(picture.pixel(0, 2), tabs.palette().color(QPalette::Dark).rgb());
        // Column 1 holds the second line of the base, in the WindowText colour.
        QCOMPARE(picture.pixel(1, 2), tabs.palette().color(QPalette::WindowText).rgb());
    }

    // The paint test runs once for each row that test::AddFontRows adds.
    void StandardStyleCaptionsPaint_data() { test::AddFontRows(); }
    void StandardStyleCaptionsPaint()
    {
        const test::RowFont font;
        TVertTabSet tabs;
        tabs.SetTabs(Channels(3));
        const QImage first = tabs.grab().toImage();
        // In the standard style the strip depth is the width of "W" plus 4.
        QCOMPARE(tabs.StripDepth(), tabs.fontMetrics().horizontalAdvance(QStringLiteral("W")) + 4);
        tabs.SetTabIndex(2);
        QVERIFY(tabs.grab().toImage() != first);
    }

    void TabWidthSetsTheOwnerDrawnDepth()
    {
        TVertTabSet tabs;
        MakeChannelSet(tabs);
        // For an owner-drawn set, TabWidth sets StripDepth directly, while the widget itself stays
        // 21 by 185.
        tabs.SetTabWidth(30);
        QCOMPARE(tabs.TabWidth(), 30);
        QCOMPARE(tabs.StripDepth(), 30);
        tabs.SetTabs(Channels(3));
        QCOMPARE(tabs.grab().size(), QSize(21, 185));
    }
};

QTEST_MAIN(VertTabSetTest)

#include "VertTabSetTest.moc"
