/*
 * Extends the J1939 output page with the raw and scaled range rows and the calculate button, and
 * loads them after the base page's own fields.
 */
#include "editors/j1939/JAOUTPropPage.h"

#include "editors/EditorKindSets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vexa {

TJAOUTPropPage::TJAOUTPropPage(QWidget* parent) : TJ1939OutputPage("JAOUTProp", "JAOUT", J1939OutputInputKinds, parent)
{
    Range.edMin = Edit("edJAOUTMin");
    Range.lblMin = Label("lblJAOUTMin", QStringLiteral("Min [bit]"), Range.edMin);
    Range.edMax = Edit("edJAOUTMax");
    Range.lblMax = Label("lblJAOUTMax", QStringLiteral("Max [bit]"), Range.edMax);
    Range.edScMin = Edit("edJAOUTScMin");
    Range.lblScMin = Label("lblJAOUTScMin", QStringLiteral("Scaled min"), Range.edScMin);
    Range.edScMax = Edit("edJAOUTScMax");
    Range.lblScMax = Label("lblJAOUTScMax", QStringLiteral("Scaled max"), Range.edScMax);
    btnJAOUTCalcMinMax = Button("btnJAOUTCalcMinMax", QStringLiteral("Calc&ulate min and max..."));
    // The base page has already placed its rows; nextRow_ is its next free row, and each range
    // pair goes below the last, with the label in column 0 and the edit in column 1.
    for (auto [label, edit] : {std::pair{Range.lblMin, Range.edMin}, std::pair{Range.lblMax, Range.edMax},
                               std::pair{Range.lblScMin, Range.edScMin}, std::pair{Range.lblScMax, Range.edScMax}}) {
        grid_->addWidget(label, nextRow_, 0);
        grid_->addWidget(edit, nextRow_, 1);
        ++nextRow_;
    }
    grid_->addWidget(btnJAOUTCalcMinMax, nextRow_++, 1);
}

void TJAOUTPropPage::Load(TChannel& buffer, const TApplInfo* appl)
{
    // The base fields come first, then the range edits from the same buffer.
    TJ1939OutputPage::Load(buffer, appl);
    Range.Show(buffer);
}

} // namespace vexa
