#pragma once
// The E-Gas output's Properties page "EGASProp": names, the three regulator
// constants, the engine speed channel (a frequency input), the speed range in
// RPM, the setup mode (manual: the throttle range in millivolts; auto: the
// enabling channel, "True" for none) and the live value in manual setup.

#include "editors/KindPage.h"

class QGroupBox;

namespace vexa {

class TApplInfo;

class TEGASPropPage : public TKindPage {
    Q_OBJECT

public:
    explicit TEGASPropPage(QWidget* parent = nullptr);

    void Load(TChannel& buffer, const TApplInfo* appl);
    // The Properties fields into the buffer; false at the first field that
    // does not pass (its message shown, the field focused).
    bool Collect(TChannel& buffer, bool& pendingChanges);
    void ShowLiveValue(const TChannel& channel, bool live);

    // "&Manual setup" / "A&uto setup" clicked: each mode shows its own values
    // from the edit buffer and leaves the other's alone.
    void rbEGASManualClick();

    QLabel* lblEGASP = nullptr;
    QLineEdit* edEGASP = nullptr;
    QLabel* lblEGASI = nullptr;
    QLineEdit* edEGASI = nullptr;
    QLabel* lblEGASD = nullptr;
    QLineEdit* edEGASD = nullptr;
    QLabel* lblEGASEngineSpeed = nullptr;
    TChannelPicker* cbEGASEngineSpeed = nullptr;
    QLabel* lblEGASScMin = nullptr;
    QLineEdit* edEGASScMin = nullptr;
    QLabel* lblEGASScMax = nullptr;
    QLineEdit* edEGASScMax = nullptr;
    QGroupBox* gbEGASSetup = nullptr;
    QRadioButton* rbEGASManual = nullptr;
    QRadioButton* rbEGASAuto = nullptr;
    QLabel* lblEGASMin = nullptr;
    QLineEdit* edEGASMin = nullptr;
    QLabel* lblEGASMax = nullptr;
    QLineEdit* edEGASMax = nullptr;
    QLabel* lblEGASActivating = nullptr;
    TChannelPicker* cbEGASActivating = nullptr;
    QLabel* lblEGASValue = nullptr;
    QLineEdit* edEGASValue = nullptr;

private:
    TChannel* buffer_ = nullptr;
};

} // namespace vexa
