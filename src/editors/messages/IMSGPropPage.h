#pragma once
// The interactive message's Properties page "IMSGProp": names, the display
// text (three rows in both languages), the layout ("Text &only" or "Text and
// c&hannel", where rows 2 and 3 give way to a channel's value), bold text and
// the texts of the function keys F1-F3 in both languages.

#include "editors/KindPage.h"

#include <array>

class QGroupBox;

namespace vexa {

class TApplInfo;

class TIMSGPropPage : public TKindPage {
    Q_OBJECT

public:
    explicit TIMSGPropPage(QWidget* parent = nullptr);

    void Load(TChannel& buffer, const TApplInfo* appl);
    // False when "Text and c&hannel" has a kind heading chosen ("Channel does not exist.").
    bool Collect(TChannel& buffer);

    // The layout chosen: rows 2 and 3 or the channel picker open.
    void rgIMSGLayoutClick();
    // "&Bold text": the six rows in bold or not; what is typed stays.
    void cbIMSGBoldClick();

    QLineEdit* edIMSGText10 = nullptr;
    QLineEdit* edIMSGText11 = nullptr;
    QLineEdit* edIMSGText12 = nullptr;
    QLineEdit* edIMSGText20 = nullptr;
    QLineEdit* edIMSGText21 = nullptr;
    QLineEdit* edIMSGText22 = nullptr;
    QGroupBox* rgIMSGLayout = nullptr;
    QRadioButton* rbIMSGTextOnly = nullptr;
    QRadioButton* rbIMSGTextAndChannel = nullptr;
    QCheckBox* cbIMSGBold = nullptr;
    QLabel* lblIMSGChannel = nullptr;
    TChannelPicker* cbIMSGChannel = nullptr;
    QLineEdit* edIMSG1F1 = nullptr;
    QLineEdit* edIMSG1F2 = nullptr;
    QLineEdit* edIMSG1F3 = nullptr;
    QLineEdit* edIMSG2F1 = nullptr;
    QLineEdit* edIMSG2F2 = nullptr;
    QLineEdit* edIMSG2F3 = nullptr;

    // The six row edits: language 1 rows 1-3, language 2 rows 1-3.
    std::array<QLineEdit*, 6> RowEdits() const
    {
        return {edIMSGText10, edIMSGText11, edIMSGText12, edIMSGText20, edIMSGText21, edIMSGText22};
    }
    std::array<QLineEdit*, 6> FKeyEdits() const
    {
        return {edIMSG1F1, edIMSG1F2, edIMSG1F3, edIMSG2F1, edIMSG2F2, edIMSG2F3};
    }

private:
    TChannel* buffer_ = nullptr;
};

// Sets or clears bold on the edits' font.
void SetEditsBold(std::initializer_list<QLineEdit*> edits, bool bold);

} // namespace vexa
