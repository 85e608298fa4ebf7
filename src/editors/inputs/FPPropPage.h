#pragma once
// The function parameter's Properties page "FPProp": names and units, the
// range, the factory default value, the adjustable value with its two step
// sizes, and "&Use decimals", which shows and reads the values with two
// decimals or as whole numbers.

#include "editors/inputs/ScaledInputPage.h"

namespace vexa {

class TFPPropPage : public TScaledInputPage {
    Q_OBJECT

public:
    explicit TFPPropPage(QWidget* parent = nullptr);

    void Load(TChannel& buffer);
    bool Collect(TChannel& buffer, bool& pendingChanges);

    void cbFPAdjustableClick();
    void cbFPDecimalsClick();

    QLabel* lblFPMin = nullptr;
    QLineEdit* edFPMin = nullptr;
    QLabel* lblFPMax = nullptr;
    QLineEdit* edFPMax = nullptr;
    QLabel* lblFPValue = nullptr;
    QLineEdit* edFPValue = nullptr;
    QCheckBox* cbFPAdjustable = nullptr;
    QLabel* lblFPAdjValue = nullptr;
    QLineEdit* edFPAdjValue = nullptr;
    QLabel* lblFPStepSizeSmall = nullptr;
    QLineEdit* edFPStepSizeSmall = nullptr;
    QLabel* lblFPStepSizeLarge = nullptr;
    QLineEdit* edFPStepSizeLarge = nullptr;
    QCheckBox* cbFPDecimals = nullptr;

private:
    // Range and factory value with two or no decimals, and the adjustable
    // fields too while "A&djustable" is checked.
    void ShowValues(const TChannel& buffer, bool decimals);
    // Reads the shown fields as decimal numbers into the buffer; false at the
    // first bad one, which leaves the buffer as it was.
    bool ReadWithDecimals(TChannel& buffer);
};

} // namespace vexa
