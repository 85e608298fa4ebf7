// The navigator's columns: the inputs of every reference kind and of objects
// in all states with multi function, the channel itself only as a plain
// reference, and the users in channel order.

#include "editors/NavigatorLinks.h"

#include "model/AnaMathObject.h"
#include "model/AnaObject.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/DigObject.h"
#include "model/ModuleTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vexa;

namespace {

// The fixture owns one application. Add builds a channel of the given kind and number on HVQ
// module 0, hands it to the application and returns the pointer that AddChannel gives back.
class NavigatorLinks : public ::testing::Test {
protected:
    TChannel* Add(uint8_t kind, uint8_t number)
    {
        auto channel = std::make_unique<TChannel>(kind);
        channel->SetId(MakeChannelId(kind, mtHVQ, 0, number));
        return appl.AddChannel(std::move(channel));
    }
    // These wrap a channel's id as a value reference or as an operand, the two forms the fields
    // below use to point at a channel.
    static TValueRec ChannelValue(const TChannel* c) { return {TValueRec::vkChannel, c->GetId()}; }
    static TOperand ChannelOperand(const TChannel* c) { return {TOperand::okChannel, c->GetId()}; }
    // Appends an analog object that reads input to list number list of state state in owner.
    static void AddAnaObject(TChannel* owner, int state, int list, const TChannel* input)
    {
        auto object = std::make_unique<TAnaObject>();
        object->InputChannel = input->GetId();
        owner->List(state, list).Objects.push_back(std::move(object));
    }
    std::vector<TChannel*> Inputs(const TChannel* c) { return CollectInputs(appl, *c); }

    TApplInfo appl;
};

} // namespace

TEST_F(NavigatorLinks, ReferenceFieldsOfEachKind)
{
    TChannel* a = Add(ctMEM, 1);
    TChannel* b = Add(ctMEM, 2);
    TChannel* c = Add(ctMEM, 3);

    TChannel* mem = Add(ctMEM, 10);
    // A memory channel's ChannelRef2 counts as an input.
    mem->ChannelRef2 = a->GetId();
    EXPECT_EQ(Inputs(mem), std::vector<TChannel*>{a});

    TChannel* pid = Add(ctPID, 0);
    pid->ChannelRef1 = a->GetId();
    pid->ChannelRef2 = b->GetId();
    pid->ChannelRef3 = c->GetId();
    // RegI also names a, which ChannelRef1 already found, so a is listed once and the order
    // follows the reference fields.
    pid->RegI = ChannelValue(a);
    EXPECT_EQ(Inputs(pid), (std::vector<TChannel*>{a, b, c}));

    TChannel* iac = Add(ctIAC, 0);
    iac->AccSlopePos = ChannelValue(b);
    iac->BwlWindow = ChannelValue(a);
    iac->ChannelRef2 = c->GetId();
    // For IAC, ChannelRef2 counts only with MultiState, and it follows the value references, with
    // AccSlopePos before BwlWindow.
    iac->MultiState = false;
    EXPECT_EQ(Inputs(iac), (std::vector<TChannel*>{b, a}));
    iac->MultiState = true;
    EXPECT_EQ(Inputs(iac), (std::vector<TChannel*>{b, a, c}));

    TChannel* cout = Add(ctCOUT, 0);
    cout->ChannelRef1 = a->GetId();
    // COUT's ChannelRef1 counts only in AutoMode.
    cout->AutoMode = false;
    EXPECT_TRUE(Inputs(cout).empty());
    cout->AutoMode = true;
    EXPECT_EQ(Inputs(cout), std::vector<TChannel*>{a});

    // A reference to a channel the application does not hold is no input.
    TChannel* elog = Add(ctELOG, 0);
    elog->ChannelRef2 = MakeChannelId(ctMEM, mtHVQ, 0, 60);
    EXPECT_TRUE(Inputs(elog).empty());
}

TEST_F(NavigatorLinks, ObjectsOfAllStatesOnlyWithMultiFunction)
{
    TChannel* a = Add(ctMEM, 1);
    TChannel* b = Add(ctMEM, 2);
    TChannel* c = Add(ctMEM, 3);
    TChannel* d = Add(ctMEM, 4);
    TChannel* dout = Add(ctDOUT, 0);
    dout->ChannelRef2 = d->GetId();
    AddAnaObject(dout, 0, 0, a);
    AddAnaObject(dout, 3, 2, b);
    auto dig = std::make_unique<TDigObject>();
    dig->Operand2 = ChannelOperand(c);
    dout->List(0, 5).Objects.push_back(std::move(dig));

    // Without MultiState only state 0 counts: a from list 0 and c from the digital object's
    // Operand2 in list 5. Neither b from state 3 nor the state channel d is listed.
    dout->MultiState = false;
    EXPECT_EQ(Inputs(dout), (std::vector<TChannel*>{a, c}));
    dout->MultiState = true;
    // The state channel first, then the objects state by state; each channel once.
    AddAnaObject(dout, 4, 0, a);
    EXPECT_EQ(Inputs(dout), (std::vector<TChannel*>{d, a, c, b}));
}

TEST_F(NavigatorLinks, MathStepsOfStateZero)
{
    TChannel* a = Add(ctMEM, 1);
    TChannel* b = Add(ctMEM, 2);
    TChannel* mac = Add(ctMAC, 0);
    auto step = std::make_unique<TAnaMathObject>();
    step->Operand1 = ChannelOperand(b);
    step->Operand2 = ChannelOperand(a);
    mac->List(0, 7).Objects.push_back(std::move(step));
    // A math step's Operand1 is listed before its Operand2, even though b has the higher number.
    EXPECT_EQ(Inputs(mac), (std::vector<TChannel*>{b, a}));
}

TEST_F(NavigatorLinks, TheChannelItselfOnlyAsPlainReference)
{
    TChannel* mem = Add(ctMEM, 1);
    mem->ChannelRef2 = mem->GetId();
    EXPECT_EQ(Inputs(mem), std::vector<TChannel*>{mem});

    TChannel* iac = Add(ctIAC, 0);
    // A self-reference through a value field or an object is dropped, unlike the ChannelRef2 case
    // above.
    iac->RetSlopeNeg = ChannelValue(iac);
    TChannel* dout = Add(ctDOUT, 0);
    AddAnaObject(dout, 0, 1, dout);
    EXPECT_TRUE(Inputs(iac).empty());
    EXPECT_TRUE(Inputs(dout).empty());
    // It still uses itself (the navigator draws the loop) and is not its own user.
    EXPECT_TRUE(dout->UsesChannel(dout->GetId()));
    EXPECT_TRUE(CollectUsers(appl, *dout).empty());
}

TEST_F(NavigatorLinks, UsersInChannelOrder)
{
    TChannel* source = Add(ctMEM, 5);
    TChannel* later = Add(ctMEM, 9);
    TChannel* earlier = Add(ctMEM, 2);
    Add(ctMEM, 7);
    later->ChannelRef2 = source->GetId();
    earlier->ChannelRef2 = source->GetId();
    // Users come sorted by channel number, 2 before 9, not in the order Add created them. Channel
    // 7 does not reference source and is absent.
    EXPECT_EQ(CollectUsers(appl, *source), (std::vector<TChannel*>{earlier, later}));
}
