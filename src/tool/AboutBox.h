#pragma once
// "About VEXAdevelop": the program's name, version and build.

#include <QDialog>

class QLabel;
class QPushButton;

namespace vexa {

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* owner);

    QLabel* ProductName() const { return productName_; }
    QPushButton* OKButton() const { return okButton_; }

private:
    QLabel* productName_;
    QPushButton* okButton_;
};

} // namespace vexa
