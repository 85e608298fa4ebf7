/*
 * Implements the chain rules over the list of step objects held in a TObjectListEntry. Each step
 * is identified by its position, and an operand of kind okStepResult carries an earlier step's
 * position as its value. Insertion and removal keep these values pointing at the same step through
 * ShiftStepReferences. The command and colouring queries read only counts and positions.
 */
#include "editors/math/MathChainRules.h"

#include "model/MathObject.h"

#include <algorithm>

namespace vexa {

// Index 0 gives "A" and index 15 gives "P".
std::string MathStepLetter(int index) { return std::string(1, static_cast<char>('A' + index)); }

TMathObject* MathStepAt(TObjectListEntry& chain, int index)
{
    if (index < 0 || index >= static_cast<int>(chain.Objects.size()))
        return nullptr;
    return dynamic_cast<TMathObject*>(chain.Objects[static_cast<size_t>(index)].get());
}

const TMathObject* MathStepAt(const TObjectListEntry& chain, int index)
{
    return MathStepAt(const_cast<TObjectListEntry&>(chain), index);
}

int MathStepIndexOf(const TObjectListEntry& chain, const TBaseObject* step)
{
    const auto found = std::find_if(chain.Objects.begin(), chain.Objects.end(),
                                    [step](const std::unique_ptr<TBaseObject>& o) { return o.get() == step; });
    return found == chain.Objects.end() ? -1 : static_cast<int>(found - chain.Objects.begin());
}

void ShiftStepReferences(TObjectListEntry& chain, int from, int index, int delta)
{
    // Entries that are not math steps are skipped.
    for (int i = std::max(from, 0); i < static_cast<int>(chain.Objects.size()); ++i) {
        TMathObject* step = MathStepAt(chain, i);
        if (!step)
            continue;
        for (TOperand* operand : {&step->Operand1, &step->Operand2})
            if (operand->Kind == TOperand::okStepResult && operand->Value >= index)
                operand->Value += delta;
    }
}

bool MathStepIsUsed(const TObjectListEntry& chain, int index)
{
    if (index < 0 || index > MaxMathSteps)
        return false;
    for (int i = index + 1; i < static_cast<int>(chain.Objects.size()); ++i)
        if (const TMathObject* step = MathStepAt(chain, i); step && step->UsesObject(static_cast<uint8_t>(index)))
            return true;
    return false;
}

void InsertMathStep(TObjectListEntry& chain, int index, std::unique_ptr<TBaseObject> step)
{
    index = std::clamp(index, 0, static_cast<int>(chain.Objects.size()));
    chain.Objects.insert(chain.Objects.begin() + index, std::move(step));
    // The new step sits at index, and its own operands are not shifted because the shift starts at
    // index + 1; when inserting at 2, a reference to old step 2 becomes 3.
    ShiftStepReferences(chain, index + 1, index, +1);
}

std::unique_ptr<TBaseObject> RemoveMathStep(TObjectListEntry& chain, int index)
{
    if (index < 0 || index >= static_cast<int>(chain.Objects.size()))
        return nullptr;
    std::unique_ptr<TBaseObject> step = std::move(chain.Objects[static_cast<size_t>(index)]);
    chain.Objects.erase(chain.Objects.begin() + index);
    // After the erase the later steps start at index; removing step 1 turns a reference to step 3
    // into 2.
    ShiftStepReferences(chain, index, index, -1);
    return step;
}

std::unique_ptr<TBaseObject> TakeMathStepOut(TObjectListEntry& chain, const TBaseObject* step)
{
    return RemoveMathStep(chain, MathStepIndexOf(chain, step));
}

bool MathStepShownUnused(const TObjectListEntry& chain, int index)
{
    const int count = static_cast<int>(chain.Objects.size());
    // The last step is never shown unused: with 3 steps, only indexes 0 and 1 can be red.
    return index >= 0 && index < count - 1 && !MathStepIsUsed(chain, index);
}

TMathCommands MathCommandsEnabled(int stepCount, int focusedStep)
{
    TMathCommands commands;
    if (focusedStep < 0)
        return commands;
    // Insert follows Add, so both are disabled at 16 steps. Edit and Delete need the focus on an
    // existing step, and no focus disables all four.
    commands.Add = stepCount < MaxMathSteps;
    const bool onStep = focusedStep < stepCount;
    commands.Insert = commands.Add;
    commands.Edit = onStep;
    commands.Delete = onStep;
    return commands;
}

} // namespace vexa
