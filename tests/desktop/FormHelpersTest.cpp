// Form placement and font, editable look, focusing controls on tab pages.

#include "desktop/FormHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QtTest>

using namespace vexa;

// Tests the form helpers against fixed desktop rectangles and live widgets. KeepInsideDesktop
// returns a top-left point that puts the frame within the given desktop, and SetupForm does this
// on the primary screen's available area and sets MessageFont. SetEditEditable switches read-only
// state, focus policy and base colour together. FocusControlOnPage selects every tab page that
// hides a control, focuses it and selects its text.
class FormHelpersTest : public QObject {
    Q_OBJECT

private slots:
    void keepInsideDesktop_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("place");
        // Desktop 1024 x 768 at the origin.
        QTest::newRow("inside stays") << QRect(100, 100, 300, 200) << QPoint(100, 100);
        // 768 - 200 = 568: the bottom edge is pulled up to the desktop's bottom.
        QTest::newRow("below moves up") << QRect(100, 700, 300, 200) << QPoint(100, 568);
        // 1024 - 300 = 724, with the same rule applied on the right edge.
        QTest::newRow("right moves left") << QRect(900, 100, 300, 200) << QPoint(724, 100);
        QTest::newRow("negative becomes 0") << QRect(-50, -20, 300, 200) << QPoint(0, 0);
        // 768 - 900 = -132 is clamped to 0, so the top stays visible and the bottom overhangs.
        QTest::newRow("taller than desktop: top edge wins") << QRect(10, 10, 300, 900) << QPoint(10, 0);
    }

    void keepInsideDesktop()
    {
        QFETCH(QRect, frame);
        QFETCH(QPoint, place);
        QCOMPARE(KeepInsideDesktop(frame, QRect(0, 0, 1024, 768)), place);
    }

    void keepInsideDesktopThatDoesNotStartAtTheOrigin()
    {
        const QRect desktop(1920, 30, 1280, 994);
        QCOMPARE(KeepInsideDesktop(QRect(0, 0, 200, 100), desktop), QPoint(1920, 30));
        // 1920 + 1280 - 200 = 3000 and 30 + 994 - 100 = 924: the bounds come from the desktop's
        // own edges, not from the origin.
        QCOMPARE(KeepInsideDesktop(QRect(3150, 1000, 200, 100), desktop), QPoint(3000, 924));
    }

    void setupFormMovesInsideAndSetsMessageFont()
    {
        QDialog form;
        const QRect desktop = QGuiApplication::primaryScreen()->availableVirtualGeometry();
        // Starts the form wholly outside, so the check below passes only if SetupForm moved it.
        form.setGeometry(desktop.right() + 500, desktop.bottom() + 500, 200, 100);
        SetupForm(&form);
        QVERIFY(desktop.contains(form.frameGeometry()));
        QCOMPARE(form.font(), MessageFont());
    }

    void editableLook()
    {
        QLineEdit edit;
        SetEditEditable(&edit, false);
        QVERIFY(edit.isReadOnly());
        QCOMPARE(edit.focusPolicy(), Qt::NoFocus);
        // When read-only, the field takes the button colour as its background.
        QCOMPARE(edit.palette().color(QPalette::Base), QApplication::palette().color(QPalette::Button));
        SetEditEditable(&edit, true);
        QVERIFY(!edit.isReadOnly());
        QCOMPARE(edit.focusPolicy(), Qt::StrongFocus);
        QCOMPARE(edit.palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    }

    void focusControlOnNestedHiddenPages()
    {
        QTabWidget outer;
        outer.addTab(new QWidget, QStringLiteral("First"));
        auto* inner = new QTabWidget;
        outer.addTab(inner, QStringLiteral("Second"));
        inner->addTab(new QWidget, QStringLiteral("A"));
        auto* page = new QWidget;
        auto* combo = new QComboBox(page);
        combo->setEditable(true);
        combo->setEditText(QStringLiteral("12"));
        inner->addTab(page, QStringLiteral("B"));
        outer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&outer));

        // The combo box is on page B of the inner tabs, which sit on the outer tab Second; both
        // pages start hidden behind their first tabs.
        FocusControlOnPage(combo);
        QCOMPARE(outer.currentIndex(), 1);
        QCOMPARE(inner->currentIndex(), 1);
        QCOMPARE(outer.focusWidget(), combo);
        QCOMPARE(combo->lineEdit()->selectedText(), QStringLiteral("12"));
    }
};

QTEST_MAIN(FormHelpersTest)
#include "FormHelpersTest.moc"
