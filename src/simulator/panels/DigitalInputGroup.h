#pragma once
// The "Digital inputs" box of a module panel: per input a letter and a lamp
// button, in an upper and a lower line. A button latches, or acts
// momentarily when its popup says so; every change reaches the module.

#include "model/ChannelKinds.h"
#include "model/Identities.h"

#include <QGroupBox>

#include <vector>

class QAction;
class QLabel;
class QMenu;

namespace vexa::sim {

class TModulePanel;
class TLedButton;

class TDigitalInputGroup : public QGroupBox {
    Q_OBJECT

public:
    // The first PerLine buttons form the upper line. Kind: DIN, or JDIN on
    // the J1939 device panel.
    TDigitalInputGroup(TModulePanel& Panel, int PerLine, QWidget* parent, TChannelType Kind = ctDIN);

    int RowCount() const { return int(FButtons.size()); }
    TLedButton* Button(int Row) const { return FButtons[size_t(Row)]; }
    QLabel* Label(int Row) const { return FLabels[size_t(Row)]; }
    QMenu* Menu() const { return FMenu; }
    QAction* miMomentary = nullptr;
    void SetMenuRow(int Row) { FMenuRow = Row; }

    void Refresh();
    // A value posted for a row: non-zero is down.
    void ShowValue(int Row, int Value);

private:
    void InputChange(int Row, bool Down);

    TModulePanel& FPanel;
    TChannelType FKind;
    std::vector<QLabel*> FLabels;
    std::vector<TLedButton*> FButtons;
    QMenu* FMenu;
    int FMenuRow = -1;
};

} // namespace vexa::sim
