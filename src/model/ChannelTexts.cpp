// The texts of a channel: names and units in the chosen language, tags, index,
// pin and location texts, state and message-state texts and the live value.

#include "model/Channel.h"

#include "model/ChannelPins.h"
#include "model/CommonTexts.h"
#include "model/ModuleDiag.h"
#include "model/ModuleTypes.h"
#include "model/NameDisplay.h"
#include "model/Numbers.h"

#include <cmath>

namespace vexa {

namespace {

// True when the second language is shown: chosen outright, or through the
// application's default language when neither language is chosen.
bool ShowsLanguage2Of(const TChannelOwner* appl)
{
    return ShowsLanguage2(NameDisplay, appl ? appl->GetDefaultLanguage() : 0);
}

// True when the module type and channel number name an entry of the module
// diagnostic tables (a file or the wire may hold others).
bool HasDiagEntry(uint8_t moduleType, uint8_t number)
{
    return moduleType < ModuleTypeCount && number < ModuleDiagSlots;
}

} // namespace

std::string TChannel::GetName() const
{
    switch (NameDisplay) {
    case 0: return Name1;
    case 1: return Name2;
    case 2: return GetShortTag();
    default: return ShowsLanguage2Of(GetApplInfo()) ? Name2 : Name1;
    }
}

std::string TChannel::GetUnit() const { return ShowsLanguage2Of(GetApplInfo()) ? Unit2 : Unit1; }

std::string TChannel::GetDisplayName() const
{
    const std::string unit = GetUnit();
    if (unit.empty())
        return GetName();
    return GetName() + " [" + unit + "]";
}

std::string TChannel::GetDefaultUnit() const
{
    switch (Kind) {
    case ctDAC: case ctIAC: case ctPID: case ctCOUT: case ctEGAS:
    case ctPWM: case ctEPOS: case ctJGAS: case ctELD:
        return "%";
    case ctTMR:
        return "s";
    case ctHCNT:
        return "h";
    default:
        return {};
    }
}

std::string TChannel::GetFKeyText(int key) const
{
    if (key < 0 || key > 2)
        return {};
    return ShowsLanguage2Of(GetApplInfo()) ? Texts[11 + key] : Texts[8 + key];
}

std::string TChannel::GetShortTag() const
{
    std::string tag = std::string(Kind < ChannelKindCount ? ChannelKindAbbrevs[Kind] : "?") + "-" + GetIndexText();
    if (ModuleType != mtNone)
        tag += ":" + ModuleDesignation(GetModuleId());
    return tag;
}

std::string TChannel::GetTag() const
{
    if (Kind == ctJLIC)
        return Number < J1939LampNames.size() ? J1939LampNames[Number] : "?";
    if (Kind == ctMDGN) {
        return std::string(HasDiagEntry(ModuleType, Number) ? ModuleDiagNames[ModuleType][Number] : "?") + ", " +
               ModuleDesignation(GetModuleId());
    }
    return GetShortTag();
}

std::string TChannel::GetIndexText() const { return GetChannelIndexText(Kind, Number); }

std::string TChannel::GetPinText() const { return GetPinNumberText(Kind, ModuleType, Number); }

std::string TChannel::GetLocationText() const
{
    return GetChannelLocationText(Kind, ModuleType, ModuleNumber, Number);
}

std::string TChannel::GetModuleAndPinText() const
{
    return FullModuleDesignation(GetModuleId()) + ",  (Pin C" + GetPinText() + ")";
}

std::string TChannel::GetFalseText() const { return IsInternal() ? "False" : "Low"; }

std::string TChannel::GetTrueText() const { return IsInternal() ? "True" : "High"; }

std::string TChannel::GetStateText(int index, bool accel) const
{
    const std::string mark = accel ? "&" : "";
    if (index < 0)
        return mark + "0: None";
    // A state number from a file or the wire beyond the eight states.
    if (index >= ChannelStateCount)
        return "?";
    // A state that nothing activates is shown in brackets.
    const bool unused = ObjectLists[index][oltActivating].Objects.empty();
    std::string text = unused ? "(" : "";
    text += mark + std::to_string(index + 1);
    if (!StateNames[index].empty())
        text += ": " + StateNames[index];
    if (unused)
        text += ")";
    return text;
}

std::string TChannel::GetMessageStateText(int state) const
{
    switch (state) {
    case 0: return "Inactive";
    case 1: return "Active";
    case 2: return "F1: " + GetFKeyText(0);
    case 3: return "F2: " + GetFKeyText(1);
    case 4: return "F3: " + GetFKeyText(2);
    case 5: return "ESC";
    default: return {};
    }
}

double TChannel::GetMeasuredValue() const
{
    if (IsDigital())
        return MeasuredInt;
    switch (Kind) {
    case ctECNT: case ctJDGN: case ctSSC: case ctMSC: case ctIMSG:
        return MeasuredInt;
    default:
        return FromFixed256(MeasuredValue);
    }
}

std::string TChannel::GetValueText(std::string_view decimalSeparator) const
{
    if (IsDigital())
        return MeasuredInt != 0 ? GetTrueText() : GetFalseText();
    switch (Kind) {
    case ctECNT:
    case ctJDGN:
        return std::to_string(MeasuredInt);
    case ctFP:
        return FormatFixed(GetMeasuredValue(), 7, Decimals ? 2 : 0, decimalSeparator);
    case ctSSC:
        return GetStateText(MeasuredInt - 1, false);
    case ctMSC:
        return "Mode " + std::to_string(MeasuredInt);
    case ctIMSG:
        return GetMessageStateText(MeasuredInt);
    case ctMDGN:
        return WithDecimalSeparator(
            FormatFixed(GetMeasuredValue(), 7,
                        HasDiagEntry(ModuleType, Number) ? ModuleDiagDecimals[ModuleType][Number] : 0),
            decimalSeparator);
    default: {
        // Shown as the master's 32-bit float: two decimals below 100, none above.
        const float value = static_cast<float>(GetMeasuredValue());
        return FormatFixed(value, 7, std::fabs(value) >= 100.0f ? 0 : 2, decimalSeparator);
    }
    }
}

std::string TChannel::GetErrorValueText() const { return FormatFixed(FromFixed256(ErrorValue)); }

} // namespace vexa
