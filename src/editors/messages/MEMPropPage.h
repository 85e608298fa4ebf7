#pragma once
// The memorizing channel's Properties page "MEMProp": names, the channel whose
// value it keeps, whether a new value replaces or adds to the kept one, and
// "&Store value" and "Allow reset to &zero".

#include "editors/KindPage.h"

class QGroupBox;

namespace vexa {

class TApplInfo;

class TMEMPropPage : public TKindPage {
    Q_OBJECT

public:
    explicit TMEMPropPage(QWidget* parent = nullptr);

    void Load(const TChannel& buffer, const TApplInfo* appl);
    void Collect(TChannel& buffer);

    QLabel* lblMEMInput = nullptr;
    TChannelPicker* cbMEMInput = nullptr;
    QGroupBox* rgMEMAction = nullptr;
    QRadioButton* rbMEMReplace = nullptr;
    QRadioButton* rbMEMAdd = nullptr;
    QCheckBox* cbMEMStore = nullptr;
    QCheckBox* cbMEMReset = nullptr;
};

} // namespace vexa
