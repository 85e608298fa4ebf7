// "Application code": without a code the old-code field is read-only and the
// new one takes the focus; a wrong old code and two different new codes show
// their errors and put the focus on the field to correct; OK stores the code.

#include "../../desktop/MessageBoxDriver.h"
#include "editors/AppCodeDlg.h"
#include "model/AppCodeTable.h"
#include "model/ApplInfo.h"
#include "model/CodeTransform.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace vexa;

// Each slot builds its own application, code table and dialog, so the tests share no state.
class AppCodeDlgTest : public QObject {
    Q_OBJECT

private slots:
    void withoutCodeTheOldFieldIsReadOnly()
    {
        TApplInfo appl;
        TAppCodeTable table;
        TAppCodeDlg dialog(appl, table, false);
        dialog.show();
        // The focus checks need the window active; a dialog that is only shown need not hold the
        // focus yet.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.windowTitle(), QString("Application code"));
        // With no code stored there is no old code to type.
        QVERIFY(dialog.edOld->isReadOnly());
        QCOMPARE(dialog.edNew1->maxLength(), 15);
        // Codes are typed hidden and limited to 15 characters.
        QCOMPARE(dialog.edNew1->echoMode(), QLineEdit::Password);
        QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(dialog.edNew1));
        dialog.edNew1->setText("Boom");
        dialog.edNew2->setText("Boom");
        // Two equal new codes and OK accept the dialog and store the code's transform in both the
        // application and the code table.
        dialog.btnOk->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(appl.CodeTransform, MakeCodeTransform("Boom"));
        QCOMPARE(table.CurrentTransform(), MakeCodeTransform("Boom"));
    }

    void errorsKeepTheDialogOpen()
    {
        TApplInfo appl;
        // With a code stored, the old field is editable and takes the focus.
        appl.CodeTransform = MakeCodeTransform("Secret");
        TAppCodeTable table;
        TAppCodeDlg dialog(appl, table, false);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QVERIFY(!dialog.edOld->isReadOnly());
        QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(dialog.edOld));

        QString message;
        // Differs from "Secret" only in letter case, and the dialog must count it wrong.
        dialog.edOld->setText("secret");
        // The capture is set before the click that raises the box, so the box's text lands in
        // message.
        testing::CaptureNextMessageBox(&message);
        dialog.btnOk->click();
        QCOMPARE(message, QString("Old application code is not correct. Please try again."));
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(dialog.edOld));
        // The whole wrong code, six characters, is selected for retyping.
        QCOMPARE(dialog.edOld->selectedText().size(), 6);

        dialog.edOld->setText("Secret");
        dialog.edNew1->setText("One");
        // The old code is right this time, so the mismatch of the new ones is the error reported.
        dialog.edNew2->setText("Two");
        testing::CaptureNextMessageBox(&message);
        dialog.btnOk->click();
        QCOMPARE(message, QString("New application codes does not match. Please retype new application code."));
        QVERIFY(dialog.isVisible());
        // The focus goes to the field of the repeated code.
        QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(dialog.edNew2));
        // Neither error stored anything.
        QCOMPARE(appl.CodeTransform, MakeCodeTransform("Secret"));
    }
};

QTEST_MAIN(AppCodeDlgTest)
#include "AppCodeDlgTest.moc"
