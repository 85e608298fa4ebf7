#pragma once
// What the analog object editor shows and stores, without any widget: the
// caption and range option by list type, the curve picture, and the six
// fields the editor collects and compares with the edited object.

#include "model/AnaObject.h"

#include <string>

namespace vexa {

// The fields of an analog object that the editor reads and writes.
struct TAnaObjectFields {
    TChannelId InputChannel = NoChannelId;
    bool Freeze = true;
    TValueRec In1;
    TValueRec In2;
    TValueRec Out1;
    TValueRec Out2;

    bool operator==(const TAnaObjectFields&) const = default;
};

TAnaObjectFields AnaObjectFieldsOf(const TAnaObject& object);
void WriteAnaObjectFields(TAnaObject& object, const TAnaObjectFields& fields);

// Whether the collected fields change the object. For a digital input the
// fixed points In 1/In 2 and the range behaviour do not count.
bool AnaObjectFieldsChange(const TAnaObjectFields& collected, const TAnaObject& object, bool digitalInput);

// "Controlling object +", "Limiting object +", "Controlling object -", "Limiting object -".
std::string AnaObjectCaption(uint8_t listType);
// "&Return to zero" for the controlling lists, "&Return to 100" for the limiting ones.
std::string AnaReturnCaption(uint8_t listType);
// The curve picture: "LDIGEN" for a digital input, "LFREEZEEN" when the value
// freezes, else "LRTZEN" (controlling) or "LRT100EN" (limiting).
std::string AnaCurvePictureName(bool digitalInput, bool freeze, uint8_t listType);

// The face hints for a digital and an analog input.
std::string AnaDigitalInputHint();
std::string AnaAnalogInputHint();

// Limits of the editor's constants, 24.8 fixed point.
inline constexpr int32_t AnaInputLimit = 32000 * 256;
inline constexpr int32_t AnaOutputMax = 100 * 256;

} // namespace vexa
