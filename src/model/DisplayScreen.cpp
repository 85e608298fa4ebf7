/*
 * Holds the display's pixels in the wire's band layout, so a screen reply copies in as it stands,
 * and each pixel is read and set as one bit.
 */
#include "model/DisplayScreen.h"

#include <algorithm>

namespace vexa {

TDisplayPicture TDisplayPicture::FromScreen(const TIDPMsg& screen)
{
    TDisplayPicture picture;
    const size_t count = std::min<size_t>(screen.GetDataLength(), DisplayScreenBytes);
    std::copy_n(screen.Data().begin(), count, picture.bands_.begin());
    return picture;
}

bool TDisplayPicture::Dark(int column, int row) const
{
    if (column < 0 || column >= DisplayWidth || row < 0 || row >= DisplayHeight)
        return false;
    // For example, column 5, row 10 is band 1, byte 1 * 202 + 5 = 207, bit 2. Coordinates outside
    // the display read as light, and SetDark ignores them.
    return (bands_[size_t(row / 8 * DisplayWidth + column)] >> (row % 8)) & 1;
}

void TDisplayPicture::SetDark(int column, int row, bool dark)
{
    if (column < 0 || column >= DisplayWidth || row < 0 || row >= DisplayHeight)
        return;
    uint8_t& byte = bands_[size_t(row / 8 * DisplayWidth + column)];
    const auto bit = static_cast<uint8_t>(1u << (row % 8));
    byte = dark ? uint8_t(byte | bit) : uint8_t(byte & ~bit);
}

} // namespace vexa
