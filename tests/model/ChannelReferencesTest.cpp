#include "model/AnaObject.h"
#include "model/Channel.h"
#include "model/DigMathObject.h"
#include "model/DigObject.h"
#include "model/ModuleTypes.h"

#include <gtest/gtest.h>

using namespace vexa;

namespace {

const TChannelId Old = MakeChannelId(ctVIN, mtGJA, 0, 1);
const TChannelId New = MakeChannelId(ctVIN, mtGJA, 1, 4);

std::unique_ptr<TDigObject> DigUsing(TChannelId id)
{
    auto o = std::make_unique<TDigObject>();
    o->Operand2 = {TOperand::okChannel, id};
    return o;
}

} // namespace

TEST(ChannelReferences, StateSelectionIsUsedOnlyWithMultiStateButAlwaysRepointed)
{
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
    c.List(5, oltBlocking).Objects.push_back(DigUsing(Old));
    c.List(6, oltDigMath).Objects.push_back(std::make_unique<TDigMathObject>());
    EXPECT_FALSE(c.UsesChannel(Old));
    c.MultiState = true;
    EXPECT_TRUE(c.UsesChannel(Old));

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

TEST(ChannelReferences, MessageChannelsDependOnTheirLayout)
{
    for (TChannelType kind : {ctCMSG, ctIMSG}) {
        TChannel c(kind);
        c.ChannelRef1 = Old;
        c.ChannelRef2 = Old;
        EXPECT_FALSE(c.UsesChannel(Old)) << "text only";
        c.ReplaceChannelRef(Old, New);
        EXPECT_EQ(c.ChannelRef1, Old);
        EXPECT_EQ(c.ChannelRef2, Old);

        c.TextOnly = false;
        EXPECT_TRUE(c.UsesChannel(Old));
        c.ReplaceChannelRef(Old, New);
        EXPECT_EQ(c.ChannelRef1, New);
        EXPECT_EQ(c.ChannelRef2, Old) << "the right part is off";
        EXPECT_FALSE(c.UsesChannel(Old));

        c.RightPart = true;
        EXPECT_TRUE(c.UsesChannel(Old));
        c.ReplaceChannelRef(Old, New);
        EXPECT_EQ(c.ChannelRef2, New);
    }
}

TEST(ChannelReferences, ReferencesByKind)
{
    struct Case {
        TChannelType kind;
        void (*set)(TChannel&);
        bool used;
    };
    const Case cases[] = {
        {ctPID, [](TChannel& c) { c.ChannelRef1 = Old; }, true},
        {ctPID, [](TChannel& c) { c.ChannelRef2 = Old; }, true},
        {ctPID, [](TChannel& c) { c.ChannelRef3 = Old; }, true},
        {ctPID, [](TChannel& c) { c.RegI = {1, Old}; }, true},
        {ctPID, [](TChannel& c) { c.RegD = {0, Old}; }, false},
        {ctEGAS, [](TChannel& c) { c.ChannelRef3 = Old; }, true},
        {ctEGAS, [](TChannel& c) { c.RegP = {1, Old}; }, true},
        {ctIAC, [](TChannel& c) { c.RetSlopeNeg = {1, Old}; }, true},
        {ctIAC, [](TChannel& c) { c.BwlWindow = {1, Old}; }, true},
        {ctCOUT, [](TChannel& c) { c.BwlWindow = {1, Old}; }, true},
        {ctCOUT, [](TChannel& c) { c.ChannelRef1 = Old; }, false},  // without AutoMode
        {ctCOUT, [](TChannel& c) { c.AutoMode = true; c.ChannelRef1 = Old; }, true},
        {ctPWM, [](TChannel& c) { c.AutoMode = true; c.ChannelRef1 = Old; }, true},
        {ctILC, [](TChannel& c) { c.ChannelRef1 = Old; }, true},
        {ctILC, [](TChannel& c) { c.ChannelRef2 = Old; }, true},
        {ctMSC, [](TChannel& c) { c.ChannelRef1 = Old; }, true},
        {ctJGAS, [](TChannel& c) { c.ChannelRef2 = Old; }, true},
        {ctMEM, [](TChannel& c) { c.ChannelRef2 = Old; }, true},
        {ctELOG, [](TChannel& c) { c.ChannelRef2 = Old; }, true},
        {ctSMSOUT, [](TChannel& c) { c.ChannelRef2 = Old; }, true},
        {ctJAOUT, [](TChannel& c) { c.RegP = {1, Old}; }, true},
        {ctJDOUT, [](TChannel& c) { c.ChannelRef1 = Old; }, true},
        {ctVIN, [](TChannel& c) { c.ChannelRef1 = Old; c.RegP = {1, Old}; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ChannelKindAbbrevs[c.kind]);
        TChannel ch(c.kind);
        c.set(ch);
        EXPECT_EQ(ch.UsesChannel(Old), c.used);
        ch.ReplaceChannelRef(Old, New);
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
