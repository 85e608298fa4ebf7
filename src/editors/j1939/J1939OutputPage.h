#pragma once
// The Properties pages of the J1939 outputs: "JDOUTProp" (digital) and the
// base of "JAOUTProp" (analog). Both show the names, the input channel whose
// value is sent (kept as the value of the first value record; -1 none) and
// the trigger channel that sends it on an edge (the first channel reference;
// "Transmit continuously" for none).

#include "editors/inputs/ScaledInputPage.h"
#include "model/ChannelKinds.h"

namespace vexa {

class TApplInfo;
class TChannelPicker;

class TJ1939OutputPage : public TScaledInputPage {
    Q_OBJECT

public:
    // pageName "JDOUTProp", prefix "JDOUT", the input picker listing inputKinds.
    TJ1939OutputPage(const char* pageName, const char* prefix, TChannelKindSet inputKinds, QWidget* parent = nullptr);

    // The names and both pickers (filled from appl) from the buffer.
    void Load(TChannel& buffer, const TApplInfo* appl);
    // Names, input channel and trigger channel into the buffer.
    void CollectChannels(TChannel& buffer);
    // Whether the transmit rate counts: "Transmit continuously" is selected
    // (or nothing, which stores no trigger either).
    bool TransmitsContinuously() const;

    TChannelPicker* cbInput = nullptr;
    TChannelPicker* cbTrig = nullptr;

signals:
    // The user chose another trigger (cbJAOUTTrigChange, cbJDOUTTrigChange).
    void TriggerChanged();

protected:
    // The row below the two pickers where a derived page goes on.
    int nextRow_ = 0;

private:
    TChannelKindSet inputKinds_;
};

} // namespace vexa
