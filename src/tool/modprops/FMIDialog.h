#pragma once
// TFMIDialog: the 32 J1939 FMI texts of a module in the application's two
// languages, one row per failure mode identifier. Each text takes as many
// characters as the master keeps of it (25), filtered and cut as a file text
// with a hint; a longer text from an older file stays whole until the user
// shortens it. OK writes the texts into the module it was given (the
// properties dialog's scratch copy); Cancel changes nothing.

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace vexa {

class TModule;
class TVX;

class TFMIDialog : public QDialog {
    Q_OBJECT

public:
    explicit TFMIDialog(QWidget* parent = nullptr);

    // Keeps the module and shows the dialog modally; the modal result.
    int EditTexts(TModule& module);

    TVX* VX1 = nullptr;
    QTableWidget* sgTexts = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void FormShow();
    void btnOkClick();

    TModule* module_ = nullptr;
};

} // namespace vexa
