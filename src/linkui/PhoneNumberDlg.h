#pragma once
// One entry of the phone book: its name and telephone number. OK writes both
// as they stand (the number is checked only when it is dialled).

#include <QDialog>
#include <QSettings>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vexa {

class TVX;

class TPhoneNumberDlg : public QDialog {
    Q_OBJECT
public:
    TPhoneNumberDlg(QSettings& settings, bool vxHints, QWidget* dialDlg);

    // Shows the dialog modally for the entry; true (whatever the user chose).
    bool Execute(int index);

    QLabel* lblName = nullptr;
    QLineEdit* edName = nullptr;
    QLabel* lblNumber = nullptr;
    QLineEdit* edNumber = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    TVX* VX1 = nullptr;

public slots:
    void btnOkClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QSettings& settings_;
    int index_ = 0;
};

} // namespace vexa
