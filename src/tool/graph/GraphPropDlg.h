#pragma once
// TGraphPropDlg: "Graph properties": the grid on or off, the background and
// grid colours, and the line widths of the channels and of the active one
// (1 to 4). The values are those of the graph log; the main window takes them
// back after OK.

#include <QColor>
#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QFrame;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace vexa {

class TVX;

class TGraphPropDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* GraphHint =
        "Select color for graph background and grid, and if you want the grid\n"
        "to be visible or not. Remember not to use the same color as any of\n"
        "the channel colors. These settings are also used when printing.";
    static constexpr const char* LinesHint = "Select line width for active channel and other channels.\n"
                                             "Same settings are used when printing.";

    TGraphPropDlg(bool hintsShown, QWidget* parent = nullptr);

    // Colours as the graph log keeps them (0x00BBGGRR).
    void SetValues(bool gridOn, int32_t backgroundColour, int32_t gridColour, int lineWidth, int activeLineWidth);
    void GetValues(bool& gridOn, int32_t& backgroundColour, int32_t& gridColour, uint8_t& lineWidth,
                   uint8_t& activeLineWidth) const;

    // The colour dialog: the chosen colour, none when cancelled (tests answer it).
    std::function<std::optional<QColor>(const QColor& initial)> ChooseColor;

    QTabWidget* PageControl = nullptr;
    QWidget* tsGraph = nullptr;
    QWidget* tsLine = nullptr;
    QCheckBox* chbGridOn = nullptr;
    QFrame* pnlGraphColor = nullptr;
    QPushButton* btnGraphColor = nullptr;
    QFrame* pnlGridColor = nullptr;
    QPushButton* btnGridColor = nullptr;
    QSpinBox* udLineWidth = nullptr;
    QSpinBox* udActiveWidth = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    TVX* VX1 = nullptr;

    void btnGraphColorClick();
    void btnGridColorClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void PageControlChange();
    void PickColour(QFrame* panel);

    bool hintsShown_;
};

} // namespace vexa
