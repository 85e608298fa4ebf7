#pragma once
// The J1939 analog input's Properties page "JAINProp": names and units, the
// error value, the simulated value, the raw and scaled ranges with "Calc&ulate
// min and max...", and the two alarms. The collect runs in two steps because
// the raw range depends on the signal format of the "J1939" sheet.

#include "editors/inputs/ScaledInputPage.h"
#include "editors/j1939/J1939RangeEdits.h"

namespace vexa {

class TJAINPropPage : public TScaledInputPage {
    Q_OBJECT

public:
    explicit TJAINPropPage(QWidget* parent = nullptr);

    void Load(TChannel& buffer);
    // Names, units and the simulated value.
    bool CollectNamesAndSimulated(TChannel& buffer, bool& pending);
    // The raw range within 0 - largestRaw, the scaled range, the error value
    // and the alarms.
    bool CollectRangesAndAlarms(TChannel& buffer, bool& pending, uint64_t largestRaw);

    void cbJAINSimValueClick();
    void cbJAINAlarmLoClick();
    void cbJAINAlarmHiClick();

    QLabel* lblJAINErrValue = nullptr;
    QLineEdit* edJAINErrValue = nullptr;
    QCheckBox* cbJAINSimValue = nullptr;
    QLineEdit* edJAINSimValue = nullptr;
    TJ1939RangeEdits Range;
    QCheckBox* cbJAINAlarmLo = nullptr;
    QLineEdit* edJAINAlarmLo = nullptr;
    QCheckBox* cbJAINAlarmHi = nullptr;
    QLineEdit* edJAINAlarmHi = nullptr;
    QPushButton* btnJAINCalcMinMax = nullptr;
};

} // namespace vexa
