#pragma once
// What the math editors offer and store for the two operands of a step,
// without widgets: the operator tables' arities, the operand lists (earlier
// steps first, then channels under kind headings) and the operand an entry of
// such a list stands for.

#include "editors/ChannelPickerItems.h"
#include "model/Operand.h"

#include <optional>
#include <string>
#include <vector>

namespace vexa {

class TApplInfo;

inline constexpr const char* SelectOperatorText = "Please select operator.";
inline constexpr const char* SelectOperandText = "Please select an operand.";

// The largest magnitude of a constant operand (32000.00 in 1/256 units).
inline constexpr int32_t MathConstantLimit = 32000 * 256;

// Analog operators: 1, 2 and 9-14 take operand B only; 3-8 take both.
bool IsUnaryAnaMathOperator(int op);
bool IsBinaryAnaMathOperator(int op);

// What a digital operator takes, and what its operand lists offer.
struct TDigMathOperands {
    bool OperandA = false;   // "not" and no operator take operand B only
    bool Constants = false;  // an operand may be a constant ("=", "<>", "<", ">")
    bool Steps = false;      // earlier steps are listed ("not" to "<>")
    bool Digital = false;    // digital channels are listed ("not" to "<>")
    bool Others = false;     // the channels that are not digital ("=" to ">")
    friend bool operator==(const TDigMathOperands&, const TDigMathOperands&) = default;
};
TDigMathOperands DigMathOperandsOf(int op);

// The entries of the analog editor's operand lists for the step at position:
// "A", "B", ... for each earlier step, then every channel by its display name.
std::vector<TPickerItem> AnaMathOperandItems(const TApplInfo& appl, int position);

// The entries of the digital editor's operand lists for the step at position
// and the operator: the earlier steps, the digital channels by name alone (the
// popup shows the display name), then the other channels by display name, as
// the operator offers them.
struct TMathOperandList {
    std::vector<TPickerItem> Items;
    // The popup caption of each item where it differs from its text, else empty.
    std::vector<std::string> MenuTexts;
};
TMathOperandList DigMathOperandItems(const TApplInfo& appl, int position, int op);

// The operand an entry stands for in a list of the step at position: an
// earlier step (an entry before position) or a channel; nothing for no entry,
// a heading or an entry beyond the list.
std::optional<TOperand> OperandOfEntry(const std::vector<TPickerItem>& items, int entry, int position);

// The entry of an operand that is an earlier step or a channel; -1 when the
// list does not hold it.
int EntryOfOperand(const std::vector<TPickerItem>& items, const TOperand& operand, int position);

// The entry showing the same step or channel as item in another list; -1 when it is not there.
int EntryOfItem(const std::vector<TPickerItem>& items, const TPickerItem& item);

} // namespace vexa
