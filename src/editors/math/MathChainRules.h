#pragma once
// The rules of a math chain, without widgets: up to 16 steps lettered "A" to
// "P", each may use the result of an earlier step by its position. Inserting
// or removing a step renumbers the references of the steps after it, so every
// reference keeps naming the same step; a step that a later step uses cannot
// be removed.

#include "model/ObjectList.h"

#include <memory>
#include <string>

namespace vexa {

class TMathObject;

// A chain holds at most this many steps.
inline constexpr int MaxMathSteps = 16;

inline constexpr const char* StepReferencedText =
    "This object is referenced by another object. It cannot be removed.";

// "A" for step 0, "B" for step 1, ...
std::string MathStepLetter(int index);

// The step at index as a math step; null when there is none (or it is no math step).
TMathObject* MathStepAt(TObjectListEntry& chain, int index);
const TMathObject* MathStepAt(const TObjectListEntry& chain, int index);

// The position of the step in the chain by its identity; -1 when the chain does not hold it.
int MathStepIndexOf(const TObjectListEntry& chain, const TBaseObject* step);

// In every step from position `from` to the end, each operand that is the
// result of step `index` or a later one moves by delta.
void ShiftStepReferences(TObjectListEntry& chain, int from, int index, int delta);

// True when a step after index uses the result of step index.
bool MathStepIsUsed(const TObjectListEntry& chain, int index);

// Puts the step at index (0 to the number of steps) and moves the references
// of the steps after it up by one.
void InsertMathStep(TObjectListEntry& chain, int index, std::unique_ptr<TBaseObject> step);

// Takes the step at index out of the chain and moves the references of the
// steps after it down by one; null when there is no such step. The caller
// checks MathStepIsUsed first.
std::unique_ptr<TBaseObject> RemoveMathStep(TObjectListEntry& chain, int index);

// Takes the step out by its identity (renumbering as RemoveMathStep); null
// when the chain no longer holds it, and then nothing moves.
std::unique_ptr<TBaseObject> TakeMathStepOut(TObjectListEntry& chain, const TBaseObject* step);

// The step box of step index is shown red: no later step uses it and it is
// not the last step.
bool MathStepShownUnused(const TObjectListEntry& chain, int index);

// Which of the math chain's popup commands are enabled. focusedStep is the
// step number of the focused step box, -1 when no step box has the focus.
struct TMathCommands {
    bool Add = false;
    bool Insert = false;
    bool Edit = false;
    bool Delete = false;
    friend bool operator==(const TMathCommands&, const TMathCommands&) = default;
};
TMathCommands MathCommandsEnabled(int stepCount, int focusedStep);

} // namespace vexa
