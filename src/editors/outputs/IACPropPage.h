#pragma once
// The internal analog channel's Properties page "IACProp": the names, the
// four slopes (start and stop, + and -) and the BWL window, each a constant
// or the value of a parameter channel.

#include "editors/KindPage.h"

#include <array>

namespace vexa {

class TApplInfo;

class TIACPropPage : public TKindPage {
    Q_OBJECT

public:
    explicit TIACPropPage(QWidget* parent = nullptr);

    void Load(TChannel& buffer, const TApplInfo& appl);
    bool Collect(TChannel& buffer, bool& pendingChanges);

    // Start (+), stop (+), start (-), stop (-).
    std::array<TValueOrChannelSwitch*, 4> Slopes{};
    std::array<QLabel*, 4> SlopeLabels{};
    TValueOrChannelSwitch* swIACDamp = nullptr;
    QLabel* lblIACDamp = nullptr;
};

} // namespace vexa
