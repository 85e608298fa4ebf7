#pragma once
// The PID controller's Function page "PIDFunc": the enabling channel ("True"
// for none), the command and feedback channels (analog kinds), the P, I and D
// regulators, each a constant or a parameter channel, and the output range.

#include "editors/KindPage.h"

class QGroupBox;

namespace vexa {

class TApplInfo;
class TValueOrChannelSwitch;

class TPIDFuncPage : public TKindPage {
    Q_OBJECT

public:
    explicit TPIDFuncPage(QWidget* parent = nullptr);

    void Load(TChannel& buffer, const TApplInfo& appl);
    bool Collect(TChannel& buffer, bool& pendingChanges);

    QLabel* lblPIDActivating = nullptr;
    TChannelPicker* cbPIDActivating = nullptr;
    QLabel* lblPIDCommand = nullptr;
    TChannelPicker* cbPIDCommand = nullptr;
    QLabel* lblPIDFeedback = nullptr;
    TChannelPicker* cbPIDFeedback = nullptr;
    QLabel* lblPIDP = nullptr;
    TValueOrChannelSwitch* swPIDP = nullptr;
    QLabel* lblPIDI = nullptr;
    TValueOrChannelSwitch* swPIDI = nullptr;
    QLabel* lblPIDD = nullptr;
    TValueOrChannelSwitch* swPIDD = nullptr;
    QGroupBox* rgPIDOutputRange = nullptr;
    QRadioButton* rbPIDUnipolar = nullptr;
    QRadioButton* rbPIDBipolar = nullptr;
};

} // namespace vexa
