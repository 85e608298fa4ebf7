// "Link channel to Excel" on its own, without an office: the time to the
// maximum of an integrating link.

#include "ScriptedUserInteraction.h"
#include "simulator/links/ExcelCell.h"
#include "simulator/links/ExcelWindow.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

using vexa::sim::TExcelCell;
using vexa::sim::TExcelWindow;

class ExcelWindowTest : public QObject {
    Q_OBJECT

private:
    static TExcelCell IntegratingLink(float seconds)
    {
        TExcelCell link;
        link.Row = 7;
        link.Column = 2;
        link.Integrating = 1;
        link.TimeToMax = seconds;
        return link;
    }

private slots:
    // The edit shows two decimals: a time left as shown keeps its stored
    // value; a time typed over it is taken as typed.
    void aTimeLeftAsShownKeepsItsStoredValue()
    {
        ScriptedUserInteraction user;
        const TExcelCell link = IntegratingLink(1.234f);
        TExcelWindow dialog;
        dialog.UpdateWindow(vexa::ctCOUT, &link);
        QCOMPARE(dialog.edTimeToMax->text(), QStringLiteral("1.23"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.TimeToMax(), 1.234f);

        dialog.UpdateWindow(vexa::ctCOUT, &link);
        dialog.edTimeToMax->setText(QStringLiteral("2.5"));
        dialog.accept();
        QCOMPARE(dialog.TimeToMax(), 2.5f);
        QVERIFY(user.boxes.empty());
    }

    // A time that is not a number is named and the dialog stays open, as long
    // as the link integrates; without integration the time is not used.
    void aTimeThatIsNotANumberKeepsTheDialogOpen()
    {
        ScriptedUserInteraction user;
        const TExcelCell link = IntegratingLink(10.0f);
        TExcelWindow dialog;
        dialog.UpdateWindow(vexa::ctCOUT, &link);
        for (const QString& text : {QStringLiteral("abc"), QStringLiteral(""), QStringLiteral("1,5")}) {
            dialog.setResult(QDialog::Rejected);
            dialog.edTimeToMax->setText(text);
            dialog.accept();
            QVERIFY2(dialog.result() != QDialog::Accepted, qPrintable(text));
        }
        QCOMPARE(user.boxes.size(), size_t(3));
        QCOMPARE(user.boxes.front().Text,
                 std::string("'abc' is not a time. Give the time to the maximum in seconds, for example 10 or 2.5."));

        dialog.cbIntegrating->click();
        QVERIFY(!dialog.cbIntegrating->isChecked());
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(user.boxes.size(), size_t(3));
    }
};

QTEST_MAIN(ExcelWindowTest)
#include "ExcelWindowTest.moc"
