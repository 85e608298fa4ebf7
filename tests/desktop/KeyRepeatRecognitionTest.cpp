// A held key's repeat, delivered by the window system as a release and a
// press at one time (as the X server repeats a key, where the press had not
// been read yet when the release was taken), never presses a button of a
// window the key was held into: it does not click it when the key is let go.
// A key let go and pressed again, later, is a press as before, and in the
// window the key was pressed in the pair acts as the window system gives it.

#include "desktop/KeyRepeatRecognition.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

using namespace vexa;

namespace {

// One key event as the window system delivers it: the window it is for (the
// one the key was first pressed in, or the dialog), the time in ms, a press
// or a release, and whether the window system called it a repeat.
struct TDelivered {
    bool ToDialog;
    ulong Time;
    bool Press;
    bool Repeat;
};

} // namespace

Q_DECLARE_METATYPE(QList<TDelivered>)

class KeyRepeatRecognitionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RecogniseKeyRepeats(); }

    void aKeyHeldIntoAWindowPressesNothingThere_data()
    {
        QTest::addColumn<QList<TDelivered>>("keys");
        QTest::addColumn<int>("clicks");
        // Pressed on the first window; the dialog comes up and takes the key.
        QTest::newRow("held into the dialog, one repeat split, then let go")
            << QList<TDelivered>{{false, 900, true, false}, {true, 1000, false, false}, {true, 1000, true, false},
                                 {true, 1040, false, true}, {true, 1040, true, true}, {true, 1300, false, false}}
            << 0;
        QTest::newRow("held into the dialog, let go, pressed again later")
            << QList<TDelivered>{{false, 900, true, false}, {true, 1000, false, false}, {true, 1100, true, false},
                                 {true, 1200, false, false}}
            << 1;
        // Pressed on the button: the early release clicks it, the press sets
        // it down again, as the window system says.
        QTest::newRow("held on the button, one repeat split")
            << QList<TDelivered>{{true, 1000, true, false}, {true, 1500, false, false}, {true, 1500, true, false},
                                 {true, 1900, false, false}}
            << 2;
        QTest::newRow("pressed twice")
            << QList<TDelivered>{{true, 1000, true, false}, {true, 1100, false, false}, {true, 1200, true, false},
                                 {true, 1300, false, false}}
            << 2;
    }

    void aKeyHeldIntoAWindowPressesNothingThere()
    {
        QFETCH(QList<TDelivered>, keys);
        QFETCH(int, clicks);
        QWidget first;
        first.resize(200, 100);
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        QDialog dialog;
        auto* button = new QPushButton(QStringLiteral("&Abort transmission"), &dialog);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(button);
        int clicked = 0;
        connect(button, &QPushButton::clicked, [&clicked] { ++clicked; });
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        button->setFocus();
        QVERIFY(button->hasFocus());

        // A base far from 0, which stands for "no time"; each row's times
        // come after the last row's.
        static ulong base = 500000;
        base += 10000;
        for (const TDelivered& key : keys)
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
                key.ToDialog ? dialog.windowHandle() : first.windowHandle(), base + key.Time,
                key.Press ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier,
                QStringLiteral(" "), key.Repeat);
        QCoreApplication::processEvents();
        QCOMPARE(clicked, clicks);
        QVERIFY(!button->isDown());
    }
};

QTEST_MAIN(KeyRepeatRecognitionTest)
#include "KeyRepeatRecognitionTest.moc"
