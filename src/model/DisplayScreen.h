#pragma once
// The operator's display of an HVQ master: 202 x 32 pixels, sent as four bands
// of 202 bytes (byte j of band i holds column j, rows 8i to 8i + 7, bit k being
// row 8i + k, set = dark), and the codes of its keys as the display message's
// answer and the key message carry them.

#include "model/IDPMsg.h"

#include <array>
#include <cstdint>

namespace vexa {

inline constexpr int DisplayWidth = 202;
inline constexpr int DisplayHeight = 32;
inline constexpr int DisplayBands = DisplayHeight / 8;
inline constexpr int DisplayScreenBytes = DisplayBands * DisplayWidth; // 808

enum TDisplayKey : uint16_t {
    dspNone = 0,
    dspESC = 1,
    dspDN = 2,
    dspUP = 3,
    dspF3 = 4,
    dspF2 = 5,
    dspF1 = 6,
};

class TDisplayPicture {
public:
    // Every pixel light.
    TDisplayPicture() = default;
    // The picture a screen reply carries; what it lacks of the 808 bytes stays light.
    static TDisplayPicture FromScreen(const TIDPMsg& screen);

    bool Dark(int column, int row) const;
    void SetDark(int column, int row, bool dark);
    // The band bytes as a screen reply carries them.
    const std::array<uint8_t, DisplayScreenBytes>& Bands() const { return bands_; }

private:
    std::array<uint8_t, DisplayScreenBytes> bands_{};
};

} // namespace vexa
