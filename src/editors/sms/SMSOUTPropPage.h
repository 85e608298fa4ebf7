#pragma once
// The SMS output's Properties page "SMSOUTProp": names, "&Store value", the
// phone number the message goes to (no wildcards), the message and the
// channel whose value is sent with it ("None" for none).

#include "desktop/MemoEdit.h"
#include "editors/inputs/ScaledInputPage.h"

namespace vexa {

class TApplInfo;
class TChannelPicker;

class TSMSOUTPropPage : public TScaledInputPage {
    Q_OBJECT

public:
    explicit TSMSOUTPropPage(QWidget* parent = nullptr);

    void Load(TChannel& buffer, const TApplInfo* appl);
    bool Collect(TChannel& buffer, bool& pending);

    QCheckBox* cbSMSOUTStore = nullptr;
    QLabel* lblSMSOUTPhone = nullptr;
    QLineEdit* edSMSOUTPhone = nullptr;
    QLabel* lblSMSOUTText = nullptr;
    TMemoEdit* edSMSOUTText = nullptr;
    QLabel* lblSMSOUTChannel = nullptr;
    TChannelPicker* cbSMSOUTChannel = nullptr;
};

} // namespace vexa
