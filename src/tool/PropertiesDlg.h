#pragma once
// TPropertiesDlg: "Properties", the program's settings dialog: serial port and
// speed, the modem device for remote connections, four switches and the
// language of the names. OK writes the settings and acts at once; Cancel
// changes nothing.

#include "tool/ModemDevices.h"
#include "tool/PropertiesChoice.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vexa {

class TApplInfo;
class TComInterface;
class TVX;

class TPropertiesDlg : public QDialog {
    Q_OBJECT

public:
    TPropertiesDlg(QWidget* parent, TComInterface* link, const TApplInfo& appl, TModemDevices modem = {},
                   TPropertiesViews views = {});

    // The face's hint of each page, lines broken by "\r".
    static QString PageHint(int page);

    // The choice the controls hold now.
    TPropertiesChoice Choice() const;

    QTabWidget* PageControl = nullptr;
    QWidget* tsCommunication = nullptr;
    QWidget* tsModem = nullptr;
    QWidget* tsDialog = nullptr;
    QWidget* tsLanguage = nullptr;
    TVX* VX1 = nullptr;
    QLabel* lblComPort = nullptr;
    QComboBox* cbComPort = nullptr;
    QCheckBox* cbLowSpeed = nullptr;
    QLabel* lblDevice = nullptr;
    QComboBox* cbDevice = nullptr;
    QPushButton* btnConfig = nullptr;
    QCheckBox* cbWarnings = nullptr;
    QCheckBox* cbHints = nullptr;
    QCheckBox* cbAlwaysOnTop = nullptr;
    QCheckBox* cbDontShow = nullptr;
    QRadioButton* rbText1 = nullptr;
    QRadioButton* rbText2 = nullptr;
    QRadioButton* rbDefault = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void CreateCommunicationPage();
    void CreateModemPage();
    void CreateDialogPage();
    void CreateLanguagePage(const TApplInfo& appl);
    void ShowValues();
    void PageControlChange();
    void btnConfigClick();
    void btnOKClick();

    TComInterface* link_;
    TModemDevices modem_;
    TPropertiesViews views_;
};

} // namespace vexa
