/*
 * Builds and runs the digital output's Properties page. The constructor makes and places the delay
 * fields and the soft-start and peak-and-hold groups. Load shows a channel's edit buffer and keeps
 * a pointer to it, and Collect validates the fields back into a buffer. The two check-box handlers
 * fill their fields from the remembered buffer, so they show real values only after Load and show
 * 0 before it. HasDoutTimings of the buffer's module type decides whether the timing groups are
 * visible in Load and whether Collect reads them.
 */
#include "editors/messages/DOUTPropPage.h"

#include "desktop/ValidatedEdits.h"
#include "model/Channel.h"
#include "model/ModuleTypes.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace vexa {

namespace {

// Upper bound, in the edits' units, for both delays, the soft-start time and the peak time.
constexpr int16_t LongestTime = 32000;
// Upper bound of the hold value, whose unit label is "%", so the range is 0 to 100.
constexpr int16_t LargestHoldValue = 100;

namespace cti = CurrentTableIndex;

} // namespace

bool HasDoutTimings(uint8_t moduleType)
{
    // Exactly four module types qualify; every other type gets false.
    return moduleType == mtGJA2 || moduleType == mtWYK8 || moduleType == mtGJF2 || moduleType == mtHZ2;
}

TDOUTPropPage::TDOUTPropPage(QWidget* parent) : TKindPage("DOUTProp", "DOUT", true, parent)
{
    edDOUTDelayOn = Edit("edDOUTDelayOn");
    lblDOUTDelayOn = Label("lblDOUTDelayOn", QStringLiteral("Delay, on"), edDOUTDelayOn);
    edDOUTDelayOff = Edit("edDOUTDelayOff");
    lblDOUTDelayOff = Label("lblDOUTDelayOff", QStringLiteral("Delay. off"), edDOUTDelayOff);
    bvDOUT = new QFrame(this);
    bvDOUT->setObjectName(QStringLiteral("bvDOUT"));
    bvDOUT->setFrameShape(QFrame::HLine);
    bvDOUT->setFrameShadow(QFrame::Sunken);
    cbDOUTSoftStart = Check("cbDOUTSoftStart", QStringLiteral("&Soft start"));
    edDOUTSoftStart = Edit("edDOUTSoftStart");
    lblDOUTms3 = Label("lblDOUTms3", QStringLiteral("ms"));
    cbDOUTPeakAndHold = Check("cbDOUTPeakAndHold", QStringLiteral("&Peak and hold"));
    edDOUTPeakTime = Edit("edDOUTPeakTime");
    lblDOUTPeakTime = Label("lblDOUTPeakTime", QStringLiteral("Peak time"), edDOUTPeakTime);
    lblDOUTms4 = Label("lblDOUTms4", QStringLiteral("ms"));
    edDOUTHoldValue = Edit("edDOUTHoldValue");
    lblDOUTHoldValue = Label("lblDOUTHoldValue", QStringLiteral("Hold value"), edDOUTHoldValue);
    lblDOUTUnit5 = Label("lblDOUTUnit5", QStringLiteral("%"));

    // Each place call fills one grid row: caption in column 0, edit in column 1, optional unit
    // label in column 2. The separator line and the peak-and-hold box instead take a whole
    // three-column row.
    int row = 0;
    const auto place = [&](QWidget* label, QWidget* field, QWidget* beside = nullptr) {
        grid_->addWidget(label, row, 0);
        grid_->addWidget(field, row, 1);
        if (beside)
            grid_->addWidget(beside, row, 2);
        ++row;
    };
    place(lblDOUTDelayOn, edDOUTDelayOn, Label("lblDOUTms1", QStringLiteral("ms")));
    place(lblDOUTDelayOff, edDOUTDelayOff, Label("lblDOUTms2", QStringLiteral("ms")));
    grid_->addWidget(bvDOUT, row++, 0, 1, 3);
    place(cbDOUTSoftStart, edDOUTSoftStart, lblDOUTms3);
    grid_->addWidget(cbDOUTPeakAndHold, row++, 0, 1, 3);
    place(lblDOUTPeakTime, edDOUTPeakTime, lblDOUTms4);
    place(lblDOUTHoldValue, edDOUTHoldValue, lblDOUTUnit5);
    // Stretch on the row after the last one keeps the fields at the top of the page.
    grid_->setRowStretch(row, 1);

    connect(cbDOUTSoftStart, &QCheckBox::clicked, this, &TDOUTPropPage::cbDOUTSoftStartClick);
    connect(cbDOUTPeakAndHold, &QCheckBox::clicked, this, &TDOUTPropPage::cbDOUTPeakAndHoldClick);
}

void TDOUTPropPage::Load(TChannel& buffer)
{
    // The pointer must be set before the click handlers below run, since they read their values
    // from it.
    buffer_ = &buffer;
    // Only visibility changes here; the hidden controls still get their checked state and text
    // below.
    const bool timings = HasDoutTimings(buffer.ModuleType);
    for (QWidget* control : std::initializer_list<QWidget*>{bvDOUT, cbDOUTSoftStart, edDOUTSoftStart, lblDOUTms3,
                                                           cbDOUTPeakAndHold, lblDOUTPeakTime, edDOUTPeakTime,
                                                           lblDOUTms4, lblDOUTHoldValue, edDOUTHoldValue, lblDOUTUnit5})
        control->setVisible(timings);
    LoadNames(buffer);
    edDOUTDelayOn->setText(QString::number(buffer.DelayOn));
    edDOUTDelayOff->setText(QString::number(buffer.DelayOff));
    cbDOUTSoftStart->setChecked(buffer.SoftStartOn);
    // setChecked does not emit clicked, so the handler is called by hand to bring the soft-start
    // edit in line with the box; this also emits Changed.
    cbDOUTSoftStartClick();
    cbDOUTPeakAndHold->setChecked(buffer.PeakTimeOn);
    cbDOUTPeakAndHoldClick();
}

void TDOUTPropPage::cbDOUTSoftStartClick()
{
    emit Changed();
    // The stored time from the buffer's current table is handed to ShowOptional, not what was
    // typed in the edit.
    const int16_t time = buffer_ ? buffer_->CurrentTable[cti::DoutSoftStart] : 0;
    ShowOptional(cbDOUTSoftStart->isChecked(), {{edDOUTSoftStart, QString::number(time)}}, {lblDOUTms3});
}

void TDOUTPropPage::cbDOUTPeakAndHoldClick()
{
    emit Changed();
    // Both values come from the buffer's current table by their index, or 0 before any Load.
    const int16_t peak = buffer_ ? buffer_->CurrentTable[cti::DoutPeakTime] : 0;
    const int16_t hold = buffer_ ? buffer_->CurrentTable[cti::DoutHoldValue] : 0;
    ShowOptional(cbDOUTPeakAndHold->isChecked(),
                 {{edDOUTPeakTime, QString::number(peak)}, {edDOUTHoldValue, QString::number(hold)}},
                 {lblDOUTms4, lblDOUTUnit5});
}

bool TDOUTPropPage::Collect(TChannel& b, bool& pending)
{
    CollectNames(b);
    // The delays are checked first, in screen order. The first field that fails stops Collect and
    // leaves the later fields of b as they were.
    if (!ValidateSmallIntEdit(edDOUTDelayOn, b.DelayOn, pending, 0, LongestTime, lblDOUTDelayOn->text()) ||
        !ValidateSmallIntEdit(edDOUTDelayOff, b.DelayOff, pending, 0, LongestTime, lblDOUTDelayOff->text()))
        return false;
    // On modules without timings, soft start and peak and hold in b keep their previous values.
    if (!HasDoutTimings(b.ModuleType))
        return true;
    // The flag is written before its time is checked, so b keeps the new flag even when the time
    // is rejected.
    b.SoftStartOn = cbDOUTSoftStart->isChecked();
    if (b.SoftStartOn && !ValidateSmallIntEdit(edDOUTSoftStart, b.CurrentTable[cti::DoutSoftStart], pending, 0,
                                               LongestTime, cbDOUTSoftStart->text()))
        return false;
    b.PeakTimeOn = cbDOUTPeakAndHold->isChecked();
    // An unchecked peak and hold skips both edits. When it is checked, the hold value is checked
    // only after the peak time passes, and its limit is 0..100 rather than 0..32000.
    return !b.PeakTimeOn ||
           (ValidateSmallIntEdit(edDOUTPeakTime, b.CurrentTable[cti::DoutPeakTime], pending, 0, LongestTime,
                                 lblDOUTPeakTime->text()) &&
            ValidateSmallIntEdit(edDOUTHoldValue, b.CurrentTable[cti::DoutHoldValue], pending, 0, LargestHoldValue,
                                 lblDOUTHoldValue->text()));
}

} // namespace vexa
