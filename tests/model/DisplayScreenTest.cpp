// The display's picture as the screen reply carries it: four bands of 202
// bytes, each byte one column of eight rows with bit k the row 8i + k.

#include "model/DisplayScreen.h"

#include "model/IDPCommands.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vexa;

TEST(DisplayScreenTest, BandByteHoldsEightRowsOfItsColumn)
{
    TIDPMsg screen(cmdScreen);
    std::vector<uint8_t> bytes(DisplayScreenBytes, 0);
    bytes[1 * DisplayWidth + 5] = 0x81;  // band 1, column 5
    bytes[3 * DisplayWidth + 201] = 0x80; // the last pixel
    screen.SetData(bytes);
    const TDisplayPicture picture = TDisplayPicture::FromScreen(screen);
    EXPECT_TRUE(picture.Dark(5, 8));
    EXPECT_TRUE(picture.Dark(5, 15));
    for (int row : {7, 9, 10, 14, 16})
        EXPECT_FALSE(picture.Dark(5, row)) << row;
    EXPECT_FALSE(picture.Dark(4, 8));
    EXPECT_FALSE(picture.Dark(6, 15));
    EXPECT_TRUE(picture.Dark(201, 31));
    EXPECT_FALSE(picture.Dark(202, 31)); // outside
}

TEST(DisplayScreenTest, ShortReplyLeavesTheRestLightAndSetDarkRoundTrips)
{
    TIDPMsg screen(cmdScreen);
    const uint8_t first[] = {0xFF, 0x01};
    screen.SetData(first);
    const TDisplayPicture picture = TDisplayPicture::FromScreen(screen);
    for (int row = 0; row < 8; ++row)
        EXPECT_TRUE(picture.Dark(0, row));
    EXPECT_TRUE(picture.Dark(1, 0));
    EXPECT_FALSE(picture.Dark(1, 1));
    EXPECT_FALSE(picture.Dark(2, 0));

    TDisplayPicture drawn;
    drawn.SetDark(5, 8, true);
    drawn.SetDark(5, 15, true);
    EXPECT_EQ(drawn.Bands()[size_t(DisplayWidth + 5)], 0x81);
    drawn.SetDark(5, 8, false);
    EXPECT_EQ(drawn.Bands()[size_t(DisplayWidth + 5)], 0x80);
}
