// Storing the module properties: the module takes the copy, the application
// is marked changed, the J1939 output channels take a new source address, and
// a new CAN address moves the module or switches it with the module there.

#include "tool/modprops/ModulePropStore.h"

#include "ScriptedUserInteraction.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/GraphInfo.h"
#include "model/MessageBoxTypes.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "tool/modprops/ModulePropCheck.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vexa;

namespace {

constexpr TModuleId HvqId = MakeModuleId(mtHVQ, 0);
constexpr TModuleId Gja1 = MakeModuleId(mtGJA, 1);
constexpr TModuleId Gja2 = MakeModuleId(mtGJA, 2);
constexpr TModuleId Gjf2 = MakeModuleId(mtGJF2, 0);
constexpr TModuleId Wyk8 = MakeModuleId(mtWYK8, 0);

// Builds a channel of the given kind placed on the module's type and number, hands ownership to
// appl, and returns the pointer that appl now keeps.
TChannel* AddChannel(TApplInfo& appl, uint8_t kind, TModuleId module, uint8_t number, const std::string& name)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->ModuleType = ModuleIdType(module);
    channel->ModuleNumber = ModuleIdNumber(module);
    channel->Number = number;
    channel->Name1 = name;
    return appl.AddChannel(std::move(channel));
}

// The dialog's OK on a module of appl: checks, then stores when changed.
struct Dialog {
    // Works on the module object held inside appl. The copy and the fields are taken from it as
    // the dialog does on opening.
    Dialog(TApplInfo& appl, TModuleId id) : appl(appl), module(appl.FindModule(id)), copy(0)
    {
        copy.Assign(*module);
        input = ModulePropInputFor(*module);
    }
    TModulePropVerdict Ok()
    {
        TModulePropVerdict verdict = CollectModuleProps(*module, copy, input);
        // StoreModuleProps runs only for an accepted, changed verdict, so a refused or unchanged
        // OK leaves appl and stored as they were.
        if (verdict.accepted && verdict.changed)
            stored = StoreModuleProps(appl, *module, copy, verdict.newId);
        return verdict;
    }

    TApplInfo& appl;
    TModule* module;
    TModule copy;
    TModulePropInput input;
    // Result of the last store: the module object now holding the properties, and whether it
    // moved.
    TModulePropStored stored;
};

class ModulePropStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three modules; GJA 1 gets VIN 0 and DOUT 3, GJA 2 gets VIN 0. Saved and Sent start true
        // so that a store can be seen clearing them.
        for (TModuleId id : {HvqId, Gja1, Gja2})
            appl.AddModule(id);
        AddChannel(appl, ctVIN, Gja1, 0, "Level");
        AddChannel(appl, ctDOUT, Gja1, 3, "Valve");
        AddChannel(appl, ctVIN, Gja2, 0, "Speed");
        appl.Saved = appl.Sent = true;
    }

    std::string NameAt(uint8_t kind, TModuleId module, uint8_t number) const
    {
        // Looks the channel up by its full id, so a test sees which channel sits at an address
        // after a move; "(none)" marks an empty slot.
        const TChannel* channel = appl.FindChannel(MakeChannelId(kind, ModuleIdType(module), ModuleIdNumber(module), number));
        return channel ? channel->Name1 : std::string("(none)");
    }

    TApplInfo appl;
    // Collects the message boxes shown in boxes and supplies the scripted replies from answers.
    ScriptedUserInteraction user;
};

TEST_F(ModulePropStoreTest, ANewNameIsStoredAndMarksTheApplicationChanged)
{
    Dialog dialog(appl, Gja1);
    dialog.input.name1 = "Boom";
    ASSERT_TRUE(dialog.Ok().changed);
    EXPECT_EQ(appl.FindModule(Gja1)->Name1, "Boom");
    EXPECT_FALSE(appl.Saved);
    EXPECT_FALSE(appl.Sent);
    // A name change alone asks the user nothing.
    EXPECT_TRUE(user.boxes.empty());
}

TEST_F(ModulePropStoreTest, OkWithoutChangeMarksNothing)
{
    Dialog dialog(appl, Gja1);
    EXPECT_FALSE(dialog.Ok().changed);
    EXPECT_TRUE(appl.Saved);
    EXPECT_TRUE(appl.Sent);
}

TEST_F(ModulePropStoreTest, AFreeAddressIsAskedForAndTakesTheChannels)
{
    // The one scripted Yes confirms the move question.
    user.answers = {mrYes};
    Dialog dialog(appl, Gja1);
    dialog.input.addressIndex = 3;
    ASSERT_TRUE(dialog.Ok().changed);
    ASSERT_EQ(user.boxes.size(), 1u);
    // The module's full caption as it was asked about.
    EXPECT_EQ(user.boxes[0].Text, "Do you want to move module \"VEXA GJA-A1\" from CAN address 1 to CAN address 3?");
    EXPECT_EQ(user.boxes[0].Kind, mkConfirmation);
    EXPECT_EQ(user.boxes[0].Buttons, unsigned(mbYes | mbNo));
    // Nothing is left at address 1. stored.module is the object now at address 3, and both
    // channels followed it with their kinds and numbers.
    EXPECT_FALSE(appl.FindModule(Gja1));
    EXPECT_EQ(dialog.stored.module, appl.FindModule(MakeModuleId(mtGJA, 3)));
    EXPECT_TRUE(dialog.stored.moved);
    EXPECT_EQ(NameAt(ctVIN, MakeModuleId(mtGJA, 3), 0), "Level");
    EXPECT_EQ(NameAt(ctDOUT, MakeModuleId(mtGJA, 3), 3), "Valve");
    EXPECT_EQ(NameAt(ctVIN, Gja1, 0), "(none)");
}

TEST_F(ModulePropStoreTest, AnotherGjasAddressSwitchesBothModulesWithTheirChannels)
{
    user.answers = {mrYes};
    Dialog dialog(appl, Gja1);
    dialog.input.name1 = "Boom";
    // GJA 2's name is set in appl directly, so it appears in the switch question and travels with
    // that module.
    appl.FindModule(Gja2)->Name1 = "Winch";
    dialog.input.addressIndex = 2;
    ASSERT_TRUE(dialog.Ok().changed);
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].Text, "Do you want to switch CAN address between module \"VEXA GJA-A1: Boom\" and "
                                  "module \"VEXA GJA-A2: Winch\"?");

    EXPECT_EQ(appl.FindModule(Gja2)->Name1, "Boom");
    EXPECT_EQ(appl.FindModule(Gja1)->Name1, "Winch");
    EXPECT_EQ(appl.GetModuleCount(), 3u);
    // The switch keeps the count at three and leaves no module at SpareModuleNumber.
    EXPECT_FALSE(appl.FindModule(MakeModuleId(mtGJA, SpareModuleNumber)));
    EXPECT_EQ(NameAt(ctVIN, Gja2, 0), "Level");
    EXPECT_EQ(NameAt(ctDOUT, Gja2, 3), "Valve");
    EXPECT_EQ(NameAt(ctVIN, Gja1, 0), "Speed");
    EXPECT_EQ(NameAt(ctDOUT, Gja1, 3), "(none)");
    // DOUT 3 moved with its module to address 2, leaving none at address 1, and no channel was
    // added or lost.
    EXPECT_EQ(appl.GetChannelCount(), 3u);
    EXPECT_EQ(dialog.stored.module, appl.FindModule(Gja2));
    EXPECT_TRUE(dialog.stored.moved);
}

TEST_F(ModulePropStoreTest, NoKeepsTheAddressAndStoresTheRest)
{
    user.answers = {mrNo};
    Dialog dialog(appl, Gja1);
    dialog.input.name1 = "Boom";
    dialog.input.addressIndex = 2;
    // Answering No drops only the address part: the name is still stored, the application is
    // marked unsaved, and no channel moves.
    ASSERT_TRUE(dialog.Ok().changed);
    EXPECT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(appl.FindModule(Gja1)->Name1, "Boom");
    EXPECT_EQ(appl.FindModule(Gja2)->Name1, "");
    EXPECT_EQ(NameAt(ctVIN, Gja1, 0), "Level");
    EXPECT_EQ(NameAt(ctVIN, Gja2, 0), "Speed");
    EXPECT_FALSE(dialog.stored.moved);
    EXPECT_FALSE(appl.Saved);
}

TEST_F(ModulePropStoreTest, ASwitchReplacesTheChannelObjectsThroughOnePlace)
{
    // A view holding channels by pointer (the graph log's slots) follows them.
    TGraphInfo graph;
    graph.ApplInfo = &appl;
    graph.Channels[0] = appl.FindChannel(MakeChannelId(ctVIN, mtGJA, 1, 0));
    graph.Channels[1] = appl.FindChannel(MakeChannelId(ctVIN, mtGJA, 2, 0));
    graph.ChannelCount = 2;
    // The hook receives the old channel and its replacement. Updating the graph's slot keeps it
    // from pointing at a channel object the switch replaced.
    appl.OnChannelReplaced = [&graph](const TChannel* old, TChannel* replacement) {
        graph.ReplaceChannel(old, replacement);
    };
    user.answers = {mrYes};
    Dialog dialog(appl, Gja1);
    dialog.input.addressIndex = 2;
    ASSERT_TRUE(dialog.Ok().changed);
    EXPECT_EQ(graph.Channels[0], appl.FindChannel(MakeChannelId(ctVIN, mtGJA, 2, 0)));
    EXPECT_EQ(graph.Channels[0]->Name1, "Level");
    EXPECT_EQ(graph.Channels[1], appl.FindChannel(MakeChannelId(ctVIN, mtGJA, 1, 0)));
    EXPECT_EQ(graph.Channels[1]->Name1, "Speed");
    // Slot 2 was never filled and stays null.
    EXPECT_EQ(graph.Channels[2], nullptr);
}

class J1939SourceAddress : public ::testing::Test {
protected:
    void SetUp() override
    {
        appl.AddModule(Wyk8);
        // A WYK8 with one channel of each J1939 output kind and one VIN, all set to source address
        // 39.
        for (uint8_t kind : {uint8_t{ctJGAS}, uint8_t{ctJAOUT}, uint8_t{ctJDOUT}, uint8_t{ctVIN}})
            AddChannel(appl, kind, Wyk8, 0, "J")->SetJ1939SourceAddress(39);
    }
    std::vector<int> Addresses() const
    {
        // Addresses in appl's channel order, so two calls can be compared as vectors.
        std::vector<int> addresses;
        for (const auto& channel : appl.Channels())
            addresses.push_back(channel->GetJ1939SourceAddress());
        return addresses;
    }

    TApplInfo appl;
    ScriptedUserInteraction user;
};

TEST_F(J1939SourceAddress, ReachesTheJ1939OutputChannelsWhenStored)
{
    Dialog dialog(appl, Wyk8);
    dialog.input.senderAddress = "200";
    ASSERT_TRUE(dialog.Ok().changed);
    EXPECT_EQ(appl.FindModule(Wyk8)->SenderAddress, 200);
    for (const auto& channel : appl.Channels())
        EXPECT_EQ(channel->GetJ1939SourceAddress(), channel->Kind == ctVIN ? 39 : 200) << int(channel->Kind);
}

TEST_F(J1939SourceAddress, ARefusedFieldAfterItLeavesTheChannelsAsTheyWere)
{
    const std::vector<int> before = Addresses();
    Dialog dialog(appl, Wyk8);
    dialog.input.senderAddress = "200";
    dialog.input.pinUsed = true;
    dialog.input.pin = "12";
    // The sender address passes, but the PIN after it is refused. The store never runs, so
    // channels and module keep 39.
    const TModulePropVerdict verdict = dialog.Ok();
    EXPECT_FALSE(verdict.accepted);
    EXPECT_EQ(verdict.field, mpfPin);
    // Then Cancel: nothing is stored.
    EXPECT_EQ(Addresses(), before);
    EXPECT_EQ(appl.FindModule(Wyk8)->SenderAddress, 39);
}

TEST(ModulePropStore, OnlyTheFmiTextsOfAGjf2AreStored)
{
    TApplInfo appl;
    appl.AddModule(HvqId);
    appl.AddModule(Gjf2);
    appl.Saved = appl.Sent = true;
    Dialog dialog(appl, Gjf2);
    dialog.copy.FmiTexts[3][0] = "Voltage above normal";
    dialog.copy.FmiTexts[3][1] = "Spannung zu hoch";
    // The FMI texts are the only edit, and storing them still marks the application unsaved.
    ASSERT_TRUE(dialog.Ok().changed);
    EXPECT_EQ(appl.FindModule(Gjf2)->FmiTexts[3][0], "Voltage above normal");
    EXPECT_EQ(appl.FindModule(Gjf2)->FmiTexts[3][1], "Spannung zu hoch");
    EXPECT_FALSE(appl.Saved);
}

} // namespace
