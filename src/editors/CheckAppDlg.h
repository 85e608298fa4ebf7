#pragma once
// "Warnings and statistics": the application check report. It checks the
// application each time it is shown and lists the errors, the warnings and
// the statistics; a node that stands for a channel makes that channel current
// in the main window. The marks beside a non-empty list blink.

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace vexa {

class TApplInfo;
class TChannelEditorHost;
class TVX;

inline constexpr const char* CheckAppGjaCycleTimeText =
    "System cycle time not within limits for GJA module (50 - 75 ms).";
inline constexpr const char* CheckAppHint =
    "The \"Errors\" list shows all errors in the current application.\r"
    "It is not possible to download an application which contains errors.\r"
    "The \"Warnings\" list shows all warnings.\r"
    "NOTE: An empty list does not guarantee that the application is\r"
    "working as expected. Please click on the channels to select them\r"
    "in the block diagram.";

class TCheckAppDlg : public QDialog {
    Q_OBJECT
public:
    TCheckAppDlg(TApplInfo& appl, TChannelEditorHost& host, bool hintsShown, QWidget* parent = nullptr);

    // Checks the application and fills the three trees anew.
    void BuildReport();

    TVX* VX = nullptr;
    QTreeWidget* tvErrors = nullptr;
    QTreeWidget* tvWarnings = nullptr;
    QTreeWidget* tvStat = nullptr;
    QLabel* imError = nullptr;
    QLabel* bgError = nullptr;
    QLabel* imNoError = nullptr;
    QLabel* imWarning = nullptr;
    QLabel* imNoWarning = nullptr;
    QLabel* imInfo = nullptr;
    QPushButton* btnClose = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void tvChange(QTreeWidgetItem* current);
    void Timer1Timer();

    TApplInfo& appl_;
    TChannelEditorHost& host_;
    bool hintsShown_;
};

} // namespace vexa
