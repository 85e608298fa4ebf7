/*
 * Provides widget-free rules for a step at a given position in a math chain. They decide which
 * operands its operator takes and which entries the picker lists hold, and translate between a
 * list entry and a stored operand. OperandOfEntry and EntryOfOperand use an Extra entry's index
 * directly as the step number, so the step items must come first in a list, one per earlier step.
 * Both functions reject step entries at or after position, so a step can only refer to steps
 * before it.
 */
#include "editors/math/MathOperandRules.h"

#include "editors/EditorKindSets.h"
#include "editors/math/MathChainRules.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"

namespace vexa {

namespace {

// One letter per earlier step, capped at MaxMathSteps. Position 0 gives an empty list; position 3
// gives the letters of steps 0, 1 and 2.
std::vector<std::string> StepLetters(int position)
{
    std::vector<std::string> letters;
    for (int i = 0; i < position && i < MaxMathSteps; ++i)
        letters.push_back(MathStepLetter(i));
    return letters;
}

} // namespace

// Operator 0 and anything above 14 count as neither unary nor binary, so such a step takes no
// operands.
bool IsUnaryAnaMathOperator(int op) { return op == 1 || op == 2 || (op >= 9 && op <= 14); }

bool IsBinaryAnaMathOperator(int op) { return op >= 3 && op <= 8; }

// Traced: op 1 gives only Steps and Digital. Op 5 gives all five flags. Op 7 gives OperandA,
// Constants and Others but no steps or digital channels. Op 0 or 9 gives all false.
TDigMathOperands DigMathOperandsOf(int op)
{
    TDigMathOperands operands;
    if (op < 1 || op > 8)
        return operands;
    operands.OperandA = op != 1;
    operands.Constants = op >= 5;
    operands.Steps = op <= 6;
    operands.Digital = op <= 6;
    operands.Others = op >= 5;
    return operands;
}

std::vector<TPickerItem> AnaMathOperandItems(const TApplInfo& appl, int position)
{
    return ChannelPickerItems(appl, AllKinds, StepLetters(position));
}

TMathOperandList DigMathOperandItems(const TApplInfo& appl, int position, int op)
{
    const TDigMathOperands offered = DigMathOperandsOf(op);
    TMathOperandList list;
    if (offered.Steps)
        list.Items = ChannelPickerItems(appl, TChannelKindSet{0}, StepLetters(position));
    // MenuTexts is padded to the step items with empty captions, so both vectors keep the same
    // length through every later push.
    list.MenuTexts.resize(list.Items.size());
    if (offered.Digital)
        for (TPickerItem item : ChannelPickerItems(appl, DigitalKinds, {})) {
            std::string menuText;
            if (item.Kind == TPickerItemKind::Channel)
                if (const TChannel* channel = appl.FindChannel(item.Id)) {
                    menuText = item.Text;
                    item.Text = channel->GetName();
                }
            list.Items.push_back(std::move(item));
            list.MenuTexts.push_back(std::move(menuText));
        }
    if (offered.Others)
        for (TPickerItem& item : ChannelPickerItems(appl, AllKinds & ~DigitalKinds, {})) {
            list.Items.push_back(std::move(item));
            list.MenuTexts.emplace_back();
        }
    return list;
}

// Example at position 2: entry 1 as an Extra item gives {okStepResult, 1}. Entry 2 as an Extra
// item gives nothing, because it is not an earlier step. A heading, NoChannelId, or an index
// outside the list also gives nothing.
std::optional<TOperand> OperandOfEntry(const std::vector<TPickerItem>& items, int entry, int position)
{
    if (entry < 0 || entry >= static_cast<int>(items.size()))
        return std::nullopt;
    const TPickerItem& item = items[static_cast<size_t>(entry)];
    if (item.Kind == TPickerItemKind::Extra && entry < position)
        return TOperand{TOperand::okStepResult, entry};
    if (item.Kind == TPickerItemKind::Channel && item.Id != NoChannelId)
        return TOperand{TOperand::okChannel, item.Id};
    return std::nullopt;
}

// Inverse of OperandOfEntry. Channels are found by id through PickerIndexOf. A step result is
// returned as its own index only while it is earlier than position, inside the list and still an
// Extra item.
int EntryOfOperand(const std::vector<TPickerItem>& items, const TOperand& operand, int position)
{
    if (operand.Kind == TOperand::okChannel)
        return PickerIndexOf(items, operand.Value);
    if (operand.Kind == TOperand::okStepResult && operand.Value >= 0 && operand.Value < position &&
        operand.Value < static_cast<int>(items.size()) &&
        items[static_cast<size_t>(operand.Value)].Kind == TPickerItemKind::Extra)
        return operand.Value;
    return -1;
}

// Items match only within the same kind: channels by id, other items by text. Headings never
// match, and the first match wins.
int EntryOfItem(const std::vector<TPickerItem>& items, const TPickerItem& item)
{
    for (size_t i = 0; i < items.size(); ++i) {
        const TPickerItem& candidate = items[i];
        if (candidate.Kind != item.Kind || candidate.Kind == TPickerItemKind::Heading)
            continue;
        if (candidate.Kind == TPickerItemKind::Channel ? candidate.Id == item.Id : candidate.Text == item.Text)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace vexa
