#pragma once
// The digital output's Properties page "DOUTProp": names, the switch-on and
// switch-off delays and, on the modules whose outputs have them, soft start
// and peak and hold, each behind its check box.

#include "editors/KindPage.h"

#include <cstdint>

class QFrame;

namespace vexa {

// Whether the outputs of that module type have soft start and peak and hold.
bool HasDoutTimings(uint8_t moduleType);

class TDOUTPropPage : public TKindPage {
    Q_OBJECT

public:
    explicit TDOUTPropPage(QWidget* parent = nullptr);

    void Load(TChannel& buffer);
    // On a module without soft start and peak and hold those are kept as the
    // buffer holds them: fields the user cannot see are not checked.
    bool Collect(TChannel& buffer, bool& pendingChanges);

    void cbDOUTSoftStartClick();
    void cbDOUTPeakAndHoldClick();

    QLabel* lblDOUTDelayOn = nullptr;
    QLineEdit* edDOUTDelayOn = nullptr;
    QLabel* lblDOUTDelayOff = nullptr;
    QLineEdit* edDOUTDelayOff = nullptr;
    QFrame* bvDOUT = nullptr;
    QCheckBox* cbDOUTSoftStart = nullptr;
    QLineEdit* edDOUTSoftStart = nullptr;
    QLabel* lblDOUTms3 = nullptr;
    QCheckBox* cbDOUTPeakAndHold = nullptr;
    QLabel* lblDOUTPeakTime = nullptr;
    QLineEdit* edDOUTPeakTime = nullptr;
    QLabel* lblDOUTms4 = nullptr;
    QLabel* lblDOUTHoldValue = nullptr;
    QLineEdit* edDOUTHoldValue = nullptr;
    QLabel* lblDOUTUnit5 = nullptr;

private:
    TChannel* buffer_ = nullptr;
};

} // namespace vexa
