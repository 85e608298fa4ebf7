#pragma once
// TidoFileInfoDlg: the header of a system-software update file shown before the
// user agrees to the update: module type, version and the file's comment, with
// "&Yes" and "&No".

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vexa {

class TVX;
class TomKT;

class TidoFileInfoDlg : public QDialog {
    Q_OBJECT

public:
    // hintsShown: the face control shows its hint ("VXHints").
    TidoFileInfoDlg(bool hintsShown, QWidget* parent = nullptr);

    // Shows the type, version and description of a checked file.
    void ShowFile(const TomKT& file);

    TVX* VX1 = nullptr;
    QLabel* stType = nullptr;
    QLabel* stVersion = nullptr;
    QPlainTextEdit* meComm = nullptr;
    QPushButton* btnYes = nullptr;
    QPushButton* btnNo = nullptr;
};

} // namespace vexa
