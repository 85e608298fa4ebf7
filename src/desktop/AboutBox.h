#pragma once
// "About <program>": the program's name, version and build, and what it is for.

#include <QDialog>

class QLabel;
class QPushButton;

namespace vexa {

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    // title: the program's title ("VEXAdevelop"); versionLine: "version 5.00
    // build 1"; purpose: one sentence on what the program does.
    TAboutBox(QWidget* owner, const QString& title, const QString& versionLine, const QString& purpose);

    QLabel* ProductName() const { return productName_; }
    QPushButton* OKButton() const { return okButton_; }

private:
    QLabel* productName_;
    QPushButton* okButton_;
};

} // namespace vexa
