#pragma once
// The J1939 analog output's Properties page "JAOUTProp": the output page's
// names, input and trigger channels, then the raw and scaled ranges with
// "Calc&ulate min and max...".

#include "editors/j1939/J1939OutputPage.h"
#include "editors/j1939/J1939RangeEdits.h"

namespace vexa {

class TJAOUTPropPage : public TJ1939OutputPage {
    Q_OBJECT

public:
    explicit TJAOUTPropPage(QWidget* parent = nullptr);

    void Load(TChannel& buffer, const TApplInfo* appl);

    TJ1939RangeEdits Range;
    QPushButton* btnJAOUTCalcMinMax = nullptr;
};

} // namespace vexa
