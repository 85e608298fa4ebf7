/*
 * These tests check when a channel counts a reference to another channel as used (UsesChannel) and
 * when it only keeps it (KeepsChannel). They also check that ReplaceChannelRef repoints references
 * whether or not they are switched on, and that CollectUsedChannels lists exactly the used ones.
 * References come from the three ChannelRef fields, the eight value records and the objects in
 * each state's lists. The flags MultiState, AutoMode, TextOnly and RightPart switch them on per
 * kind. Each test plants Old, reads the answers, repoints to New and reads them again.
 */
#include "model/AnaObject.h"
#include "model/Channel.h"
#include "model/DigMathObject.h"
#include "model/DigObject.h"
#include "model/ModuleTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace vexa;

namespace {

// Old and New differ in module number and channel number, so a repointed reference cannot be
// mistaken for the one it replaced.
const TChannelId Old = MakeChannelId(ctVIN, mtGJA, 0, 1);
const TChannelId New = MakeChannelId(ctVIN, mtGJA, 1, 4);

// Builds a digital logic object whose second operand is a channel reference to id, so a test can
// plant a reference inside a state's object list.
std::unique_ptr<TDigObject> DigUsing(TChannelId id)
{
    auto o = std::make_unique<TDigObject>();
    o->Operand2 = {TOperand::okChannel, id};
    return o;
}

// True when a channel reference or a channel value record of the channel
// (outside its object lists) names the id.
bool HoldsReference(const TChannel& c, TChannelId id)
{
    for (TChannelId ref : {c.ChannelRef1, c.ChannelRef2, c.ChannelRef3})
        if (ref == id)
            return true;
    // RefersTo tells a record holding the id as a channel apart from a constant of equal value;
    // the pid check at the end of ReferencesByKind relies on that difference.
    for (const TValueRec* rec : {&c.RegP, &c.RegI, &c.RegD, &c.AccSlopePos, &c.RetSlopePos, &c.AccSlopeNeg,
                                 &c.RetSlopeNeg, &c.BwlWindow})
        if (rec->RefersTo(id))
            return true;
    return false;
}

} // namespace

TEST(ChannelReferences, StateSelectionIsUsedOnlyWithMultiStateButAlwaysRepointed)
{
    // For these kinds ChannelRef2 is the state selection. It counts only with MultiState, yet
    // ReplaceChannelRef repoints it with the flag off, so turning MultiState on later never brings
    // back a stale id.
    for (TChannelType kind : {ctIAC, ctDOUT, ctCOUT, ctPWM, ctEGAS}) {
        SCOPED_TRACE(ChannelKindAbbrevs[kind]);
        TChannel c(kind);
        c.ChannelRef2 = Old;
        EXPECT_FALSE(c.UsesChannel(Old));
        c.MultiState = true;
        EXPECT_TRUE(c.UsesChannel(Old));
        c.MultiState = false;
        c.ReplaceChannelRef(Old, New);
        EXPECT_EQ(c.ChannelRef2, New);
    }
}

TEST(ChannelReferences, ObjectsOfLaterStatesCountOnlyWithMultiState)
{
    TChannel c(ctIAC);
    // Lists of state 5 and later count only with MultiState; the single-state ctMAC below shows
    // that a state 0 list counts without it.
    c.List(5, oltBlocking).Objects.push_back(DigUsing(Old));
    c.List(6, oltDigMath).Objects.push_back(std::make_unique<TDigMathObject>());
    EXPECT_FALSE(c.UsesChannel(Old));
    c.MultiState = true;
    EXPECT_TRUE(c.UsesChannel(Old));

    // The repoint is done with MultiState off, then the flag is turned on to show that the later
    // state's object was repointed too.
    c.MultiState = false;
    c.ReplaceChannelRef(Old, New);
    const auto& object = static_cast<const TDigObject&>(*c.List(5, oltBlocking).Objects[0]);
    EXPECT_EQ(object.Operand2.Value, New);
    c.MultiState = true;
    EXPECT_FALSE(c.UsesChannel(Old));
    EXPECT_TRUE(c.UsesChannel(New));

    TChannel single(ctMAC);
    auto ana = std::make_unique<TAnaObject>();
    ana->InputChannel = Old;
    single.List(0, oltControllingPos).Objects.push_back(std::move(ana));
    EXPECT_TRUE(single.UsesChannel(Old));
}

// A message uses its channels as its layout shows them, keeps them while the
// layout hides them, and they follow a move either way.
TEST(ChannelReferences, MessageChannelsAreUsedByTheirLayoutAndAlwaysFollow)
{
    // A second before-and-after pair for the right part, so the left and right references are
    // repointed by separate calls.
    const TChannelId Right = MakeChannelId(ctVIN, mtGJA, 0, 2);
    const TChannelId NewRight = MakeChannelId(ctVIN, mtGJA, 1, 5);
    // Each row gives the layout flags and whether ChannelRef1 (left) and ChannelRef2 (right) are
    // used. TextOnly hides both; without it the left one is used, and the right one only with
    // RightPart.
    const struct {
        bool textOnly;
        bool rightPart;
        bool leftUsed;
        bool rightUsed;
    } cases[] = {
        {true, false, false, false},
        {true, true, false, false},
        {false, false, true, false},
        {false, true, true, true},
    };
    for (TChannelType kind : {ctCMSG, ctIMSG})
        for (const auto& layout : cases) {
            SCOPED_TRACE(std::string(ChannelKindAbbrevs[kind]) + (layout.textOnly ? " text only" : " with channel") +
                         (layout.rightPart ? ", right part" : ""));
            TChannel c(kind);
            c.TextOnly = layout.textOnly;
            c.RightPart = layout.rightPart;
            // Only a conditional message has a right part.
            const bool right = kind == ctCMSG;
            c.ChannelRef1 = Old;
            if (right)
                c.ChannelRef2 = Right;
            // On ctIMSG the right reference is never set, so even the row {false, true, true,
            // true} expects UsesChannel(Right) to be false.
            EXPECT_EQ(c.UsesChannel(Old), layout.leftUsed);
            EXPECT_EQ(c.UsesChannel(Right), right && layout.rightUsed);
            // Unlike UsesChannel, KeepsChannel holds for every layout, including text only.
            EXPECT_TRUE(c.KeepsChannel(Old));
            EXPECT_EQ(c.KeepsChannel(Right), right);
            EXPECT_FALSE(c.KeepsChannel(New));

            // On ctIMSG the second call finds no Right to replace and changes nothing.
            c.ReplaceChannelRef(Old, New);
            c.ReplaceChannelRef(Right, NewRight);
            EXPECT_EQ(c.ChannelRef1, New);
            if (right) {
                EXPECT_EQ(c.ChannelRef2, NewRight);
            }
            EXPECT_TRUE(c.KeepsChannel(New));
            EXPECT_FALSE(c.KeepsChannel(Old));
        }
}

// Only a message keeps a reference it does not use; the other kinds' editors
// clear a reference whose flag goes off.
TEST(ChannelReferences, UnusedReferencesOfOtherKindsHoldNothing)
{
    // Outside messages the same MultiState flag decides both KeepsChannel and UsesChannel.
    for (TChannelType kind : {ctIAC, ctDOUT, ctCOUT, ctPWM, ctEGAS}) {
        SCOPED_TRACE(ChannelKindAbbrevs[kind]);
        TChannel c(kind);
        c.ChannelRef2 = Old;
        EXPECT_FALSE(c.KeepsChannel(Old));
        c.MultiState = true;
        EXPECT_TRUE(c.KeepsChannel(Old));
    }
    // For ctCOUT, ChannelRef1 is kept only once AutoMode is on.
    TChannel c(ctCOUT);
    c.ChannelRef1 = Old;
    EXPECT_FALSE(c.KeepsChannel(Old));
    c.AutoMode = true;
    EXPECT_TRUE(c.KeepsChannel(Old));
}

TEST(ChannelReferences, ReferencesByKind)
{
    // used is the expected UsesChannel answer; repointed is whether ReplaceChannelRef must move
    // the planted reference.
    struct Case {
        TChannelType kind;
        void (*set)(TChannel&);
        bool used;
        bool repointed;
    };
    // Some rows differ from the rest. RegD {0, Old} is a constant, so it is neither used nor
    // repointed. ctCOUT ChannelRef1 without AutoMode is unused yet still repointed. ctVIN holds
    // references that it neither uses nor repoints.
    const Case cases[] = {
        {ctPID, [](TChannel& c) { c.ChannelRef1 = Old; }, true, true},
        {ctPID, [](TChannel& c) { c.ChannelRef2 = Old; }, true, true},
        {ctPID, [](TChannel& c) { c.ChannelRef3 = Old; }, true, true},
        {ctPID, [](TChannel& c) { c.RegI = {1, Old}; }, true, true},
        {ctPID, [](TChannel& c) { c.RegD = {0, Old}; }, false, false},
        {ctEGAS, [](TChannel& c) { c.ChannelRef3 = Old; }, true, true},
        {ctEGAS, [](TChannel& c) { c.RegP = {1, Old}; }, true, true},
        {ctIAC, [](TChannel& c) { c.RetSlopeNeg = {1, Old}; }, true, true},
        {ctIAC, [](TChannel& c) { c.BwlWindow = {1, Old}; }, true, true},
        {ctCOUT, [](TChannel& c) { c.BwlWindow = {1, Old}; }, true, true},
        {ctCOUT, [](TChannel& c) { c.ChannelRef1 = Old; }, false, true},  // without AutoMode
        {ctCOUT, [](TChannel& c) { c.AutoMode = true; c.ChannelRef1 = Old; }, true, true},
        {ctPWM, [](TChannel& c) { c.AutoMode = true; c.ChannelRef1 = Old; }, true, true},
        {ctILC, [](TChannel& c) { c.ChannelRef1 = Old; }, true, true},
        {ctILC, [](TChannel& c) { c.ChannelRef2 = Old; }, true, true},
        {ctMSC, [](TChannel& c) { c.ChannelRef1 = Old; }, true, true},
        {ctJGAS, [](TChannel& c) { c.ChannelRef2 = Old; }, true, true},
        {ctMEM, [](TChannel& c) { c.ChannelRef2 = Old; }, true, true},
        {ctELOG, [](TChannel& c) { c.ChannelRef2 = Old; }, true, true},
        {ctSMSOUT, [](TChannel& c) { c.ChannelRef2 = Old; }, true, true},
        {ctJAOUT, [](TChannel& c) { c.RegP = {1, Old}; }, true, true},
        {ctJDOUT, [](TChannel& c) { c.ChannelRef1 = Old; }, true, true},
        {ctVIN, [](TChannel& c) { c.ChannelRef1 = Old; c.RegP = {1, Old}; }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ChannelKindAbbrevs[c.kind]);
        TChannel ch(c.kind);
        c.set(ch);
        // held is taken before the replace, so Old may remain afterwards only where it was held
        // and is not repointed; on the ctVIN row Old stays.
        const bool held = HoldsReference(ch, Old);
        EXPECT_EQ(ch.UsesChannel(Old), c.used);
        ch.ReplaceChannelRef(Old, New);
        EXPECT_EQ(HoldsReference(ch, Old), held && !c.repointed);
        // Only used references are checked for having moved from Old to New in UsesChannel.
        if (c.used) {
            EXPECT_FALSE(ch.UsesChannel(Old));
            EXPECT_TRUE(ch.UsesChannel(New));
        }
    }
    // A constant that equals the id is not re-pointed.
    TChannel pid(ctPID);
    pid.RegD = {0, Old};
    pid.ReplaceChannelRef(Old, New);
    EXPECT_EQ(pid.RegD.Value, Old);
}

// The references a channel lists are exactly those UsesChannel answers for,
// for every kind and every setting of the flags that switch references on.
TEST(ChannelReferences, CollectedReferencesAreExactlyTheUsedOnes)
{
    // Every id the test plants, in order of creation; each gets the next channel number, giving 15
    // distinct ids numbered 0 to 14.
    std::vector<TChannelId> candidates;
    auto next = [&candidates] {
        const auto id = MakeChannelId(ctVIN, mtGJA, 0, static_cast<uint8_t>(candidates.size()));
        candidates.push_back(id);
        return id;
    };
    // The four low bits of flags walk all 16 combinations of the switching flags for every kind.
    for (size_t kind = 0; kind < ChannelKindCount; ++kind)
        for (unsigned flags = 0; flags < 16; ++flags) {
            candidates.clear();
            TChannel c(static_cast<TChannelType>(kind));
            c.MultiState = flags & 1;
            c.AutoMode = flags & 2;
            c.TextOnly = flags & 4;
            c.RightPart = flags & 8;
            c.ChannelRef1 = next();
            c.ChannelRef2 = next();
            c.ChannelRef3 = next();
            // Every value record is made a channel reference, so each can be used only through the
            // kind's own rules.
            for (TValueRec* rec : {&c.RegP, &c.RegI, &c.RegD, &c.AccSlopePos, &c.RetSlopePos, &c.AccSlopeNeg,
                                   &c.RetSlopeNeg, &c.BwlWindow})
                *rec = {TValueRec::vkChannel, next()};
            // Objects are planted in state 0 and state 3, plus an analog object carrying two
            // references, so both list paths and the MultiState rule are covered.
            c.List(0, oltActivating).Objects.push_back(DigUsing(next()));
            c.List(3, oltBlocking).Objects.push_back(DigUsing(next()));
            auto ana = std::make_unique<TAnaObject>();
            ana->InputChannel = next();
            ana->Out2 = {TValueRec::vkChannel, next()};
            c.List(0, oltControllingPos).Objects.push_back(std::move(ana));

            std::vector<TChannelId> collected;
            c.CollectUsedChannels(collected);
            std::set<TChannelId> listed;
            // Only planted ids are compared, and the set drops repeats, so the order and
            // duplicates of collected do not matter.
            for (TChannelId id : collected)
                if (std::find(candidates.begin(), candidates.end(), id) != candidates.end())
                    listed.insert(id);
            std::set<TChannelId> used;
            for (TChannelId id : candidates)
                if (c.UsesChannel(id))
                    used.insert(id);
            EXPECT_EQ(listed, used) << ChannelKindAbbrevs[kind] << " flags " << flags;
        }
}
