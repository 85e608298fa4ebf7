#pragma once
// The "EGAS" box of a module panel: per EGAS output a bar of the commanded
// value in counts and that value as a percentage of the channel's range. On
// the J1939 device panel the box "JGAS" shows the engine-gas value in the
// channel's scaled range.

#include "model/ChannelKinds.h"

#include <QGroupBox>

#include <vector>

class QLabel;
class QMenu;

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
    // The JGAS rows' popup, the link items alone; null for EGAS, whose
    // popup with the EGAS faults is the GJF2 panel's.
    QMenu* Menu() const { return FMenu; }

    void Refresh();
    void ShowValue(int Row, int Value);

private:
    TModulePanel& FPanel;
    TChannelType FKind;
    QMenu* FMenu = nullptr;
    std::vector<QLabel*> FLabels;
    std::vector<TLedPanel*> FBars;
    std::vector<TScaledValueLabel*> FScaled;
};

} // namespace vexa::sim
