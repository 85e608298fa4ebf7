#pragma once
// "Configure device...": the modem's values of the "Communication" settings
// (init command, dial prefix, port rate, dial time-out). OK writes them; they
// take effect at the next call.

#include <QDialog>
#include <QSettings>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace vexa {

class TModemConfigDlg : public QDialog {
    Q_OBJECT
public:
    TModemConfigDlg(QSettings& settings, QWidget* parent = nullptr);

    QLineEdit* edInit = nullptr;
    QLineEdit* edPrefix = nullptr;
    QComboBox* cbRate = nullptr;
    QSpinBox* seTimeout = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

public slots:
    void btnOkClick();

private:
    QSettings& settings_;
};

} // namespace vexa
