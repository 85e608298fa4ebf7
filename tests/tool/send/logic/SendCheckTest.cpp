// What the send dialog shows about an application: the error and warning
// trees with their groupings and counts, the limits of a VEXA system at their
// edges, the statistics, and whether the application may be sent.

#include "tool/send/SendCheck.h"

#include "model/AppError.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vexa;

namespace {

// The signature takes number before moduleNumber, but MakeChannelId takes them the other way
// round. The application takes ownership and returns the channel it now holds.
TChannel* Add(TApplInfo& appl, uint8_t kind, uint8_t moduleType, uint8_t number, uint8_t moduleNumber = 0)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->SetId(MakeChannelId(kind, moduleType, moduleNumber, number));
    return appl.AddChannel(std::move(channel));
}

// count channels of internal kinds on the master, none of them in error.
void AddChannels(TApplInfo& appl, int count)
{
    // The loops walk up to 3 kinds × 5 modules × 64 numbers = 960 distinct ids. The count is
    // compared before each channel is added, so a count of 0 adds none. A count of 351 fills all
    // 320 MEM ids and then 31 TMR ids.
    int added = 0;
    for (uint8_t kind : {ctMEM, ctTMR, ctALRM})
        for (uint8_t moduleNumber = 0; moduleNumber < 5; ++moduleNumber)
            for (uint8_t number = 0; number < 64; ++number) {
                if (added++ == count)
                    return;
                Add(appl, kind, mtHVQ, number, moduleNumber);
            }
}

const TCheckNode* Find(const std::vector<TCheckNode>& nodes, const std::string& text)
{
    // Returns the first node whose text matches exactly, or null if none does.
    for (const TCheckNode& node : nodes)
        if (node.Text == text)
            return &node;
    return nullptr;
}

// Only the top level is read; children are left out.
std::vector<std::string> Texts(const std::vector<TCheckNode>& nodes)
{
    std::vector<std::string> texts;
    for (const TCheckNode& node : nodes)
        texts.push_back(node.Text);
    return texts;
}

TApplInfo& WithMaster(TApplInfo& appl, uint16_t cycleTime = 50)
{
    // Adds master number 0 with the given cycle time, 50 by default. It returns the application so
    // that calls can be chained.
    appl.AddModule(MakeModuleId(mtHVQ, 0))->CycleTime = cycleTime;
    return appl;
}

} // namespace

TEST(SendCheck, TwoSharedPinErrorsGiveOnePinNodeWithTwoLeaves)
{
    TApplInfo appl;
    WithMaster(appl);
    appl.AddModule(MakeModuleId(mtNuv, 0));
    // DIN on pin 5 and DOUT on pin 0 of the same module are expected to clash as a shared pin.
    TChannel* din = Add(appl, ctDIN, mtNuv, 5);
    TChannel* dout = Add(appl, ctDOUT, mtNuv, 0);
    const TSendCheck check = RunSendCheck(appl, true);
    ASSERT_TRUE(check.Checked);
    EXPECT_TRUE(check.HasErrors);
    EXPECT_FALSE(check.SendEnabled);
    // An error sets Info to ContainsErrorsText and disables sending, even online.
    EXPECT_EQ(check.Info, ContainsErrorsText);
    // The tree nests as kind, then pin, then channels, and the kind's text carries its leaf count.
    ASSERT_EQ(Texts(check.Errors), std::vector<std::string>{"Shared pin conflict: 2"});
    const TCheckNode& kind = check.Errors.front();
    ASSERT_EQ(kind.Children.size(), 1u);
    const TCheckNode& pin = kind.Children.front();
    // The pin node is named by the module and pin; its leaves name each channel and point at it,
    // in the order din, dout.
    EXPECT_EQ(pin.Text, din->GetModuleAndPinText());
    ASSERT_EQ(pin.Children.size(), 2u);
    EXPECT_EQ(pin.Children[0].Text, din->GetDisplayName());
    EXPECT_EQ(pin.Children[0].Channel, din);
    EXPECT_EQ(pin.Children[1].Channel, dout);
}

TEST(SendCheck, LimitsHoldAtTheirEdges)
{
    struct Case {
        const char* Name;
        int Channels;
        int CurrentOutputs;
        // When set, this is also the master's cycle time.
        int GjaCycle; // 0: no GJA module
        std::vector<std::string> Errors;
    };
    const std::vector<Case> cases = {
        {"350 channels", 350, 0, 0, {NoErrorsText}},
        {"351 channels", 351, 0, 0, {"Too many channels. Max allowed is 350. You have 351 channels."}},
        {"48 outputs", 0, 48, 0, {NoErrorsText}},
        {"49 outputs", 0, 49, 0, {"Too many current and PWM outputs. Max allowed is 48. You have 49 in total."}},
        {"GJA cycle 49", 0, 0, 49, {GjaCycleTimeText}},
        {"GJA cycle 50", 0, 0, 50, {NoErrorsText}},
        {"GJA cycle 75", 0, 0, 75, {NoErrorsText}},
        {"GJA cycle 76", 0, 0, 76, {GjaCycleTimeText}},
        {"no GJA, cycle 20", 0, 0, 0, {NoErrorsText}},
    };
    for (const Case& c : cases) {
        TApplInfo appl;
        // A cycle time of 0 would mean no GJA module, so the master gets 20 instead.
        WithMaster(appl, static_cast<uint16_t>(c.GjaCycle ? c.GjaCycle : 20));
        if (c.GjaCycle)
            appl.AddModule(MakeModuleId(mtGJA, 0));
        AddChannels(appl, c.Channels);
        // Outputs fill 64 numbers per module number, so up to 64 of them stay on module 0.
        for (int i = 0; i < c.CurrentOutputs; ++i)
            Add(appl, ctCOUT, mtHVQ, static_cast<uint8_t>(i % 64), static_cast<uint8_t>(i / 64));
        const TSendCheck check = RunSendCheck(appl, true);
        EXPECT_EQ(Texts(check.Errors), c.Errors) << c.Name;
        // The check runs online, so sending follows the errors alone. It is allowed exactly when
        // the only error entry is NoErrorsText.
        EXPECT_EQ(check.SendEnabled, c.Errors.front() == NoErrorsText) << c.Name;
    }
}

TEST(SendCheck, DuplicateNamesAreGroupedByTheName)
{
    TApplInfo appl;
    WithMaster(appl);
    TChannel* first = Add(appl, ctVIN, mtHVQ, 1);
    TChannel* second = Add(appl, ctDIN, mtHVQ, 2);
    first->Name1 = second->Name1 = "Boom angle";
    const TSendCheck check = RunSendCheck(appl, true);
    const std::string kind = AppWarningKindNames[awkDuplicateName1];
    // The kind's text carries the count of channels that share the name.
    const TCheckNode* node = Find(check.Warnings, kind + ": 2");
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->Children.size(), 1u);
    // Duplicates are grouped under the shared name. The channel leaves show their location text,
    // not their display name as in the pin tree.
    EXPECT_EQ(node->Children[0].Text, "Boom angle");
    ASSERT_EQ(node->Children[0].Children.size(), 2u);
    EXPECT_EQ(node->Children[0].Children[0].Text, first->GetLocationText());
    EXPECT_EQ(node->Children[0].Children[1].Channel, second);
}

TEST(SendCheck, CorrectApplicationMaySendOnlyOnline)
{
    TApplInfo appl;
    WithMaster(appl);
    // The check still runs offline and finds no errors.
    const TSendCheck offline = RunSendCheck(appl, false);
    EXPECT_TRUE(offline.Checked);
    EXPECT_FALSE(offline.HasErrors);
    EXPECT_FALSE(offline.SendEnabled);
    // Sending is refused and Info gives MasterStoppedText instead of a connection error.
    EXPECT_EQ(offline.Info, MasterStoppedText);
    EXPECT_EQ(Texts(offline.Errors), std::vector<std::string>{NoErrorsText});
    EXPECT_EQ(Texts(offline.Warnings), std::vector<std::string>{NoWarningsText});
    // The same application run online may be sent.
    EXPECT_TRUE(RunSendCheck(appl, true).SendEnabled);
}

TEST(SendCheck, StatisticsCountModulesChannelsAndObjects)
{
    TApplInfo appl;
    // Modules() is read right after WithMaster, so front() is the master.
    WithMaster(appl).Modules().front()->Name1 = "Crane";
    appl.AddModule(MakeModuleId(mtGJF2, 1))->Name1 = "Motor";
    appl.AddModule(MakeModuleId(mtGJF2, 2))->Name1 = "Winch";
    TChannel* vin = Add(appl, ctVIN, mtHVQ, 1);
    Add(appl, ctVIN, mtHVQ, 2);
    Add(appl, ctDIN, mtGJF2, 0, 1);
    const TSendCheck check = RunSendCheck(appl, true);
    // Three top nodes count modules, channels and objects, and every one carries the statistics
    // image.
    ASSERT_EQ(Texts(check.Statistics), (std::vector<std::string>{"Modules: 3", "Channels: 3", "Objects: 0"}));
    for (const TCheckNode& top : check.Statistics)
        EXPECT_EQ(top.StateImage, StatisticsStateImage);

    const TCheckNode& modules = check.Statistics[0];
    EXPECT_EQ(Texts(modules.Children), (std::vector<std::string>{std::string(ModuleTypeNames[mtHVQ]) + ": 1",
                                                                  std::string(ModuleTypeNames[mtGJF2]) + ": 2"}));
    EXPECT_EQ(modules.Children[1].Children.size(), 2u);

    const TCheckNode& channels = check.Statistics[1];
    // Channels are grouped by kind, VIN before DIN here, and each leaf points at its channel.
    ASSERT_EQ(Texts(channels.Children), (std::vector<std::string>{std::string(ChannelKindNames[ctVIN]) + ": 2",
                                                                   std::string(ChannelKindNames[ctDIN]) + ": 1"}));
    EXPECT_EQ(channels.Children[0].Children[0].Channel, vin);
    EXPECT_EQ(channels.Children[0].Children[0].Text, vin->GetDisplayName());

    const TCheckNode& objects = check.Statistics[2];
    // The object groups and their subgroups are listed with zero counts even when the application
    // has no objects.
    EXPECT_EQ(Texts(objects.Children), (std::vector<std::string>{"Linear: 0", "Conditional: 0", "Mathematical: 0"}));
    EXPECT_EQ(Texts(objects.Children[0].Children),
              (std::vector<std::string>{"Controlling (+): 0", "Controlling (-): 0", "Limiting (+): 0",
                                        "Limiting (-): 0"}));
    EXPECT_EQ(Texts(objects.Children[1].Children),
              (std::vector<std::string>{"Activating: 0", "Locking: 0", "Blocking: 0"}));
    EXPECT_EQ(Texts(objects.Children[2].Children), (std::vector<std::string>{"Analog: 0", "Digital: 0"}));
}

TEST(SendCheck, LeavesAreCountedThroughAllLevels)
{
    // A node here is made of text, channel, state image and children.
    const auto leaf = [](const char* text) { return TCheckNode{text, nullptr, -1, {}}; };
    const TCheckNode pin{"pin", nullptr, -1, {leaf("a"), leaf("b")}};
    const TCheckNode tree{"kind", nullptr, -1, {pin, leaf("c")}};
    // Only nodes without children are counted: a, b and c give 3.
    EXPECT_EQ(CountLeaves(tree), 3);
    // The root itself is never counted, so a lone leaf gives 0.
    EXPECT_EQ(CountLeaves(leaf("leaf")), 0);
}

namespace {

const TCheckNode* FindStartingWith(const std::vector<TCheckNode>& nodes, const std::string& start)
{
    for (const TCheckNode& node : nodes)
        if (node.Text.rfind(start, 0) == 0)
            return &node;
    return nullptr;
}

const std::string ChangedTextsTitle = "Texts the master receives changed";

// The warning of the texts the master receives changed, when it gives their
// number as `count` and names as many; null otherwise (a failure).
const TCheckNode* ChangedTextsWarning(const TSendCheck& check, size_t count)
{
    const TCheckNode* texts = FindStartingWith(check.Warnings, ChangedTextsTitle);
    if (texts == nullptr) {
        ADD_FAILURE() << "no warning of changed texts";
        return nullptr;
    }
    EXPECT_EQ(texts->Text, ChangedTextsTitle + ": " + std::to_string(count));
    EXPECT_EQ(texts->Children.size(), count);
    // Null is returned when the child count is off, so the caller's ASSERT stops the test before
    // it indexes past the children.
    return texts->Children.size() == count ? texts : nullptr;
}

} // namespace

// Before a send, the warnings name every channel text that the master would
// receive other than the application holds it: a character its code page
// lacks ("€" arrives as "?") and a stored text longer than its slot (cut).
TEST(SendCheck, WarnsOfTextsTheMasterReceivesChanged)
{
    TApplInfo appl;
    WithMaster(appl);
    TChannel* tank = Add(appl, ctVIN, mtHVQ, 1);
    tank->Name1 = "Price €";
    tank->Name2 = "Tank";
    TChannel* message = Add(appl, ctIMSG, mtHVQ, 1);
    message->Name1 = message->Name2 = "Oil";
    // 52 characters are stored but only the first 31 arrive: "Hydraulic oil temperature too h".
    message->Texts[0] = "Hydraulic oil temperature too high - stop the engine";
    const TSendCheck check = RunSendCheck(appl, true);
    ASSERT_TRUE(check.Checked);
    const TCheckNode* texts = ChangedTextsWarning(check, 2);
    ASSERT_NE(texts, nullptr);
    // The children follow the channels' order: tank first, then message. Only tank's Name1 is
    // warned of; Name2 "Tank" arrives as stored.
    EXPECT_EQ(texts->Children[0].Channel, tank);
    EXPECT_EQ(texts->Children[0].Text,
              tank->GetDisplayName() + ": \"Price €\" arrives as \"Price ?\" (it cannot show \"€\")");
    EXPECT_EQ(texts->Children[1].Channel, message);
    EXPECT_EQ(texts->Children[1].Text, message->GetDisplayName() +
                                           ": \"Hydraulic oil temperature too high - stop the engine\" arrives as "
                                           "\"Hydraulic oil temperature too h\" (longer than it keeps)");
    // Once any warning exists, the "no warnings" entry is not shown.
    EXPECT_EQ(Find(check.Warnings, NoWarningsText), nullptr);
    // A warning lets the user go on.
    EXPECT_TRUE(check.SendEnabled);
}

// An FMI text longer than the master keeps (from a file written before the
// FMI texts had a length) and a module name the master cannot show are
// warned of as the channels' texts are, naming the module and which text.
TEST(SendCheck, WarnsOfModuleTextsTheMasterReceivesChanged)
{
    TApplInfo appl;
    WithMaster(appl).Modules().front()->Name1 = "Kran €";
    TModule* j1939 = appl.AddModule(MakeModuleId(mtGJF2, 0));
    // FMI text slot 3, language index 0, is warned of as "language 1". It keeps 25 characters:
    // "Hydraulic oil pressure to".
    j1939->FmiTexts[3][0] = "Hydraulic oil pressure too low";
    const TSendCheck check = RunSendCheck(appl, true);
    ASSERT_TRUE(check.Checked);
    const TCheckNode* texts = ChangedTextsWarning(check, 2);
    ASSERT_NE(texts, nullptr);
    // Module texts belong to no channel, so the node's channel is null.
    EXPECT_EQ(texts->Children[0].Channel, nullptr);
    // Module entries are named by the module's full designation, then the text and language.
    EXPECT_EQ(texts->Children[0].Text, appl.Modules().front()->GetFullDesignation()
                                           + ", Name, language 1: \"Kran €\" arrives as \"Kran ?\" (it cannot show \"€\")");
    EXPECT_EQ(texts->Children[1].Text, j1939->GetFullDesignation()
                                           + ", FMI text 3, language 1: \"Hydraulic oil pressure too low\" arrives "
                                             "as \"Hydraulic oil pressure to\" (longer than it keeps)");
    EXPECT_TRUE(check.SendEnabled);
}

TEST(SendCheck, NoTextWarningWhenEveryTextArrivesAsStored)
{
    TApplInfo appl;
    WithMaster(appl);
    TChannel* tank = Add(appl, ctVIN, mtHVQ, 1);
    // The accented letters arrive unchanged, so only "€" above produced a warning.
    tank->Name1 = "Größe Ölstand";
    tank->Name2 = "Tank";
    TChannel* message = Add(appl, ctIMSG, mtHVQ, 1);
    message->Name1 = message->Name2 = "Oil";
    // Exactly the 31 characters that were kept above: a text that fits its slot raises no warning.
    message->Texts[0] = "Hydraulic oil temperature too h";
    const TSendCheck check = RunSendCheck(appl, true);
    ASSERT_TRUE(check.Checked);
    EXPECT_EQ(FindStartingWith(check.Warnings, ChangedTextsTitle), nullptr);
}
