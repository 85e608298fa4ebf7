#pragma once
// The "Analog out" box of the J1939 device panel: per J1939 analog output
// (JAOUT) a letter, a bar of the raw value the master forwards, in the
// channel's raw limits, and that value in the channel's scaled units.

#include <QGroupBox>

#include <vector>

class QLabel;
class QMenu;

namespace vexa::sim {

class TModulePanel;
class TLedPanel;
class TScaledValueLabel;

class TAnalogOutputGroup : public QGroupBox {
    Q_OBJECT

public:
    TAnalogOutputGroup(TModulePanel& Panel, QWidget* parent);

    int RowCount() const { return int(FBars.size()); }
    TLedPanel* Bar(int Row) const { return FBars[size_t(Row)]; }
    QLabel* Label(int Row) const { return FLabels[size_t(Row)]; }
    TScaledValueLabel* ScaledLabel(int Row) const { return FScaled[size_t(Row)]; }
    // The row popup: the link items alone.
    QMenu* Menu() const { return FMenu; }

    void Refresh();
    // The raw value of an output.
    void ShowValue(int Row, int Value);

private:
    TModulePanel& FPanel;
    QMenu* FMenu = nullptr;
    std::vector<QLabel*> FLabels;
    std::vector<TLedPanel*> FBars;
    std::vector<TScaledValueLabel*> FScaled;
};

} // namespace vexa::sim
