#pragma once
// "Delete code": the application code to delete from the list.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vexa {

class TAppCodesDelDlg : public QDialog {
    Q_OBJECT
public:
    explicit TAppCodesDelDlg(QWidget* parent = nullptr);

    QString Code() const;

    QLabel* lblAppCode = nullptr;
    QLineEdit* edAppCode = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace vexa
