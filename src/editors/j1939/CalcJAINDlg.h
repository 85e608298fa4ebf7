#pragma once
// TCalcJAINDlg: "Calculate min and max", the range calculation of the J1939
// analog pages. The user enters the resolution (scaled units per bit) and the
// scaled range; OK, enabled once the resolution was typed, checks them and
// gives the raw maximum, the raw minimum being 0.

#include <QDialog>

#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vexa {

class TVX;

class TCalcJAINDlg : public QDialog {
    Q_OBJECT

public:
    // owner: the channel editor, on which the dialog is centred.
    TCalcJAINDlg(QWidget* owner, bool hintsShown);

    // Shows the scaled range and runs the dialog. After OK the accepted scaled
    // range and the raw maximum are written back and true is returned; after
    // Cancel nothing changes. Scaled values are 24.8 fixed point.
    bool CalculateRange(uint32_t& rawMax, int32_t& scaledMin, int32_t& scaledMax);

    TVX* VX = nullptr;
    QLabel* lblResolution = nullptr;
    QLineEdit* edResolution = nullptr;
    QLabel* lblScMin = nullptr;
    QLineEdit* edScMin = nullptr;
    QLabel* lblScMax = nullptr;
    QLineEdit* edScMax = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void btnOkClick();

    float resolution_ = 0;
    int32_t scaledMin_ = 0;
    int32_t scaledMax_ = 0;
    uint32_t rawMax_ = 0;
};

} // namespace vexa
