#pragma once
// The raw ("Min [bit]", "Max [bit]") and scaled ("Scaled min", "Scaled max")
// range of an analog J1939 signal, as the analog input and output pages show
// and collect it.

#include <cstdint>

class QLabel;
class QLineEdit;

namespace vexa {

class TChannel;

struct TJ1939RangeEdits {
    QLabel* lblMin = nullptr;
    QLineEdit* edMin = nullptr;
    QLabel* lblMax = nullptr;
    QLineEdit* edMax = nullptr;
    QLabel* lblScMin = nullptr;
    QLineEdit* edScMin = nullptr;
    QLabel* lblScMax = nullptr;
    QLineEdit* edScMax = nullptr;

    // The buffer's raw and scaled ranges; rawMinZero shows "0" as the raw
    // minimum (after a range calculation).
    void Show(const TChannel& buffer, bool rawMinZero = false) const;
    // Raw minimum and maximum within 0 - largestRaw, then the scaled ones
    // within -32000.00 - 32000.00; neither pair may be equal.
    bool Collect(TChannel& buffer, bool& pending, uint64_t largestRaw) const;
};

} // namespace vexa
