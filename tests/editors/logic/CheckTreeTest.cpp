// The check report's trees: the limits with their counts, the shared-pin
// grouping, and the cycle-time test that needs a master.

#include "editors/CheckAppDlg.h"
#include "editors/CheckTree.h"

#include "model/AppError.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vexa;

namespace {

// Every report here uses this wording. The expected group texts below end in ": N", where N is the
// number of errors in that group.
const TCheckTreeWording ReportWording{CheckAppGjaCycleTimeText, true};

// Sets the full id from kind, module type, module number and number. It returns the application's
// own pointer, so tests can compare it with a node's Channel.
TChannel* Add(TApplInfo& appl, uint8_t kind, uint8_t moduleType, uint8_t number, uint8_t moduleNumber = 0)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->SetId(MakeChannelId(kind, moduleType, moduleNumber, number));
    return appl.AddChannel(std::move(channel));
}

// Adds memory, timer and alarm channels over five module numbers of 64 numbers each, which gives
// distinct ids for up to 960 channels. The comparison is made before the increment, so exactly
// count channels are added; for example count 0 adds none.
void AddChannels(TApplInfo& appl, int count)
{
    int added = 0;
    for (uint8_t kind : {ctMEM, ctTMR, ctALRM})
        for (uint8_t moduleNumber = 0; moduleNumber < 5; ++moduleNumber)
            for (uint8_t number = 0; number < 64; ++number) {
                if (added++ == count)
                    return;
                Add(appl, kind, mtHVQ, number, moduleNumber);
            }
}

std::vector<std::string> Texts(const std::vector<TCheckNode>& nodes)
{
    std::vector<std::string> texts;
    for (const TCheckNode& node : nodes)
        texts.push_back(node.Text);
    return texts;
}

// CheckApplication fills appl.Errors first. BuildCheckTrees on its own, as some tests below call
// it, only reads the errors already there.
TCheckTrees Check(TApplInfo& appl)
{
    appl.CheckApplication();
    return BuildCheckTrees(appl, ReportWording);
}

} // namespace

TEST(CheckTree, LimitErrorsCountThemselves)
{
    struct Case {
        const char* Name;
        int Channels;
        int CurrentOutputs;
        int GjaCycle; // 0: no GJA module
        std::vector<std::string> Errors;
    };
    // The GJA group text with its count of one error appended.
    const std::string gja = std::string("System cycle time not within limits for GJA module (50 - 75 ms).") + ": 1";
    const std::vector<Case> cases = {
        {"350 channels", 350, 0, 0, {"No errors"}},
        {"351 channels", 351, 0, 0, {"Too many channels. Max allowed is 350. You have 351 channels.: 1"}},
        {"48 outputs", 0, 48, 0, {"No errors"}},
        {"49 outputs", 0, 49, 0, {"Too many current and PWM outputs. Max allowed is 48. You have 49 in total.: 1"}},
        {"GJA cycle 49", 0, 0, 49, {gja}},
        {"GJA cycle 50", 0, 0, 50, {"No errors"}},
        {"GJA cycle 75", 0, 0, 75, {"No errors"}},
        {"GJA cycle 80", 0, 0, 80, {gja}},
    };
    for (const Case& c : cases) {
        TApplInfo appl;
        // The master's cycle time is the value under test when a GJA module is present. Otherwise
        // it is 20 ms, and those cases still expect "No errors", so the time is not checked
        // without GJA.
        appl.AddModule(MakeModuleId(mtHVQ, 0))->CycleTime = static_cast<uint16_t>(c.GjaCycle ? c.GjaCycle : 20);
        if (c.GjaCycle)
            appl.AddModule(MakeModuleId(mtGJA, 0));
        AddChannels(appl, c.Channels);
        for (int i = 0; i < c.CurrentOutputs; ++i)
            Add(appl, ctCOUT, mtHVQ, static_cast<uint8_t>(i % 64), static_cast<uint8_t>(i / 64));
        const TCheckTrees trees = Check(appl);
        EXPECT_EQ(Texts(trees.Errors), c.Errors) << c.Name;
        // HasErrors is false exactly when the errors tree holds only the "No errors" placeholder.
        EXPECT_EQ(trees.HasErrors, c.Errors.front() != "No errors") << c.Name;
    }
}

TEST(CheckTree, TwoSharedPinErrorsOnOnePinGiveOnePinNode)
{
    TApplInfo appl;
    appl.AddModule(MakeModuleId(mtHVQ, 0))->CycleTime = 50;
    appl.AddModule(MakeModuleId(mtNuv, 0));
    TChannel* din = Add(appl, ctDIN, mtNuv, 5);
    TChannel* dout = Add(appl, ctDOUT, mtNuv, 0);
    // Both conflict errors on the shared pin are grouped under one pin node. That node is titled
    // with the DIN's module-and-pin text, and its children are DIN then DOUT.
    const TCheckTrees trees = Check(appl);
    ASSERT_EQ(Texts(trees.Errors), std::vector<std::string>{"Shared pin conflict: 2"});
    ASSERT_EQ(trees.Errors[0].Children.size(), 1u);
    const TCheckNode& pin = trees.Errors[0].Children[0];
    EXPECT_EQ(pin.Text, din->GetModuleAndPinText());
    ASSERT_EQ(pin.Children.size(), 2u);
    EXPECT_EQ(pin.Children[0].Channel, din);
    EXPECT_EQ(pin.Children[1].Channel, dout);
}

TEST(CheckTree, SharedPinErrorWithoutChannelSitsUnderTheGroup)
{
    TApplInfo appl;
    TModule* master = appl.AddModule(MakeModuleId(mtHVQ, 0));
    master->Name1 = "Crane";
    // This error is pushed by hand, with no channel and the master as module. CheckApplication is
    // not run, so it is the only error.
    appl.Errors.push_back({aekSharedPin, nullptr, master});
    const TCheckTrees trees = BuildCheckTrees(appl, ReportWording);
    ASSERT_EQ(Texts(trees.Errors), std::vector<std::string>{"Shared pin conflict: 1"});
    ASSERT_EQ(trees.Errors[0].Children.size(), 1u);
    // With no channel, the group's child is titled with the module's caption and has no children
    // of its own.
    EXPECT_EQ(trees.Errors[0].Children[0].Text, master->GetCaption());
    EXPECT_TRUE(trees.Errors[0].Children[0].Children.empty());
    EXPECT_EQ(trees.Errors[0].Children[0].Channel, nullptr);
}

TEST(CheckTree, WithoutMasterTheCycleTimeIsNotTested)
{
    TApplInfo appl;
    appl.AddModule(MakeModuleId(mtGJA, 0));
    // There is no HVQ master here, so no cycle-time text may appear, whatever the GJA's time is.
    const TCheckTrees trees = BuildCheckTrees(appl, ReportWording);
    for (const std::string& text : Texts(trees.Errors))
        EXPECT_EQ(text.find("System cycle time"), std::string::npos) << text;
}

TEST(CheckTree, EmptyListsSayNoErrorsAndNoWarnings)
{
    TApplInfo appl;
    appl.AddModule(MakeModuleId(mtHVQ, 0))->CycleTime = 50;
    // A lone master at 50 ms yields empty lists. Each shows as a single placeholder node, and both
    // flags stay false.
    const TCheckTrees trees = Check(appl);
    EXPECT_FALSE(trees.HasErrors);
    EXPECT_FALSE(trees.HasWarnings);
    EXPECT_EQ(Texts(trees.Errors), std::vector<std::string>{"No errors"});
    EXPECT_EQ(Texts(trees.Warnings), std::vector<std::string>{"No warnings"});
}
