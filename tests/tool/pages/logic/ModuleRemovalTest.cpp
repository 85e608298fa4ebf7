/*
 * Tests the checks AskModuleRemoval makes before a module may go. A missing module, a module that
 * still has channels, and a master with expansion modules are each refused with an information
 * box. Otherwise a confirmation is asked, and only Yes returns the module, which is still in the
 * application afterwards. The tests pin both the order of the checks and the exact box texts,
 * kinds and buttons.
 */
#include "tool/pages/ModuleRemoval.h"

#include "ScriptedUserInteraction.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/MessageBoxTypes.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vexa;

namespace {

// The tests treat module number 0 as the master and GJA number 1 as an expansion module.
constexpr TModuleId HvqMaster = MakeModuleId(mtHVQ, 0);
constexpr TModuleId GjaA1 = MakeModuleId(mtGJA, 1);
constexpr TModuleId Wyk2Master = MakeModuleId(mtWYK2, 0);

// Places the channel by setting its module type, module number and channel number fields directly,
// without an id.
void AddChannel(TApplInfo& appl, uint8_t kind, TModuleId module, uint8_t number)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->ModuleType = ModuleIdType(module);
    channel->ModuleNumber = ModuleIdNumber(module);
    channel->Number = number;
    appl.AddChannel(std::move(channel));
}

class ModuleRemovalTest : public ::testing::Test {
protected:
    ScriptedUserInteraction user;
    TApplInfo appl;
};

TEST_F(ModuleRemovalTest, NoSuchModuleIsRefused)
{
    appl.AddModule(HvqMaster);
    EXPECT_EQ(AskModuleRemoval(appl, GjaA1), nullptr);
    // An id of -1 matches no module and gets the same "select a module" box, with help context 0.
    EXPECT_EQ(AskModuleRemoval(appl, -1), nullptr);
    ASSERT_EQ(user.boxes.size(), 2u);
    EXPECT_EQ(user.boxes[0].Text, "Please select a module and try again.");
    EXPECT_EQ(user.boxes[0].Kind, mkInformation);
    EXPECT_EQ(user.boxes[0].Buttons, unsigned(mbOK));
    EXPECT_EQ(user.boxes[0].HelpContext, 0);
}

TEST_F(ModuleRemovalTest, AModuleWithAChannelIsRefusedUntilTheChannelIsGone)
{
    appl.AddModule(HvqMaster);
    appl.AddModule(GjaA1);
    AddChannel(appl, ctDOUT, GjaA1, 3);
    EXPECT_EQ(AskModuleRemoval(appl, GjaA1), nullptr);
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].Text,
              "All channels on this module must be removed before you can remove the module itself.");
    EXPECT_EQ(user.boxes[0].Kind, mkInformation);
    EXPECT_EQ(user.boxes[0].Buttons, unsigned(mbOK));

    // Once the channel is removed, the same module passes the checks and the confirmation is
    // asked.
    appl.RemoveChannel(appl.FindChannel(MakeChannelId(ctDOUT, mtGJA, 1, 3)));
    user.answers = {mrYes};
    EXPECT_EQ(AskModuleRemoval(appl, GjaA1), appl.FindModule(GjaA1));
    ASSERT_EQ(user.boxes.size(), 2u);
    EXPECT_EQ(user.boxes[1].Text, "Module \"" + appl.FindModule(GjaA1)->GetFullCaption() +
                                      "\" will be removed. This cannot be undone. Do you want to proceed?");
    EXPECT_EQ(user.boxes[1].Kind, mkConfirmation);
    EXPECT_EQ(user.boxes[1].Buttons, unsigned(mbYes | mbNo));
    // Asking changes nothing.
    EXPECT_NE(appl.FindModule(GjaA1), nullptr);
}

TEST_F(ModuleRemovalTest, AMasterWithExpansionModulesIsRefusedEvenWithoutChannels)
{
    appl.AddModule(HvqMaster);
    appl.AddModule(GjaA1);
    EXPECT_EQ(AskModuleRemoval(appl, HvqMaster), nullptr);
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].Text,
              "The master module cannot be removed when there are expansion modules connected to it.");
    EXPECT_EQ(user.boxes[0].Kind, mkInformation);
}

// The master has both a channel and an expansion module, but only the channel message appears, so
// the channel check comes first.
TEST_F(ModuleRemovalTest, ChannelsAreRefusedBeforeTheMasterRule)
{
    appl.AddModule(HvqMaster);
    appl.AddModule(GjaA1);
    AddChannel(appl, ctMAC, HvqMaster, 0);
    EXPECT_EQ(AskModuleRemoval(appl, HvqMaster), nullptr);
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].Text,
              "All channels on this module must be removed before you can remove the module itself.");
}

TEST_F(ModuleRemovalTest, AMasterAloneGoesAfterConfirmation)
{
    // A master with no expansion modules goes on to the confirmation, and No returns nullptr.
    appl.AddModule(Wyk2Master);
    user.answers = {mrNo};
    EXPECT_EQ(AskModuleRemoval(appl, Wyk2Master), nullptr);
    user.answers = {mrYes};
    EXPECT_EQ(AskModuleRemoval(appl, Wyk2Master), appl.FindModule(Wyk2Master));
    ASSERT_EQ(user.boxes.size(), 2u);
    EXPECT_EQ(user.boxes[0].Kind, mkConfirmation);
}

TEST_F(ModuleRemovalTest, OnlyYesConfirms)
{
    appl.AddModule(HvqMaster);
    appl.AddModule(GjaA1);
    // Any answer other than Yes, including OK and Cancel, refuses the removal. Each attempt shows
    // one box, three in all.
    for (int answer : {mrNo, mrCancel, mrOk}) {
        user.answers = {answer};
        EXPECT_EQ(AskModuleRemoval(appl, GjaA1), nullptr) << answer;
    }
    EXPECT_EQ(user.boxes.size(), 3u);
}

} // namespace
