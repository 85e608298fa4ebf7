#pragma once
// TLimitsDlg: the "Limits" dialog of a current or PWM output: the upper and
// lower bounds within which the channel's currents (a PWM output's mark
// ratios, in percent) and slope times may be set, for the positive and the
// negative direction. OK checks the twelve fields in order (the first bad one
// keeps the dialog open on it) and writes them into the channel when one of
// them changed.

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vexa {

class TChannel;
class TVX;

class TLimitsDlg : public QDialog {
    Q_OBJECT

public:
    // owner: the channel editor, on which the dialog is centred.
    TLimitsDlg(QWidget* owner, bool hintsShown);

    // The channel whose limits are edited; set before the dialog is shown.
    void SetChannel(TChannel* channel) { channel_ = channel; }
    // Whether OK wrote new limits into the channel.
    bool Changed() const { return changed_; }

    // Shows the channel's limits and runs the dialog modally.
    int exec() override;

    TVX* VX = nullptr;
    // In the order of the limit words.
    std::array<QLineEdit*, 12> Edits{};
    std::array<QLabel*, 12> Labels{};
    QLineEdit* edMaxMinP = nullptr;
    QLineEdit* edMaxMaxP = nullptr;
    QLineEdit* edMaxMinM = nullptr;
    QLineEdit* edMaxMaxM = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void FormShow();
    void btnOkClick();

    TChannel* channel_ = nullptr;
    bool hintsShown_ = true;
    bool changed_ = false;
};

} // namespace vexa
