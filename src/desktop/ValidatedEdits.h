#pragma once
// Validated edits: each reads its edit, and on a bad text focuses the edit,
// tells the user why (error box) and returns false, leaving Value and Changed
// alone. On a good text that differs from Value it stores the value, sets
// Changed (never clears it) and writes the value's own text back (007 -> 7).
// Limits given the wrong way round are swapped. Decimal edits show and read
// the user's locale's decimal separator, and an edit whose text is still the
// one written for Value keeps Value exactly (it may hold more decimals than
// the edit shows).

#include <QString>

#include <cstdint>

class QLineEdit;

namespace vexa {

bool ValidateSmallIntEdit(QLineEdit* edit, int16_t& value, bool& changed, int16_t min, int16_t max,
                          const QString& caption);
bool ValidateWordEdit(QLineEdit* edit, uint16_t& value, bool& changed, uint16_t min, uint16_t max,
                      const QString& caption);
bool ValidateIntegerEdit(QLineEdit* edit, int32_t& value, bool& changed, int32_t min, int32_t max,
                         const QString& caption);
bool ValidateCardinalEdit(QLineEdit* edit, uint32_t& value, bool& changed, uint32_t min, uint32_t max,
                          const QString& caption);
// The largest 24.8 fixed-point value the edits take (32000.00).
inline constexpr int32_t LargestFixedValue = 32000 * 256;
// Value, min and max are 24.8 fixed point. With showDecimals the edit holds a
// decimal number (written back with two decimals); without, whole units.
bool ValidateFixedEdit(QLineEdit* edit, int32_t& value, bool& changed, int32_t min, int32_t max,
                       const QString& caption, bool showDecimals);
// An edit that shows fewer decimals gives their number: left as shown, it
// keeps the value it stands for.
bool ValidateSingleEdit(QLineEdit* edit, float& value, bool& changed, float min, float max, const QString& caption,
                        int decimals = 2);
// Digits, "+" first only and, when allowed, "*" wildcards at the end.
bool ValidatePhoneEdit(QLineEdit* edit, QString& number, bool& changed, bool allowWildcard);

} // namespace vexa
