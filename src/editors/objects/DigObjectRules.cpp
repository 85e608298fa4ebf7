/*
 * Decides, without any widget, what the digital object editor offers and how a choice maps to a
 * stored operand. A channel kind maps to an input class, and the class picks the operator texts,
 * the fixed operand entries (always ending with "Error"), the channel kinds listed after them and
 * their count. DigOperandEntryOf and DigOperandFromEntry convert between a list position and a
 * TOperand using that same count, so it must match DigOperandFixedEntries entry for entry.
 * ChangeDigInput resets the operator and operand when the input moves between digital, fixed-state
 * and other kinds, and ReadDigConstant and ErrorFlagOperatorMessage check what the user typed or
 * chose.
 */
#include "editors/objects/DigObjectRules.h"

#include "desktop/NumberEditRules.h"
#include "editors/EditorKindSets.h"
#include "editors/objects/ObjectEditorTexts.h"
#include "model/Channel.h"
#include "model/ObjectList.h"

namespace vexa {

namespace {

// Kinds whose operand is one of their fixed states; DigOperandChannelKinds also offers channels of
// these kinds as operands to any non-digital input.
constexpr TChannelKindSet FixedStateKinds = KindSet({ctSSC, ctMSC, ctIMSG});

bool InSet(TChannelKindSet set, uint8_t kind) { return InKindSet(set, kind); }

} // namespace

// DigitalKinds is tested before the switch, so a kind in that set is Digital even if the switch
// names it. AlwaysTrue is never returned here, since "True" has no kind.
TDigInputClass DigInputClassOfKind(uint8_t kind)
{
    if (InSet(DigitalKinds, kind))
        return TDigInputClass::Digital;
    switch (kind) {
    case ctIMSG: return TDigInputClass::MessageChannel;
    case ctSSC: return TDigInputClass::StateSelection;
    case ctMSC: return TDigInputClass::ModeSelection;
    default: return TDigInputClass::Other;
    }
}

bool HasFixedStates(TDigInputClass inputClass)
{
    return inputClass == TDigInputClass::MessageChannel || inputClass == TDigInputClass::StateSelection ||
           inputClass == TDigInputClass::ModeSelection;
}

std::vector<std::string> DigOperatorTexts(TDigInputClass inputClass)
{
    if (inputClass == TDigInputClass::Digital)
        return {"=", "<>"};
    return {"=", "<>", "<", ">"};
}

// Each entry's position is the entry number that DigOperandFromEntry takes. For a state selection
// input, entry i asks for state i - 1, so entry 0 shows state -1 and entry 8 shows state 7.
std::vector<std::string> DigOperandFixedEntries(const TChannel& input)
{
    std::vector<std::string> entries;
    switch (DigInputClassOfKind(input.Kind)) {
    case TDigInputClass::Digital:
        entries = {input.GetFalseText(), input.GetTrueText()};
        break;
    case TDigInputClass::MessageChannel:
        for (int state = 0; state <= 5; ++state)
            entries.push_back(input.GetMessageStateText(state));
        break;
    case TDigInputClass::StateSelection:
        for (int i = 0; i <= 8; ++i)
            entries.push_back(input.GetStateText(i - 1, false));
        break;
    case TDigInputClass::ModeSelection:
        for (int mode = 1; mode <= 4; ++mode)
            entries.push_back("Mode " + std::to_string(mode));
        break;
    default:
        break;
    }
    // Error is appended for every class; for Other it is the only fixed entry.
    entries.emplace_back("Error");
    return entries;
}

TChannelKindSet DigOperandChannelKinds(TDigInputClass inputClass)
{
    // A digital input is compared only with digital channels, any other input with analog or
    // fixed-state channels.
    return inputClass == TDigInputClass::Digital ? DigitalKinds : AnalogKinds | FixedStateKinds;
}

// Must equal the size of DigOperandFixedEntries for the same class: its states plus Error, e.g. 6
// message states + 1 = 7, 9 selection states + 1 = 10.
int DigOperandFixedCount(TDigInputClass inputClass)
{
    switch (inputClass) {
    case TDigInputClass::Digital: return 3;
    case TDigInputClass::MessageChannel: return 7;
    case TDigInputClass::StateSelection: return 10;
    case TDigInputClass::ModeSelection: return 5;
    default: return 1;
    }
}

// Resets happen only on a change of group: a fixed-state input after a non-fixed one gets "=" and
// digital constant 0, a digital input after a non-digital one gets "=" and constant 1, and an
// input in neither set after a digital or fixed-state one gets "=" and constant 0.
void ChangeDigInput(TDigObject& object, TChannelId newId)
{
    // "True" counts as kind 0; an unset id (-1) gives 255 by itself.
    const uint8_t previous = object.Operand2.Kind == TOperand::okChannel ? ChannelIdKind(object.Operand2.Value) : 0;
    const uint8_t next = ChannelIdKind(newId);
    const bool previousFixed = InSet(FixedStateKinds, previous);
    const bool previousDigital = InSet(DigitalKinds, previous);
    // The kind is set only after the previous kind was read, and it turns a "True" operand into a
    // channel operand.
    object.Operand2.Kind = TOperand::okChannel;
    if (InSet(FixedStateKinds, next) && !previousFixed) {
        object.Operator2 = coEqual;
        object.Operand3 = {TOperand::okDigitalConstant, 0};
    } else if (InSet(DigitalKinds, next) && !previousDigital) {
        object.Operator2 = coEqual;
        object.Operand3 = {TOperand::okDigitalConstant, 1};
    } else if (!InSet(DigitalKinds | FixedStateKinds, next) && (previousDigital || previousFixed)) {
        object.Operator2 = coEqual;
        object.Operand3 = {TOperand::okConstant, 0};
    }
    object.Operand2.Value = newId;
}

void NormaliseDigOperator(TDigObject& object, TDigInputClass inputClass)
{
    // Relies on coNotEqual coming before "<" and ">" in the operator values; the second check then
    // catches anything outside coEqual..coGreater.
    if (inputClass == TDigInputClass::Digital && object.Operator2 > coNotEqual)
        object.Operator2 = coEqual;
    if (object.Operator2 < coEqual || object.Operator2 > coGreater)
        object.Operator2 = coEqual;
}

int DigOperandEntryOf(const TOperand& operand, TDigInputClass inputClass)
{
    // Values below 2 are a digital input's 0 or 1 and are their own entry; larger values hold the
    // entry in the high byte, the inverse of entry * 256 below, so 512 gives entry 2.
    if (operand.Kind == TOperand::okDigitalConstant)
        return operand.Value < 2 ? operand.Value : operand.Value >> 8;
    // Error is always the last fixed entry, e.g. entry 9 for a state selection input.
    if (operand.Kind == TOperand::okErrorFlag)
        return DigOperandFixedCount(inputClass) - 1;
    // -1 means no fixed entry shows the operand, as for a channel or a plain constant.
    return -1;
}

TOperand DigOperandFromEntry(TDigInputClass inputClass, int entry, TChannelId channel)
{
    const int errorEntry = DigOperandFixedCount(inputClass) - 1;
    // Entries before Error are fixed states: a digital input stores the entry itself (0 or 1),
    // other classes store it shifted into the high byte, e.g. entry 3 of a message input becomes
    // 768.
    if (entry >= 0 && entry < errorEntry) {
        const int32_t value = inputClass == TDigInputClass::Digital ? entry : entry * 256;
        return {TOperand::okDigitalConstant, value};
    }
    if (entry == errorEntry)
        return {TOperand::okErrorFlag, 0};
    // Any other entry, such as a channel listed after the fixed entries or -1, becomes a channel
    // operand with the given id.
    return {TOperand::okChannel, channel};
}

std::string NotFloatingPointText(const std::string& text)
{
    return "'" + text + "' is not a valid floating point value";
}

TDigConstantVerdict ReadDigConstant(const std::string& text, std::optional<int32_t> shown, const std::string& caption,
                                    const TDecimalNotation& notation)
{
    // A text still equal to the shown value keeps that value exactly and skips the parse, so a
    // constant whose text does not round-trip is neither refused nor rounded.
    const bool showsValue = shown && text == FixedEditText(*shown, notation.DecimalSeparator);
    if (!showsValue && !ParseDecimalText(text, notation))
        return {false, 0, NotFloatingPointText(text)};
    // 24.8 fixed point: the decimal limit times 256 gives the raw bounds handed to the check.
    constexpr int32_t limit = static_cast<int32_t>(DecimalEditLimit * 256);
    const EditVerdict<int32_t> verdict = CheckFixedEditText(text, shown, -limit, limit, caption, notation);
    return {verdict.valid, verdict.value, verdict.message};
}

std::optional<std::string> ErrorFlagOperatorMessage(const TDigObject& object)
{
    // Only an Error operand restricts the operator; every other operand accepts all four.
    if (object.Operand3.Kind == TOperand::okErrorFlag && object.Operator2 != coEqual &&
        object.Operator2 != coNotEqual)
        return "You can only use operators \"=\" and \"<>\" when you are using the \"Error\" flag.";
    return std::nullopt;
}

std::optional<std::string> DigObjectCaption(uint8_t listType, uint8_t channelKind)
{
    // The caption follows the edited channel's kind: ECNT gets increasing and decreasing captions,
    // and in the blocking list ECNT, TMR, HCNT and MEM are named resetting instead of blocking.
    switch (listType) {
    case oltActivating:
        return channelKind == ctECNT ? "Increasing object" : "Activating object";
    case oltBlocking: {
        const bool resets =
            channelKind == ctECNT || channelKind == ctTMR || channelKind == ctHCNT || channelKind == ctMEM;
        return resets ? "Resetting object" : "Blocking object";
    }
    case oltLocking:
        return channelKind == ctECNT ? "Decreasing object" : "Locking object";
    default:
        return std::nullopt;
    }
}

std::string ComparisonHint()
{
    return JoinHintLines({"1. Select input channel.", "2. Select operator.",
                          "3. Select operand. Enter a constant value in the editbox or",
                          "    click the \"Channel\" checkbox and select a digital constant,",
                          "    channel or error."});
}

std::string IntervalHint()
{
    return JoinHintLines({"1. Select input channel.",
                          "2. Specify low and high limits. Enter a constant value in the editbox",
                          "    or click the \"Channel\" checkbox and select a channel. All channels",
                          "    should have the same unit.",
                          "3. Select inside or outside limits."});
}

} // namespace vexa
