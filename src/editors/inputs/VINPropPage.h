#pragma once
// The voltage input's Properties page "VINProp": names and units, the factory
// and adjustable input ranges in millivolts, the scaled range, the error value,
// the simulated value, the two alarms, the filter, the live value with "Set
// m&in" and "Set m&ax", and the choice of a predefined sensor.

#include "editors/inputs/ScaledInputPage.h"

#include <functional>

class QSettings;

namespace vexa {

class TVINPropPage : public TScaledInputPage {
    Q_OBJECT

public:
    // settings: the store that holds the sensor library, asked when it is needed.
    TVINPropPage(std::function<QSettings&()> settings, QWidget* parent = nullptr);

    // The buffer into the controls; under a WYK2 master the simulated value
    // and the alarms are hidden.
    void Load(TChannel& buffer, bool wyk2Master);
    // The controls into the buffer, in the page's order; false at the first
    // bad value (its message shown, its edit focused).
    bool Collect(TChannel& buffer, bool& pendingChanges);
    // The channel's live raw value; live: the tool measures the channel.
    void ShowLiveValue(const TChannel& channel, bool live);

    void cbVINSimValueClick();
    void cbVINAdjustableClick();
    void cbVINAlarmLoClick();
    void cbVINAlarmHiClick();
    void btnVINPredefCalClick();

    QLabel* lblVINMin = nullptr;
    QLineEdit* edVINMin = nullptr;
    QLabel* lblVINMax = nullptr;
    QLineEdit* edVINMax = nullptr;
    QCheckBox* cbVINAdjustable = nullptr;
    QLabel* lblVINAdjMin = nullptr;
    QLineEdit* edVINAdjMin = nullptr;
    QLabel* lblVINAdjMax = nullptr;
    QLineEdit* edVINAdjMax = nullptr;
    QLabel* lblVINScMin = nullptr;
    QLineEdit* edVINScMin = nullptr;
    QLabel* lblVINScMax = nullptr;
    QLineEdit* edVINScMax = nullptr;
    QLabel* lblVINErrValue = nullptr;
    QLineEdit* edVINErrValue = nullptr;
    QCheckBox* cbVINSimValue = nullptr;
    QLineEdit* edVINSimValue = nullptr;
    QCheckBox* cbVINAlarmLo = nullptr;
    QLineEdit* edVINAlarmLo = nullptr;
    QCheckBox* cbVINAlarmHi = nullptr;
    QLineEdit* edVINAlarmHi = nullptr;
    QLabel* lblVINFilter = nullptr;
    QLineEdit* edVINFilter = nullptr;
    QLabel* lblVINValue = nullptr;
    QLineEdit* edVINValue = nullptr;
    QPushButton* btnVINSetMin = nullptr;
    QPushButton* btnVINSetMax = nullptr;
    QPushButton* btnVINPredefCal = nullptr;

private:
    std::function<QSettings&()> settings_;
};

} // namespace vexa
