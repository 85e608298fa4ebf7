/*
 * Builds and runs the frequency input's Properties page on top of TScaledInputPage. The
 * constructor lays the controls out in the base's grid and wires each optional field's check box
 * to a handler. Each handler raises Changed and passes ShowOptional that field's value from the
 * buffer. Load must run first: it stores the buffer pointer the handlers read, sets every control
 * from the channel and replays each handler. Collect writes the controls back into a channel in
 * page order, and ShowLiveValue feeds the read-only value edit that Set max copies from.
 */
#include "editors/inputs/FINPropPage.h"

#include "desktop/FormHelpers.h"
#include "desktop/ValidatedEdits.h"
#include "model/Channel.h"
#include "model/ModuleTypes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vexa {

TFINPropPage::TFINPropPage(QWidget* parent) : TScaledInputPage("FINProp", "FIN", parent)
{
    edFINMax = Edit("edFINMax");
    lblFINMax = Label("lblFINMax", QStringLiteral("Max [Hz]"), edFINMax);
    cbFINAdjustable = Check("cbFINAdjustable", QStringLiteral("A&djustable"));
    edFINAdjMax = Edit("edFINAdjMax");
    lblFINAdjMax = Label("lblFINAdjMax", QStringLiteral("Max [Hz]"), edFINAdjMax);
    edFINScMax = Edit("edFINScMax");
    lblFINScMax = Label("lblFINScMax", QStringLiteral("Scaled max"), edFINScMax);
    cbFINSimValue = Check("cbFINSimValue", QStringLiteral("&Simulated value"));
    edFINSimValue = Edit("edFINSimValue");
    AnnounceWhileEditable(edFINSimValue);
    cbFINAlarmLo = Check("cbFINAlarmLo", QStringLiteral("Alarm, lo&w"));
    edFINAlarmLo = Edit("edFINAlarmLo");
    cbFINAlarmHi = Check("cbFINAlarmHi", QStringLiteral("Alarm, &high"));
    edFINAlarmHi = Edit("edFINAlarmHi");
    edFINFilter = Edit("edFINFilter");
    lblFINFilter = Label("lblFINFilter", QStringLiteral("Filter"), edFINFilter);
    edFINValue = Edit("edFINValue");
    AnnounceWhileEditable(edFINValue);
    // The live value edit is read-only; only ShowLiveValue and Load write to it.
    SetEditEditable(edFINValue, false);
    lblFINValue = Label("lblFINValue", QStringLiteral("Value [Hz]"), edFINValue);
    btnFINSetMax = Button("btnFINSetMax", QStringLiteral("Set m&ax"));

    rgFINTrigpoint = new QGroupBox(QStringLiteral("Trig level"), this);
    rgFINTrigpoint->setObjectName(QStringLiteral("rgFINTrigpoint"));
    rbFINLowTrig = new QRadioButton(QStringLiteral("Low trig level"), rgFINTrigpoint);
    rbFINHighTrig = new QRadioButton(QStringLiteral("High trig level"), rgFINTrigpoint);
    trigpoints_ = new QButtonGroup(this);
    // Ids 0 and 1 are what TrigpointIndex returns, and Collect takes 1 to mean the high trig
    // level.
    trigpoints_->addButton(rbFINLowTrig, 0);
    trigpoints_->addButton(rbFINHighTrig, 1);
    auto* trigLayout = new QVBoxLayout(rgFINTrigpoint);
    trigLayout->addWidget(rbFINLowTrig);
    trigLayout->addWidget(rbFINHighTrig);
    cbFINFastResponse = Check("cbFINFastResponse", QStringLiteral("Fast response"));

    int row = 0;
    // Each placed row puts a label in column 0, its field in column 1 and an optional button in
    // column 2. Full-width rows span all three columns instead.
    const auto place = [&](QWidget* label, QWidget* field, QWidget* beside = nullptr) {
        grid_->addWidget(label, row, 0);
        grid_->addWidget(field, row, 1);
        if (beside)
            grid_->addWidget(beside, row, 2);
        ++row;
    };
    grid_->addWidget(new QLabel(QStringLiteral("Factory default"), this), row++, 0, 1, 3);
    place(lblFINMax, edFINMax, btnFINSetMax);
    place(lblFINValue, edFINValue);
    grid_->addWidget(cbFINAdjustable, row++, 0, 1, 3);
    place(lblFINAdjMax, edFINAdjMax);
    place(lblFINScMax, edFINScMax);
    place(lblFINFilter, edFINFilter);
    place(cbFINSimValue, edFINSimValue);
    place(cbFINAlarmLo, edFINAlarmLo);
    place(cbFINAlarmHi, edFINAlarmHi);
    grid_->addWidget(rgFINTrigpoint, row++, 0, 1, 3);
    grid_->addWidget(cbFINFastResponse, row++, 0, 1, 3);
    grid_->setRowStretch(row, 1);

    connect(cbFINSimValue, &QCheckBox::clicked, this, &TFINPropPage::cbFINSimValueClick);
    connect(cbFINAdjustable, &QCheckBox::clicked, this, &TFINPropPage::cbFINAdjustableClick);
    connect(cbFINAlarmLo, &QCheckBox::clicked, this, &TFINPropPage::cbFINAlarmLoClick);
    connect(cbFINAlarmHi, &QCheckBox::clicked, this, &TFINPropPage::cbFINAlarmHiClick);
    connect(trigpoints_, &QButtonGroup::idClicked, this, &TFINPropPage::Changed);
    connect(cbFINFastResponse, &QCheckBox::clicked, this, &TFINPropPage::Changed);
    // Copies the value edit's text unchanged into Max; it is validated only at Collect.
    connect(btnFINSetMax, &QPushButton::clicked, this, [this] { edFINMax->setText(edFINValue->text()); });
}

// checkedId returns -1 while neither radio button is checked; Load always checks one of them.
int TFINPropPage::TrigpointIndex() const { return trigpoints_->checkedId(); }

void TFINPropPage::Load(TChannel& buffer)
{
    // The pointer must be stored before the click handlers below run, because they take the
    // optional fields' values from it.
    buffer_ = &buffer;
    LoadNames(buffer);
    edFINValue->clear();
    cbFINSimValue->setChecked(buffer.Simulated);
    // After each box is set, its handler shows or hides the field from the buffer. Each handler
    // also emits Changed, so Load raises Changed four times.
    cbFINSimValueClick();
    edFINMax->setText(QString::number(buffer.Max));
    cbFINAdjustable->setChecked(buffer.Adjustable[0]);
    cbFINAdjustableClick();
    edFINScMax->setText(FixedText(buffer.ScaledMax));
    const bool gja = buffer.ModuleType == mtGJA;
    rgFINTrigpoint->setVisible(gja);
    cbFINFastResponse->setVisible(!gja);
    (buffer.HighTrigpoint ? rbFINHighTrig : rbFINLowTrig)->setChecked(true);
    cbFINFastResponse->setChecked(!buffer.HighTrigpoint);
    cbFINAlarmLo->setChecked(buffer.AlarmLowOn);
    cbFINAlarmLoClick();
    cbFINAlarmHi->setChecked(buffer.AlarmHighOn);
    cbFINAlarmHiClick();
    edFINFilter->setText(QString::number(buffer.Filter));
}

void TFINPropPage::cbFINSimValueClick()
{
    emit Changed();
    // Before any Load, buffer_ is null and the field gets 0.
    ShowOptional(cbFINSimValue->isChecked(), {{edFINSimValue, FixedText(buffer_ ? buffer_->SimValue : 0)}});
}

void TFINPropPage::cbFINAdjustableClick()
{
    emit Changed();
    ShowOptional(cbFINAdjustable->isChecked(), {{edFINAdjMax, QString::number(buffer_ ? buffer_->AdjMax : 0)}},
                 {lblFINAdjMax});
}

void TFINPropPage::cbFINAlarmLoClick()
{
    emit Changed();
    ShowOptional(cbFINAlarmLo->isChecked(), {{edFINAlarmLo, FixedText(buffer_ ? buffer_->AlarmLow : 0)}});
}

void TFINPropPage::cbFINAlarmHiClick()
{
    emit Changed();
    ShowOptional(cbFINAlarmHi->isChecked(), {{edFINAlarmHi, FixedText(buffer_ ? buffer_->AlarmHigh : 0)}});
}

bool TFINPropPage::Collect(TChannel& b, bool& pending)
{
    CollectNames(b);
    // The simulated value is validated only while its box is checked. An unchecked box keeps the
    // stored SimValue and only clears Simulated.
    if (cbFINSimValue->isChecked() &&
        !ValidateFixedEdit(edFINSimValue, b.SimValue, pending, 0, LargestFixedValue, cbFINSimValue->text(), true))
        return false;
    b.Simulated = cbFINSimValue->isChecked();
    // Fields are checked in page order, and Collect returns at the first failure; values that
    // passed before it are already written into b.
    if (!ValidateSmallIntEdit(edFINMax, b.Max, pending, 1, 32000, FactoryDefaultPrefix + lblFINMax->text()))
        return false;
    b.Adjustable[0] = cbFINAdjustable->isChecked();
    if (b.Adjustable[0] &&
        !ValidateSmallIntEdit(edFINAdjMax, b.AdjMax, pending, 1, 32000, AdjustablePrefix + lblFINAdjMax->text()))
        return false;
    if (!ValidateFixedEdit(edFINScMax, b.ScaledMax, pending, 0, LargestFixedValue, lblFINScMax->text(), true))
        return false;
    // On a GJA module the radio choice decides (index 1 is high). On any other module, Fast
    // response checked means a low trigpoint.
    b.HighTrigpoint = b.ModuleType == mtGJA ? TrigpointIndex() == 1 : !cbFINFastResponse->isChecked();
    b.AlarmLowOn = cbFINAlarmLo->isChecked();
    if (b.AlarmLowOn && !ValidateFixedEdit(edFINAlarmLo, b.AlarmLow, pending, 0, LargestFixedValue, cbFINAlarmLo->text(), true))
        return false;
    b.AlarmHighOn = cbFINAlarmHi->isChecked();
    // The high alarm's lower bound is b.AlarmLow even while the low alarm is off. With a stored
    // low of 10.00 (2560 in 24.8), a high of 5.00 is refused.
    if (b.AlarmHighOn &&
        !ValidateFixedEdit(edFINAlarmHi, b.AlarmHigh, pending, b.AlarmLow, LargestFixedValue, cbFINAlarmHi->text(), true))
        return false;
    // The filter is validated last as a whole number from 0 to 100, and its result is Collect's
    // result.
    return ValidateSmallIntEdit(edFINFilter, b.Filter, pending, 0, 100, lblFINFilter->text());
}

void TFINPropPage::ShowLiveValue(const TChannel& channel, bool live)
{
    // Set max is usable only with live data. A simulated channel keeps whatever its value edit
    // shows. Otherwise the edit shows MeasuredInt while live and is cleared when not.
    btnFINSetMax->setEnabled(live);
    if (channel.Simulated)
        return;
    edFINValue->setText(live ? QString::number(channel.MeasuredInt) : QString());
}

} // namespace vexa
