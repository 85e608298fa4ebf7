/*
 * Tests the channel editing operations on an in-memory application that has an HVQ master and two
 * GJA2 modules: cut, copy, paste, delete, add, move to another module, copying properties, and
 * stepping through declared cells. Each test gets a fixture holding the application, a scripted
 * user whose recorded boxes and queued answers stand in for the dialogs, and two HVQ channels:
 * Speed, and a Controller whose second reference points to itself. The channel clipboard is shared
 * state, so the fixture resets it before and after every test. Tests check both the dialog texts
 * and the model afterwards, including the measured channels and the Saved and Sent flags.
 */
#include "tool/pages/ChannelEditing.h"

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

// The two GJA2 modules differ only by module number. Messages show them as "GJA2-A0" and
// "GJA2-A1".
constexpr TModuleId Gja2A = MakeModuleId(mtGJA2, 0);
constexpr TModuleId Gja2B = MakeModuleId(mtGJA2, 1);

// Takes the channel number before the module number, while MakeChannelId expects them the other
// way round. With the default of 0, a channel lands on module number 0. For example, Id(ctFIN,
// mtGJA2, 1, 1) is frequency input 1 on the second GJA2.
TChannelId Id(uint8_t kind, uint8_t type, uint8_t number, uint8_t moduleNumber = 0)
{
    return MakeChannelId(kind, type, moduleNumber, number);
}

// Builds a channel of the kind taken from the id and gives both names the same text. It hands
// ownership to the application and returns the pointer the application gives back, which the tests
// then compare against FindChannel.
TChannel* Add(TApplInfo& appl, TChannelId id, const std::string& name)
{
    auto channel = std::make_unique<TChannel>(ChannelIdKind(id));
    channel->SetId(id);
    channel->Name1 = name;
    channel->Name2 = name;
    return appl.AddChannel(std::move(channel));
}

// This refusal names Speed because every test that reaches it makes another channel refer to
// Speed. Both cut and delete show it.
const std::string Referenced =
    "Channel \"Speed\" is used by one or more channels and can not be removed. Please use \"Navigator\" to see where "
    "it is used.";
// Asked when the log holds data and the change would alter what the log records.
const std::string LogQuestion = "The log will be cleared. This cannot be undone. Do you want to continue?";

class ChannelEditingTest : public ::testing::Test {
protected:
    // The clipboard outlives a single test, so it is cleared first to keep a copy from one test
    // out of the next. Controller refers only to itself, which a later test shows does not block
    // removal. Saved and Sent start true so tests can see which edits clear them.
    void SetUp() override
    {
        ChannelClipboard.reset();
        for (TModuleId id : {MakeModuleId(mtHVQ, 0), Gja2A, Gja2B})
            appl.AddModule(id);
        speed = Add(appl, Id(ctFP, mtHVQ, 0), "Speed");
        controller = Add(appl, Id(ctPID, mtHVQ, 0), "Controller");
        controller->ChannelRef2 = controller->GetId();
        appl.Saved = appl.Sent = true;
    }
    void TearDown() override { ChannelClipboard.reset(); }

    // Each call gives a fresh guard. The first lambda reports logHasData and the second sets
    // logCleared, so a test controls whether the log has data and sees whether it was cleared.
    TGraphLogGuard Log()
    {
        return {[this] { return logHasData; }, [this] { logCleared = true; }};
    }

    TApplInfo appl;
    ScriptedUserInteraction user;
    TChannel* speed = nullptr;
    TChannel* controller = nullptr;
    bool logHasData = false;
    bool logCleared = false;
};

} // namespace

// Controller now refers to Speed, so the cut shows one error box with only OK and leaves both the
// channel and the clipboard untouched. A copy is still allowed: it prefixes the name with "Copy of
// ", keeps the id and leaves Saved true.
TEST_F(ChannelEditingTest, CutOfAReferencedChannelIsRefusedWhileCopyIsAllowed)
{
    controller->ChannelRef1 = speed->GetId();
    EXPECT_FALSE(CutChannel(appl, speed, Log()));
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].Text, Referenced);
    EXPECT_EQ(user.boxes[0].Kind, mkError);
    EXPECT_EQ(user.boxes[0].Buttons, unsigned{mbOK});
    EXPECT_EQ(appl.FindChannel(Id(ctFP, mtHVQ, 0)), speed);
    EXPECT_EQ(ChannelClipboard, nullptr);

    CopyChannel(*speed);
    ASSERT_NE(ChannelClipboard, nullptr);
    EXPECT_EQ(ChannelClipboard->Name1, "Copy of Speed");
    EXPECT_EQ(ChannelClipboard->GetId(), speed->GetId());
    EXPECT_TRUE(appl.Saved);
}

// Controller is measured and the log has data, so cutting it asks the log question first. No keeps
// everything, including the log. Yes clears the log, removes the channel and takes it off the
// measured list. A cut channel keeps its own name on the clipboard, with no "Copy of " prefix.
TEST_F(ChannelEditingTest, CutKeepsNamesAndAMeasuredChannelOfALogAsksFirst)
{
    // A channel that only refers to itself may go.
    appl.AddMeasuredChannel(controller);
    logHasData = true;
    user.answers = {mrNo};
    EXPECT_FALSE(CutChannel(appl, controller, Log()));
    EXPECT_EQ(user.Texts(), std::vector<std::string>{LogQuestion});
    EXPECT_FALSE(logCleared);
    EXPECT_EQ(appl.FindChannel(Id(ctPID, mtHVQ, 0)), controller);

    user.answers = {mrYes};
    EXPECT_TRUE(CutChannel(appl, controller, Log()));
    EXPECT_TRUE(logCleared);
    EXPECT_EQ(appl.FindChannel(Id(ctPID, mtHVQ, 0)), nullptr);
    ASSERT_NE(ChannelClipboard, nullptr);
    EXPECT_EQ(ChannelClipboard->Name1, "Controller");
    EXPECT_EQ(ChannelClipboard->GetId(), Id(ctPID, mtHVQ, 0));
    EXPECT_TRUE(appl.MeasuredChannels().empty());
}

TEST_F(ChannelEditingTest, CopyThenPasteIntoEmptyCellsTwice)
{
    controller->Name1 = "Pressure controller loop 1";
    CopyChannel(*controller);
    // The copy name is cut to 25 characters: "Copy of " is 8, leaving 17 for "Pressure controll".
    EXPECT_EQ(ChannelClipboard->Name1, "Copy of Pressure controll");
    // One copy pastes twice, because a paste leaves the clipboard in place. The count of 4 is the
    // two fixture channels plus the two pasted ones.
    for (uint8_t number : {3, 5}) {
        EXPECT_EQ(PasteChannel(appl, Id(ctPID, mtHVQ, number)), TPasteResult::Added);
        const TChannel* pasted = appl.FindChannel(Id(ctPID, mtHVQ, number));
        ASSERT_NE(pasted, nullptr);
        EXPECT_EQ(pasted->Name1, "Copy of Pressure controll");
        // Its reference to the copied channel points to itself.
        EXPECT_EQ(pasted->ChannelRef2, pasted->GetId());
    }
    EXPECT_TRUE(user.boxes.empty());
    EXPECT_NE(ChannelClipboard, nullptr);
    EXPECT_EQ(controller->Name1, "Pressure controller loop 1");
    EXPECT_EQ(controller->ChannelRef2, controller->GetId());
    EXPECT_EQ(appl.GetChannelCount(), 4u);
    // Pasting marks the application as neither saved nor sent.
    EXPECT_FALSE(appl.Saved);
    EXPECT_FALSE(appl.Sent);
}

TEST_F(ChannelEditingTest, PasteIsOfferedOnlyForTheClipboardsKind)
{
    // With an empty clipboard nothing can be pasted. After copying an FP channel, only FP cells
    // accept it. NoChannelId, meaning no current cell, never accepts a paste.
    EXPECT_FALSE(CanPasteInto(Id(ctFP, mtHVQ, 3)));
    CopyChannel(*speed);
    EXPECT_TRUE(CanPasteInto(Id(ctFP, mtHVQ, 3)));
    EXPECT_FALSE(CanPasteInto(Id(ctPID, mtHVQ, 3)));
    EXPECT_FALSE(CanPasteInto(NoChannelId));
    // Pasting into a cell of another kind gives None and creates nothing.
    EXPECT_EQ(PasteChannel(appl, Id(ctPID, mtHVQ, 3)), TPasteResult::None);
    EXPECT_EQ(appl.FindChannel(Id(ctPID, mtHVQ, 3)), nullptr);
}

TEST_F(ChannelEditingTest, PasteOntoADeclaredCellAsksAndKeepsItsSlot)
{
    // The target already exists, so the paste asks before overwriting it. No leaves the target's
    // name and the Saved flag alone.
    TChannel* target = Add(appl, Id(ctFP, mtHVQ, 7), "Target");
    CopyChannel(*speed);
    user.answers = {mrNo};
    EXPECT_EQ(PasteChannel(appl, target->GetId()), TPasteResult::None);
    EXPECT_EQ(user.Texts(), std::vector<std::string>{
                                "Do you want to paste all properties from \"Copy of Speed\" to \"Target\"?"});
    EXPECT_EQ(target->Name1, "Target");
    EXPECT_TRUE(appl.Saved);

    user.answers = {mrYes};
    // Yes copies the properties into the same object in place: the pointer, id 7 and the channel
    // count of 3 all stay the same.
    EXPECT_EQ(PasteChannel(appl, target->GetId()), TPasteResult::Replaced);
    EXPECT_EQ(appl.FindChannel(Id(ctFP, mtHVQ, 7)), target);
    EXPECT_EQ(target->Name1, "Copy of Speed");
    EXPECT_EQ(target->GetId(), Id(ctFP, mtHVQ, 7));
    EXPECT_EQ(appl.GetChannelCount(), 3u);
    EXPECT_FALSE(appl.Saved);
}

// The clipboard copy was taken from a measured channel, so the pasted channel is marked Selected
// and the measured list grows to 2. This paste passes no log guard.
TEST_F(ChannelEditingTest, PasteTakesTheClipboardsMeasuringFlag)
{
    appl.AddMeasuredChannel(speed);
    CopyChannel(*speed);
    ASSERT_EQ(PasteChannel(appl, Id(ctFP, mtHVQ, 2)), TPasteResult::Added);
    const TChannel* pasted = appl.FindChannel(Id(ctFP, mtHVQ, 2));
    EXPECT_TRUE(pasted->Selected);
    EXPECT_EQ(appl.MeasuredChannels().size(), 2u);
}

// The VIN on number 1 holds the pin of FIN number 1 on the same module, so both paste and add into
// that FIN slot are refused with the same error text.
TEST_F(ChannelEditingTest, PasteAndAddAreRefusedOnAPinInUse)
{
    // On a GJA2 the first two voltage inputs share their pins with the frequency inputs.
    Add(appl, Id(ctVIN, mtGJA2, 1), "Level");
    TChannel* freq = Add(appl, Id(ctFIN, mtGJA2, 0), "Rate");
    CopyChannel(*freq);
    const std::string refusal = "This channel has a pin-out conflict with \"Level\" . Therefore, it cannot be added.";
    EXPECT_EQ(PasteChannel(appl, Id(ctFIN, mtGJA2, 1)), TPasteResult::None);
    EXPECT_EQ(AddChannelInSlot(appl, Id(ctFIN, mtGJA2, 1)), nullptr);
    EXPECT_EQ(user.Texts(), (std::vector<std::string>{refusal, refusal}));
    EXPECT_EQ(user.boxes[0].Kind, mkError);
    EXPECT_EQ(appl.FindChannel(Id(ctFIN, mtGJA2, 1)), nullptr);
}

// A new channel takes its tag as both names. A diagnostic channel also gets a unit. Adding where
// there is no current cell, or where a channel is already declared, returns nullptr. That gives 4
// channels: the two fixture channels plus FP 4 and MDGN 1.
TEST_F(ChannelEditingTest, AddNamesTheChannelByItsTagAndGivesDiagnosticsTheirUnit)
{
    const TChannel* added = AddChannelInSlot(appl, Id(ctFP, mtHVQ, 4));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Name1, added->GetTag());
    EXPECT_EQ(added->Name2, added->GetTag());
    // A GJA2's diagnostic channel 1 is its supply voltage.
    const TChannel* diag = AddChannelInSlot(appl, Id(ctMDGN, mtGJA2, 1));
    ASSERT_NE(diag, nullptr);
    EXPECT_EQ(diag->Unit1, "V");
    EXPECT_EQ(diag->Unit2, "V");
    // No current cell, or a declared one: nothing is made.
    EXPECT_EQ(AddChannelInSlot(appl, NoChannelId), nullptr);
    EXPECT_EQ(AddChannelInSlot(appl, Id(ctFP, mtHVQ, 4)), nullptr);
    EXPECT_EQ(appl.GetChannelCount(), 4u);
}

// Controller's reference is pointed at Speed only while the copy is taken, then restored.
// Afterwards only the clipboard channel refers to Speed, so the delete asks instead of refusing.
// No keeps both the clipboard and Speed.
TEST_F(ChannelEditingTest, DeleteOfAChannelTheClipboardUsesAnsweredNoDeletesNothing)
{
    controller->ChannelRef2 = speed->GetId();
    CopyChannel(*controller);
    controller->ChannelRef2 = controller->GetId();
    user.answers = {mrNo};
    EXPECT_FALSE(DeleteChannel(appl, speed, Log()));
    // Both by their display names (with the unit).
    EXPECT_EQ(user.Texts(), std::vector<std::string>{"Channel \"" + speed->GetDisplayName() +
                                                     "\" is used by the clipboard channel \"" +
                                                     ChannelClipboard->GetDisplayName() +
                                                     "\". If you continue, the clipboard channel will be removed. Do "
                                                     "you want to continue?"});
    EXPECT_EQ(ChannelClipboard->Name1, "Copy of Controller");
    EXPECT_EQ(appl.FindChannel(Id(ctFP, mtHVQ, 0)), speed);
    EXPECT_NE(ChannelClipboard, nullptr);

    // Yes drops the clipboard channel; the removal itself is confirmed next.
    user.answers = {mrYes, mrNo};
    EXPECT_FALSE(DeleteChannel(appl, speed, Log()));
    EXPECT_EQ(ChannelClipboard, nullptr);
    EXPECT_EQ(user.boxes.back().Text,
              "Channel \"Speed\" will be removed. This cannot be undone. Do you want to proceed?");
    EXPECT_EQ(appl.FindChannel(Id(ctFP, mtHVQ, 0)), speed);

    // The clipboard is now empty, so only the removal question comes, and Yes deletes Speed.
    user.answers = {mrYes};
    EXPECT_TRUE(DeleteChannel(appl, speed, Log()));
    EXPECT_EQ(appl.FindChannel(Id(ctFP, mtHVQ, 0)), nullptr);
}

TEST_F(ChannelEditingTest, DeleteOfAReferencedChannelIsRefused)
{
    controller->ChannelRef1 = speed->GetId();
    EXPECT_FALSE(DeleteChannel(appl, speed, Log()));
    EXPECT_EQ(user.Texts(), std::vector<std::string>{Referenced});
}

// A message shown as text only, or without its right part, keeps its channels
// (saved, sent, shown again with the layout): neither Delete nor Cut may leave
// it naming a channel that is gone.
TEST_F(ChannelEditingTest, DeleteAndCutOfAChannelAMessageKeepsAreRefused)
{
    // Each case picks a message kind, its text-only flag and, through a pointer to member, which
    // reference field holds Speed.
    const struct {
        TChannelType kind;
        bool textOnly;
        TChannelId TChannel::*field;
    } cases[] = {
        {ctCMSG, true, &TChannel::ChannelRef1},
        {ctIMSG, true, &TChannel::ChannelRef1},
        {ctCMSG, false, &TChannel::ChannelRef2},
        {ctCMSG, true, &TChannel::ChannelRef2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ChannelKindAbbrevs[c.kind]) + (c.textOnly ? " text only" : " without right part"));
        TChannel* message = Add(appl, Id(c.kind, mtHVQ, 0), "Message");
        message->TextOnly = c.textOnly;
        // Writes Speed's id into whichever reference field the case selects.
        message->*c.field = speed->GetId();
        // Cleared so each case sees only its own two refusals.
        user.boxes.clear();
        ASSERT_FALSE(DeleteChannel(appl, speed, Log()));
        ASSERT_FALSE(CutChannel(appl, speed, Log()));
        EXPECT_EQ(user.Texts(), (std::vector<std::string>{Referenced, Referenced}));
        EXPECT_EQ(appl.FindChannel(Id(ctFP, mtHVQ, 0)), speed);
        // Removed so the next case can add its message under the same id on module 0.
        appl.RemoveChannel(message);
    }
}

TEST_F(ChannelEditingTest, DeleteOfAChannelATextOnlyClipboardMessageKeepsAsks)
{
    // Only the clipboard copy keeps the reference to Speed once the original message is removed.
    // The delete therefore asks about the clipboard rather than refusing, and No leaves everything
    // as it was.
    TChannel* message = Add(appl, Id(ctCMSG, mtHVQ, 0), "Message");
    message->ChannelRef1 = speed->GetId();
    CopyChannel(*message);
    appl.RemoveChannel(message);
    user.answers = {mrNo};
    EXPECT_FALSE(DeleteChannel(appl, speed, Log()));
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_NE(user.boxes[0].Text.find("is used by the clipboard channel"), std::string::npos) << user.boxes[0].Text;
    EXPECT_NE(ChannelClipboard, nullptr);
    EXPECT_EQ(appl.FindChannel(Id(ctFP, mtHVQ, 0)), speed);
}

TEST_F(ChannelEditingTest, MoveSubmenuListsOtherModulesWithRoom)
{
    // The master offers no frequency inputs; a module whose two are blocked has no room.
    EXPECT_EQ(MoveTargetModules(appl, ctFIN, Gja2A), std::vector<TModuleId>{Gja2B});
    EXPECT_EQ(MoveTargetModules(appl, ctFIN, Gja2B), std::vector<TModuleId>{Gja2A});
    // These two VINs on the second GJA2 take both FIN pins, so it stops being a target for the
    // first GJA2.
    Add(appl, Id(ctVIN, mtGJA2, 0, 1), "Level 0");
    Add(appl, Id(ctVIN, mtGJA2, 1, 1), "Level 1");
    EXPECT_TRUE(MoveTargetModules(appl, ctFIN, Gja2A).empty());
    // VINs from the HVQ master can go to either GJA2, listed in module order.
    EXPECT_EQ(MoveTargetModules(appl, ctVIN, MakeModuleId(mtHVQ, 0)), (std::vector<TModuleId>{Gja2A, Gja2B}));
}

TEST_F(ChannelEditingTest, MoveKeepsTheNumberOrTakesTheLowestFreeOne)
{
    const struct {
        const char* name;
        std::vector<TChannelId> onTarget;
        TChannelId expected;
    } cases[] = {
        {"kept", {}, Id(ctFIN, mtGJA2, 1, 1)},
        {"slot taken", {Id(ctFIN, mtGJA2, 1, 1)}, Id(ctFIN, mtGJA2, 0, 1)},
        {"pin taken", {Id(ctVIN, mtGJA2, 1, 1)}, Id(ctFIN, mtGJA2, 0, 1)},
        {"none free", {Id(ctVIN, mtGJA2, 0, 1), Id(ctVIN, mtGJA2, 1, 1)}, NoChannelId},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh application for each case, so channels added for one case do not block the next.
        TApplInfo target;
        for (TModuleId id : {Gja2A, Gja2B})
            target.AddModule(id);
        TChannel* freq = Add(target, Id(ctFIN, mtGJA2, 1), "Rate");
        for (TChannelId id : c.onTarget)
            Add(target, id, "Taken");
        EXPECT_EQ(MoveTargetSlot(target, *freq, Gja2B), c.expected);
    }
}

TEST_F(ChannelEditingTest, MoveAsksAndRepointsReferences)
{
    // Controller refers to the channel being moved, to show that the move repoints the reference.
    TChannel* freq = Add(appl, Id(ctFIN, mtGJA2, 1), "Rate");
    controller->ChannelRef1 = freq->GetId();
    user.answers = {mrNo};
    // No moves nothing and keeps Saved true.
    EXPECT_EQ(MoveChannelToModule(appl, freq, Gja2B), nullptr);
    EXPECT_EQ(user.Texts(), std::vector<std::string>{
                                "Do you want to move channel \"Rate\" from module \"GJA2-A0\" to module \"GJA2-A1\"?"});
    EXPECT_TRUE(appl.Saved);

    user.answers = {mrYes};
    // Yes moves the channel to the same number on the second GJA2, removes the old id and updates
    // Controller's reference to the new one.
    TChannel* moved = MoveChannelToModule(appl, freq, Gja2B);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetId(), Id(ctFIN, mtGJA2, 1, 1));
    EXPECT_EQ(appl.FindChannel(Id(ctFIN, mtGJA2, 1)), nullptr);
    EXPECT_EQ(controller->ChannelRef1, moved->GetId());
    EXPECT_FALSE(appl.Saved);
}

TEST_F(ChannelEditingTest, MoveWithoutAFreeSlotIsRefused)
{
    // Both FIN pins on the target are taken by VINs, so the move is refused with an error and the
    // channel stays where it was.
    TChannel* freq = Add(appl, Id(ctFIN, mtGJA2, 1), "Rate");
    Add(appl, Id(ctVIN, mtGJA2, 0, 1), "Level 0");
    Add(appl, Id(ctVIN, mtGJA2, 1, 1), "Level 1");
    EXPECT_EQ(MoveChannelToModule(appl, freq, Gja2B), nullptr);
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].Kind, mkError);
    EXPECT_EQ(user.boxes[0].Text,
              "Module \"GJA2-A1\" has no free place for channel \"Rate\" any more. Nothing was moved.");
    EXPECT_EQ(appl.FindChannel(Id(ctFIN, mtGJA2, 1)), freq);
}

TEST_F(ChannelEditingTest, CopyPropertiesAsksWithNoAsDefaultAndMarksTheApplicationChanged)
{
    user.answers = {mrNo};
    // The flag picks the direction. True copies factory defaults into the adjustable properties,
    // false does the reverse, and each direction has its own question text.
    EXPECT_FALSE(CopyChannelProperties(appl, true));
    EXPECT_TRUE(appl.Saved);
    EXPECT_EQ(user.boxes[0].Text,
              "All factory default properties will be copied to the adjustable properties. See user manual for "
              "complete information on which these are. This cannot be undone. Do you want to continue?");
    EXPECT_EQ(user.boxes[0].Buttons, unsigned{mbYes | mbNo});
    // Unanswered, the box gives its default button: No.
    user.answers.clear();
    EXPECT_FALSE(CopyChannelProperties(appl, false));
    EXPECT_EQ(user.boxes[1].Text,
              "All adjustables properties will be copied to the factory default properties. See user manual for "
              "complete information on which these are. This cannot be undone. Do you want to continue?");

    user.answers = {mrYes};
    // Only Yes performs the copy, and then the application counts as neither saved nor sent.
    EXPECT_TRUE(CopyChannelProperties(appl, true));
    EXPECT_FALSE(appl.Saved);
    EXPECT_FALSE(appl.Sent);
}

TEST(StepDeclaredCellTest, NextAndPreviousDeclaredCellInLayoutOrder)
{
    // Cells 1, 3 and 4 are declared. Stepping forward from 4 wraps to 1 and back from 1 wraps to
    // 4. With no focus (-1), forward gives the first declared cell and backward the last. From an
    // undeclared cell such as 0 or 5, the step goes to the nearest declared cell in that
    // direction.
    const std::vector<bool> declared{false, true, false, true, true, false};
    const struct {
        int focused;
        bool forward;
        int expected;
    } cases[] = {
        {1, true, 3}, {3, true, 4}, {4, true, 1}, {-1, true, 1}, {0, true, 1},
        {4, false, 3}, {3, false, 1}, {1, false, 4}, {-1, false, 4}, {5, false, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepDeclaredCell(declared, c.focused, c.forward), c.expected) << c.focused << c.forward;
    // The only declared cell is the focused one, so there is nowhere to step and the result is -1.
    // An empty layout gives -1 as well.
    EXPECT_EQ(StepDeclaredCell({false, true}, 1, true), -1);
    EXPECT_EQ(StepDeclaredCell({}, -1, false), -1);
}

// A paste that adds a channel to the measured ones or takes one out of them
// asks the log question while the log holds data: No changes nothing, Yes
// clears the log and pastes. A paste that keeps the measured set asks nothing.
TEST_F(ChannelEditingTest, APasteThatChangesTheMeasuredChannelsAsksTheLogQuestion)
{
    logHasData = true;
    appl.AddMeasuredChannel(speed);
    CopyChannel(*speed);
    // Pasting a copy of a measured channel into an empty cell would add a measured channel, so the
    // log question comes. No leaves the cell empty, the measured count at 1 and the log uncleared.
    user.answers = {mrNo};
    EXPECT_EQ(PasteChannel(appl, Id(ctFP, mtHVQ, 2), Log()), TPasteResult::None);
    EXPECT_EQ(user.Texts(), std::vector<std::string>{LogQuestion});
    EXPECT_EQ(appl.FindChannel(Id(ctFP, mtHVQ, 2)), nullptr);
    EXPECT_FALSE(logCleared);
    EXPECT_EQ(appl.MeasuredChannels().size(), 1u);
    user.answers = {mrYes};
    EXPECT_EQ(PasteChannel(appl, Id(ctFP, mtHVQ, 2), Log()), TPasteResult::Added);
    EXPECT_TRUE(logCleared);
    EXPECT_EQ(appl.MeasuredChannels().size(), 2u);

    // A channel not measured pasted over a measured one.
    logCleared = false;
    user.boxes.clear();
    TChannel* other = Add(appl, Id(ctFP, mtHVQ, 6), "Other");
    CopyChannel(*other);
    // The first Yes answers the paste question over Speed and the No answers the log question.
    // Speed keeps its name and stays measured.
    user.answers = {mrYes, mrNo};
    EXPECT_EQ(PasteChannel(appl, speed->GetId(), Log()), TPasteResult::None);
    ASSERT_EQ(user.Texts().size(), 2u);
    EXPECT_EQ(user.Texts()[1], LogQuestion);
    EXPECT_EQ(speed->Name1, "Speed");
    EXPECT_TRUE(speed->Selected);
    EXPECT_FALSE(logCleared);
    // Yes to both replaces Speed with a copy of the unmeasured Other, which clears the log and
    // takes Speed out of the measured set.
    user.answers = {mrYes, mrYes};
    EXPECT_EQ(PasteChannel(appl, speed->GetId(), Log()), TPasteResult::Replaced);
    EXPECT_TRUE(logCleared);
    EXPECT_FALSE(speed->Selected);

    // Not measured into an empty cell: the measured set stays, no question.
    logCleared = false;
    user.boxes.clear();
    // The clipboard still holds the unmeasured Other, and an empty cell takes it without changing
    // the measured set, so no box is shown.
    EXPECT_EQ(PasteChannel(appl, Id(ctFP, mtHVQ, 4), Log()), TPasteResult::Added);
    EXPECT_TRUE(user.boxes.empty());
    EXPECT_FALSE(logCleared);
}

// A paste over a channel the log records makes it another channel: the log
// question comes even where the measured channels stay the same. Over a
// measured channel the log does not record, nothing more is asked.
TEST_F(ChannelEditingTest, APasteOverALoggedChannelAsksTheLogQuestion)
{
    logHasData = true;
    TChannel* other = Add(appl, Id(ctFP, mtHVQ, 6), "Other");
    appl.AddMeasuredChannel(speed);
    appl.AddMeasuredChannel(other);
    // Kept in a variable so its records function can be set. Only Speed counts as recorded by the
    // log.
    TGraphLogGuard log = Log();
    log.records = [this](const TChannel& channel) { return &channel == speed; };
    CopyChannel(*other);
    const std::string pasteQuestion = "Do you want to paste all properties from \"Copy of Other\" to \"Speed\"?";
    // Both channels are measured, so the measured set would not change. Speed is recorded by the
    // log, though, so the log question follows the paste question. No keeps Speed and the Saved
    // flag.
    user.answers = {mrYes, mrNo};
    EXPECT_EQ(PasteChannel(appl, speed->GetId(), log), TPasteResult::None);
    EXPECT_EQ(user.Texts(), (std::vector<std::string>{pasteQuestion, LogQuestion}));
    EXPECT_EQ(speed->Name1, "Speed");
    EXPECT_FALSE(logCleared);
    EXPECT_TRUE(appl.Saved);

    user.boxes.clear();
    user.answers = {mrYes, mrYes};
    EXPECT_EQ(PasteChannel(appl, speed->GetId(), log), TPasteResult::Replaced);
    EXPECT_EQ(user.Texts(), (std::vector<std::string>{pasteQuestion, LogQuestion}));
    EXPECT_TRUE(logCleared);
    EXPECT_EQ(speed->Name1, "Copy of Other");

    logCleared = false;
    user.boxes.clear();
    // Speed now carries Other's properties. Pasting it over Other, which is measured but not
    // recorded by the log, asks only the paste question and leaves the log alone.
    CopyChannel(*speed);
    user.answers = {mrYes};
    EXPECT_EQ(PasteChannel(appl, other->GetId(), log), TPasteResult::Replaced);
    EXPECT_EQ(user.Texts().size(), 1u);
    EXPECT_FALSE(logCleared);
}
