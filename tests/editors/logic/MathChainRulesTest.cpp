// The rules of a math chain, without widgets: renumbering of step references
// on insert and remove, the reference check, the red unused steps and the
// popup commands.

#include "editors/math/MathChainRules.h"
#include "model/AnaMathObject.h"
#include "model/DigMathObject.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace vexa;

namespace {

using Refs = std::vector<std::pair<TOperand, TOperand>>;

constexpr TOperand None{TOperand::okNone, 0};
constexpr TOperand Step(int index) { return {TOperand::okStepResult, index}; }
constexpr TOperand Constant(int value) { return {TOperand::okConstant, value}; }

// A chain of analog steps with these operands (A, B), told apart by their operator.
TObjectListEntry MakeChain(const Refs& refs)
{
    // Steps get operators 1, 2, 3 and so on in order, so Operators() shows where each original
    // step ended up. A default-made step inserted later shows 0.
    TObjectListEntry chain;
    chain.ListType = oltAnaMath;
    uint8_t op = 1;
    for (const auto& [a, b] : refs) {
        auto step = std::make_unique<TAnaMathObject>();
        step->Operator = op++;
        step->Operand1 = a;
        step->Operand2 = b;
        chain.Objects.push_back(std::move(step));
    }
    return chain;
}

// Collects every step's two operands through MathStepAt, so a chain can be compared with a Refs
// list.
Refs RefsOf(const TObjectListEntry& chain)
{
    Refs refs;
    for (int i = 0; i < static_cast<int>(chain.Objects.size()); ++i)
        refs.emplace_back(MathStepAt(chain, i)->Operand1, MathStepAt(chain, i)->Operand2);
    return refs;
}

std::vector<int> Operators(const TObjectListEntry& chain)
{
    std::vector<int> ops;
    for (int i = 0; i < static_cast<int>(chain.Objects.size()); ++i)
        ops.push_back(MathStepAt(chain, i)->Operator);
    return ops;
}

// A: constant, B: constant, C: sin of B, D: C + A.
Refs FourSteps() { return {{None, Constant(256)}, {None, Constant(512)}, {None, Step(1)}, {Step(2), Step(0)}}; }

} // namespace

TEST(MathChainRules, StepLetters)
{
    // Step letters start at A for index 0. Index 15 is P, the last letter of a full 16-step chain
    // in the command cases below.
    EXPECT_EQ(MathStepLetter(0), "A");
    EXPECT_EQ(MathStepLetter(2), "C");
    EXPECT_EQ(MathStepLetter(15), "P");
}

TEST(MathChainRules, InsertBeforeBMovesLaterReferencesUp)
{
    TObjectListEntry chain = MakeChain(FourSteps());
    auto created = std::make_unique<TAnaMathObject>();
    const TBaseObject* added = created.get();
    // Inserting at 1 moves every step from old index 1 onwards up by one. References to step i >=
    // 1 become i+1 and references to A stay; the new step has empty operands.
    InsertMathStep(chain, 1, std::move(created));
    EXPECT_EQ(MathStepIndexOf(chain, added), 1);
    EXPECT_EQ(Operators(chain), (std::vector<int>{1, 0, 2, 3, 4}));
    // Old C (sin of B) is D and uses C (old B); its user, now E, refers to D and still to A.
    EXPECT_EQ(RefsOf(chain), (Refs{{None, Constant(256)},
                                   {None, None},
                                   {None, Constant(512)},
                                   {None, Step(2)},
                                   {Step(3), Step(0)}}));
}

TEST(MathChainRules, TakingTheInsertedStepOutRestoresEveryReference)
{
    TObjectListEntry chain = MakeChain(FourSteps());
    auto created = std::make_unique<TAnaMathObject>();
    const TBaseObject* added = created.get();
    InsertMathStep(chain, 1, std::move(created));
    // TakeMathStepOut finds the step by pointer, removes it and moves later references back down,
    // so both operands and operators match the chain before the insert.
    EXPECT_NE(TakeMathStepOut(chain, added), nullptr);
    EXPECT_EQ(RefsOf(chain), FourSteps());
    EXPECT_EQ(Operators(chain), (std::vector<int>{1, 2, 3, 4}));
}

TEST(MathChainRules, InsertThenEditorDeleteThenCancelLeavesTheChainAsBefore)
{
    TObjectListEntry chain = MakeChain(FourSteps());
    auto created = std::make_unique<TAnaMathObject>();
    const TBaseObject* added = created.get();
    InsertMathStep(chain, 1, std::move(created));
    // The editor's own Delete removes it by position and renumbers ...
    const int position = MathStepIndexOf(chain, added);
    ASSERT_FALSE(MathStepIsUsed(chain, position));
    std::unique_ptr<TBaseObject> removed = RemoveMathStep(chain, position);
    EXPECT_EQ(removed.get(), added);
    // ... and the Cancel that follows finds nothing to undo.
    EXPECT_EQ(TakeMathStepOut(chain, added), nullptr);
    EXPECT_EQ(RefsOf(chain), FourSteps());
    EXPECT_EQ(Operators(chain), (std::vector<int>{1, 2, 3, 4}));
}

TEST(MathChainRules, UsedStepsAreFoundByLaterSteps)
{
    const TObjectListEntry chain = MakeChain(FourSteps());
    // D uses A and C, and C uses B. D, the last step, is used by no one.
    const std::vector<bool> expected{true, true, true, false};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(MathStepIsUsed(chain, i), expected[static_cast<size_t>(i)]) << "step " << i;
}

TEST(MathChainRules, RemovingAnUnusedStepMovesLaterReferencesDown)
{
    // A, B, C uses B: A is unused and goes; C's reference to B becomes A.
    TObjectListEntry chain = MakeChain({{None, Constant(256)}, {None, Constant(512)}, {None, Step(1)}});
    ASSERT_FALSE(MathStepIsUsed(chain, 0));
    // Removing index 0 lowers C's reference from Step(1) to Step(0).
    ASSERT_NE(RemoveMathStep(chain, 0), nullptr);
    EXPECT_EQ(RefsOf(chain), (Refs{{None, Constant(512)}, {None, Step(0)}}));
    // An index past the end removes nothing and returns null.
    EXPECT_EQ(RemoveMathStep(chain, 5), nullptr);
}

TEST(MathChainRules, UnusedStepsButTheLastAreShownRed)
{
    const TObjectListEntry chain = MakeChain({{None, Constant(256)}, {None, Constant(512)}, {None, Step(1)}});
    // A is unused and not last, so it is shown red. B is used by C. The last step is never red,
    // even as the only step.
    EXPECT_TRUE(MathStepShownUnused(chain, 0));
    EXPECT_FALSE(MathStepShownUnused(chain, 1));
    EXPECT_FALSE(MathStepShownUnused(chain, 2));
    EXPECT_FALSE(MathStepShownUnused(MakeChain({{None, Constant(1)}}), 0));
}

TEST(MathChainRules, DigitalStepsRenumberAlike)
{
    TObjectListEntry chain;
    chain.ListType = oltDigMath;
    // Two digital steps: the first reads channel 7 as B, the second reads step A.
    for (const TOperand& b : {TOperand{TOperand::okChannel, 7}, Step(0)}) {
        auto step = std::make_unique<TDigMathObject>();
        step->Operator = 1;
        step->Operand2 = b;
        chain.Objects.push_back(std::move(step));
    }
    // Inserting before both steps turns the reference to step 0 into step 1, as in analog chains.
    // The channel operand with value 7 is left as it was.
    InsertMathStep(chain, 0, std::make_unique<TDigMathObject>());
    EXPECT_EQ(MathStepAt(chain, 2)->Operand2, Step(1));
    EXPECT_EQ(MathStepAt(chain, 1)->Operand2, (TOperand{TOperand::okChannel, 7}));
}

// The number of steps, the focused step box (-1 for none) and the four enabled flags expected.
struct CommandCase {
    const char* name;
    int count;
    int focused;
    TMathCommands expected;
};

class MathCommandsTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(MathCommandsTest, FollowTheFocusedBox)
{
    EXPECT_EQ(MathCommandsEnabled(GetParam().count, GetParam().focused), GetParam().expected);
}

// With no box focused, every command is off. The first two flags need room for one more step, so
// they are off at 16 steps. The last two need the focus on an existing step, so box 5 of 3 and an
// empty chain turn them off.
INSTANTIATE_TEST_SUITE_P(Popup, MathCommandsTest,
                         ::testing::Values(CommandCase{"NoStepBoxFocused", 3, -1, {false, false, false, false}},
                                           CommandCase{"OnAStep", 3, 1, {true, true, true, true}},
                                           CommandCase{"OnAnEmptyBox", 3, 5, {true, true, false, false}},
                                           CommandCase{"FullChainOnAStep", 16, 4, {false, false, true, true}},
                                           CommandCase{"EmptyChain", 0, 0, {true, true, false, false}}),
                         [](const auto& info) { return std::string(info.param.name); });
