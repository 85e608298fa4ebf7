#pragma once
// One column of an output box drawn as bars: the row letter, a bar that fills
// from the bottom and the value in scaled units below it.

#include "model/ChannelKinds.h"

class QGroupBox;
class QLabel;

namespace vexa::sim {

class TModulePanel;
class TLedPanel;
class TScaledValueLabel;

struct TBarRow {
    QLabel* Label = nullptr;
    TLedPanel* Bar = nullptr;
    TScaledValueLabel* Scaled = nullptr;
};

// Places column Row in box; entering and leaving the bar shows and clears its
// hint on the panel, every control carries the row's channel tag.
TBarRow AddBarRow(QGroupBox& box, TModulePanel& panel, TChannelType kind, int row);

} // namespace vexa::sim
