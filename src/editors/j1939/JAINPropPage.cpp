/*
 * Builds and drives the J1939 analog input's Properties page. The constructor creates the fields
 * through the base page's helpers and lays them out in two columns. Load copies a channel buffer
 * into the fields and keeps a pointer to that buffer. The click handlers show or hide the optional
 * edits. Collecting takes two calls: first the names and the simulated value, then the ranges and
 * alarms, once the caller knows the largest raw value from the signal format.
 */
#include "editors/j1939/JAINPropPage.h"

#include "desktop/LocaleDecimalSeparator.h"
#include "desktop/ValidatedEdits.h"
#include "model/Channel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vexa {

TJAINPropPage::TJAINPropPage(QWidget* parent) : TScaledInputPage("JAINProp", "JAIN", parent)
{
    edJAINErrValue = Edit("edJAINErrValue");
    lblJAINErrValue = Label("lblJAINErrValue", QStringLiteral("Error value"), edJAINErrValue);
    cbJAINSimValue = Check("cbJAINSimValue", QStringLiteral("&Simulated value"));
    edJAINSimValue = Edit("edJAINSimValue");
    AnnounceWhileEditable(edJAINSimValue);
    Range.edMin = Edit("edJAINMin");
    Range.lblMin = Label("lblJAINMin", QStringLiteral("Min [bit]"), Range.edMin);
    Range.edMax = Edit("edJAINMax");
    Range.lblMax = Label("lblJAINMax", QStringLiteral("Max [bit]"), Range.edMax);
    Range.edScMin = Edit("edJAINScMin");
    Range.lblScMin = Label("lblJAINScMin", QStringLiteral("Scaled min"), Range.edScMin);
    Range.edScMax = Edit("edJAINScMax");
    Range.lblScMax = Label("lblJAINScMax", QStringLiteral("Scaled max"), Range.edScMax);
    btnJAINCalcMinMax = Button("btnJAINCalcMinMax", QStringLiteral("Calc&ulate min and max..."));
    cbJAINAlarmLo = Check("cbJAINAlarmLo", QStringLiteral("Alarm, lo&w"));
    edJAINAlarmLo = Edit("edJAINAlarmLo");
    cbJAINAlarmHi = Check("cbJAINAlarmHi", QStringLiteral("Alarm, &high"));
    edJAINAlarmHi = Edit("edJAINAlarmHi");

    // Each place call fills one row, with the label in column 0 and the field in column 1; the
    // calculate button takes a row of its own, in column 1 only.
    int row = 0;
    const auto place = [&](QWidget* label, QWidget* field) {
        grid_->addWidget(label, row, 0);
        grid_->addWidget(field, row, 1);
        ++row;
    };
    place(Range.lblMin, Range.edMin);
    place(Range.lblMax, Range.edMax);
    place(Range.lblScMin, Range.edScMin);
    place(Range.lblScMax, Range.edScMax);
    grid_->addWidget(btnJAINCalcMinMax, row++, 1);
    place(lblJAINErrValue, edJAINErrValue);
    place(cbJAINSimValue, edJAINSimValue);
    place(cbJAINAlarmLo, edJAINAlarmLo);
    place(cbJAINAlarmHi, edJAINAlarmHi);
    // The stretch on the row after the last field takes the spare height, so the fields stay
    // packed at the top.
    grid_->setRowStretch(row, 1);

    connect(cbJAINSimValue, &QCheckBox::clicked, this, &TJAINPropPage::cbJAINSimValueClick);
    connect(cbJAINAlarmLo, &QCheckBox::clicked, this, &TJAINPropPage::cbJAINAlarmLoClick);
    connect(cbJAINAlarmHi, &QCheckBox::clicked, this, &TJAINPropPage::cbJAINAlarmHiClick);
}

void TJAINPropPage::Load(TChannel& buffer)
{
    // Kept for the click handlers, which fill their edits from this buffer.
    buffer_ = &buffer;
    LoadNames(buffer);
    edJAINErrValue->setText(LocaleFixedEditText(buffer.ErrorValue));
    cbJAINSimValue->setChecked(buffer.Simulated);
    // setChecked does not emit clicked, so each handler is called here to bring its edit in line
    // with the loaded flag; each call also emits Changed.
    cbJAINSimValueClick();
    Range.Show(buffer);
    cbJAINAlarmLo->setChecked(buffer.AlarmLowOn);
    cbJAINAlarmLoClick();
    cbJAINAlarmHi->setChecked(buffer.AlarmHighOn);
    cbJAINAlarmHiClick();
}

void TJAINPropPage::cbJAINSimValueClick()
{
    emit Changed();
    // Before any Load the edit is filled from 0.
    ShowOptional(cbJAINSimValue->isChecked(), {{edJAINSimValue, FixedText(buffer_ ? buffer_->SimValue : 0)}});
}

void TJAINPropPage::cbJAINAlarmLoClick()
{
    emit Changed();
    ShowOptional(cbJAINAlarmLo->isChecked(), {{edJAINAlarmLo, FixedText(buffer_ ? buffer_->AlarmLow : 0)}});
}

void TJAINPropPage::cbJAINAlarmHiClick()
{
    emit Changed();
    ShowOptional(cbJAINAlarmHi->isChecked(), {{edJAINAlarmHi, FixedText(buffer_ ? buffer_->AlarmHigh : 0)}});
}

bool TJAINPropPage::CollectNamesAndSimulated(TChannel& b, bool& pending)
{
    CollectNames(b);
    // The simulated value is read only while its box is checked; on refusal the function returns
    // before Simulated is written, so the buffer keeps its old flag.
    if (cbJAINSimValue->isChecked() &&
        !ValidateFixedEdit(edJAINSimValue, b.SimValue, pending, -LargestFixedValue, LargestFixedValue, cbJAINSimValue->text(), true))
        return false;
    b.Simulated = cbJAINSimValue->isChecked();
    return true;
}

bool TJAINPropPage::CollectRangesAndAlarms(TChannel& b, bool& pending, uint64_t largestRaw)
{
    // This runs first because the error value below is bounded by the ScaledMin and ScaledMax that
    // Range.Collect writes; with a scaled range of 0 to 100, an error value of 150 is refused.
    if (!Range.Collect(b, pending, largestRaw))
        return false;
    if (!ValidateFixedEdit(edJAINErrValue, b.ErrorValue, pending, b.ScaledMin, b.ScaledMax, lblJAINErrValue->text(),
                           true))
        return false;
    // The flag is written before its value is checked, so a refused low alarm still leaves
    // AlarmLowOn set in the buffer.
    b.AlarmLowOn = cbJAINAlarmLo->isChecked();
    if (b.AlarmLowOn &&
        !ValidateFixedEdit(edJAINAlarmLo, b.AlarmLow, pending, -LargestFixedValue, LargestFixedValue, cbJAINAlarmLo->text(), true))
        return false;
    // The high alarm lies above the low one's value, also while the low alarm is off.
    b.AlarmHighOn = cbJAINAlarmHi->isChecked();
    return !b.AlarmHighOn ||
           ValidateFixedEdit(edJAINAlarmHi, b.AlarmHigh, pending, b.AlarmLow, LargestFixedValue, cbJAINAlarmHi->text(), true);
}

} // namespace vexa
