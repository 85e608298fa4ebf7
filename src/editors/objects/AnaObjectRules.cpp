/*
 * Copies the six editable fields between an analog object and TAnaObjectFields, and decides
 * whether collected fields change the object. It also picks the caption, the return-option text,
 * the curve picture name and the face hint from the list type and the input kind.
 */
#include "editors/objects/AnaObjectRules.h"

#include "editors/objects/ObjectEditorTexts.h"
#include "model/ObjectList.h"

namespace vexa {

TAnaObjectFields AnaObjectFieldsOf(const TAnaObject& object)
{
    return {object.InputChannel, object.Freeze, object.In1, object.In2, object.Out1, object.Out2};
}

void WriteAnaObjectFields(TAnaObject& object, const TAnaObjectFields& fields)
{
    object.InputChannel = fields.InputChannel;
    object.Freeze = fields.Freeze;
    object.In1 = fields.In1;
    object.In2 = fields.In2;
    object.Out1 = fields.Out1;
    object.Out2 = fields.Out2;
}

bool AnaObjectFieldsChange(const TAnaObjectFields& collected, const TAnaObject& object, bool digitalInput)
{
    // For a digital input the editor stores fixed In 1/In 2 and leaves Freeze alone, so the
    // object's values are replaced by the collected ones and compare equal; only InputChannel, Out
    // 1 and Out 2 then decide the result.
    TAnaObjectFields current = AnaObjectFieldsOf(object);
    if (digitalInput) {
        current.In1 = collected.In1;
        current.In2 = collected.In2;
        current.Freeze = collected.Freeze;
    }
    return !(collected == current);
}

std::string AnaObjectCaption(uint8_t listType)
{
    switch (listType) {
    case oltControllingPos: return "Controlling object +";
    case oltLimitingPos: return "Limiting object +";
    case oltControllingNeg: return "Controlling object -";
    case oltLimitingNeg: return "Limiting object -";
    // Any other list type gets the plain caption.
    default: return "Object";
    }
}

// Only the two limiting lists return to 100; every other list type is handled as controlling.
static bool IsLimiting(uint8_t listType) { return listType == oltLimitingPos || listType == oltLimitingNeg; }

std::string AnaReturnCaption(uint8_t listType)
{
    return IsLimiting(listType) ? "&Return to 100" : "&Return to zero";
}

std::string AnaCurvePictureName(bool digitalInput, bool freeze, uint8_t listType)
{
    // A digital input gets its picture before the freeze choice is checked, because the range
    // behaviour does not apply to it.
    if (digitalInput)
        return "LDIGEN";
    if (freeze)
        return "LFREEZEEN";
    return IsLimiting(listType) ? "LRT100EN" : "LRTZEN";
}

std::string AnaDigitalInputHint()
{
    return JoinHintLines({"\"Input\" is the input channel for this object. Enter the output",
                          "values for each input value; \"False\" and \"True\". You can use the",
                          "value of a channel instead of a constant value by clicking the",
                          "\"Channel\" checkbox above each value editbox.",
                          "\"Outside range\" is not used when \"Input\" is a digital channel."});
}

std::string AnaAnalogInputHint()
{
    return JoinHintLines({"\"Input\" is the input channel for this object. Enter limits for",
                          "the input value. Then enter the corresponding output values.",
                          "You can use the value of a channel instead of a constant value",
                          "by clicking the \"Channel\" checkbox above each value editbox.",
                          "Select output value behaviour when input value is outside of",
                          "input value limits (In 1 - In 2) in the \"Outside range\" box."});
}

} // namespace vexa
