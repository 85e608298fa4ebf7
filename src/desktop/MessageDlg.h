#pragma once
// TMessageDlg: the program's own message box (never the system's): the face
// at the left, the word-wrapped text beside it and up to three buttons in a
// right-aligned row. ShowMessageBox shows one modally and returns its result.

#include "desktop/MessageBoxLayout.h"

#include <QDialog>

#include <array>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;

namespace vexa {

class TVX;

class TMessageDlg : public QDialog {
    Q_OBJECT

public:
    TMessageDlg(QWidget* owner, int defaultButton, int helpContext, unsigned buttons, TMsgKind kind,
                const QString& text);

    int HelpContext() const { return helpContext_; }
    TVX* Face() const { return vx_; }
    QLabel* Label() const { return lbl_; }
    // The button at row position 0-2 (left to right); hidden when unused.
    QPushButton* Button(int position) const { return buttons_[static_cast<size_t>(position)]; }

    // Ends the box as if closed through its window menu (result 2).
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void PlaceButtons(unsigned buttons, int defaultButton);
    void SizeTextArea();

    TVX* vx_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* lbl_ = nullptr;
    std::array<QPushButton*, MessageBoxButtonPositions> buttons_{};
    QPushButton* defaultButton_ = nullptr;
    std::optional<int> escapeResult_;
    int helpContext_ = 0;
};

// The text as the box shows it: the system's texts break their lines with a
// carriage return ("\r", also "\r\n"); each becomes one line break.
QString MessageBoxText(const QString& text);

// Shows the message box modally and returns the modal result of the button
// pressed (2 when closed through the window menu). The cursor is the arrow
// while the box is up and the previous one afterwards. Works before any main
// window exists.
int ShowMessageBox(const QString& text, TMsgKind kind, unsigned buttons, int helpContext, int defaultButton);

} // namespace vexa
