// "Sync settings": the desktop-format flags in and out, the text kind's
// options usable only with the text option, and no closing with OK while no
// file form is chosen.

#include "ModalDriver.h"

#include "conduit/config/PDASyncSetD.h"
#include "desktop/MessageDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace vexa;
using namespace vexa::testing;

class SyncSettingsDlgTest : public QObject {
    Q_OBJECT
private slots:
    // A new dialog, before any SetFormatFlags call, has the one-file kind checked, and each
    // text-kind option and the date option stay disabled until the text option is chosen.
    void TextsAndStartState()
    {
        TPDASyncSettingsDlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Sync settings"));
        QCOMPARE(dialog.rbErrorLogText->text(), QStringLiteral("Error log in text format..."));
        QCOMPARE(dialog.rbETTwoFiles->toolTip(), QStringLiteral(".errors.txt / .events.txt files"));
        QCOMPARE(dialog.btnOk->text(), QStringLiteral("&Ok"));
        QVERIFY(dialog.rbETOneFile->isChecked());
        for (QWidget* option : {static_cast<QWidget*>(dialog.rbETOneFile), static_cast<QWidget*>(dialog.rbETErrors),
                                static_cast<QWidget*>(dialog.rbETEvents), static_cast<QWidget*>(dialog.rbETTwoFiles),
                                static_cast<QWidget*>(dialog.cbDateToFileName)})
            QVERIFY(!option->isEnabled());
    }

    // Each row gives the value for SetFormatFlags, the radio that must then be checked, and
    // whether the text-kind controls are enabled; with the text option off, rbETOneFile stays
    // checked as in a new dialog.
    void FlagsRoundTrip_data()
    {
        QTest::addColumn<uint>("flags");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<bool>("textOptionsEnabled");
        QTest::newRow("application") << 0x01u << "rbETOneFile" << false;
        QTest::newRow("error log") << 0x02u << "rbETOneFile" << false;
        QTest::newRow("error log and one text file") << 0x06u << "rbETOneFile" << true;
        QTest::newRow("application, errors only, date span") << 0x29u << "rbETErrors" << true;
        QTest::newRow("both files, two text files, date span") << 0x33u << "rbETTwoFiles" << true;
    }

    // GetFormatFlags must give back the exact value, so no bit is lost or added on the way from
    // the flags to the controls and back.
    void FlagsRoundTrip()
    {
        QFETCH(uint, flags);
        QFETCH(QString, radio);
        QFETCH(bool, textOptionsEnabled);
        TPDASyncSettingsDlg dialog;
        dialog.SetFormatFlags(flags);
        QCOMPARE(dialog.GetFormatFlags(), flags);
        QVERIFY(dialog.findChild<QRadioButton*>(radio)->isChecked());
        QCOMPARE(dialog.cbDateToFileName->isEnabled(), textOptionsEnabled);
        QCOMPARE(dialog.rbETEvents->isEnabled(), textOptionsEnabled);
    }

    // From 0x01 alone, choosing the events kind adds 3 << 2, giving 0x0D; a second click on
    // rbErrorLogText turns the text option off, disables its controls and drops the kind again,
    // leaving 0x01.
    void TheTextOptionEnablesItsControls()
    {
        TPDASyncSettingsDlg dialog;
        dialog.SetFormatFlags(0x01);
        dialog.show();
        QVERIFY(!dialog.cbDateToFileName->isEnabled());
        QTest::mouseClick(dialog.rbErrorLogText, Qt::LeftButton);
        QVERIFY(dialog.cbDateToFileName->isEnabled());
        QVERIFY(dialog.rbETTwoFiles->isEnabled());
        QTest::mouseClick(dialog.rbETEvents, Qt::LeftButton);
        QCOMPARE(dialog.GetFormatFlags(), 0x01u | (3u << 2));
        QTest::mouseClick(dialog.rbErrorLogText, Qt::LeftButton);
        QVERIFY(!dialog.cbDateToFileName->isEnabled());
        QVERIFY(!dialog.rbETEvents->isEnabled());
        QCOMPARE(dialog.GetFormatFlags(), 0x01u);
    }

    void NothingChosenIsRefusedAndTheDialogStays()
    {
        TPDASyncSettingsDlg dialog;
        dialog.SetFormatFlags(0x01);
        int result = -1;
        QString warning;
        // This is queued before exec(): its timer fires only once exec() runs the event loop and
        // the dialog is the active modal window. Clicking rbApplication clears the one flag that
        // was set, so GetFormatFlags gives 0.
        WhenModal<TPDASyncSettingsDlg>([&warning](TPDASyncSettingsDlg* shown) {
            shown->rbApplication->click();
            QCOMPARE(shown->GetFormatFlags(), 0u);
            // This is set up before the OK click, which shows the warning modally and returns only
            // once the warning is closed; this driver runs in the warning's own event loop.
            WhenModal<TMessageDlg>([&warning](TMessageDlg* box) {
                warning = box->Label()->text();
                box->Button(2)->click();
            });
            shown->btnOk->click();
            // Still open after the warning: Cancel ends it.
            QVERIFY(shown->isVisible());
            shown->btnCancel->click();
        });
        // This returns once Cancel rejects the dialog; if the actions left it open, the outer
        // driver would reject it after ModalGiveUpAfterMs.
        result = dialog.exec();
        QCOMPARE(warning,
                 QStringLiteral("Please select at least one file format, otherwise no files will be transfered to the PC."));
        QCOMPARE(result, int(QDialog::Rejected));
    }
};

QTEST_MAIN(SyncSettingsDlgTest)
#include "SyncSettingsDlgTest.moc"
