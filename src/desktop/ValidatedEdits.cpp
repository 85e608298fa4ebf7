/*
 * Validates line edits that hold numbers or phone numbers: each function passes the edit's text to
 * a checker that yields a verdict, Refuse handles a rejection and Store commits an accepted value.
 * The four whole-number edits share one template and differ only in type and in the wide flag the
 * unsigned 32-bit edit passes. Fixed-point edits without decimals go through the integer edit on
 * whole units; decimal edits use the locale's notation both for reading and for writing back.
 */
#include "desktop/ValidatedEdits.h"

#include "desktop/FormHelpers.h"
#include "desktop/LocaleDecimalSeparator.h"
#include "desktop/MessageDlg.h"
#include "desktop/NumberEditRules.h"
#include "desktop/PhoneNumberRule.h"

#include <QLineEdit>

namespace vexa {

namespace {

bool Refuse(QLineEdit* edit, const std::string& message)
{
    // The edit takes the focus before the error box, so the user comes back to the field that was
    // refused.
    FocusControlOnPage(edit);
    ShowMessageBox(QString::fromStdString(message), mkError, mbOK, 0, 2);
    return false;
}

template <typename T>
void Store(QLineEdit* edit, T& value, bool& changed, T accepted, const std::string& text)
{
    // When the accepted value equals the stored one, neither the value, the changed flag nor the
    // edit's text is touched.
    if (accepted == value)
        return;
    value = accepted;
    changed = true;
    edit->setText(QString::fromStdString(text));
}

template <typename T>
bool ValidateWholeNumberEdit(QLineEdit* edit, T& value, bool& changed, T min, T max, const QString& caption,
                             bool wide = false)
{
    const auto verdict = CheckIntegerEditText(edit->text().toStdString(), min, max, caption.toStdString(), wide);
    if (!verdict.valid)
        return Refuse(edit, verdict.message);
    Store(edit, value, changed, static_cast<T>(verdict.value), std::to_string(verdict.value));
    return true;
}

} // namespace

bool ValidateSmallIntEdit(QLineEdit* edit, int16_t& value, bool& changed, int16_t min, int16_t max,
                          const QString& caption)
{
    return ValidateWholeNumberEdit(edit, value, changed, min, max, caption);
}

bool ValidateWordEdit(QLineEdit* edit, uint16_t& value, bool& changed, uint16_t min, uint16_t max,
                      const QString& caption)
{
    return ValidateWholeNumberEdit(edit, value, changed, min, max, caption);
}

bool ValidateIntegerEdit(QLineEdit* edit, int32_t& value, bool& changed, int32_t min, int32_t max,
                         const QString& caption)
{
    return ValidateWholeNumberEdit(edit, value, changed, min, max, caption);
}

bool ValidateCardinalEdit(QLineEdit* edit, uint32_t& value, bool& changed, uint32_t min, uint32_t max,
                          const QString& caption)
{
    return ValidateWholeNumberEdit(edit, value, changed, min, max, caption, true);
}

bool ValidateFixedEdit(QLineEdit* edit, int32_t& value, bool& changed, int32_t min, int32_t max,
                       const QString& caption, bool showDecimals)
{
    if (!showDecimals) {
        // Whole units: the integer edit on the truncated values.
        int32_t whole = value / 256;
        bool wholeChanged = false;
        if (!ValidateIntegerEdit(edit, whole, wholeChanged, min / 256, max / 256, caption))
            return false;
        // Only a changed whole number replaces value, so leaving "2" as shown keeps 640 with its
        // fraction, while typing 3 stores 768.
        if (wholeChanged) {
            value = whole * 256;
            changed = true;
        }
        return true;
    }
    const TDecimalNotation notation = LocaleDecimalNotation();
    const auto verdict = CheckFixedEditText(edit->text().toStdString(), value, min, max, caption.toStdString(), notation);
    if (!verdict.valid)
        return Refuse(edit, verdict.message);
    Store(edit, value, changed, verdict.value, FixedEditText(verdict.value, notation.DecimalSeparator));
    return true;
}

bool ValidateSingleEdit(QLineEdit* edit, float& value, bool& changed, float min, float max, const QString& caption,
                        int decimals)
{
    const TDecimalNotation notation = LocaleDecimalNotation();
    const auto verdict =
        CheckSingleEditText(edit->text().toStdString(), value, min, max, caption.toStdString(), notation, decimals);
    if (!verdict.valid)
        return Refuse(edit, verdict.message);
    Store(edit, value, changed, verdict.value, SingleEditText(verdict.value, notation.DecimalSeparator, decimals));
    return true;
}

bool ValidatePhoneEdit(QLineEdit* edit, QString& number, bool& changed, bool allowWildcard)
{
    const QString text = edit->text();
    if (const auto error = PhoneNumberError(text.toStdString(), allowWildcard))
        return Refuse(edit, *error);
    // The phone number is stored as the edit's exact text, and nothing is written back to the
    // edit.
    if (text != number) {
        number = text;
        changed = true;
    }
    return true;
}

} // namespace vexa
