// The error/event log viewer offscreen: the grids and their headers, sorting
// by a header click, the dates of a WYK8 application, the text save, the log
// emptied on hiding and the "LogDlg" settings.

#include "FontRows.h"
#include "ToolTestEnvironment.h"

#include "desktop/VX.h"
#include "model/ApplInfo.h"
#include "model/ErrorLog.h"
#include "model/LogRecord.h"
#include "model/Module.h"
#include "model/MessageBoxTypes.h"
#include "model/ModuleTypes.h"
#include "tool/LastChanceHandler.h"
#include "tool/LogDlg.h"
#include "desktop/SettingsStore.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;

namespace {

// Builds a time in March 2024 on the given day and hour; every other part keeps the TDateTimeParts
// default.
TDateTime At(int day, int hour)
{
    TDateTimeParts p;
    p.Year = 2024;
    p.Month = 3;
    p.Day = day;
    p.Hour = hour;
    return EncodeDateTime(p);
}

void Fill(TErrorLog& log)
{
    // Events with status codes that sort the other way round than their times.
    log.Add(std::make_unique<TLogRecord>(1, 5, 10, 10, 0x0101, At(3, 1)));
    // The two kind-1 records are the events (status 5 on the 3rd, status 2 on the 1st), and the
    // kind-0 record is the only error. Sorting by time therefore reverses the events' status
    // order.
    log.Add(std::make_unique<TLogRecord>(1, 2, 20, 20, 0x0102, At(1, 1)));
    log.Add(std::make_unique<TLogRecord>(0, 7, 0, 0, 0x0103, At(2, 1)));
    log.UpdateStatistics();
}

void ClickHeader(QTableWidget* grid, int column)
{
    QHeaderView* header = grid->horizontalHeader();
    // Clicks 5 pixels inside the column's section, halfway down the header.
    // sectionViewportPosition follows any horizontal scroll, so the click hits the intended
    // column.
    const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

class LogDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Every test starts with an empty settings store, so column widths and the dialog position
    // begin at their defaults; settingsRoundTrip depends on this.
    void init() { EraseAllSettings(); }

    void gridsShowTheLogAndTheClearedByPanels()
    {
        TErrorLog log;
        TApplInfo appl;
        Fill(log);
        log.EventClearedById = "ole@pc1";
        log.EventClearedByLabel = "Ole";
        // A cleared date of zero must show "-" in the panel, as ClearedDateText gives it.
        log.ErrorClearedDate = 0;
        TLogDialog dialog(log, appl);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Error/event log"));
        QCOMPARE(dialog.PageControl->tabText(0), QStringLiteral("Events"));
        QCOMPARE(dialog.PageControl->tabText(1), QStringLiteral("Errors/alarms"));
        QCOMPARE(dialog.PageControl->currentWidget(), dialog.tsEvents);
        QCOMPARE(dialog.sgEvents->horizontalHeaderItem(0)->text(), QStringLiteral("Date and time"));
        QCOMPARE(dialog.sgEvents->horizontalHeaderItem(3)->text(), QStringLiteral("Value"));
        QCOMPARE(dialog.sgErrors->horizontalHeaderItem(2)->text(), QStringLiteral("Channel/Module"));
        QCOMPARE(dialog.sgErrors->horizontalHeaderItem(3)->text(), QStringLiteral("Status"));
        QCOMPARE(dialog.sgEvents->rowCount(), 2);
        QCOMPARE(dialog.sgErrors->rowCount(), 1);
        QCOMPARE(dialog.sgErrors->item(0, 1)->text(), QString::fromStdString(log.GetRecord(2).Name));
        // Each name cell carries its own text as a tooltip, so a name cut off by a narrow column
        // can still be read in full.
        QCOMPARE(dialog.sgErrors->item(0, 1)->toolTip(), dialog.sgErrors->item(0, 1)->text());
        QCOMPARE(dialog.lblEventClearedById->text(), QStringLiteral("ole@pc1"));
        QCOMPARE(dialog.lblEventClearedByLabel->text(), QStringLiteral("Ole"));
        QCOMPARE(dialog.lblErrorClearedDate->text(), QStringLiteral("-"));
        QVERIFY(!dialog.VX1->toolTip().isEmpty());
        QCOMPARE(dialog.btnCopy->text(), QStringLiteral("C&opy"));
        QVERIFY(dialog.btnClose->isDefault());
    }

    void headerClickSortsByEachColumn()
    {
        TErrorLog log;
        TApplInfo appl;
        Fill(log);
        TLogDialog dialog(log, appl);
        dialog.show();
        // Before any sort the grid follows log order, so row 0 is the record of 3 March.
        const QString first = dialog.sgEvents->item(0, 0)->text();
        ClickHeader(dialog.sgEvents, 0);
        // The date sort is ascending. The 1 March event moves to row 0 and the 3 March event moves
        // to row 1.
        QCOMPARE(dialog.sgEvents->item(1, 0)->text(), first); // the 3rd of March is now last
        // A header click reorders the shared TErrorLog itself, not just the grid, so the log's
        // first record is now the 1 March one.
        QCOMPARE(log.GetRecord(0).Time, At(1, 1));
        for (int column = 1; column < 4; ++column) {
            ClickHeader(dialog.sgEvents, column);
            // Checks the whole log, errors included, against the clicked column's key. Each
            // neighbouring pair must be in non-descending, case-insensitive order.
            for (size_t i = 1; i < log.GetCount(); ++i) {
                const TLogRecord& a = log.GetRecord(i - 1);
                const TLogRecord& b = log.GetRecord(i);
                const std::string& ka = column == 1 ? a.Name : column == 2 ? a.Location : a.StatusText;
                const std::string& kb = column == 1 ? b.Name : column == 2 ? b.Location : b.StatusText;
                QVERIFY(QString::fromStdString(ka).compare(QString::fromStdString(kb), Qt::CaseInsensitive) <= 0);
            }
        }
        // The other grid's header sorts too.
        dialog.PageControl->setCurrentWidget(dialog.tsErrors);
        ClickHeader(dialog.sgErrors, 0);
        // Sorting the errors grid by date sorts all three records by time: the 1st comes first and
        // the 3rd comes last.
        QCOMPARE(log.GetRecord(0).Time, At(1, 1));
        QCOMPARE(log.GetRecord(2).Time, At(3, 1));
    }

    void wyk8ApplicationShowsNoDates()
    {
        TErrorLog log;
        TApplInfo appl;
        // One WYK8 module in the application is enough to turn every date cell into "n/a" in both
        // grids.
        appl.AddModule(MakeModuleId(mtWYK8, 0));
        Fill(log);
        TLogDialog dialog(log, appl);
        dialog.show();
        QCOMPARE(dialog.sgEvents->item(0, 0)->text(), QStringLiteral("n/a"));
        QCOMPARE(dialog.sgErrors->item(0, 0)->text(), QStringLiteral("n/a"));
    }

    void textSaveOfAnEmptyEventLogAndHidingEmptiesTheLog()
    {
        TErrorLog log;
        TApplInfo appl;
        appl.Description = "Crane north";
        TLogDialog dialog(log, appl);
        dialog.show();
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("log.TXT"));
        dialog.SaveLog(name);
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The saved file matches LogText plus a final CRLF; the version line comes from
        // appl.Version.
        QCOMPARE(file.readAll(), QByteArray("Application description\tCrane north\r\n"
                                            "Application version\t" +
                                            QByteArray::fromStdString(appl.Version.GetText()) +
                                            "\r\n\r\nDate and time\tName\tChannel\tValue\r\nNo events\t\t\t\r\n"));
        file.close();

        Fill(log);
        dialog.hide();
        // The records are added after the dialog was shown, and hiding the dialog clears them from
        // the log it was given.
        QCOMPARE(log.GetCount(), size_t(0));
    }

    void failedTextSaveIsShownAndLeavesTheOldFile()
    {
        auto interaction = InstallScriptedInteraction();
        TErrorLog log;
        TApplInfo appl;
        TLogDialog dialog(log, appl);
        dialog.show();
        QTemporaryDir dir;
        // The subdirectory does not exist, so the save fails. The user gets one error message, and
        // no file is created.
        const QString name = dir.filePath(QStringLiteral("missing/log.txt"));
        dialog.SaveLog(name);
        QCOMPARE(interaction->shown.size(), size_t(1));
        QVERIFY(interaction->shown[0].text.starts_with("Cannot save file \""));
        QCOMPARE(interaction->shown[0].kind, mkError);
        QVERIFY(!QFile::exists(name));

        // A good save replaces the old file whole; no temporary is left beside it.
        const QString kept = dir.filePath(QStringLiteral("log.txt"));
        QFile old(kept);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        dialog.SaveLog(kept);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QVERIFY(old.readAll().startsWith("Application description\t"));
        // After the good save, only log.txt is in the directory, and its old contents are gone.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
        RemoveScriptedInteraction(interaction);
    }

    void copyPutsTheActiveGridOnTheClipboard()
    {
        TErrorLog log;
        TApplInfo appl;
        Fill(log);
        TLogDialog dialog(log, appl);
        QStringList messages;
        // Replacing ShowMessage captures the progress texts that the copy would otherwise show in
        // the panel.
        dialog.ShowMessage = [&](const QString& text) { messages << text; };
        dialog.show();
        dialog.PageControl->setCurrentWidget(dialog.tsErrors);
        // Copy takes the grid of the current tab, here Errors. Unlike the save, the clipboard text
        // ends with the last cell and no CRLF.
        dialog.btnCopy->click();
        const QString text = QApplication::clipboard()->text();
        QVERIFY(text.contains(QStringLiteral("\r\n\r\nDate and time\tName\tChannel/Module\tStatus\r\n")));
        QVERIFY(text.endsWith(dialog.sgErrors->item(0, 3)->text()));
        // One row of a grid of two rows (header included): 50 %, then the panel is emptied.
        QCOMPARE(messages, (QStringList{QStringLiteral("50 %"), QString()}));
    }

    // At its default width the date column shows a whole date and time of the
    // user's locale, one late in the year and the day, in both grids.
    void dateColumnFitsADateAndTime_data() { test::AddFontRows(); }
    void dateColumnFitsADateAndTime()
    {
        const test::RowFont font;
        TErrorLog log;
        // A date late in the year and the day makes the widest numbers in most locales. The
        // seconds value of 58 is later checked to be present in the shown text.
        const TDateTime late = EncodeDateTime({2028, 12, 28, 23, 58, 58, 0});
        log.Add(std::make_unique<TLogRecord>(1, 5, 10, 10, 0x0101, late));
        log.Add(std::make_unique<TLogRecord>(0, 7, 0, 0, 0x0103, late));
        log.UpdateStatistics();
        TApplInfo appl;
        TLogDialog dialog(log, appl);
        dialog.show();
        for (QTableWidget* grid : {dialog.sgEvents, dialog.sgErrors}) {
            const QString shown = grid->item(0, 0)->text();
            QVERIFY(shown.contains(QStringLiteral("58")));
            // The column must be at least 8 pixels wider than the shown text, and this must hold
            // for every font row from AddFontRows.
            QVERIFY2(grid->columnWidth(0) >= grid->fontMetrics().horizontalAdvance(shown) + 8, qPrintable(shown));
        }
    }

    void settingsRoundTrip()
    {
        TErrorLog log;
        TApplInfo appl;
        {
            TLogDialog dialog(log, appl);
            // Columns the user has not resized start at LogColumnDefaultWidth in both grids.
            QCOMPARE(dialog.sgEvents->columnWidth(2), LogColumnDefaultWidth);
            QCOMPARE(dialog.sgErrors->columnWidth(3), LogColumnDefaultWidth);
            // The widths are changed on a dialog that is never shown. Destroying it must still
            // store them under "LogDlg", as EventCol1 and ErrorCol3.
            dialog.sgEvents->setColumnWidth(1, 77);
            dialog.sgErrors->setColumnWidth(3, 99);
        }
        // Never shown: the widths are kept, no position.
        QCOMPARE(ReadInteger("LogDlg", "EventCol1", 0), 77);
        QVERIFY(!SettingsStore().contains("LogDlg/Left"));
        {
            TLogDialog dialog(log, appl);
            dialog.show();
            // Only a dialog that was shown stores its position, as Left and Top.
            dialog.move(40, 50);
        }
        QCOMPARE(ReadInteger("LogDlg", "EventCol1", 0), 77);
        QCOMPARE(ReadInteger("LogDlg", "ErrorCol3", 0), 99);
        QCOMPARE(ReadInteger("LogDlg", "Left", 0), 40);
        QCOMPARE(ReadInteger("LogDlg", "Top", 0), 50);
        // A new dialog reads the stored widths and position when it is constructed, before it is
        // shown.
        TLogDialog again(log, appl);
        QCOMPARE(again.sgEvents->columnWidth(1), 77);
        QCOMPARE(again.sgErrors->columnWidth(3), 99);
        QCOMPARE(again.x(), 40);
        QCOMPARE(again.y(), 50);
    }
};

VEXA_TOOL_TEST_MAIN(LogDlgTest)
#include "LogDlgTest.moc"
