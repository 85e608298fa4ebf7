// The application information dialog: it shows the application's fields, OK
// stores a version as two decimals, and "Invalid version." keeps the dialog
// open with the application untouched, so Cancel leaves it as it was.

#include "../../desktop/MessageBoxDriver.h"
#include "desktop/FileTextFilter.h"
#include "desktop/VX.h"
#include "editors/InfoDlg.h"
#include "model/ApplInfo.h"
#include "model/ModuleTypes.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

using namespace vexa;

class InfoDlgTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheFields()
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtHVQ, 0));
        appl.SetDescription("Crane");
        appl.SetVersion(TVersion(2, 5));
        appl.SetComment("Line one\r\nLine two");
        appl.Language2 = 2;
        appl.DefaultLanguage = 1;
        TInfoDlg dialog(appl, true);
        dialog.show();
        QCOMPARE(dialog.edApplDesc->text(), QString("Crane"));
        QCOMPARE(FileTextMaxLength(dialog.edApplDesc), 19);
        QCOMPARE(dialog.edApplVers->text(), QString("2.05"));
        QCOMPARE(FileTextMaxLength(dialog.edApplVers), 5);
        QCOMPARE(dialog.meComm->toPlainText(), QString("Line one\nLine two"));
        QVERIFY(dialog.meComm->isEnabled());
        QCOMPARE(dialog.cbLang1->count(), 10);
        QCOMPARE(dialog.cbLang2->currentIndex(), 2);
        QVERIFY(dialog.rbLang2->isChecked());
        QVERIFY(dialog.VX->toolTip().contains(QString("Maximum 255 characters.")));
        // Of what the user pastes, the comment takes 255 characters.
        dialog.meComm->selectAll();
        QApplication::clipboard()->setText(QString(300, QLatin1Char('x')));
        dialog.meComm->paste();
        QCOMPARE(dialog.meComm->toPlainText(), QString(255, QLatin1Char('x')));
    }

    void invalidVersionKeepsTheDialogAndStoresNothing()
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtHVQ, 0));
        appl.SetDescription("Crane");
        appl.Saved = true;
        TInfoDlg dialog(appl, false);
        dialog.show();
        dialog.edApplDesc->setText("Loader");
        dialog.edApplVers->setText("1.234");
        QString message;
        testing::CaptureNextMessageBox(&message);
        dialog.btnOk->click();
        QCOMPARE(message, QString("Invalid version."));
        QVERIFY(dialog.isVisible());
        QCOMPARE(appl.GetDescription(), std::string("Crane"));
        QVERIFY(appl.Saved);
        QVERIFY(!dialog.Changed());

        dialog.edApplVers->setText("1.5");
        dialog.btnOk->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.Changed());
        QCOMPARE(dialog.edApplVers->text(), QString("1.50"));
        QCOMPARE(appl.GetDescription(), std::string("Loader"));
        QCOMPARE(appl.Version.GetText(), std::string("1.50"));
        QVERIFY(!appl.Saved);
    }

    void wyk2CommentIsReadOnly()
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtWYK2, 0));
        appl.SetComment("Old note");
        appl.Saved = true;
        TInfoDlg dialog(appl, true);
        dialog.show();
        QVERIFY(!dialog.meComm->isEnabled());
        QVERIFY(dialog.meComm->toPlainText().isEmpty());
        QVERIFY(!dialog.VX->toolTip().contains(QString("Comment")));
        dialog.btnCancel->click();
        QCOMPARE(appl.GetComment(), std::string("Old note"));
        QVERIFY(appl.Saved);
    }

    // A comment pasted with a NUL in it (from a binary file, say) is kept
    // without it, and the hint says so: the file keeps the whole comment and
    // gives it back when opened, where a NUL would have ended it there. A
    // line break is kept and comes back as one.
    void aPastedCommentIsSavedAndOpenedWhole()
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtHVQ, 0));
        TInfoDlg dialog(appl, false);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.meComm->setFocus();
        QToolTip::hideText();
        QApplication::clipboard()->setText(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd\nSerial 4711"));
        QTest::keySequence(dialog.meComm, QKeySequence::Paste);
        const QString hint = QToolTip::text();
        QToolTip::hideText();
        dialog.btnOk->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string path = dir.filePath(QStringLiteral("comment.idt")).toStdString();
        appl.SaveToFile(path);
        TApplInfo opened;
        opened.LoadFromFile(path, false);
        QCOMPARE(QString::fromStdString(opened.GetComment()), QStringLiteral("abcd\r\nSerial 4711"));
        QCOMPARE(hint, FileTextRefusedHint(QString(QChar(0))));
        QCOMPARE(hint, QStringLiteral("A file cannot hold NUL: left out."));
        TInfoDlg again(opened, false);
        again.show();
        QCOMPARE(again.meComm->toPlainText(), QStringLiteral("abcd\nSerial 4711"));
    }
};

QTEST_MAIN(InfoDlgTest)
#include "InfoDlgTest.moc"
