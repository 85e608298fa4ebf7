#pragma once
// The frame of the small code dialogs of the code manager: labelled code edits
// one under the other, then "&OK" (the default button) and "&Cancel". Every
// show starts with empty edits and the focus in the first; Esc, the close box
// and "&Cancel" end the dialog with Cancel.

#include <QDialog>

#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vexa {

class TCodeFormDlg : public QDialog {
    Q_OBJECT
public:
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

public slots:
    void reject() override;

protected:
    TCodeFormDlg(QWidget* parent, const QString& caption);

    // Adds a code edit with its label as the next row.
    QLineEdit* AddCodeRow(QLabel*& label, const QString& labelText, int helpContext);
    // Puts the buttons under the rows; called once all rows are added.
    void FinishForm();

    void showEvent(QShowEvent* event) override;

private:
    QGridLayout* grid_ = nullptr;
    std::vector<QLineEdit*> edits_;
};

} // namespace vexa
