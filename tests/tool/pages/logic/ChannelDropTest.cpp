/*
 * Tests dragging a channel onto another slot in the logic page: first the pure rules (which mouse
 * and key state starts a drag, which target accepts a drop, whether a drop moves, swaps or copies,
 * and how a copy is named), then DropChannel itself on an application holding an HVQ and a GJA2
 * module. A ScriptedUserInteraction gives the answers to the boxes DropChannel shows, one per box
 * in order, and records each box's text, kind and buttons. The checks cover what a drop leaves
 * behind: channels found at their new ids, references pointing to them, the measured list, and the
 * Saved and Sent flags, which the fixture sets so a change shows as their clearing. The last tests
 * add a log guard that decides when a copy must ask before clearing the log.
 */
#include "tool/pages/ChannelDrop.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelClipboard.h"
#include "model/ModuleTypes.h"

#include "ScriptedUserInteraction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vexa;

namespace {

// Makes a channel on module number 0 with the second name derived from the first, and hands it to
// the application; the returned pointer is the one the application keeps.
TChannel* Add(TApplInfo& appl, uint8_t kind, uint8_t type, uint8_t number, const std::string& name)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->ModuleType = type;
    channel->ModuleNumber = 0;
    channel->Number = number;
    channel->Name1 = name;
    channel->Name2 = name + " 2";
    return appl.AddChannel(std::move(channel));
}

// Every test channel sits on module number 0, so only kind, type and number vary.
TChannelId Id(uint8_t kind, uint8_t type, uint8_t number)
{
    return MakeChannelId(kind, type, 0, number);
}

// SetUp adds the two modules the channels below live on and sets Saved and Sent, so a changing
// drop is seen clearing them and a refused one leaving them set.
class ChannelDropTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        appl.AddModule(MakeModuleId(mtHVQ, 0));
        appl.AddModule(MakeModuleId(mtGJA2, 0));
        appl.Saved = true;
        appl.Sent = true;
    }

    TApplInfo appl;
    ScriptedUserInteraction user;
};

TEST(ChannelDragRulesTest, OnlyLeftAloneOrWithCtrlStartsADrag)
{
    // Each case gives the buttons, keys and double-click state and the cursor value
    // ChannelDragCursor must return.
    const struct {
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers keys;
        bool doubleClick;
        int cursor;
    } cases[] = {
        {Qt::LeftButton, Qt::NoModifier, false, 1},
        {Qt::LeftButton, Qt::ControlModifier, false, 2},
        {Qt::LeftButton, Qt::ShiftModifier, false, 0},
        {Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, false, 0},
        {Qt::RightButton, Qt::NoModifier, false, 0},
        {Qt::LeftButton, Qt::NoModifier, true, 0},
    };
    // Only a plain left press and a left press with Ctrl alone give non-zero values; Shift, a
    // right button or a double click give 0.
    for (const auto& c : cases)
        EXPECT_EQ(ChannelDragCursor(TShiftState{c.keys, c.buttons, c.doubleClick}), c.cursor);
}

TEST(ChannelDragRulesTest, DropsStayInsideOneKindAndModule)
{
    // A drop is accepted only onto another slot of the same kind on the same module: the same
    // slot, another kind, module number 1 instead of 0, or no source at all are refused.
    EXPECT_TRUE(AcceptsChannelDrop(Id(ctFP, mtHVQ, 0), Id(ctFP, mtHVQ, 5)));
    EXPECT_FALSE(AcceptsChannelDrop(Id(ctFP, mtHVQ, 0), Id(ctFP, mtHVQ, 0)));
    EXPECT_FALSE(AcceptsChannelDrop(Id(ctFP, mtHVQ, 0), Id(ctMAC, mtHVQ, 0)));
    EXPECT_FALSE(AcceptsChannelDrop(Id(ctVIN, mtGJA2, 0), MakeChannelId(ctVIN, mtGJA2, 1, 0)));
    EXPECT_FALSE(AcceptsChannelDrop(NoChannelId, Id(ctFP, mtHVQ, 0)));

    // With its first flag set the drop is always a copy; without it, the second flag chooses
    // between move and swap.
    EXPECT_EQ(ChannelDropKind(false, false), cdMove);
    EXPECT_EQ(ChannelDropKind(false, true), cdSwap);
    EXPECT_EQ(ChannelDropKind(true, false), cdCopy);
    EXPECT_EQ(ChannelDropKind(true, true), cdCopy);
}

TEST(ChannelDragRulesTest, CopyNamesAreCutTo25Characters)
{
    // The name gets the "Copy of " prefix, 8 characters, and the whole is cut to 25, leaving 17
    // for the source name: "Hydraulic pressure sensor" keeps "Hydraulic pressur".
    EXPECT_EQ(CopyOfName("Pump"), "Copy of Pump");
    EXPECT_EQ(CopyOfName("Hydraulic pressure sensor"), "Copy of Hydraulic pressur");
    // Characters, not bytes: "Ö" takes two bytes and counts once.
    const std::string cut = CopyOfName("Öldruck Hauptpumpe äußere Seite");
    // "Öldruck Hauptpump" is 17 characters though more bytes, so the cut counts characters.
    EXPECT_EQ(cut, "Copy of Öldruck Hauptpump");
    EXPECT_EQ(CopyOfName("Hydraulic pressure äußere"), "Copy of Hydraulic pressur");
    // Nineteen Ä become seventeen, again 17 characters of name after the prefix.
    EXPECT_EQ(CopyOfName("ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ"), "Copy of ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ");
}

TEST_F(ChannelDropTest, MoveAsksThenMovesAndRepointsReferences)
{
    TChannel* fp = Add(appl, ctFP, mtHVQ, 0, "Speed");
    TChannel* pid = Add(appl, ctPID, mtHVQ, 0, "Controller");
    pid->ChannelRef2 = fp->GetId();

    // A No to the confirmation leaves the channel where it was and Saved set.
    user.answers = {mrNo};
    TChannelDropResult result = DropChannel(appl, Id(ctFP, mtHVQ, 0), Id(ctFP, mtHVQ, 7), false);
    EXPECT_FALSE(result.Changed);
    EXPECT_EQ(user.Texts(), std::vector<std::string>{"Do you want to move channel \"Speed\"?"});
    EXPECT_EQ(user.boxes[0].Kind, mkConfirmation);
    // The confirmation offers Yes and No only.
    EXPECT_EQ(user.boxes[0].Buttons, unsigned{mbYes | mbNo});
    EXPECT_EQ(appl.FindChannel(Id(ctFP, mtHVQ, 0)), fp);
    EXPECT_TRUE(appl.Saved);

    user.answers = {mrYes};
    result = DropChannel(appl, Id(ctFP, mtHVQ, 0), Id(ctFP, mtHVQ, 7), false);
    EXPECT_TRUE(result.Changed);
    // Focus names the target slot, where the moved channel now is.
    EXPECT_EQ(result.Focus, Id(ctFP, mtHVQ, 7));
    EXPECT_EQ(appl.FindChannel(Id(ctFP, mtHVQ, 0)), nullptr);
    ASSERT_NE(appl.FindChannel(Id(ctFP, mtHVQ, 7)), nullptr);
    EXPECT_EQ(appl.FindChannel(Id(ctFP, mtHVQ, 7))->Name1, "Speed");
    // The reference that pointed at the old slot follows the channel to slot 7, and the move
    // clears Saved and Sent.
    EXPECT_EQ(pid->ChannelRef2, Id(ctFP, mtHVQ, 7));
    EXPECT_FALSE(appl.Saved);
    EXPECT_FALSE(appl.Sent);
}

TEST_F(ChannelDropTest, SwapExchangesTheChannelsAndTheirReferences)
{
    Add(appl, ctFP, mtHVQ, 1, "First");
    Add(appl, ctFP, mtHVQ, 2, "Second");
    TChannel* pid = Add(appl, ctPID, mtHVQ, 0, "Controller");
    pid->ChannelRef1 = Id(ctFP, mtHVQ, 1);
    pid->ChannelRef2 = Id(ctFP, mtHVQ, 2);
    // Only the channel in slot 1 is measured before the swap.
    appl.AddMeasuredChannel(appl.FindChannel(Id(ctFP, mtHVQ, 1)));

    user.answers = {mrYes};
    const TChannelDropResult result = DropChannel(appl, Id(ctFP, mtHVQ, 1), Id(ctFP, mtHVQ, 2), false);
    EXPECT_TRUE(result.Changed);
    EXPECT_EQ(user.Texts(), std::vector<std::string>{"Do you want channels \"First\" and \"Second\" to switch places?"});
    EXPECT_EQ(appl.FindChannel(Id(ctFP, mtHVQ, 1))->Name1, "Second");
    EXPECT_EQ(appl.FindChannel(Id(ctFP, mtHVQ, 2))->Name1, "First");
    // Both references are exchanged along with the channels, so each still names its own channel.
    EXPECT_EQ(pid->ChannelRef1, Id(ctFP, mtHVQ, 2));
    EXPECT_EQ(pid->ChannelRef2, Id(ctFP, mtHVQ, 1));
    EXPECT_EQ(appl.GetChannelCount(), 3u);
    // Nothing stays in the parking slot, and the measured channel went along.
    EXPECT_EQ(appl.LookupChannel(ctFP, mtHVQ, 1, 4), nullptr);
    EXPECT_EQ(appl.MeasuredChannels(), std::vector<TChannel*>{appl.FindChannel(Id(ctFP, mtHVQ, 2))});
}

// A message shown as text only keeps its channel: it names the same channel
// after a swap and after a move to an empty cell.
TEST_F(ChannelDropTest, TheChannelATextOnlyMessageKeepsFollowsASwapAndAMove)
{
    Add(appl, ctFP, mtHVQ, 1, "First");
    Add(appl, ctFP, mtHVQ, 2, "Second");
    // Both message channels must be TextOnly for the test to mean anything, which the loop
    // asserts.
    const std::vector<TChannel*> messages = {Add(appl, ctCMSG, mtHVQ, 0, "Conditional"),
                                             Add(appl, ctIMSG, mtHVQ, 0, "Input")};
    for (TChannel* message : messages) {
        ASSERT_TRUE(message->TextOnly);
        message->ChannelRef1 = Id(ctFP, mtHVQ, 1);
    }
    // Looks up the channel a message's first reference names, or "(none)" if it names no existing
    // channel.
    auto keptName = [this](const TChannel* message) {
        const TChannel* kept = appl.FindChannel(message->ChannelRef1);
        return kept ? kept->Name1 : std::string("(none)");
    };

    user.answers = {mrYes};
    ASSERT_TRUE(DropChannel(appl, Id(ctFP, mtHVQ, 1), Id(ctFP, mtHVQ, 2), false).Changed);
    for (const TChannel* message : messages)
        EXPECT_EQ(keptName(message), "First") << message->Name1 << " after the swap";

    user.answers = {mrYes};
    // Moving the channel, now in slot 2, to empty slot 9 re-points both messages to 9.
    ASSERT_TRUE(DropChannel(appl, Id(ctFP, mtHVQ, 2), Id(ctFP, mtHVQ, 9), false).Changed);
    for (const TChannel* message : messages) {
        EXPECT_EQ(message->ChannelRef1, Id(ctFP, mtHVQ, 9)) << message->Name1 << " after the move";
        EXPECT_EQ(keptName(message), "First") << message->Name1 << " after the move";
    }
}

TEST_F(ChannelDropTest, CopyMakesANamedCopyThatReferencesItself)
{
    // The name has 24 characters; the copy keeps 17 of them after the prefix.
    TChannel* pid = Add(appl, ctPID, mtHVQ, 0, "Pressure controller loop");
    // A reference to the channel itself, which the copy must turn into one to itself.
    pid->ChannelRef2 = pid->GetId();
    pid->ChannelRef1 = Id(ctFP, mtHVQ, 3);

    user.answers = {mrYes};
    const TChannelDropResult result = DropChannel(appl, Id(ctPID, mtHVQ, 0), Id(ctPID, mtHVQ, 4), true);
    EXPECT_TRUE(result.Changed);
    // The question uses the display name rather than Name1.
    EXPECT_EQ(user.Texts(), std::vector<std::string>{"Do you want to copy channel \"" + pid->GetDisplayName() + "\"?"});
    const TChannel* copy = appl.FindChannel(Id(ctPID, mtHVQ, 4));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name1, "Copy of Pressure controll");
    // Name2 is cut the same way, so its " 2" ending falls beyond the 17 characters kept.
    EXPECT_EQ(copy->Name2, "Copy of Pressure controll");
    EXPECT_EQ(copy->Number, 4);
    EXPECT_EQ(copy->ChannelRef2, copy->GetId());
    EXPECT_EQ(copy->ChannelRef1, Id(ctFP, mtHVQ, 3));
    // The source keeps its own self-reference, and the count of 2 is the source plus its copy.
    EXPECT_EQ(pid->ChannelRef2, pid->GetId());
    EXPECT_EQ(appl.GetChannelCount(), 2u);
}

TEST_F(ChannelDropTest, CopyOverwritesADeclaredTargetAndKeepsTheMeasuredListTrue)
{
    TChannel* source = Add(appl, ctFP, mtHVQ, 0, "Source");
    // The source is not selected, which the copy takes over.
    source->Selected = false;
    TChannel* target = Add(appl, ctFP, mtHVQ, 1, "Target");
    appl.AddMeasuredChannel(target);

    user.answers = {mrYes};
    DropChannel(appl, Id(ctFP, mtHVQ, 0), Id(ctFP, mtHVQ, 1), true);
    // The copy fills the existing target object in place and keeps its id, so the count stays 2.
    EXPECT_EQ(appl.FindChannel(Id(ctFP, mtHVQ, 1)), target);
    EXPECT_EQ(target->Name1, "Copy of Source");
    EXPECT_EQ(target->GetId(), Id(ctFP, mtHVQ, 1));
    EXPECT_EQ(appl.GetChannelCount(), 2u);
    // The copy took the source's flag, so the list no longer holds it.
    EXPECT_FALSE(target->Selected);
    EXPECT_TRUE(appl.MeasuredChannels().empty());
}

TEST_F(ChannelDropTest, ASlotWhosePinIsUsedTakesNoChannel)
{
    // On a GJA2 the frequency inputs share their pins with voltage inputs.
    Add(appl, ctVIN, mtGJA2, 1, "Level");
    Add(appl, ctFIN, mtGJA2, 0, "Speed");
    // Both a move and a Ctrl copy are refused with a single OK-only error naming the blocking
    // channel; the last word of the text differs.
    for (const bool ctrl : {false, true}) {
        user.boxes.clear();
        const TChannelDropResult result = DropChannel(appl, Id(ctFIN, mtGJA2, 0), Id(ctFIN, mtGJA2, 1), ctrl);
        EXPECT_FALSE(result.Changed);
        ASSERT_EQ(user.boxes.size(), 1u);
        EXPECT_EQ(user.boxes[0].Kind, mkError);
        EXPECT_EQ(user.boxes[0].Buttons, unsigned{mbOK});
        EXPECT_EQ(user.boxes[0].Text, std::string("This channel has a pin-out conflict with \"Level\" . Therefore, a "
                                                  "channel cannot be ") +
                                          (ctrl ? "copied" : "moved") + " to it.");
    }
    // No channel is added and Saved stays set, for either drop.
    EXPECT_EQ(appl.GetChannelCount(), 2u);
    EXPECT_TRUE(appl.Saved);
}

TEST_F(ChannelDropTest, NothingHappensWithoutASourceChannelOrAcrossKinds)
{
    Add(appl, ctFP, mtHVQ, 0, "Speed");
    // Slot 9 holds no channel, and ctMAC is another kind; neither drop shows any box.
    EXPECT_FALSE(DropChannel(appl, Id(ctFP, mtHVQ, 9), Id(ctFP, mtHVQ, 1), false).Changed);
    EXPECT_FALSE(DropChannel(appl, Id(ctFP, mtHVQ, 0), Id(ctMAC, mtHVQ, 1), false).Changed);
    EXPECT_TRUE(user.boxes.empty());
}

} // namespace

// A copy dropped with Ctrl takes its source's measuring flag: one that adds a
// channel to the measured ones or takes one out of them asks the log question
// while the log holds data; a move and a swap keep the measured set and ask nothing.
TEST_F(ChannelDropTest, ACopyThatChangesTheMeasuredChannelsAsksTheLogQuestion)
{
    // The guard is built from one callable saying the log holds data and one noting that the log
    // was cleared.
    const std::string logQuestion = "The log will be cleared. This cannot be undone. Do you want to continue?";
    bool cleared = false;
    const TGraphLogGuard log{[] { return true; }, [&cleared] { cleared = true; }};
    TChannel* fp = Add(appl, ctFP, mtHVQ, 0, "Speed");
    appl.AddMeasuredChannel(fp);

    // Yes copies, then No to the log question stops it: no channel at slot 5 and no clear.
    user.answers = {mrYes, mrNo};
    EXPECT_FALSE(DropChannel(appl, fp->GetId(), Id(ctFP, mtHVQ, 5), true, log).Changed);
    ASSERT_EQ(user.Texts().size(), 2u);
    EXPECT_EQ(user.Texts()[1], logQuestion);
    EXPECT_EQ(appl.FindChannel(Id(ctFP, mtHVQ, 5)), nullptr);
    EXPECT_FALSE(cleared);

    user.answers = {mrYes, mrYes};
    // This time both Yes: the log is cleared and the copy, taking the source's flag, joins the
    // measured list, making two.
    EXPECT_TRUE(DropChannel(appl, fp->GetId(), Id(ctFP, mtHVQ, 5), true, log).Changed);
    EXPECT_TRUE(cleared);
    EXPECT_EQ(appl.MeasuredChannels().size(), 2u);

    cleared = false;
    user.boxes.clear();
    user.answers = {mrYes};
    // A move keeps the measured set, so only the move question comes and the log stays.
    EXPECT_TRUE(DropChannel(appl, fp->GetId(), Id(ctFP, mtHVQ, 7), false, log).Changed);
    EXPECT_EQ(user.Texts().size(), 1u);
    EXPECT_FALSE(cleared);
}

// A copy dropped with Ctrl over a channel the log records makes it another
// channel: the log question comes even where the measured channels stay the
// same; No keeps the channel, Yes clears the log and copies.
TEST_F(ChannelDropTest, ACopyOverALoggedChannelAsksTheLogQuestion)
{
    const std::string logQuestion = "The log will be cleared. This cannot be undone. Do you want to continue?";
    TChannel* speed = Add(appl, ctFP, mtHVQ, 0, "Speed");
    TChannel* rate = Add(appl, ctFP, mtHVQ, 1, "Rate");
    appl.AddMeasuredChannel(speed);
    appl.AddMeasuredChannel(rate);
    bool cleared = false;
    // The third callable says the log records only the channel at rate.
    const TGraphLogGuard log{[] { return true; }, [&cleared] { cleared = true; },
                             [rate](const TChannel& channel) { return &channel == rate; }};

    user.answers = {mrYes, mrNo};
    // Copying onto rate, which the log records, asks the log question even though both channels
    // are already measured; No leaves rate unchanged and Saved set.
    EXPECT_FALSE(DropChannel(appl, speed->GetId(), rate->GetId(), true, log).Changed);
    ASSERT_EQ(user.Texts().size(), 2u);
    EXPECT_EQ(user.Texts()[1], logQuestion);
    EXPECT_EQ(rate->Name1, "Rate");
    EXPECT_FALSE(cleared);
    EXPECT_TRUE(appl.Saved);

    user.boxes.clear();
    user.answers = {mrYes, mrYes};
    // With two Yes answers the log is cleared and rate becomes the copy of Speed.
    EXPECT_TRUE(DropChannel(appl, speed->GetId(), rate->GetId(), true, log).Changed);
    EXPECT_EQ(user.Texts().size(), 2u);
    EXPECT_TRUE(cleared);
    EXPECT_EQ(rate->Name1, "Copy of Speed");

    // Over a measured channel the log does not record: its own question only.
    cleared = false;
    user.boxes.clear();
    user.answers = {mrYes};
    // Copying back onto speed, measured but not recorded by the log, asks only the copy question.
    EXPECT_TRUE(DropChannel(appl, rate->GetId(), speed->GetId(), true, log).Changed);
    EXPECT_EQ(user.Texts().size(), 1u);
    EXPECT_FALSE(cleared);
}
