#pragma once
// The integrating limiting channel's Function page "ILCFunc": the enabling
// channel ("True" for none), the input channel with its unit in brackets, the
// error at which the reduction starts, the largest error and the largest
// increase and decrease speeds.

#include "editors/KindPage.h"

#include <string>

namespace vexa {

class TApplInfo;

// The unit label of an input channel: "[" unit "]"; empty without a channel.
std::string InputUnitLabel(const TChannel* input);

class TILCFuncPage : public TKindPage {
    Q_OBJECT

public:
    explicit TILCFuncPage(QWidget* parent = nullptr);

    void Load(const TChannel& buffer, const TApplInfo& appl);
    bool Collect(TChannel& buffer, bool& pendingChanges);

    // The input picker changed: the unit label follows the channel chosen.
    void cbILCInputChange();

    QLabel* lblILCActivating = nullptr;
    TChannelPicker* cbILCActivating = nullptr;
    QLabel* lblILCInput = nullptr;
    TChannelPicker* cbILCInput = nullptr;
    QLabel* lblILCUnit = nullptr;
    QLabel* lblILCStart = nullptr;
    QLineEdit* edILCStart = nullptr;
    QLabel* lblILCMaxError = nullptr;
    QLineEdit* edILCMaxError = nullptr;
    QLabel* lblILCMaxInc = nullptr;
    QLineEdit* edILCMaxInc = nullptr;
    QLabel* lblILCMaxDec = nullptr;
    QLineEdit* edILCMaxDec = nullptr;

private:
    const TApplInfo* appl_ = nullptr;
};

} // namespace vexa
