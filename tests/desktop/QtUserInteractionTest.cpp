// The model asks through its interface and the user sees the program's box.

#include "MessageBoxDriver.h"

#include "desktop/QtUserInteraction.h"
#include "desktop/VX.h"

#include <QtTest>

using namespace vexa;
using namespace vexa::testing;

class QtUserInteractionTest : public QObject {
    Q_OBJECT

private slots:
    // Each test runs with this member as the current interaction and leaves none installed
    // afterwards, so CurrentUserInteraction inside a test reaches interaction_.
    void init() { InstallUserInteraction(&interaction_); }
    void cleanup() { InstallUserInteraction(nullptr); }

    void modelQuestionShowsTheMessageBox()
    {
        QString text;
        int face = -1;
        ActOnNextMessageBox([&](TMessageDlg* box) {
            text = box->Label()->text();
            face = box->Face()->Face();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        // The text comes as a narrow literal that must reach the label as the same Unicode text,
        // umlaut included. Default 0 makes Yes the default, and Esc still answers No.
        const int result = CurrentUserInteraction().ShowMessageBox("Überschreiben? \"x.idt\"", mkConfirmation,
                                                                   mbYes | mbNo, 0, 0);
        QCOMPARE(result, int(mrNo));
        QCOMPARE(text, QStringLiteral("Überschreiben? \"x.idt\""));
        QCOMPARE(face, int(feConfirm));
    }

    void busyScopeShowsTheHourglassAndNestingBalances()
    {
        QVERIFY(!QApplication::overrideCursor());
        {
            BusyScope outer;
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            {
                BusyScope inner;
                // Nested scopes count up, and the wait cursor stays after the inner one ends
                // because the depth is still one.
                QCOMPARE(interaction_.BusyDepth(), 2);
            }
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            // A warning during the work shows the arrow and gives the hourglass back.
            ActOnNextMessageBox([](TMessageDlg* box) { box->Button(2)->click(); });
            CurrentUserInteraction().ShowMessageBox("Warning", mkWarning, mbOK, 0, 2);
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QVERIFY(!QApplication::overrideCursor());
        // SetBusy(false) at depth zero keeps the depth at zero instead of going below it, and pops
        // no cursor.
        interaction_.SetBusy(false);  // unmatched end: nothing to restore
        QCOMPARE(interaction_.BusyDepth(), 0);
        QVERIFY(!QApplication::overrideCursor());
    }

private:
    QtUserInteraction interaction_;
};

QTEST_MAIN(QtUserInteractionTest)
#include "QtUserInteractionTest.moc"
