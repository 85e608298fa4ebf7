#pragma once
// The "Voltage inputs" or "Freq. inputs" box of a module panel: per input a
// letter, a vertical slider (top = the raw maximum) and an edit for a typed
// scaled value. Every change reaches the module as the raw value (mV or the
// frequency value); the popup of a voltage row shorts it to -VREF or +VREF
// or sets it to the channel's error value. A typed value is kept as typed
// (the module gets the raw value nearest to it), so a save, an export and a
// refresh bring back what the edit showed. An edit left as it was shown, and
// an entry refused, change nothing: the edit shows the kept value again.

#include "model/ChannelKinds.h"
#include "model/Identities.h"
#include "simulator/panels/InputScaling.h"

#include <QGroupBox>

#include <optional>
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
    // Kind: VIN, FIN or DAC (the Nuv's direction rows X, Y, Z, always
    // spring-loadable, -100 to 100), or JAIN (the J1939 device panel's
    // "Analog in" rows, in the voltage rows' way). Spring-loadable voltage rows have the plain popup
    // with "&Spring loaded" instead of the short-circuit popup. FirstRow and
    // Rows: the part of the kind's rows the box holds (all of them by default);
    // positions and letters count from the box's first row.
    TSliderInputGroup(TModulePanel& Panel, TChannelType Kind, QWidget* parent, bool SpringLoadable = false,
                      int FirstRow = 0, int Rows = -1);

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
    QAction* miSpringLoaded = nullptr;

    // 0 normal, 1 shorted to -VREF, 2 shorted to +VREF.
    int ShortState(int Row) const;
    // 0 shows the slider; 1 and 2 short the row; other values leave it alone.
    void SetShortState(int Row, int State);
    // Every row with a channel loses its short and hands its value on.
    void RemoveShorts();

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
        // The text the edit was given for the kept value.
        QString Shown;
    };

    // Voltage inputs and J1939 analog inputs.
    bool IsVoltageLike() const { return FKind == ctVIN || FKind == ctJAIN; }
    void BuildVoltageMenu();
    void BuildRows();
    TChannel* ChannelOf(const TRow& row) const;
    void SetPosition(TRow& row, int Position);
    void InputChange(int Row);
    // The slider's raw value reaches the live values and the module; the live
    // measured value follows from it unless the slider stands at KeptRaw,
    // the raw value of the live measured value as it was kept.
    void PassOn(int Row, std::optional<int32_t> KeptRaw);
    // The raw value of the live measured value when the stored raw value is
    // that value's (a typed value, or one read from a file, is kept as it
    // was); none when the measured value follows from the stored raw value.
    std::optional<int32_t> RawOfLiveValue(const TRow& row, const TChannel& channel) const;
    // Takes the typed value of a row; false when it was refused (the edit
    // shows the kept value again and has the focus back).
    bool CommitEdit(int Row);
    void ShortCircuit(int Tag);
    void ShortRow(int Row, int Tag);
    void BuildSpringMenu();
    void ResetToErrorValue();
    void MenuPopup();
    void MakeEditable(TRow& row, bool Editable);
    // The live measured value in the edit: frequency and direction rows in
    // whole numbers, voltage rows with two decimals; a row of a scaled span
    // of 100.00 or more shows a whole value without them. An edit that still
    // holds this text stands for the kept value exactly.
    void ShowMeasured(TRow& row, const TChannel& channel);
    int RowOf(QObject* control) const;

    int32_t Measured(const TRow& row, int32_t raw) const;
    // The live value and the module take a new raw value of a row.
    void HandOn(TChannel& channel, int raw);
    int32_t RawOf(const TRow& row, int32_t measured) const;

    TModulePanel& FPanel;
    TChannelType FKind;
    int FFirstRow = 0;
    std::vector<TRow> FRows;
    QMenu* FMenu = nullptr;
    int FMenuRow = -1;
};

} // namespace vexa::sim
