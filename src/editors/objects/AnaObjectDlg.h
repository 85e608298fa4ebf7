#pragma once
// TAnaObjectDlg: edits one analog object of a channel's controlling or
// limiting list on the channel editor's edit buffer: an input channel mapped
// from In 1 - In 2 onto Out 1 - Out 2 (percent), each point a constant or a
// channel, and what the output does outside the input range. The edit works
// on a copy of the object's fields; OK writes them when they differ.

#include "editors/objects/AnaObjectRules.h"
#include "editors/objects/ObjectDlgBase.h"

class QGroupBox;
class QRadioButton;

namespace vexa {

class TAnaObjectDlg : public TObjectDlgBase {
    Q_OBJECT

public:
    explicit TAnaObjectDlg(QWidget* owner);
    ~TAnaObjectDlg() override;

    // Edits the object of the channel's list (state, list type) modally; true
    // when the object changed or was deleted. The modal result stays readable.
    bool EditObject(TAnaObject& object, uint8_t listType, TChannel& channel, int state);

    // The fields as the dialog holds them.
    const TAnaObjectFields& Fields() const { return fields_; }
    // The name of the curve picture shown.
    const std::string& CurveName() const { return curveName_; }

    TChannelPicker* cbChannel() const { return cbChannel_; }
    QCheckBox* chbIn1() const { return in1_.check; }
    QLineEdit* edIn1() const { return in1_.edit; }
    TChannelPicker* cbIn1() const { return in1_.picker; }
    QCheckBox* chbIn2() const { return in2_.check; }
    QLineEdit* edIn2() const { return in2_.edit; }
    TChannelPicker* cbIn2() const { return in2_.picker; }
    QCheckBox* chbOut1() const { return out1_.check; }
    QLineEdit* edOut1() const { return out1_.edit; }
    TChannelPicker* cbOut1() const { return out1_.picker; }
    QCheckBox* chbOut2() const { return out2_.check; }
    QLineEdit* edOut2() const { return out2_.edit; }
    TChannelPicker* cbOut2() const { return out2_.picker; }
    QLabel* lblInLoUnit() const { return lblInLoUnit_; }
    QRadioButton* rbFreeze() const { return rbFreeze_; }
    QRadioButton* rbReturn() const { return rbReturn_; }
    QLabel* imCurve() const { return imCurve_; }

private:
    void CreateForm();
    void FormShow();
    void UpdateInputControls();
    void ShowValue(const TValueRow& row, const TValueRec& value);
    void gbRangeClick();
    void ShowCurve(const std::string& name);
    bool StoreObject();
    bool StoreValue(const TValueRow& row, TValueRec& value, int32_t min, int32_t max, const char* caption,
                    const std::string& unit);
    void btnOkClick();
    const TChannel* SelectedInput() const;

    TAnaObjectFields fields_;
    std::string curveName_;

    QLabel* lblChannel_ = nullptr;
    TChannelPicker* cbChannel_ = nullptr;
    TValueRow in1_, in2_, out1_, out2_;
    QLabel* lblInLoUnit_ = nullptr;
    QLabel* lblInHiUnit_ = nullptr;
    QGroupBox* gbRange_ = nullptr;
    QRadioButton* rbFreeze_ = nullptr;
    QRadioButton* rbReturn_ = nullptr;
    QLabel* imCurve_ = nullptr;
};

} // namespace vexa
