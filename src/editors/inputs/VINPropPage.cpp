/*
 * Runs the voltage input's Properties page: the raw range is in millivolts, and the scaled values
 * are 24.8 fixed point. Load stores the buffer before replaying each check box's handler, which
 * fills its optional field from that buffer. Under a WYK2 master, Load hides the simulation and
 * alarm controls, and Collect uses that hidden state to skip them. Collect validates in page order
 * and returns at the first bad field, with the earlier fields already written. ShowLiveValue feeds
 * the read-only value edit that Set min and Set max copy, and the predefined-sensor dialog fills
 * the units and ranges from a chosen sensor.
 */
#include "editors/inputs/VINPropPage.h"

#include "desktop/FormHelpers.h"
#include "desktop/LocaleDecimalSeparator.h"
#include "desktop/ValidatedEdits.h"
#include "editors/EditorMessages.h"
#include "editors/sensors/PredefCalDlg.h"
#include "model/Channel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vexa {

TVINPropPage::TVINPropPage(std::function<QSettings&()> settings, QWidget* parent)
    : TScaledInputPage("VINProp", "VIN", parent), settings_(std::move(settings))
{
    edVINMin = Edit("edVINMin");
    lblVINMin = Label("lblVINMin", QStringLiteral("Min [mV]"), edVINMin);
    edVINMax = Edit("edVINMax");
    lblVINMax = Label("lblVINMax", QStringLiteral("Max [mV]"), edVINMax);
    cbVINAdjustable = Check("cbVINAdjustable", QStringLiteral("A&djustable"));
    edVINAdjMin = Edit("edVINAdjMin");
    lblVINAdjMin = Label("lblVINAdjMin", QStringLiteral("Min [mV]"), edVINAdjMin);
    edVINAdjMax = Edit("edVINAdjMax");
    lblVINAdjMax = Label("lblVINAdjMax", QStringLiteral("Max [mV]"), edVINAdjMax);
    edVINScMin = Edit("edVINScMin");
    lblVINScMin = Label("lblVINScMin", QStringLiteral("Scaled min"), edVINScMin);
    edVINScMax = Edit("edVINScMax");
    lblVINScMax = Label("lblVINScMax", QStringLiteral("Scaled max"), edVINScMax);
    edVINErrValue = Edit("edVINErrValue");
    lblVINErrValue = Label("lblVINErrValue", QStringLiteral("Error value"), edVINErrValue);
    cbVINSimValue = Check("cbVINSimValue", QStringLiteral("&Simulated value"));
    edVINSimValue = Edit("edVINSimValue");
    AnnounceWhileEditable(edVINSimValue);
    cbVINAlarmLo = Check("cbVINAlarmLo", QStringLiteral("Alarm, lo&w"));
    edVINAlarmLo = Edit("edVINAlarmLo");
    cbVINAlarmHi = Check("cbVINAlarmHi", QStringLiteral("Alarm, &high"));
    edVINAlarmHi = Edit("edVINAlarmHi");
    edVINFilter = Edit("edVINFilter");
    lblVINFilter = Label("lblVINFilter", QStringLiteral("Filter"), edVINFilter);
    edVINValue = Edit("edVINValue");
    AnnounceWhileEditable(edVINValue);
    SetEditEditable(edVINValue, false);
    lblVINValue = Label("lblVINValue", QStringLiteral("Value [mV]"), edVINValue);
    btnVINSetMin = Button("btnVINSetMin", QStringLiteral("Set m&in"));
    btnVINSetMax = Button("btnVINSetMax", QStringLiteral("Set m&ax"));
    btnVINPredefCal = Button("btnVINPredefCal", QStringLiteral("S&elect predefined sensor..."));

    int row = 0;
    const auto place = [&](QWidget* label, QWidget* field, QWidget* beside = nullptr) {
        grid_->addWidget(label, row, 0);
        grid_->addWidget(field, row, 1);
        if (beside)
            grid_->addWidget(beside, row, 2);
        ++row;
    };
    grid_->addWidget(new QLabel(QStringLiteral("Factory default"), this), row++, 0, 1, 3);
    place(lblVINMin, edVINMin, btnVINSetMin);
    place(lblVINMax, edVINMax, btnVINSetMax);
    place(lblVINValue, edVINValue);
    grid_->addWidget(cbVINAdjustable, row++, 0, 1, 3);
    place(lblVINAdjMin, edVINAdjMin);
    place(lblVINAdjMax, edVINAdjMax);
    place(lblVINScMin, edVINScMin);
    place(lblVINScMax, edVINScMax);
    place(lblVINErrValue, edVINErrValue);
    place(lblVINFilter, edVINFilter);
    place(cbVINSimValue, edVINSimValue);
    place(cbVINAlarmLo, edVINAlarmLo);
    place(cbVINAlarmHi, edVINAlarmHi);
    grid_->addWidget(btnVINPredefCal, row++, 0, 1, 3, Qt::AlignLeft);
    grid_->setRowStretch(row, 1);

    connect(cbVINSimValue, &QCheckBox::clicked, this, &TVINPropPage::cbVINSimValueClick);
    connect(cbVINAdjustable, &QCheckBox::clicked, this, &TVINPropPage::cbVINAdjustableClick);
    connect(cbVINAlarmLo, &QCheckBox::clicked, this, &TVINPropPage::cbVINAlarmLoClick);
    connect(cbVINAlarmHi, &QCheckBox::clicked, this, &TVINPropPage::cbVINAlarmHiClick);
    connect(btnVINPredefCal, &QPushButton::clicked, this, &TVINPropPage::btnVINPredefCalClick);
    // Both buttons copy the value edit's text unchanged into the factory range; validation waits
    // for Collect.
    connect(btnVINSetMin, &QPushButton::clicked, this, [this] { edVINMin->setText(edVINValue->text()); });
    connect(btnVINSetMax, &QPushButton::clicked, this, [this] { edVINMax->setText(edVINValue->text()); });
}

void TVINPropPage::Load(TChannel& buffer, bool wyk2Master)
{
    // The pointer must be stored before the handlers below run, because they read their fields'
    // values from it.
    buffer_ = &buffer;
    LoadNames(buffer);
    // The error value is always shown with decimals.
    edVINErrValue->setText(LocaleFixedEditText(buffer.ErrorValue));
    edVINValue->clear();
    for (QWidget* control : std::initializer_list<QWidget*>{cbVINSimValue, edVINSimValue, cbVINAlarmLo, edVINAlarmLo,
                                                            cbVINAlarmHi, edVINAlarmHi})
        control->setVisible(!wyk2Master);
    cbVINSimValue->setChecked(buffer.Simulated);
    // Each handler also emits Changed, so Load raises it four times.
    cbVINSimValueClick();
    edVINMin->setText(QString::number(buffer.Min));
    edVINMax->setText(QString::number(buffer.Max));
    cbVINAdjustable->setChecked(buffer.Adjustable[0]);
    cbVINAdjustableClick();
    edVINScMin->setText(FixedText(buffer.ScaledMin));
    edVINScMax->setText(FixedText(buffer.ScaledMax));
    cbVINAlarmLo->setChecked(buffer.AlarmLowOn);
    cbVINAlarmLoClick();
    cbVINAlarmHi->setChecked(buffer.AlarmHighOn);
    cbVINAlarmHiClick();
    edVINFilter->setText(QString::number(buffer.Filter));
}

void TVINPropPage::cbVINSimValueClick()
{
    emit Changed();
    // Before any Load, buffer_ is null and the field gets 0.
    ShowOptional(cbVINSimValue->isChecked(), {{edVINSimValue, FixedText(buffer_ ? buffer_->SimValue : 0)}});
}

void TVINPropPage::cbVINAdjustableClick()
{
    emit Changed();
    ShowOptional(cbVINAdjustable->isChecked(),
                 {{edVINAdjMin, QString::number(buffer_ ? buffer_->AdjMin : 0)},
                  {edVINAdjMax, QString::number(buffer_ ? buffer_->AdjMax : 0)}},
                 {lblVINAdjMin, lblVINAdjMax});
}

void TVINPropPage::cbVINAlarmLoClick()
{
    emit Changed();
    ShowOptional(cbVINAlarmLo->isChecked(), {{edVINAlarmLo, FixedText(buffer_ ? buffer_->AlarmLow : 0)}});
}

void TVINPropPage::cbVINAlarmHiClick()
{
    emit Changed();
    ShowOptional(cbVINAlarmHi->isChecked(), {{edVINAlarmHi, FixedText(buffer_ ? buffer_->AlarmHigh : 0)}});
}

bool TVINPropPage::Collect(TChannel& b, bool& pending)
{
    CollectNames(b);
    // The simulated value and the alarms are hidden under a WYK2 master:
    // neither checked nor collected, they keep what the channel holds.
    const bool simulationAndAlarmsShown = !cbVINSimValue->isHidden();
    if (simulationAndAlarmsShown) {
        // Unlike the frequency page, a negative simulated value is allowed here.
        if (cbVINSimValue->isChecked() && !ValidateFixedEdit(edVINSimValue, b.SimValue, pending, -LargestFixedValue,
                                                              LargestFixedValue, cbVINSimValue->text(), true))
            return false;
        b.Simulated = cbVINSimValue->isChecked();
    }

    // Min and Max only need to differ: Min 5000 with Max 1000 passes, while 1000 with 1000 fails,
    // with the Max edit passed as the place of the error.
    if (!ValidateSmallIntEdit(edVINMin, b.Min, pending, 0, 32000, FactoryDefaultPrefix + lblVINMin->text()) ||
        !ValidateSmallIntEdit(edVINMax, b.Max, pending, 0, 32000, FactoryDefaultPrefix + lblVINMax->text()) ||
        !CheckNotSame(b.Min == b.Max, lblVINMin->text(), lblVINMax->text(), edVINMax))
        return false;

    b.Adjustable[0] = cbVINAdjustable->isChecked();
    // The adjustable pair follows the same rule, but only while its box is checked; Adjustable[0]
    // is written before the pair is checked.
    if (b.Adjustable[0] &&
        (!ValidateSmallIntEdit(edVINAdjMin, b.AdjMin, pending, 0, 32000, AdjustablePrefix + lblVINAdjMin->text()) ||
         !ValidateSmallIntEdit(edVINAdjMax, b.AdjMax, pending, 0, 32000, AdjustablePrefix + lblVINAdjMax->text()) ||
         !CheckNotSame(b.AdjMin == b.AdjMax, lblVINAdjMin->text(), lblVINAdjMax->text(), edVINAdjMax)))
        return false;

    if (!ValidateFixedEdit(edVINScMin, b.ScaledMin, pending, -LargestFixedValue, LargestFixedValue, lblVINScMin->text(), true) ||
        !ValidateFixedEdit(edVINScMax, b.ScaledMax, pending, -LargestFixedValue, LargestFixedValue, lblVINScMax->text(), true) ||
        !CheckNotSame(b.ScaledMin == b.ScaledMax, lblVINScMin->text(), lblVINScMax->text(), edVINScMax))
        return false;
    // The bounds are the scaled min and max just collected, as lower and upper. With 0.00 and
    // 100.00, an error value of 150.00 fails.
    if (!ValidateFixedEdit(edVINErrValue, b.ErrorValue, pending, b.ScaledMin, b.ScaledMax, lblVINErrValue->text(),
                           true))
        return false;

    if (simulationAndAlarmsShown) {
        b.AlarmLowOn = cbVINAlarmLo->isChecked();
        if (b.AlarmLowOn && !ValidateFixedEdit(edVINAlarmLo, b.AlarmLow, pending, -LargestFixedValue, LargestFixedValue,
                                               cbVINAlarmLo->text(), true))
            return false;
        // The high alarm lies above the low one's value, also while the low alarm is off.
        b.AlarmHighOn = cbVINAlarmHi->isChecked();
        // The lower bound is b.AlarmLow whether or not the low alarm is on.
        if (b.AlarmHighOn && !ValidateFixedEdit(edVINAlarmHi, b.AlarmHigh, pending, b.AlarmLow, LargestFixedValue,
                                                cbVINAlarmHi->text(), true))
            return false;
    }

    // The filter is validated last as a whole number from 0 to 100, and its result is Collect's
    // result.
    return ValidateSmallIntEdit(edVINFilter, b.Filter, pending, 0, 100, lblVINFilter->text());
}

void TVINPropPage::ShowLiveValue(const TChannel& channel, bool live)
{
    btnVINSetMin->setEnabled(live);
    btnVINSetMax->setEnabled(live);
    // A simulated input keeps what its value edit shows.
    if (channel.Simulated)
        return;
    // While live, the edit shows the channel's MeasuredInt; otherwise it is emptied.
    edVINValue->setText(live ? QString::number(channel.MeasuredInt) : QString());
}

void TVINPropPage::btnVINPredefCalClick()
{
    // The dialog is modal. Cancelling, or accepting without a sensor, leaves every field as it
    // was.
    TPredefCalDlg dialog(settings_(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const TSensor* sensor = dialog.GetSelectedSensor();
    if (!sensor)
        return;
    // Only the units, the factory range and the scaled range are replaced. The adjustable range,
    // the error value and the rest keep their text, and nothing is validated until Collect.
    edUnit1->setText(QString::fromStdString(sensor->Unit1));
    edUnit2->setText(QString::fromStdString(sensor->Unit2));
    edVINMin->setText(QString::number(sensor->Min));
    edVINMax->setText(QString::number(sensor->Max));
    // Scaled values come through HundredthsText with the locale's separator, not through
    // FixedText.
    edVINScMin->setText(QString::fromStdString(HundredthsText(sensor->ScaledMin, LocaleDecimalSeparator())));
    edVINScMax->setText(QString::fromStdString(HundredthsText(sensor->ScaledMax, LocaleDecimalSeparator())));
}

} // namespace vexa
