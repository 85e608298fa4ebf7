#pragma once
// The "Current outputs" box of a module panel: per output pair a letter, a
// bar that grows up for the first channel's current and down for the
// second's, and the value in mA. The popup injects an overload or an open
// load; a pair has at most one fault.

#include "model/ChannelKinds.h"

#include <QGroupBox>

#include <vector>

class QAction;
class QLabel;
class QMenu;

namespace vexa::sim {

class TModulePanel;
class TDoubleLedPanel;

class TCurrentOutputGroup : public QGroupBox {
    Q_OBJECT

public:
    TCurrentOutputGroup(TModulePanel& Panel, QWidget* parent);

    int RowCount() const { return int(FBars.size()); }
    TDoubleLedPanel* Bar(int Pair) const { return FBars[size_t(Pair)]; }
    QLabel* Label(int Pair) const { return FLabels[size_t(Pair)]; }
    QLabel* ValueLabel(int Pair) const { return FValues[size_t(Pair)]; }
    QMenu* Menu() const { return FMenu; }
    QAction* miOverload = nullptr;
    QAction* miOpenLoad = nullptr;
    void SetMenuRow(int Pair) { FMenuRow = Pair; }

    void Refresh();
    // The current of a pair in mA, negative for the second channel.
    void ShowValue(int Pair, int Value);
    // Clears the open load, then the overload, of every pair (the module is told).
    void ClearFaults();

private:
    void ToggleFault(bool Overload);

    TModulePanel& FPanel;
    std::vector<QLabel*> FLabels;
    std::vector<TDoubleLedPanel*> FBars;
    std::vector<QLabel*> FValues;
    QMenu* FMenu;
    int FMenuRow = -1;
};

} // namespace vexa::sim
