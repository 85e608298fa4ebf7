#pragma once
// What the digital object editor offers and stores, without any widget: the
// class of the comparison input, the operators and operand entries it offers,
// the resets when the input changes class, and the operand an entry stands for.

#include "desktop/NumberEditRules.h"
#include "model/ChannelKinds.h"
#include "model/DigObject.h"
#include "model/Identities.h"

#include <optional>
#include <string>
#include <vector>

namespace vexa {

class TChannel;

// The comparison input: the constant "True", or a channel of one of these classes.
enum class TDigInputClass { AlwaysTrue, Digital, MessageChannel, StateSelection, ModeSelection, Other };

TDigInputClass DigInputClassOfKind(uint8_t kind);
// SSC, MSC and IMSG: inputs whose operand is one of their fixed states.
bool HasFixedStates(TDigInputClass inputClass);

// The operator texts offered for an input: "=", "<>" for a digital one, all four otherwise.
std::vector<std::string> DigOperatorTexts(TDigInputClass inputClass);

// The fixed entries of the operand list ("Error" last) and the kinds of the
// channels listed after them.
std::vector<std::string> DigOperandFixedEntries(const TChannel& input);
TChannelKindSet DigOperandChannelKinds(TDigInputClass inputClass);
// The number of fixed entries (the last of them is "Error").
int DigOperandFixedCount(TDigInputClass inputClass);

// The input becomes the channel newId. When the class of its kind differs from
// the previous input's ("True" counts as kind 0, a missing channel as 255) the
// operator becomes "=" and the operand a default of the new class.
void ChangeDigInput(TDigObject& object, TChannelId newId);

// The operator an input allows: "<" and ">" become "=" for a digital input,
// anything outside 1..4 becomes "=".
void NormaliseDigOperator(TDigObject& object, TDigInputClass inputClass);

// The operand entry that shows the operand (kind 2 or 5); -1 for other kinds.
int DigOperandEntryOf(const TOperand& operand, TDigInputClass inputClass);
// The operand that the operand list's entry stands for; channel is the
// selected entry's channel (NoChannelId on a heading).
TOperand DigOperandFromEntry(TDigInputClass inputClass, int entry, TChannelId channel);

// The label of each constant the editor reads, as named in its messages.
inline constexpr const char* OperandCaption = "Operand";
inline constexpr const char* LowLimitCaption = "Low limit";
inline constexpr const char* HighLimitCaption = "High limit";

// A constant of the digital object read from its edit in the user's notation:
// 24.8 fixed point within +-32000.00; otherwise the message that refuses the
// text. shown: the constant the edit was given; a text still showing it keeps
// it exactly.
struct TDigConstantVerdict {
    bool valid = false;
    int32_t value = 0;
    std::string message;
};
TDigConstantVerdict ReadDigConstant(const std::string& text, std::optional<int32_t> shown, const std::string& caption,
                                    const TDecimalNotation& notation);
std::string NotFloatingPointText(const std::string& text);

// The refusal of an "Error" operand with an operator other than "=" or "<>".
std::optional<std::string> ErrorFlagOperatorMessage(const TDigObject& object);
inline constexpr const char* PleaseSelectChannelText = "Please select a channel.";

// The editor's caption for the list type and the edited channel's kind; none
// for a list type the editor does not know.
std::optional<std::string> DigObjectCaption(uint8_t listType, uint8_t channelKind);

// The face hints of the two modes.
std::string ComparisonHint();
std::string IntervalHint();

} // namespace vexa
