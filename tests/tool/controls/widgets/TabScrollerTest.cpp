// The tab sets' two-arrow scrollers.

#include "tool/controls/HorzScroller.h"
#include "tool/controls/VertScroller.h"

#include <QtTest>

using namespace vexa;

class TabScrollerTest : public QObject {
    Q_OBJECT

private slots:
    // A fresh horizontal scroller measures 23 by 13 pixels, has the range 0 to 0 with position 0,
    // and reports a Change of 1.
    void StartsEmpty()
    {
        THorzScroller scroller;
        QCOMPARE(scroller.size(), QSize(23, 13));
        QCOMPARE(scroller.Min(), 0);
        QCOMPARE(scroller.Max(), 0);
        QCOMPARE(scroller.Position(), 0);
        QCOMPARE(scroller.Change(), 1);
    }

    void PositionChangesFireOnClick()
    {
        TVertScroller scroller;
        QList<int> clicks;
        // The handler checks that the sender is the scroller itself, then records the position the
        // scroller holds at the moment of each call.
        scroller.SetOnClick([&](QObject* sender) {
            QCOMPARE(sender, &scroller);
            clicks << scroller.Position();
        });
        scroller.SetMax(4);
        // Only one call is recorded across both SetPosition calls, at position 4; the out-of-range
        // 9 adds no entry of its own.
        scroller.SetPosition(9);
        scroller.SetPosition(4);
        scroller.SetMin(5); // not below Max: refused
        QCOMPARE(scroller.Min(), 0);
        QCOMPARE(clicks, QList<int>({4}));
    }

    void ArrowsStepWhenReleasedOverThem()
    {
        THorzScroller scroller;
        scroller.SetMax(3);
        int clicks = 0;
        scroller.SetOnClick([&clicks](QObject*) { ++clicks; });
        scroller.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scroller));
        // The unpressed picture is kept so that a pressed arrow can be shown to repaint
        // differently.
        const QImage idle = scroller.grab().toImage();

        // Left arrow at the minimum: no press at all.
        QTest::mousePress(&scroller, Qt::LeftButton, {}, QPoint(4, 6));
        QVERIFY(!scroller.ArrowShownPressed());
        QTest::mouseRelease(&scroller, Qt::LeftButton, {}, QPoint(4, 6));
        QCOMPARE(scroller.Position(), 0);

        // Over the right arrow a press is shown pressed, and its release over the same arrow steps
        // from 0 to 1 with exactly one click.
        QTest::mousePress(&scroller, Qt::LeftButton, {}, QPoint(18, 6));
        QVERIFY(scroller.ArrowShownPressed());
        QVERIFY(scroller.grab().toImage() != idle);
        QTest::mouseRelease(&scroller, Qt::LeftButton, {}, QPoint(18, 6));
        QCOMPARE(scroller.Position(), 1);
        QCOMPARE(clicks, 1);
        QVERIFY(!scroller.ArrowShownPressed());

        // Moved off the arrow before the release: nothing; back on: pressed again.
        QTest::mousePress(&scroller, Qt::LeftButton, {}, QPoint(18, 6));
        QTest::mouseMove(&scroller, QPoint(4, 6));
        QVERIFY(!scroller.ArrowShownPressed());
        // The point 19,5 still lies on the right arrow, so it is drawn pressed again; 18,40 lies
        // below the 13-pixel height.
        QTest::mouseMove(&scroller, QPoint(19, 5));
        QVERIFY(scroller.ArrowShownPressed());
        QTest::mouseMove(&scroller, QPoint(18, 40));
        QVERIFY(!scroller.ArrowShownPressed());
        QTest::mouseRelease(&scroller, Qt::LeftButton, {}, QPoint(18, 40));
        QCOMPARE(scroller.Position(), 1);
        QCOMPARE(clicks, 1);

        // The left arrow now goes back, and the right button does nothing.
        QTest::mouseClick(&scroller, Qt::RightButton, {}, QPoint(4, 6));
        QCOMPARE(scroller.Position(), 1);
        // With the position now 1 the left arrow is no longer at the minimum, so a left click
        // steps back to 0 and fires the second click.
        QTest::mouseClick(&scroller, Qt::LeftButton, {}, QPoint(4, 6));
        QCOMPARE(scroller.Position(), 0);
        QCOMPARE(clicks, 2);
    }
};

QTEST_MAIN(TabScrollerTest)

#include "TabScrollerTest.moc"
