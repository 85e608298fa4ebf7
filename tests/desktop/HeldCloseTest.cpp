// A pause outside a progress window holds the user's input, queued as the
// window system queues it, for its end. TakeHeldClose, called at that end
// where a modal window comes next, hands the held close to its window while
// the program still counts as busy, and drops the held keys and clicks, as
// the modal window would: nothing of them acts later.

#include "desktop/HeldClose.h"
#include "desktop/PendingRequests.h"
#include "desktop/WaitProcessingMessages.h"

#include <QCloseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

using namespace vexa;

namespace {

using Queued = QWindowSystemInterface::AsynchronousDelivery;

// Counts what reaches it; a close is refused, as a window that waits does.
class TWatchedWindow : public QWidget {
public:
    int closes = 0;
    bool busyAtClose = false;
    int keys = 0;
    int clicks = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closes;
        busyAtClose = BusyScopeHeld();
        event->ignore();
    }
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
};

} // namespace

class HeldCloseTest : public QObject {
    Q_OBJECT

private slots:
    void theHeldCloseIsTakenAndTheRestDropped()
    {
        TWatchedWindow window;
        window.resize(200, 100);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWindow* handle = window.windowHandle();
        const QPointF inside(50, 50);
        // During the pause: a key, a click, then the window manager's close.
        bool posted = false;
        QTimer::singleShot(0, [&] {
            posted = true;
            QWindowSystemInterface::handleKeyEvent<Queued>(handle, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier,
                                                           QStringLiteral("a"));
            QWindowSystemInterface::handleKeyEvent<Queued>(handle, QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier,
                                                           QStringLiteral("a"));
            const QPointF global = handle->mapToGlobal(inside.toPoint());
            QWindowSystemInterface::handleMouseEvent<Queued>(handle, inside, global, Qt::LeftButton, Qt::LeftButton,
                                                             QEvent::MouseButtonPress);
            QWindowSystemInterface::handleMouseEvent<Queued>(handle, inside, global, Qt::NoButton, Qt::LeftButton,
                                                             QEvent::MouseButtonRelease);
            QWindowSystemInterface::handleCloseEvent<Queued>(handle);
        });
        WaitProcessingMessages(50);
        QVERIFY(posted);
        QCOMPARE(window.closes, 0);
        QCOMPARE(window.keys, 0);

        TakeHeldClose();
        QCOMPARE(window.closes, 1);
        QVERIFY(window.busyAtClose);
        QCOMPARE(window.keys, 0);
        QCOMPARE(window.clicks, 0);
        // Nothing of the rest comes later.
        QCoreApplication::processEvents();
        QCOMPARE(window.keys, 0);
        QCOMPARE(window.clicks, 0);
        QCOMPARE(window.closes, 1);
    }

    void inputAfterwardsIsTakenAsUsual()
    {
        TWatchedWindow window;
        window.resize(200, 100);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        TakeHeldClose();
        QWindowSystemInterface::handleKeyEvent<Queued>(window.windowHandle(), QEvent::KeyPress, Qt::Key_A,
                                                       Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::processEvents();
        QCOMPARE(window.keys, 1);
        QVERIFY(!BusyScopeHeld());
    }
};

QTEST_MAIN(HeldCloseTest)
#include "HeldCloseTest.moc"
