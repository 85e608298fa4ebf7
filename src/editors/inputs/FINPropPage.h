#pragma once
// The frequency input's Properties page "FINProp": names and units, the
// factory and adjustable maximum in hertz, the scaled maximum, the simulated
// value, the two alarms, the filter, the trig level (on a GJA module) or
// "Fast response" (elsewhere), and the live value with "Set m&ax".

#include "editors/inputs/ScaledInputPage.h"

class QButtonGroup;
class QGroupBox;
class QRadioButton;

namespace vexa {

class TFINPropPage : public TScaledInputPage {
    Q_OBJECT

public:
    explicit TFINPropPage(QWidget* parent = nullptr);

    // The buffer into the controls; the trig-level choice shows for a channel
    // of a GJA module, "Fast response" for every other.
    void Load(TChannel& buffer);
    bool Collect(TChannel& buffer, bool& pendingChanges);
    void ShowLiveValue(const TChannel& channel, bool live);

    void cbFINSimValueClick();
    void cbFINAdjustableClick();
    void cbFINAlarmLoClick();
    void cbFINAlarmHiClick();

    // The trig-level choice's index: 0 low, 1 high.
    int TrigpointIndex() const;

    QLabel* lblFINMax = nullptr;
    QLineEdit* edFINMax = nullptr;
    QCheckBox* cbFINAdjustable = nullptr;
    QLabel* lblFINAdjMax = nullptr;
    QLineEdit* edFINAdjMax = nullptr;
    QLabel* lblFINScMax = nullptr;
    QLineEdit* edFINScMax = nullptr;
    QCheckBox* cbFINSimValue = nullptr;
    QLineEdit* edFINSimValue = nullptr;
    QCheckBox* cbFINAlarmLo = nullptr;
    QLineEdit* edFINAlarmLo = nullptr;
    QCheckBox* cbFINAlarmHi = nullptr;
    QLineEdit* edFINAlarmHi = nullptr;
    QLabel* lblFINFilter = nullptr;
    QLineEdit* edFINFilter = nullptr;
    QGroupBox* rgFINTrigpoint = nullptr;
    QRadioButton* rbFINLowTrig = nullptr;
    QRadioButton* rbFINHighTrig = nullptr;
    QCheckBox* cbFINFastResponse = nullptr;
    QLabel* lblFINValue = nullptr;
    QLineEdit* edFINValue = nullptr;
    QPushButton* btnFINSetMax = nullptr;

private:
    QButtonGroup* trigpoints_ = nullptr;
};

} // namespace vexa
