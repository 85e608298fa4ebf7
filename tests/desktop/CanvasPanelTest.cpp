// The panel its owner paints on.

#include "desktop/CanvasPanel.h"

#include <QtTest>

using namespace vexa;

namespace {

// Counts the presses that reach it.
class PressCounter : public QWidget {
public:
    using QWidget::QWidget;
    // It rises by one for each press that the panel passes up to its parent.
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

} // namespace

class CanvasPanelTest : public QObject {
    Q_OBJECT

private slots:
    // Canvas() is set only while the OnPaint handler runs: it is null before and after the grab,
    // which paints once. The green square drawn at (20, 10), size 10, covers (25, 15), so the
    // owner's drawing lands over the white fill; (40, 30) lies outside the square and stays white.
    void TheOwnerPaintsAfterThePanel()
    {
        TCanvasPanel panel;
        panel.resize(60, 40);
        panel.SetColor(Qt::white);
        QVERIFY(!panel.Canvas());
        int paints = 0;
        panel.SetOnPaint([&](QObject* sender) {
            QCOMPARE(sender, &panel);
            QVERIFY(panel.Canvas());
            panel.Canvas()->fillRect(QRect(20, 10, 10, 10), Qt::green);
            ++paints;
        });
        const QImage picture = panel.grab().toImage();
        QCOMPARE(paints, 1);
        QVERIFY(!panel.Canvas());
        QCOMPARE(picture.pixel(25, 15), QColor(Qt::green).rgb());
        QCOMPARE(picture.pixel(40, 30), QColor(Qt::white).rgb());
        // The raised bevel: light at the top left, shadow at the bottom right.
        QCOMPARE(picture.pixel(0, 5), panel.palette().color(QPalette::Light).rgb());
        QCOMPARE(picture.pixel(59, 5), panel.palette().color(QPalette::Dark).rgb());
    }

    // A lowered outer bevel puts the dark shade on the left edge, and a single border then takes
    // that outermost column in the window text colour.
    void BevelBorderAndCaptionChangeThePicture()
    {
        TCanvasPanel panel;
        panel.resize(80, 30);
        const QImage plain = panel.grab().toImage();
        panel.SetBevelOuter(bvLowered);
        const QImage lowered = panel.grab().toImage();
        QCOMPARE(lowered.pixel(0, 5), panel.palette().color(QPalette::Dark).rgb());
        panel.SetBorderStyle(bsSingle);
        QCOMPARE(panel.grab().toImage().pixel(0, 5), panel.palette().color(QPalette::WindowText).rgb());
        panel.SetBevelOuter(bvNone);
        panel.SetBorderStyle(bsNone);
        panel.SetCaption(QStringLiteral("Module"));
        QVERIFY(panel.grab().toImage() != plain);
    }

    void ClicksAndPressesReachTheOwner()
    {
        // Inside a parent that would take any press the panel let through.
        QWidget parent;
        parent.resize(100, 60);
        auto* grabber = new PressCounter(&parent);
        grabber->resize(100, 60);
        // The panel is owned by grabber, which parent owns, so both go when parent does.
        TCanvasPanel& panel = *new TCanvasPanel(grabber);
        panel.resize(60, 40);
        int clicks = 0;
        QList<QPoint> presses;
        panel.SetOnClick([&clicks](QObject*) { ++clicks; });
        panel.SetOnMouseDown([&presses](QObject*, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
            if (button == Qt::LeftButton)
                presses << QPoint(x, y);
        });
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        // The handler gets coordinates in the panel's own frame, unchanged: (7, 9) in, (7, 9) out.
        QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(7, 9));
        QCOMPARE(clicks, 1);
        QCOMPARE(presses, QList<QPoint>({QPoint(7, 9)}));
        // The count is zero: the panel keeps the press rather than passing it to grabber.
        QCOMPARE(grabber->presses, 0);
        // Released outside: no click.
        QTest::mousePress(&panel, Qt::LeftButton, {}, QPoint(7, 9));
        // x = 70 is past the panel's width of 60, so the release falls outside and no click fires.
        QTest::mouseRelease(&panel, Qt::LeftButton, {}, QPoint(70, 9));
        QCOMPARE(clicks, 1);
    }
};

QTEST_MAIN(CanvasPanelTest)

#include "CanvasPanelTest.moc"
