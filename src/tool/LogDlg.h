#pragma once
// TLogDialog: the viewer of the error/event log: the events and the errors
// and alarms in two grids, who cleared each log and when, sorting by a click
// on a column header, and the current grid copied to the clipboard or the log
// saved as an .ide file or a tab-separated text. Made once at start-up; the
// log it shows is emptied when it hides.

#include "tool/LogGridRows.h"

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace vexa {

class TApplInfo;
class TErrorLog;
class TVX;

inline constexpr const char* LogDlgSection = "LogDlg";
inline constexpr int LogColumnDefaultWidth = 125;

class TLogDialog : public QDialog {
    Q_OBJECT

public:
    TLogDialog(TErrorLog& log, TApplInfo& applInfo, QWidget* parent = nullptr);
    ~TLogDialog() override;

    // Where Copy reports its progress (the main window's message panel).
    std::function<void(const QString&)> ShowMessage;
    // Whether the face control shows its hint ("VXHints").
    bool HintsShown = true;
    // The folder the save dialog starts in.
    QString SaveFolder;
    // Chooses the file to save to (the save dialog by default); empty when cancelled.
    std::function<QString()> ChooseSaveFile;

    void FillGrids();
    // The grid of the active page as text (its header, its rows).
    std::string LogAsText();
    void SaveLog(const QString& fileName);
    // Sorts the log by a column (0 time, 1 name, 2 location, 3 status) and refills.
    void SortByColumn(int column);

    TVX* VX1 = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* tsEvents = nullptr;
    QWidget* tsErrors = nullptr;
    QTableWidget* sgEvents = nullptr;
    QTableWidget* sgErrors = nullptr;
    QLabel* lblEventClearedById = nullptr;
    QLabel* lblEventClearedByLabel = nullptr;
    QLabel* lblEventClearedDate = nullptr;
    QLabel* lblErrorClearedById = nullptr;
    QLabel* lblErrorClearedByLabel = nullptr;
    QLabel* lblErrorClearedDate = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCopy = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTableWidget* NewGrid(QWidget* page, const char* name, const TLogRow& header);
    QWidget* NewClearedByPanel(QWidget* page, QLabel*& id, QLabel*& label, QLabel*& date);
    void btnSaveClick();
    void btnCopyClick();
    void HeaderPressed();
    void HeaderReleased(int column);

    TErrorLog& log_;
    TApplInfo& applInfo_;
    TLogGridRows rows_;
    // True while no sort is pending.
    bool sortLatch_ = true;
    // The window has a position: stored, or shown at least once.
    bool placed_ = false;
};

} // namespace vexa
