#pragma once
// "Application code": changes, sets or removes the application code of the
// application. The old code must be given when there is one; the new code is
// typed twice. OK stores it and makes it the link's code in use.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vexa {

class TApplInfo;
class TAppCodeTable;
class TVX;

class TAppCodeDlg : public QDialog {
    Q_OBJECT
public:
    TAppCodeDlg(TApplInfo& appl, TAppCodeTable& table, bool hintsShown, QWidget* parent = nullptr);

    TVX* VX = nullptr;
    QLineEdit* edOld = nullptr;
    QLineEdit* edNew1 = nullptr;
    QLineEdit* edNew2 = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void btnOkClick();

    TApplInfo& appl_;
    TAppCodeTable& table_;
    bool hintsShown_;
};

} // namespace vexa
