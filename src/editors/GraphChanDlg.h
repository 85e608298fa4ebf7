#pragma once
// TGraphChanDlg: "Channel properties": the colour of one channel of the graph
// and its Y scale (minimum and maximum). OK takes both values only when both
// are valid and the maximum lies above the minimum.

#include <QColor>
#include <QDialog>

#include <functional>
#include <optional>

class QFrame;
class QLineEdit;
class QPushButton;

namespace vexa {

class TChannel;
class TVX;

class TGraphChanDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* Hint = "Select channel color and scaling for the Y-axis. Do not use the same\n"
                                        "color as the the graph background or grid.";

    TGraphChanDlg(bool hintsShown, QWidget* parent = nullptr);

    // Shows the channel's scale and the colour modally; true when it ended
    // with OK and something changed (then colour is the new one). The scale
    // is written into the channel by OK.
    bool EditChannel(TChannel& channel, QColor& colour);

    // The colour dialog: the chosen colour, none when cancelled (tests answer it).
    std::function<std::optional<QColor>(const QColor& initial)> ChooseColor;
    // Shows the dialog modally (tests answer it); exec() by default.
    std::function<int(TGraphChanDlg&)> Execute;

    TVX* VX = nullptr;
    QLineEdit* edMin = nullptr;
    QLineEdit* edMax = nullptr;
    QFrame* pnlColor = nullptr;
    QPushButton* btnSelect = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnOKClick();
    void btnSelectClick();
    QColor PanelColour() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TChannel* channel_ = nullptr;
    QColor colour_;
    bool changed_ = false;
};

} // namespace vexa
