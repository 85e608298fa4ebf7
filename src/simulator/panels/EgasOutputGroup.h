#pragma once
// The "EGAS" box of a module panel: per EGAS output a bar of the commanded
// value in counts and that value as a percentage of the channel's range. On
// the J1939 device panel the box "JGAS" shows the engine-gas value in the
// channel's scaled range.

#include "model/ChannelKinds.h"

#include <QGroupBox>

#include <vector>

class QLabel;

namespace vexa::sim {

class TModulePanel;
class TLedPanel;
class TScaledValueLabel;

class TEgasOutputGroup : public QGroupBox {
    Q_OBJECT

public:
    TEgasOutputGroup(TModulePanel& Panel, QWidget* parent, TChannelType Kind = ctEGAS);

    int RowCount() const { return int(FBars.size()); }
    TLedPanel* Bar(int Row) const { return FBars[size_t(Row)]; }
    QLabel* Label(int Row) const { return FLabels[size_t(Row)]; }
    TScaledValueLabel* ScaledLabel(int Row) const { return FScaled[size_t(Row)]; }

    void Refresh();
    void ShowValue(int Row, int Value);

private:
    TModulePanel& FPanel;
    TChannelType FKind;
    std::vector<QLabel*> FLabels;
    std::vector<TLedPanel*> FBars;
    std::vector<TScaledValueLabel*> FScaled;
};

} // namespace vexa::sim
