/*
 * Moves the raw and scaled range of an analog J1939 signal between a channel buffer and four
 * edits. Show writes the buffer's values, the scaled ones as fixed-point text; Collect validates
 * the raw pair, then the scaled pair, and stops at the first failure.
 */
#include "editors/j1939/J1939RangeEdits.h"

#include "desktop/ValidatedEdits.h"
#include "editors/EditorMessages.h"
#include "editors/inputs/ScaledInputPage.h"
#include "model/Channel.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace vexa {

void TJ1939RangeEdits::Show(const TChannel& buffer, bool rawMinZero) const
{
    edMin->setText(rawMinZero ? QStringLiteral("0") : QString::number(buffer.MinBits));
    edMax->setText(QString::number(buffer.MaxBits));
    edScMin->setText(FixedText(buffer.ScaledMin));
    edScMax->setText(FixedText(buffer.ScaledMax));
}

bool TJ1939RangeEdits::Collect(TChannel& b, bool& pending, uint64_t largestRaw) const
{
    // The largest raw value is clamped to the 32-bit range the raw fields hold;
    // RawMaximumOfBits(32) gives 4294967295, which fits exactly.
    const auto largest =
        static_cast<uint32_t>(std::min<uint64_t>(largestRaw, std::numeric_limits<uint32_t>::max()));
    if (!ValidateCardinalEdit(edMin, b.MinBits, pending, 0, largest, lblMin->text()) ||
        !ValidateCardinalEdit(edMax, b.MaxBits, pending, 0, largest, lblMax->text()) ||
        !CheckNotSame(b.MinBits == b.MaxBits, lblMin->text(), lblMax->text(), edMax))
        return false;
    // Reached only after the raw pair passed. Either scaled value may be the larger; only equality
    // is refused.
    return ValidateFixedEdit(edScMin, b.ScaledMin, pending, -LargestFixedValue, LargestFixedValue, lblScMin->text(), true) &&
           ValidateFixedEdit(edScMax, b.ScaledMax, pending, -LargestFixedValue, LargestFixedValue, lblScMax->text(), true) &&
           CheckNotSame(b.ScaledMin == b.ScaledMax, lblScMin->text(), lblScMax->text(), edScMax);
}

} // namespace vexa
