/*
 * Checks what the logic object classes show and how they compare, copy and refer to channels,
 * apart from their file and message layouts. Most tests describe objects against a small
 * ChannelTable from the LogicObjectTest fixture, whose channel names, units and types decide the
 * texts. Constants are given in the fixed-point scale of Fixed, where 256 stands for 1. The
 * remaining tests need no channels and pin defaults, value texts and status colours, copying and
 * equality across classes, channel references, and the analog object mode.
 */
#include "ChannelTable.h"

#include "model/AnaMathObject.h"
#include "model/AnaObject.h"
#include "model/DigMathObject.h"
#include "model/DigObject.h"
#include "model/ModuleTypes.h"
#include "model/ObjectList.h"

#include <gtest/gtest.h>

#include <span>
#include <stdexcept>

using namespace vexa;

namespace {

// Scales to the fixed point the objects hold, 256 to the unit: Fixed(1.5) = 384, and Fixed(10) =
// 2560, which shows as 10.00. The cast truncates toward zero.
constexpr int32_t Fixed(double value) { return static_cast<int32_t>(value * 256); }

// Members are built in declaration order, so each reference is taken right after its channel is
// added, and each test gets a fresh table.
class LogicObjectTest : public ::testing::Test {
protected:
    ChannelTable appl;
    TChannel& speed = appl.Add(ctVIN, mtGJA, 0, 0, "Speed");
    TChannel& pressure = appl.Add(ctVIN, mtGJA, 0, 1, "Pressure", "bar");
    TChannel& level = appl.Add(ctIAC, mtHVQ, 0, 0, "Level");  // default unit %
    TChannel& door = appl.Add(ctDIN, mtGJE, 0, 0, "Door");
    TChannel& flag = appl.Add(ctIDC, mtHVQ, 0, 0, "Flag");
};

TOperand Channel(const TChannel& c) { return {TOperand::okChannel, c.GetId()}; }
TOperand Constant(double v) { return {TOperand::okConstant, Fixed(v)}; }

} // namespace

TEST(LogicObjectDefaults, EachClassStartsWithItsDefaults)
{
    // By default the analog object has no input (-1) and maps 0 to 0 and 25600, shown as 100.00,
    // to 25600.
    const TAnaObject ana;
    EXPECT_EQ(ana.InputChannel, -1);
    EXPECT_TRUE(ana.Freeze);
    EXPECT_TRUE(ana.Flag);
    EXPECT_EQ(ana.In1, (TValueRec{0, 0}));
    EXPECT_EQ(ana.In2, (TValueRec{0, 25600}));
    EXPECT_EQ(ana.Out1, (TValueRec{0, 0}));
    EXPECT_EQ(ana.Out2, (TValueRec{0, 25600}));

    const TDigObject dig;
    EXPECT_TRUE(dig.Flag);
    EXPECT_EQ(dig.Operator1, 0);
    EXPECT_EQ(dig.Operator2, 0);
    EXPECT_EQ(dig.Operand1, (TOperand{0, 0}));
    // Only Operand2 is set, to the digital constant 1, and the description is just True.
    EXPECT_EQ(dig.Operand2, (TOperand{TOperand::okDigitalConstant, 1}));
    EXPECT_EQ(dig.Operand3, (TOperand{0, 0}));
    EXPECT_EQ(dig.GetDescription(), "True");

    const TAnaMathObject anaMath;
    const TDigMathObject digMath;
    // Both math classes start from the same defaults, with Flag false, unlike the analog and
    // digital objects.
    for (const TMathObject* m : {static_cast<const TMathObject*>(&anaMath), static_cast<const TMathObject*>(&digMath)}) {
        EXPECT_FALSE(m->Flag);
        EXPECT_EQ(m->Operator, 0);
        EXPECT_EQ(m->Operand1, (TOperand{0, 0}));
        EXPECT_EQ(m->Operand2, (TOperand{0, 0}));
        EXPECT_EQ(m->GetDescription(), "");
    }
}

TEST_F(LogicObjectTest, AnalogDescriptions)
{
    TAnaObject object;
    object.InputChannel = pressure.GetId();
    // The description gives the name and unit, then In1->Out1 and In2->Out2 with two decimals.
    EXPECT_EQ(object.GetDescription(&appl), "Pressure [bar] (0.00->0.00; 100.00->100.00)");

    object.Out2 = {TValueRec::vkChannel, speed.GetId()};
    EXPECT_EQ(object.GetDescription(&appl), "Pressure [bar] (0.00->0.00; 100.00->Speed)");

    // An output that points at a removed channel shows as ?, while the rest of the text stays.
    appl.Remove(speed.GetId());
    EXPECT_EQ(object.GetDescription(&appl), "Pressure [bar] (0.00->0.00; 100.00->?)");

    // A digital input reads by its logic texts.
    object.InputChannel = door.GetId();
    object.Out2 = {TValueRec::vkConstant, Fixed(50)};
    // A digital input shows In1 and In2 as Low and High, and the flag channel as False and True.
    EXPECT_EQ(object.GetDescription(&appl), "Door (Low->0.00; High->50.00)");
    object.InputChannel = flag.GetId();
    EXPECT_EQ(object.GetDescription(&appl), "Flag (False->0.00; True->50.00)");

    // An input channel missing from the table replaces the whole description.
    object.InputChannel = MakeChannelId(ctVIN, mtGJA, 3, 9);
    EXPECT_EQ(object.GetDescription(&appl), "Channel undefined");
}

TEST_F(LogicObjectTest, DescriptionsUseTheCurrentApplicationWhenGivenNone)
{
    TAnaObject object;
    object.InputChannel = pressure.GetId();
    // With no application given and none current, the input cannot be found.
    EXPECT_EQ(object.GetDescription(), "Channel undefined");
    CurrentApplicationGuard guard(&appl);
    EXPECT_EQ(object.GetDescription(), "Pressure [bar] (0.00->0.00; 100.00->100.00)");
}

// Descriptions write numbers with the reader's decimal separator.
TEST_F(LogicObjectTest, DescriptionsTakeTheDecimalSeparator)
{
    TDigObject interval;
    // -2560 / 256 = -10, shown as -10.00.
    interval.Operand1 = {TOperand::okConstant, -2560};
    interval.Operator1 = coLess;
    interval.Operand2 = Channel(speed);
    interval.Operator2 = coLess;
    interval.Operand3 = {TOperand::okConstant, 2560};
    TAnaObject scaling;
    scaling.InputChannel = pressure.GetId();
    TAnaMathObject step;
    step.Operator = 3;
    step.Operand1 = {TOperand::okStepResult, 0};
    // 384 / 256 = 1.5, shown as 1.50.
    step.Operand2 = {TOperand::okConstant, 384};
    // The separator replaces the decimal point in every number, a multi-byte one included. The
    // last literal is split in two so that the hex escape does not take in the digits 50.
    struct Case {
        const TBaseObject& object;
        const char* separator;
        const char* text;
    } cases[] = {
        {interval, ".", "-10.00 < (Speed) < 10.00"},
        {interval, ",", "-10,00 < (Speed) < 10,00"},
        {scaling, ",", "Pressure [bar] (0,00->0,00; 100,00->100,00)"},
        {step, ",", "A + 1,50"},
        {step, "\xD9\xAB", "A + 1\xD9\xAB" "50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.object.GetDescription(&appl, c.separator), c.text) << c.text;
}

TEST_F(LogicObjectTest, DigitalComparisonAndInterval)
{
    // Operand1 and Operator1 left at zero leave out the left side, giving a single comparison.
    TDigObject object;
    object.Operand2 = Channel(speed);
    object.Operator2 = coGreater;
    object.Operand3 = {TOperand::okConstant, 2560};
    EXPECT_EQ(object.GetDescription(&appl), "(Speed) > 10.00");

    // Setting the left side makes an interval: channels are written in parentheses and constants
    // with two decimals.
    object.Operand1 = Constant(5);
    object.Operator1 = coLess;
    object.Operator2 = coLess;
    EXPECT_EQ(object.GetDescription(&appl), "5.00 < (Speed) < 10.00");

    // Equal and not equal have no text as the first operator.
    object.Operator1 = coEqual;
    EXPECT_EQ(object.GetDescription(&appl), "5.00(Speed) < 10.00");

    // Text of each comparison operator when used as the second operator.
    struct Case { uint8_t op; const char* text; };
    for (const Case c : {Case{coEqual, "(Speed) = 1.00"}, Case{coNotEqual, "(Speed) <> 1.00"},
                         Case{coLess, "(Speed) < 1.00"}, Case{coGreater, "(Speed) > 1.00"}}) {
        TDigObject cmp;
        cmp.Operand2 = Channel(speed);
        cmp.Operator2 = c.op;
        cmp.Operand3 = Constant(1);
        EXPECT_EQ(cmp.GetDescription(&appl), c.text);
    }
}

TEST_F(LogicObjectTest, DigitalMissingChannels)
{
    // A missing middle channel ends the description there and drops the second comparison. A
    // missing right-hand channel instead keeps its place in parentheses.
    TDigObject object;
    object.Operand1 = Constant(5);
    object.Operator1 = coLess;
    object.Operand2 = {TOperand::okChannel, MakeChannelId(ctVIN, mtGJA, 2, 7)};
    object.Operator2 = coLess;
    object.Operand3 = Constant(10);
    EXPECT_EQ(object.GetDescription(&appl), "5.00 < Channel undefined");

    object.Operand2 = Channel(speed);
    object.Operand3 = {TOperand::okChannel, MakeChannelId(ctVIN, mtGJA, 2, 7)};
    EXPECT_EQ(object.GetDescription(&appl), "5.00 < (Speed) < (Channel undefined)");

    // An error-flag operand reads Error.
    object.Operand3 = {TOperand::okErrorFlag, 0};
    object.Operator2 = coEqual;
    EXPECT_EQ(object.GetDescription(&appl), "5.00 < (Speed) = Error");
}

TEST_F(LogicObjectTest, DigitalConstantReadAgainstTheInputChannel)
{
    TChannel& ssc = appl.Add(ctSSC, mtHVQ, 0, 0, "Mode select");
    ssc.StateNames[1] = "Drive";
    TChannel& msc = appl.Add(ctMSC, mtHVQ, 0, 0, "Modes");
    TChannel& imsg = appl.Add(ctIMSG, mtHVQ, 0, 0, "Question");
    imsg.Texts[9] = "Yes";

    // The constant's text depends on the input's type. The digital input reads raw 0 and 1, the
    // other inputs the value divided by 256. So 2 * 256 shows state 2 named by StateNames[1], and
    // 3 * 256 + 255 still gives 3, with no name.
    struct Case { const TChannel* input; int32_t value; const char* text; };
    const Case cases[] = {
        {&door, 1, "(Door) = High"},
        {&door, 0, "(Door) = Low"},
        {&flag, 256, "(Flag) = True"},
        {&ssc, 2 * 256, "(Mode select) = (2: Drive)"},
        {&ssc, 3 * 256 + 255, "(Mode select) = (3)"},
        {&ssc, 9 * 256, "(Mode select) = ?"},  // state 9 does not exist
        {&msc, 1 * 256, "(Modes) = Mode 2"},
        {&imsg, 3 * 256, "(Question) = F2: Yes"},
        {&imsg, 1 * 256, "(Question) = Active"},
        {&speed, 256, "(Speed) = "},  // analog inputs have no selector text
    };
    for (const Case& c : cases) {
        TDigObject object;
        object.Operand2 = Channel(*c.input);
        object.Operator2 = coEqual;
        object.Operand3 = {TOperand::okDigitalConstant, c.value};
        EXPECT_EQ(object.GetDescription(&appl), c.text) << c.value;
    }

    // Without a channel as input the selector has nothing to be read against
    // (and a constant input adds no text of its own).
    TDigObject noInput;
    noInput.Operand2 = Constant(1);
    noInput.Operator2 = coEqual;
    noInput.Operand3 = {TOperand::okDigitalConstant, 1};
    EXPECT_EQ(noInput.GetDescription(&appl), " = ");
}

TEST_F(LogicObjectTest, MathDescriptions)
{
    struct Case { uint8_t op; TOperand a; TOperand b; const char* text; };
    // Math is deduced from the dummy first argument, and each case builds a fresh object so fields
    // do not carry over between cases.
    const auto expectDescriptions = [this]<class Math>(const Math&, std::span<const Case> cases) {
        for (const Case& c : cases) {
            Math m;
            m.Operator = c.op;
            m.Operand1 = c.a;
            m.Operand2 = c.b;
            EXPECT_EQ(m.GetDescription(&appl), c.text) << int(c.op);
        }
    };
    // Step results are named by letter from index 0, so 0 is A and 2 is C.
    const TOperand stepA{TOperand::okStepResult, 0};
    // Unary operators ignore Operand1 and write a channel's name and unit bare, while binary ones
    // put channels in parentheses. Operators without a text, such as 15 and 0, give an empty
    // description.
    const Case anaCases[] = {
        {1, {}, Constant(1.5), "sin(1.50)"},
        {7, stepA, Channel(level), "MaxOf(A, (Level [%]))"},
        {8, {TOperand::okStepResult, 2}, Constant(3), "MinOf(C, 3.00)"},
        {3, stepA, Constant(2), "A + 2.00"},
        {6, Channel(speed), Constant(4), "(Speed) / 4.00"},
        {9, {}, Channel(level), "abs(Level [%])"},
        {10, {}, stepA, "sqrt(A)"},
        {14, {}, Constant(1), "atan(1.00)"},
        {15, stepA, Constant(1), ""},
        {0, stepA, Constant(1), ""},
        {4, {TOperand::okChannel, MakeChannelId(ctMAC, mtHVQ, 0, 20)}, stepA, "(Channel undefined) - A"},
    };
    expectDescriptions(TAnaMathObject{}, anaCases);

    // A digital constant as the right operand adds no text, and operator 9 has none.
    const Case digCases[] = {
        {1, {}, Channel(door), "not (Door)"},
        {2, stepA, Channel(flag), "A and (Flag)"},
        {6, Channel(door), {TOperand::okDigitalConstant, 1}, "(Door) <> "},
        {8, stepA, Constant(1), "A > 1.00"},
        {9, stepA, Constant(1), ""},
    };
    expectDescriptions(TDigMathObject{}, digCases);
}

TEST(LogicObjectValues, ValueTextAndColourFollowTheStatus)
{
    // Status is read in bands of 64: below 64 no value is shown and the colour is silver, then
    // come white, yellow and red. Value texts end with a space, 99.996 rounds to 100.00, and a
    // digital value shows True for 7 and False for 0.
    struct Case { uint8_t status; bool shown; TStatusColor colour; };
    const Case cases[] = {{0, false, StatusSilver},   {32, false, StatusSilver}, {63, false, StatusSilver},
                          {64, true, StatusWhite},    {127, true, StatusWhite},  {128, true, StatusYellow},
                          {191, true, StatusYellow},  {192, true, StatusRed},    {255, true, StatusRed}};
    for (const Case& c : cases) {
        TAnaObject ana;
        ana.Value = Fixed(12.5);
        ana.Status = c.status;
        TAnaMathObject anaMath;
        anaMath.SetFloatValue(99.996f);
        anaMath.Status = c.status;
        TDigObject dig;
        dig.Value = 7;
        dig.Status = c.status;
        TDigMathObject digMath;
        digMath.Value = 0;
        digMath.Status = c.status;
        EXPECT_EQ(ana.GetValueText("."), c.shown ? "12.50 " : "") << int(c.status);
        EXPECT_EQ(anaMath.GetValueText("."), c.shown ? "100.00 " : "") << int(c.status);
        EXPECT_EQ(dig.GetValueText("."), c.shown ? "True " : "") << int(c.status);
        EXPECT_EQ(digMath.GetValueText("."), c.shown ? "False " : "") << int(c.status);
        // On screen with the user's decimal separator.
        EXPECT_EQ(ana.GetValueText(","), c.shown ? "12,50 " : "") << int(c.status);
        EXPECT_EQ(anaMath.GetValueText(","), c.shown ? "100,00 " : "") << int(c.status);
        EXPECT_EQ(dig.GetValueText(","), c.shown ? "True " : "") << int(c.status);
        EXPECT_EQ(ana.GetStatusColor(), c.colour) << int(c.status);
        EXPECT_EQ(digMath.GetStatusColor(), c.colour) << int(c.status);
    }
}

TEST(LogicObjectCopy, CopiesAreEqualAndLiveFieldsDoNotCount)
{
    // Runs once per list type, moving fields off the defaults of whichever class
    // CreateObjectForList builds.
    for (uint8_t type = 0; type < ObjectListTypeCount; ++type) {
        auto original = CreateObjectForList(type);
        if (auto* ana = dynamic_cast<TAnaObject*>(original.get())) {
            ana->InputChannel = 0x20105;
            ana->Freeze = false;
            ana->Out1 = {TValueRec::vkChannel, 0x20106};
        } else if (auto* dig = dynamic_cast<TDigObject*>(original.get())) {
            dig->Operator2 = coLess;
            dig->Operand2 = {TOperand::okChannel, 0x20105};
            dig->Operand3 = {TOperand::okConstant, 99};
        } else {
            auto* math = dynamic_cast<TMathObject*>(original.get());
            ASSERT_NE(math, nullptr);
            math->Operator = 3;
            math->Operand1 = {TOperand::okStepResult, 1};
            math->Operand2 = {TOperand::okConstant, 512};
        }
        // Value and Status are live fields: the copy starts them at 0 and IsEqual ignores them.
        // IsEqual also ignores Flag, which is copied.
        original->Value = 1234;
        original->Status = 64;

        const auto copy = original->CreateCopy();
        EXPECT_EQ(typeid(*copy), typeid(*original));
        EXPECT_TRUE(copy->IsEqual(*original)) << int(type);
        EXPECT_EQ(copy->Flag, original->Flag);
        EXPECT_EQ(copy->Value, 0) << "the live value is not copied";
        EXPECT_EQ(copy->Status, 0);

        copy->Flag = !copy->Flag;
        copy->Value = 99;
        copy->Status = 200;
        EXPECT_TRUE(copy->IsEqual(*original)) << int(type);

        // A fresh object of the same class is unequal, which shows that the fields set above
        // count.
        const auto fresh = CreateObjectForList(type);
        EXPECT_FALSE(fresh->IsEqual(*original)) << int(type);
    }
}

TEST(LogicObjectCopy, DifferentClassesAreNeverEqual)
{
    const TAnaMathObject anaMath;
    const TDigMathObject digMath;  // same fields, all zero
    const TAnaObject ana;
    const TDigObject dig;
    // IsEqual compares the class as well, so matching fields alone never make objects equal.
    EXPECT_FALSE(anaMath.IsEqual(digMath));
    EXPECT_FALSE(digMath.IsEqual(anaMath));
    EXPECT_FALSE(ana.IsEqual(dig));
    EXPECT_FALSE(dig.IsEqual(anaMath));
    EXPECT_TRUE(anaMath.IsEqual(TAnaMathObject{}));

    TAnaMathObject target;
    // Assign refuses a source of another class with std::invalid_argument instead of converting
    // it.
    EXPECT_THROW(target.Assign(digMath), std::invalid_argument);
    TAnaObject anaTarget;
    EXPECT_THROW(anaTarget.Assign(dig), std::invalid_argument);
}

TEST(LogicObjectReferences, UsesAndReplacesOnlyChannelKinds)
{
    // Only operands whose kind is a channel count: a constant or digital constant holding the same
    // number as the id is neither used nor replaced.
    const TChannelId a = MakeChannelId(ctVIN, mtGJA, 0, 1);
    const TChannelId b = MakeChannelId(ctVIN, mtGJA, 0, 2);

    TAnaObject ana;
    ana.In2 = {TValueRec::vkChannel, a};
    ana.Out1 = {TValueRec::vkConstant, a};  // a constant that happens to equal the id
    EXPECT_TRUE(ana.UsesChannel(a));
    ana.ReplaceChannelRef(a, b);
    EXPECT_EQ(ana.In2.Value, b);
    EXPECT_EQ(ana.Out1.Value, a);
    EXPECT_FALSE(ana.UsesChannel(a));
    // The analog input channel counts as a reference too.
    ana.InputChannel = a;
    EXPECT_TRUE(ana.UsesChannel(a));
    ana.ReplaceChannelRef(a, b);
    EXPECT_EQ(ana.InputChannel, b);

    TDigObject dig;
    dig.Operand1 = {TOperand::okChannel, a};
    dig.Operand2 = {TOperand::okDigitalConstant, a};
    dig.Operand3 = {TOperand::okChannel, a};
    EXPECT_TRUE(dig.UsesChannel(a));
    dig.ReplaceChannelRef(a, b);
    EXPECT_EQ(dig.Operand1.Value, b);
    EXPECT_EQ(dig.Operand2.Value, a);
    EXPECT_EQ(dig.Operand3.Value, b);
    EXPECT_FALSE(dig.UsesChannel(a));

    TDigMathObject math;
    math.Operand1 = {TOperand::okStepResult, 2};
    math.Operand2 = {TOperand::okChannel, a};
    EXPECT_TRUE(math.UsesChannel(a));
    // UsesObject looks at step-result operands by their index.
    EXPECT_TRUE(math.UsesObject(2));
    EXPECT_FALSE(math.UsesObject(1));
    math.ReplaceChannelRef(a, b);
    EXPECT_EQ(math.Operand2.Value, b);
    EXPECT_FALSE(math.UsesChannel(a));
}

TEST(LogicObjectMode, ModeFollowsTheInputChannel)
{
    ChannelTable appl;
    const TChannel& vin = appl.Add(ctVIN, mtGJA, 0, 0);
    const TChannel& din = appl.Add(ctDIN, mtGJE, 0, 0);
    // With no input the mode is undefined. An analog input gives freeze or return by Freeze, which
    // defaults to true, and a digital input gives aomDigital.
    TAnaObject object;
    EXPECT_EQ(GetAnaObjectMode(object, &appl), aomUndefined);
    object.InputChannel = vin.GetId();
    EXPECT_EQ(GetAnaObjectMode(object, &appl), aomFreeze);
    object.Freeze = false;
    EXPECT_EQ(GetAnaObjectMode(object, &appl), aomReturn);
    object.InputChannel = din.GetId();
    EXPECT_EQ(GetAnaObjectMode(object, &appl), aomDigital);
}
