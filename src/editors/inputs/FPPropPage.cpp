/*
 * Runs the function parameter's Properties page, where every value is 24.8 fixed point shown
 * either with two decimals or as a whole number. Load stores the buffer, and ShowValues formats
 * its values by the buffer's Decimals flag. Collect validates the fields with bounds taken from
 * values just collected, then redraws them. Toggling Use decimals goes through the buffer: turning
 * it on re-collects, while turning it off first reads the decimal text with ReadWithDecimals,
 * before the whole-number display replaces it.
 */
#include "editors/inputs/FPPropPage.h"

#include "desktop/ValidatedEdits.h"
#include "model/Channel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace vexa {

TFPPropPage::TFPPropPage(QWidget* parent) : TScaledInputPage("FPProp", "FP", parent)
{
    edFPMin = Edit("edFPMin");
    lblFPMin = Label("lblFPMin", QStringLiteral("Min"), edFPMin);
    edFPMax = Edit("edFPMax");
    lblFPMax = Label("lblFPMax", QStringLiteral("Max"), edFPMax);
    edFPValue = Edit("edFPValue");
    lblFPValue = Label("lblFPValue", QStringLiteral("Value"), edFPValue);
    cbFPAdjustable = Check("cbFPAdjustable", QStringLiteral("A&djustable"));
    edFPAdjValue = Edit("edFPAdjValue");
    lblFPAdjValue = Label("lblFPAdjValue", QStringLiteral("Value"), edFPAdjValue);
    edFPStepSizeSmall = Edit("edFPStepSizeSmall");
    lblFPStepSizeSmall = Label("lblFPStepSizeSmall", QStringLiteral("Step size, small"), edFPStepSizeSmall);
    edFPStepSizeLarge = Edit("edFPStepSizeLarge");
    lblFPStepSizeLarge = Label("lblFPStepSizeLarge", QStringLiteral("Step size, large"), edFPStepSizeLarge);
    cbFPDecimals = Check("cbFPDecimals", QStringLiteral("&Use decimals"));

    int row = 0;
    grid_->addWidget(lblFPMin, row, 0);
    grid_->addWidget(edFPMin, row++, 1);
    grid_->addWidget(lblFPMax, row, 0);
    grid_->addWidget(edFPMax, row++, 1);
    grid_->addWidget(new QLabel(QStringLiteral("Factory default"), this), row++, 0, 1, 3);
    grid_->addWidget(lblFPValue, row, 0);
    grid_->addWidget(edFPValue, row++, 1);
    grid_->addWidget(cbFPAdjustable, row++, 0, 1, 3);
    grid_->addWidget(lblFPAdjValue, row, 0);
    grid_->addWidget(edFPAdjValue, row++, 1);
    grid_->addWidget(lblFPStepSizeSmall, row, 0);
    grid_->addWidget(edFPStepSizeSmall, row++, 1);
    grid_->addWidget(lblFPStepSizeLarge, row, 0);
    grid_->addWidget(edFPStepSizeLarge, row++, 1);
    grid_->addWidget(cbFPDecimals, row++, 0, 1, 3);
    grid_->setRowStretch(row, 1);

    connect(cbFPAdjustable, &QCheckBox::clicked, this, &TFPPropPage::cbFPAdjustableClick);
    connect(cbFPDecimals, &QCheckBox::clicked, this, &TFPPropPage::cbFPDecimalsClick);
}

void TFPPropPage::Load(TChannel& buffer)
{
    buffer_ = &buffer;
    LoadNames(buffer);
    cbFPAdjustable->setChecked(buffer.Adjustable[0]);
    cbFPDecimals->setChecked(buffer.Decimals);
    // Load does not call cbFPAdjustableClick, so it raises no Changed; ShowValues itself shows or
    // hides the adjustable fields.
    ShowValues(buffer, buffer.Decimals);
}

void TFPPropPage::ShowValues(const TChannel& b, bool decimals)
{
    // With decimals off, a value shows as value/256: ScaledMin 640 shows "2", and -640 shows "-2".
    edFPMin->setText(FixedText(b.ScaledMin, decimals));
    edFPMax->setText(FixedText(b.ScaledMax, decimals));
    edFPValue->setText(FixedText(b.SimValue, decimals));
    ShowOptional(cbFPAdjustable->isChecked(),
                 {{edFPAdjValue, FixedText(b.AdjValue, decimals)},
                  {edFPStepSizeSmall, FixedText(b.StepSmall, decimals)},
                  {edFPStepSizeLarge, FixedText(b.StepLarge, decimals)}},
                 {lblFPAdjValue, lblFPStepSizeSmall, lblFPStepSizeLarge});
}

void TFPPropPage::cbFPAdjustableClick()
{
    emit Changed();
    if (!buffer_)
        return;
    // Formatting follows the box as it stands now, not the buffer's Decimals, which is written
    // only at Collect.
    const bool decimals = cbFPDecimals->isChecked();
    ShowOptional(cbFPAdjustable->isChecked(),
                 {{edFPAdjValue, FixedText(buffer_->AdjValue, decimals)},
                  {edFPStepSizeSmall, FixedText(buffer_->StepSmall, decimals)},
                  {edFPStepSizeLarge, FixedText(buffer_->StepLarge, decimals)}},
                 {lblFPAdjValue, lblFPStepSizeSmall, lblFPStepSizeLarge});
}

bool TFPPropPage::Collect(TChannel& b, bool& pending)
{
    CollectNames(b);
    const bool decimals = cbFPDecimals->isChecked();
    // Min is free within ±LargestFixedValue, Max must be at least the Min just collected, and
    // Value must lie between the two. A failure anywhere returns with the earlier fields already
    // written into b.
    if (!ValidateFixedEdit(edFPMin, b.ScaledMin, pending, -LargestFixedValue, LargestFixedValue, lblFPMin->text(), decimals) ||
        !ValidateFixedEdit(edFPMax, b.ScaledMax, pending, b.ScaledMin, LargestFixedValue, lblFPMax->text(), decimals) ||
        !ValidateFixedEdit(edFPValue, b.SimValue, pending, b.ScaledMin, b.ScaledMax,
                           FactoryDefaultPrefix + lblFPValue->text(), decimals))
        return false;
    b.Adjustable[0] = cbFPAdjustable->isChecked();
    // The adjustable value must lie in the same range, while the step sizes only need to be
    // non-negative.
    if (b.Adjustable[0] &&
        (!ValidateFixedEdit(edFPAdjValue, b.AdjValue, pending, b.ScaledMin, b.ScaledMax,
                            AdjustablePrefix + lblFPAdjValue->text(), decimals) ||
         !ValidateFixedEdit(edFPStepSizeSmall, b.StepSmall, pending, 0, LargestFixedValue, lblFPStepSizeSmall->text(),
                            decimals) ||
         !ValidateFixedEdit(edFPStepSizeLarge, b.StepLarge, pending, 0, LargestFixedValue, lblFPStepSizeLarge->text(),
                            decimals)))
        return false;
    b.Decimals = decimals;
    // The fields are redrawn from the stored values, so they show exactly what the buffer now
    // holds, in the chosen format.
    ShowValues(b, decimals);
    return true;
}

bool TFPPropPage::ReadWithDecimals(TChannel& b)
{
    // The readings go into locals, so the buffer changes only after every field has passed; the
    // changed flag is discarded.
    int32_t min = b.ScaledMin, max = b.ScaledMax, value = b.SimValue;
    int32_t adjValue = b.AdjValue, stepSmall = b.StepSmall, stepLarge = b.StepLarge;
    bool changed = false;
    // Only each field's own range is checked here, not Max against Min or Value against the range.
    // In the toggle handler, Collect checks those afterwards.
    if (!ValidateFixedEdit(edFPMin, min, changed, -LargestFixedValue, LargestFixedValue, lblFPMin->text(), true) ||
        !ValidateFixedEdit(edFPMax, max, changed, -LargestFixedValue, LargestFixedValue, lblFPMax->text(), true) ||
        !ValidateFixedEdit(edFPValue, value, changed, -LargestFixedValue, LargestFixedValue, FactoryDefaultPrefix + lblFPValue->text(), true))
        return false;
    if (cbFPAdjustable->isChecked() &&
        (!ValidateFixedEdit(edFPAdjValue, adjValue, changed, -LargestFixedValue, LargestFixedValue,
                            AdjustablePrefix + lblFPAdjValue->text(), true) ||
         !ValidateFixedEdit(edFPStepSizeSmall, stepSmall, changed, 0, LargestFixedValue, lblFPStepSizeSmall->text(), true) ||
         !ValidateFixedEdit(edFPStepSizeLarge, stepLarge, changed, 0, LargestFixedValue, lblFPStepSizeLarge->text(), true)))
        return false;
    b.ScaledMin = min;
    b.ScaledMax = max;
    b.SimValue = value;
    // Adjustable values are written back only while the box is checked, matching the fields that
    // were read.
    if (cbFPAdjustable->isChecked()) {
        b.AdjValue = adjValue;
        b.StepSmall = stepSmall;
        b.StepLarge = stepLarge;
    }
    return true;
}

void TFPPropPage::cbFPDecimalsClick()
{
    emit Changed();
    if (!buffer_)
        return;
    bool pending = false;
    // When the box turns on, Collect reads the shown numbers with decimals, stores Decimals as on
    // and redraws the values with two decimals.
    if (cbFPDecimals->isChecked()) {
        Collect(*buffer_, pending);
        return;
    }
    // Off: the values keep their decimals in the buffer before they show as
    // whole numbers. A bad field keeps the box on and everything as it was.
    if (!ReadWithDecimals(*buffer_)) {
        const QSignalBlocker blocker(cbFPDecimals);
        // The blocker keeps toggled and stateChanged quiet while the box is put back on.
        // setChecked does not emit clicked either, so this handler is not re-entered.
        cbFPDecimals->setChecked(true);
        return;
    }
    // The order matters here. The buffer first holds the decimal readings, then the fields show
    // them as whole numbers, and finally Collect reads those with decimals off and stores Decimals
    // as off.
    ShowValues(*buffer_, false);
    Collect(*buffer_, pending);
}

} // namespace vexa
