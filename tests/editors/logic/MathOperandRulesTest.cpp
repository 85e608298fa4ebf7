// What the math editors list for the operands of a step and which operand an
// entry stands for, without widgets.

#include "editors/math/MathOperandRules.h"
#include "model/AnaMathObject.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/DigMathObject.h"
#include "model/ModuleTypes.h"

#include <gtest/gtest.h>

using namespace vexa;

namespace {

using Kind = TPickerItemKind;

// Like the picker helper, but it also sets the language-1 unit and returns the id the application
// gave the channel.
TChannelId AddChannel(TApplInfo& appl, uint8_t kind, uint8_t number, const std::string& name,
                      const std::string& unit = {})
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->ModuleType = mtHVQ;
    channel->Number = number;
    channel->Name1 = name;
    channel->Unit1 = unit;
    return appl.AddChannel(std::move(channel))->GetId();
}

// Headings are marked with a leading "#", so one vector shows both headings and entries.
std::vector<std::string> Texts(const std::vector<TPickerItem>& items)
{
    std::vector<std::string> texts;
    for (const TPickerItem& item : items)
        texts.push_back(item.Kind == Kind::Heading ? "#" + item.Text : item.Text);
    return texts;
}

class MathOperandRules : public ::testing::Test {
protected:
    // The fixture holds a master with a digital input "Key" (unit "on") and a voltage input
    // "Pressure" (unit "bar"). din and vin are their heading texts as Texts() writes them.
    void SetUp() override
    {
        appl.AddModule(MakeModuleId(mtHVQ, 0));
        key = AddChannel(appl, ctDIN, 0, "Key", "on");
        pressure = AddChannel(appl, ctVIN, 0, "Pressure", "bar");
    }

    TApplInfo appl;
    TChannelId key = 0;
    TChannelId pressure = 0;
    const std::string din = "#" + std::string(ChannelKindNames[ctDIN]);
    const std::string vin = "#" + std::string(ChannelKindNames[ctVIN]);
};

} // namespace

TEST(MathOperators, AnalogArity)
{
    for (int op = 0; op < static_cast<int>(AnaMathOperatorNames.size()); ++op) {
        // Operators 1, 2 and 9 upwards take one operand, 3 to 8 take two, and 0 takes neither.
        const bool unary = op == 1 || op == 2 || op >= 9;
        EXPECT_EQ(IsUnaryAnaMathOperator(op), unary) << AnaMathOperatorNames[static_cast<size_t>(op)];
        EXPECT_EQ(IsBinaryAnaMathOperator(op), op >= 3 && op <= 8) << AnaMathOperatorNames[static_cast<size_t>(op)];
    }
}

TEST(MathOperators, DigitalOperandTable)
{
    // OperandA, Constants, Steps, Digital, Others.
    const TDigMathOperands expected[] = {
        {false, false, false, false, false},  // none
        {false, false, true, true, false},    // not
        {true, false, true, true, false},     // and
        {true, false, true, true, false},     // or
        {true, false, true, true, false},     // xor
        {true, true, true, true, true},       // =
        {true, true, true, true, true},       // <>
        {true, true, false, false, true},     // <
        {true, true, false, false, true},     // >
    };
    // The table is indexed by operator number, from 0 to 8.
    for (int op = 0; op < 9; ++op)
        EXPECT_EQ(DigMathOperandsOf(op), expected[op]) << DigMathOperatorNames[static_cast<size_t>(op)];
}

TEST_F(MathOperandRules, AnalogListsEarlierStepsThenEveryChannel)
{
    // In the application's order: voltage inputs before digital inputs.
    EXPECT_EQ(Texts(AnaMathOperandItems(appl, 0)), (std::vector<std::string>{vin, "Pressure [bar]", din, "Key [on]"}));
    EXPECT_EQ(Texts(AnaMathOperandItems(appl, 2)),
              (std::vector<std::string>{"A", "B", vin, "Pressure [bar]", din, "Key [on]"}));
}

TEST_F(MathOperandRules, DigitalListsFollowTheOperator)
{
    // "and": steps and digital channels by name alone; the popup shows the display name.
    const TMathOperandList andList = DigMathOperandItems(appl, 1, 2);
    EXPECT_EQ(Texts(andList.Items), (std::vector<std::string>{"A", din, "Key"}));
    EXPECT_EQ(andList.MenuTexts, (std::vector<std::string>{"", "", "Key [on]"}));
    // "=" adds the voltage input; "<" offers only it, with no steps. Operator 0 offers nothing.
    EXPECT_EQ(Texts(DigMathOperandItems(appl, 1, 5).Items),
              (std::vector<std::string>{"A", din, "Key", vin, "Pressure [bar]"}));
    EXPECT_EQ(Texts(DigMathOperandItems(appl, 1, 7).Items), (std::vector<std::string>{vin, "Pressure [bar]"}));
    EXPECT_TRUE(DigMathOperandItems(appl, 1, 0).Items.empty());
}

TEST_F(MathOperandRules, EntriesStandForStepsOrChannels)
{
    const auto items = AnaMathOperandItems(appl, 2);
    // The last argument is the step index, which sets how many step entries come first. Entries 0
    // and 1 are steps A and B, and entry 5 is Key by its id. A heading, -1 or an index past the
    // end gives no operand.
    EXPECT_EQ(OperandOfEntry(items, 0, 2), (TOperand{TOperand::okStepResult, 0}));
    EXPECT_EQ(OperandOfEntry(items, 1, 2), (TOperand{TOperand::okStepResult, 1}));
    EXPECT_EQ(OperandOfEntry(items, 5, 2), (TOperand{TOperand::okChannel, key}));
    EXPECT_EQ(OperandOfEntry(items, 2, 2), std::nullopt);   // a heading
    EXPECT_EQ(OperandOfEntry(items, -1, 2), std::nullopt);  // nothing chosen
    EXPECT_EQ(OperandOfEntry(items, 9, 2), std::nullopt);

    // EntryOfOperand works the other way. Step 2 is not earlier than step 2, so it has no entry,
    // and an unknown channel id gives -1.
    EXPECT_EQ(EntryOfOperand(items, {TOperand::okStepResult, 1}, 2), 1);
    EXPECT_EQ(EntryOfOperand(items, {TOperand::okStepResult, 2}, 2), -1);  // not an earlier step
    EXPECT_EQ(EntryOfOperand(items, {TOperand::okChannel, pressure}, 2), 3);
    EXPECT_EQ(EntryOfOperand(items, {TOperand::okChannel, 12345}, 2), -1);  // gone
}

TEST_F(MathOperandRules, AChoiceIsFoundAgainInAnotherList)
{
    // EntryOfItem finds the same step or channel in another list, so a choice can survive a change
    // of operator. Here equal[2] is Key, equal[0] is A and equal[4] is Pressure, which "<" lists
    // at 1.
    const auto equal = DigMathOperandItems(appl, 1, 5).Items;
    const auto andItems = DigMathOperandItems(appl, 1, 2).Items;
    const auto less = DigMathOperandItems(appl, 1, 7).Items;
    EXPECT_EQ(EntryOfItem(andItems, equal[2]), 2);  // digital channel kept
    EXPECT_EQ(EntryOfItem(andItems, equal[0]), 0);  // step kept
    EXPECT_EQ(EntryOfItem(less, andItems[2]), -1);  // digital channel not offered by "<"
    EXPECT_EQ(EntryOfItem(less, equal[4]), 1);
}
