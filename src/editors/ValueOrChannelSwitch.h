#pragma once
// A setting that is either a constant or the value of a channel: a "Channel"
// check box, an edit for the constant and, in its place while the box is
// checked, a picker of the parameter channels (MAC, FP, SMSIN). The loader
// fills it from the channel's value record; the collect step writes the record.

#include "model/ValueRec.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;

namespace vexa {

class TApplInfo;
class TChannelPicker;

class TValueOrChannelSwitch : public QWidget {
    Q_OBJECT

public:
    explicit TValueOrChannelSwitch(QWidget* parent = nullptr);

    QCheckBox* CheckBox() const { return checkBox_; }
    QLineEdit* Edit() const { return edit_; }
    TChannelPicker* Picker() const { return picker_; }

    // Shows the record. A record that refers to a channel while no parameter
    // channel exists becomes the constant 0 (and OnChange is raised): the
    // difference shows at the next change test.
    void Load(const TApplInfo& appl, TValueRec& record);
    // Validates into the record: a channel must be chosen ("Channel does not
    // exist."), a constant lies within min..max and is named by caption. False
    // (message shown, control focused) when it does not pass.
    bool Collect(TValueRec& record, bool& changed, int16_t min, int16_t max, const QString& caption);

signals:
    // Something the user changed (or the loader had to change).
    void OnChange();

private:
    // The check box's click handler.
    void SwitchClick(bool checked);
    void ShowChecked(bool checked);

    QCheckBox* checkBox_ = nullptr;
    QLineEdit* edit_ = nullptr;
    TChannelPicker* picker_ = nullptr;
};

} // namespace vexa
