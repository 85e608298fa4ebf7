#pragma once
// The "PWM out" box of a module panel: per channel a bar and its value in
// percent; the "+" channel of a pair runs 0 to 100, the "-" one 0 to -100.

#include <QGroupBox>

#include <vector>

class QLabel;
class QMenu;

namespace vexa::sim {

class TModulePanel;
class TLedPanel;

class TPwmOutputGroup : public QGroupBox {
    Q_OBJECT

public:
    TPwmOutputGroup(TModulePanel& Panel, QWidget* parent);

    int RowCount() const { return int(FBars.size()); }
    TLedPanel* Bar(int Row) const { return FBars[size_t(Row)]; }
    QLabel* Label(int Row) const { return FLabels[size_t(Row)]; }
    QLabel* ValueLabel(int Row) const { return FValues[size_t(Row)]; }
    // The row popup, the link items alone; null on the WYK8, whose PWM bars
    // have none.
    QMenu* Menu() const { return FMenu; }

    void Refresh();
    void ShowValue(int Row, int Value);

private:
    TModulePanel& FPanel;
    QMenu* FMenu = nullptr;
    std::vector<QLabel*> FLabels;
    std::vector<TLedPanel*> FBars;
    std::vector<QLabel*> FValues;
};

} // namespace vexa::sim
