#pragma once
// The "Voltage inputs" or "Freq. inputs" box of a module panel: per input a
// letter, a vertical slider (top = the raw maximum) and an edit for a typed
// scaled value. Every change reaches the module as the raw value (mV or the
// frequency value); the popup of a voltage row shorts it to -VREF or +VREF
// or sets it to the channel's error value.

#include "model/ChannelKinds.h"
#include "model/Identities.h"
#include "simulator/panels/InputScaling.h"

#include <QGroupBox>

#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;

namespace vexa {
class TChannel;
}

namespace vexa::sim {

class TModulePanel;
class TSnapTrackBar;

class TSliderInputGroup : public QGroupBox {
    Q_OBJECT

public:
    // Kind: VIN or FIN.
    TSliderInputGroup(TModulePanel& Panel, TChannelType Kind, QWidget* parent);

    TChannelType Kind() const { return FKind; }
    ~TSliderInputGroup() override;

    int RowCount() const { return int(FRows.size()); }
    QLabel* Label(int Row) const { return FRows[size_t(Row)].Label; }
    TSnapTrackBar* Slider(int Row) const { return FRows[size_t(Row)].Slider; }
    QLineEdit* Edit(int Row) const { return FRows[size_t(Row)].Edit; }
    // The voltage rows' popup; null for frequency rows.
    QMenu* Menu() const { return FMenu; }
    QAction* miShortMinus = nullptr;
    QAction* miShortPlus = nullptr;
    QAction* miResetToErrorValue = nullptr;

    void Refresh();
    // A value posted for a row (raw): the slider moves and passes it on.
    void ShowValue(int Row, int Value);
    // The row a popup was opened on; the menu items act on it.
    void SetMenuRow(int Row) { FMenuRow = Row; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TRow {
        QLabel* Label = nullptr;
        TSnapTrackBar* Slider = nullptr;
        QLineEdit* Edit = nullptr;
        TChannelId Id = -1;
        TInputRange Range;
        bool Committing = false;
    };

    void BuildVoltageMenu();
    void BuildRows();
    TChannel* ChannelOf(const TRow& row) const;
    void SetPosition(TRow& row, int Position);
    void InputChange(int Row);
    void CommitEdit(int Row);
    void ShortCircuit(int Tag);
    void ResetToErrorValue();
    void MenuPopup();
    void MakeEditable(TRow& row, bool Editable);
    void ShowMeasured(TRow& row, const TChannel& channel);
    int RowOf(QObject* control) const;

    int32_t Measured(const TRow& row, int32_t raw) const;
    int32_t RawOf(const TRow& row, int32_t measured) const;

    TModulePanel& FPanel;
    TChannelType FKind;
    std::vector<TRow> FRows;
    QMenu* FMenu = nullptr;
    int FMenuRow = -1;
};

} // namespace vexa::sim
