#pragma once
// TSendAppDlg: the dialog before a send. It checks the application and shows
// its errors, warnings and statistics, says whether the application can be
// sent, and lets the user choose how factory defaults, adjustable values and
// stored values are treated. Errors and warnings blink while there are any; a
// channel's node, when selected, shows the channel in the main window. The
// check runs again when the link goes online or offline.

#include "link/SendGetCommands.h"
#include "tool/send/SendCheck.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace vexa {

class TApplInfo;
class TVX;

inline constexpr const char* SendAppHint =
    "The \"Errors\" list shows all errors in the current application.\n"
    "It is not possible to download an application which contains errors.\n"
    "The \"Warnings\" list shows all warnings. Please click on the channels\n"
    "to select them in the block diagram.\n"
    "NOTE: An empty list does not guarantee that the application is\n"
    "working as expected.\n"
    "\n"
    "\"Overwrite factory defaults/adjustables\" affects channel types:\n"
    "Voltage input, Frequency input, Function parameter, Current output,\n"
    "PWM output and SMS input.\n"
    "\n"
    "\"Reset stored values\" affects channel types:\n"
    "Hour counter, Event counter, Memorizing and SMS output.";

class TSendAppDlg : public QDialog {
    Q_OBJECT
public:
    // messageTarget receives WM_GOTOCHANNEL for a selected channel node.
    TSendAppDlg(TApplInfo& appl, QObject* messageTarget, bool hintsShown, QWidget* parent = nullptr);

    // Fills the trees and the info text and enables the Send button; false when
    // the application check itself failed.
    bool CheckApplication();
    // The three choices as the send message carries them.
    TSendMessageParams Choices() const;

    TVX* VX = nullptr;
    QLabel* lblInfo = nullptr;
    QTreeWidget* tvErrors = nullptr;
    QTreeWidget* tvWarnings = nullptr;
    QTreeWidget* tvStat = nullptr;
    QLabel* imError = nullptr;
    QLabel* imNoError = nullptr;
    QLabel* imWarning = nullptr;
    QLabel* imNoWarning = nullptr;
    QLabel* bgError = nullptr;
    QGroupBox* rgFactoryDefault = nullptr;
    QGroupBox* rgAdjustable = nullptr;
    QGroupBox* rgStored = nullptr;
    QButtonGroup* factoryItems = nullptr;
    QButtonGroup* adjustableItems = nullptr;
    QButtonGroup* storedItems = nullptr;
    QPushButton* btnSend = nullptr;
    QPushButton* btnCancel = nullptr;
    QTimer* Timer1 = nullptr;

public slots:
    void Timer1Timer();
    void tvChange(QTreeWidgetItem* current);

protected:
    void showEvent(QShowEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void FormShow();
    void WMOnlineChanged();
    void ShowNotConnected();

    TApplInfo& appl_;
    QObject* messageTarget_;
    TSendCheck check_;
};

} // namespace vexa
