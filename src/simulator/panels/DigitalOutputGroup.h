#pragma once
// The "Digital outputs" box of a module panel: one lamp per output pair,
// lit while the master switches the pair on (on the J1939 device panel one
// lamp per JDOUT channel).

#include "model/ChannelKinds.h"

#include <QGroupBox>

#include <vector>

class QLabel;
class QMenu;

namespace vexa::sim {

class TModulePanel;
class TLed;

class TDigitalOutputGroup : public QGroupBox {
    Q_OBJECT

public:
    TDigitalOutputGroup(TModulePanel& Panel, QWidget* parent, TChannelType Kind = ctDOUT);

    int RowCount() const { return int(FLamps.size()); }
    TLed* Lamp(int Row) const { return FLamps[size_t(Row)]; }
    QLabel* Label(int Row) const { return FLabels[size_t(Row)]; }
    // The row popup: the link items alone.
    QMenu* Menu() const { return FMenu; }

    void Refresh();
    // The state of a pair: non-zero is on.
    void ShowValue(int Row, int Value);

private:
    TModulePanel& FPanel;
    TChannelType FKind;
    QMenu* FMenu = nullptr;
    std::vector<QLabel*> FLabels;
    std::vector<TLed*> FLamps;
};

} // namespace vexa::sim
