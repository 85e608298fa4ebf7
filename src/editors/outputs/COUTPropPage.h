#pragma once
// The Properties page "COUTProp" of current and PWM outputs: names, current
// check, dither and its frequency (or the PWM frequency), the BWL window, the
// live value, the output limits, and up to four modes, each with a factory
// default and an adjustable set of ten values (currents or mark ratios,
// slopes, fine control), with the "Auto &select", "&Multi mode",
// "A&djustable" and "A&uto mode" boxes. Only the mode and set on show are in
// the edits: leaving them checks them and stores them into the edit buffer.

#include "editors/KindPage.h"

#include <array>
#include <functional>

class QTabBar;

namespace vexa {

class TApplInfo;
class TChannelPicker;

class TCOUTPropPage : public TKindPage {
    Q_OBJECT

public:
    // hintsShown: whether dialogs opened from the page show their face hints.
    explicit TCOUTPropPage(std::function<bool()> hintsShown, QWidget* parent = nullptr);

    // Loads a COUT or PWM edit buffer; it stays the page's buffer until the next load.
    void Load(TChannel& buffer, const TApplInfo& appl);
    // The Properties fields into the buffer, in order; false at the first bad one.
    bool Collect(TChannel& buffer, bool& pendingChanges);
    // The channel's measured raw value, or nothing.
    void ShowLiveValue(const TChannel& channel, bool live);

    // Leaving the mode and set on show: checks and stores them; false (message
    // shown, the field focused) when one is bad.
    bool tcCOUTModesChanging();
    // Shows the mode and set the tabs select.
    void tcCOUTModesChange();
    // Selects a tab as the user would: leaving the shown one first.
    bool SelectTab(QTabBar* bar, int index);
    void cbCOUTMultiModeClick();
    void chbCOUTAutoModeClick();
    void cbCOUTAdjustableClick();
    void cbCOUTAutoSelectClick();
    void btnCOUTLimitsClick();

    int ShownMode() const { return shownMode_; }
    bool AdjustableSetShown() const { return shownSet_ == 1; }

    QCheckBox* cbCOUTCheck = nullptr;
    QLabel* lblCOUTDither = nullptr;
    QLineEdit* edCOUTDither = nullptr;
    QLabel* lblCOUTDitherUnit = nullptr;
    QLabel* lblCOUTDitherFreq = nullptr;
    QLineEdit* edCOUTDitherFreq = nullptr;
    QLabel* lblCOUTDitherFreqUnit = nullptr;
    QLabel* lblCOUTValue = nullptr;
    QLineEdit* edCOUTValue = nullptr;
    QLabel* lblCOUTBWL = nullptr;
    TValueOrChannelSwitch* swCOUTBWL = nullptr;
    QPushButton* btnCOUTLimits = nullptr;
    QCheckBox* cbCOUTAutoSelect = nullptr;
    QCheckBox* cbCOUTMultiMode = nullptr;
    QCheckBox* chbCOUTAutoMode = nullptr;
    TChannelPicker* cbCOUTAutoMode = nullptr;
    QTabBar* tcCOUTModes1 = nullptr;
    QTabBar* tcCOUTModes2 = nullptr;
    QCheckBox* cbCOUTAdjustable = nullptr;
    // The ten values of the shown mode and set, and their labels, in the
    // order min (+), max (+), min (-), max (-), start (+), stop (+), start (-),
    // stop (-), fine control (+), fine control (-).
    std::array<QLineEdit*, 10> ModeEdits{};
    std::array<QLabel*, 10> ModeLabels{};

signals:
    // The limits dialog wrote new limits: the application is modified.
    void LimitsChanged();

private:
    void TabChanged(QTabBar* bar, int index);
    // Checks the shown values into the shown set of the shown mode.
    bool StoreShownSet(bool& pendingChanges);
    void SetModeTabs(bool multiMode);
    void UpdateAutoSelect();
    bool Wyk2() const;

    std::function<bool()> hintsShown_;
    TChannel* buffer_ = nullptr;
    const TApplInfo* appl_ = nullptr;
    int shownMode_ = 0;
    int shownSet_ = 0;
};

} // namespace vexa
