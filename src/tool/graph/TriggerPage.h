#pragma once
// TTriggerPage: the graph's "Trig" page. Start and stop condition of a logged
// measurement (slope, level in the active channel's unit, offset in seconds),
// stop after a time, and whether the active channel triggers. The page edits
// the graph log's trigger settings: the lists and check boxes at once, the
// edits when ReadSettings validates them (only those their conditions leave
// editable) and when a condition greys them out.

#include "tool/graph/TriggerRules.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace vexa {

class TGraphInfo;

// The range of a trigger field and the caption its messages name.
struct TTriggerFieldRange {
    float Min;
    float Max;
    const char* Caption;
};

class TTriggerPage : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* LevelCaption = "Level";
    static constexpr const char* OffsetCaption = "Offset";
    static constexpr const char* StopAfterCaption = "Stop after";

    static constexpr TTriggerFieldRange LevelRange{-32000, 32000, LevelCaption};
    static constexpr TTriggerFieldRange OffsetRange{0, 15, OffsetCaption};
    static constexpr TTriggerFieldRange StopTimeRange{0, 32000, StopAfterCaption};

    explicit TTriggerPage(TGraphInfo& graph, QWidget* parent = nullptr);

    // Fills the controls from the graph log (the check box follows the active slot).
    void ShowSettings();
    // Only the check box from the graph log: the fields keep what is typed.
    void ShowTriggerChannel();
    // Validates the edits that take part under the conditions chosen (those
    // the conditions leave editable), in order, and stores them; false after
    // the message of the first invalid one. A greyed-out edit is not read: its
    // setting keeps the value it had when the edit greyed out.
    bool ReadSettings();
    // Enabled and editable states by the rules of TriggerControlStates.
    void UpdateControls(bool measuring, bool hasChannels, bool pageShown);
    void DisableControls();
    // The unit of the active channel beside the two levels.
    void SetLevelUnit(const QString& unit);

    // The handlers of the controls (also called when the check boxes change by hand).
    void cbStartSlopeChange();
    void cbStopSlopeChange();
    void cbStopTimeClick();
    void cbTrigChanClick();

    QCheckBox* cbTrigChan = nullptr;
    QGroupBox* gbStart = nullptr;
    QComboBox* cbStartSlope = nullptr;
    QLineEdit* edStartLevel = nullptr;
    QLabel* lblLevelSort1 = nullptr;
    QLineEdit* edStartDelay = nullptr;
    QGroupBox* gbStop = nullptr;
    QComboBox* cbStopSlope = nullptr;
    QLineEdit* edStopLevel = nullptr;
    QLabel* lblLevelSort2 = nullptr;
    QLineEdit* edStopDelay = nullptr;
    QCheckBox* cbStopTime = nullptr;
    QLineEdit* edStopTime = nullptr;
    QComboBox* cbStopTimeSort = nullptr;

private:
    void ApplyStates(const TTriggerControlStates& states);
    // The edits that the states grey out settle: each keeps a valid number
    // it holds, or shows its setting's value again.
    void SettleGreyedFields(const TTriggerControlStates& states);
    // True when the edit held a valid number (now the value); the edit shows the value.
    bool SettleGreyedField(QLineEdit* edit, float& value, const TTriggerFieldRange& range) const;
    TTriggerInputs Inputs() const;

    TGraphInfo& graph_;
};

} // namespace vexa
