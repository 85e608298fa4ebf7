/*
 * Tests the message box's layout rules, which need no widgets. Each message kind maps to a caption
 * suffix and a face, and kinds outside the four known ones take the Error look. A button bit mask
 * fills three row positions from the right in bit order, and only the first three set bits are
 * kept. The second argument of LayoutMessageBoxButtons is the bit index of the default button;
 * that position becomes the default only if its button is shown.
 */
#include "desktop/MessageBoxLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vexa;

namespace {

// Captions of the three row positions, "" where the position stays hidden.
std::vector<std::string> Captions(const MessageBoxButtonRow& row)
{
    std::vector<std::string> captions;
    for (const auto& button : row.positions)
        captions.push_back(button ? button->caption : "");
    return captions;
}

} // namespace

TEST(MessageBoxLayout, KindsGiveCaptionSuffixAndFace)
{
    struct Row {
        int kind;
        std::string suffix;
        TFaces face;
    };
    const Row rows[] = {
        {mkWarning, ": Warning", feWarning},   {mkError, ": Error", feError},
        {mkInformation, ": Information", feInfo}, {mkConfirmation, ": Confirmation", feConfirm},
        {5, ": Error", feError},               {-1, ": Error", feError},
    };
    for (const Row& row : rows) {
        const MessageKindLook look = LookOfMessageKind(row.kind);
        EXPECT_EQ(look.captionSuffix, row.suffix) << "kind " << row.kind;
        EXPECT_EQ(look.face, row.face) << "kind " << row.kind;
    }
}

TEST(MessageBoxLayout, ButtonsAreRightAlignedInBitOrderAndStopAfterThree)
{
    // All eight bits are set, but only Yes, No and OK fit; the default index 7 names Exit, which
    // is dropped.
    const MessageBoxButtonRow all = LayoutMessageBoxButtons(0xFF, 7);
    EXPECT_EQ(Captions(all), (std::vector<std::string>{"&Yes", "&No", "&OK"}));
    EXPECT_FALSE(all.defaultPosition().has_value()) << "Exit is not shown, so nothing is default";

    const MessageBoxButtonRow retry = LayoutMessageBoxButtons(mbRetry | mbExit, 5);
    EXPECT_EQ(Captions(retry), (std::vector<std::string>{"", "&Retry", "&Exit"}));
    EXPECT_EQ(retry.positions[1]->modalResult, mrRetry);
    EXPECT_EQ(retry.positions[2]->modalResult, mrExit);
    EXPECT_EQ(retry.defaultPosition(), 1);
    // Neither Retry nor Exit gives an escape result.
    EXPECT_FALSE(retry.escapeResult().has_value());
}

TEST(MessageBoxLayout, EveryButtonHasItsCaptionAndResult)
{
    const std::vector<std::pair<std::string, int>> expected = {
        {"&Yes", mrYes},     {"&No", mrNo},       {"&OK", mrOk},         {"&Cancel", mrCancel},
        {"&Abort", mrAbort}, {"&Retry", mrRetry}, {"&Ignore", mrIgnore}, {"&Exit", mrExit},
    };
    for (int index = 0; index < 8; ++index) {
        // Each bit on its own lands in the rightmost position, and passing its own index as the
        // default makes it the default.
        const MessageBoxButtonRow row = LayoutMessageBoxButtons(1u << index, index);
        ASSERT_TRUE(row.positions[2].has_value());
        EXPECT_EQ(row.positions[2]->caption, expected[static_cast<size_t>(index)].first);
        EXPECT_EQ(row.positions[2]->modalResult, expected[static_cast<size_t>(index)].second);
        EXPECT_EQ(row.defaultPosition(), 2);
    }
}
