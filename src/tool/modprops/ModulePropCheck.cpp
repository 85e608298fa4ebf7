/*
 * Moves module properties between a TModule and the texts and choices of the properties pages, and
 * checks them on the way back. ModulePropInputFor turns the module into edit texts.
 * CollectModuleProps reads them into a copy in page order through a TCollector, which records the
 * first refused field and its message in the verdict and skips every later check. The module
 * type's TModulePropPages decide which fields are read. A verdict is accepted only without a
 * refusal, and changed then tells whether the address or any compared field differs.
 */
#include "tool/modprops/ModulePropCheck.h"

#include "desktop/NumberEditRules.h"
#include "model/Module.h"
#include "tool/modprops/ModulePropPages.h"

#include <algorithm>

namespace vexa {

namespace {

constexpr int CycleTimeMinMs = 20;
constexpr int CycleTimeMaxMs = 100;
constexpr int PriorityMax = 7;
constexpr int SenderAddressMax = 255;
constexpr int PinMax = 9999;

bool AllDigits(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The fields in the order of OK; the first refusal ends the walk.
class TCollector {
public:
    explicit TCollector(TModulePropVerdict& verdict) : verdict_(verdict) {}

    bool Refused() const { return verdict_.field != mpfNone; }

    // A whole number within min..max into value.
    template <typename T>
    void Number(TModulePropField field, const std::string& text, T& value, int min, int max,
                const std::string& caption)
    {
        if (Refused())
            return;
        const auto check = CheckIntegerEditText(text, min, max, CaptionWithoutAccelerator(caption));
        if (!check.valid) {
            Refuse(field, check.message);
            return;
        }
        // A number whose text differs from what std::to_string writes, for instance one that
        // parses to 20 but does not read "20", is listed in writeBack with its own text.
        value = static_cast<T>(check.value);
        const std::string own = std::to_string(check.value);
        if (own != text)
            verdict_.writeBack.emplace_back(field, own);
    }

    void Pin(TModulePropField field, bool used, const std::string& text, bool& usedValue,
             std::array<char, 4>& value, const std::string& caption)
    {
        if (Refused())
            return;
        // The used flag is copied even when the pin is off, and the stored digits then stay as
        // they were.
        usedValue = used;
        if (!used)
            return;
        const std::string why = CheckPinText(text, caption);
        if (!why.empty()) {
            Refuse(field, why);
            return;
        }
        value = PinFromText(text);
    }

private:
    void Refuse(TModulePropField field, const std::string& message)
    {
        verdict_.field = field;
        verdict_.message = message;
    }

    TModulePropVerdict& verdict_;
};

// The priority is the top three bits of the 32-bit id, 0 to 7, the range PriorityMax allows.
uint32_t PriorityOf(uint32_t word) { return word >> 29; }

} // namespace

std::string CaptionWithoutAccelerator(const std::string& caption)
{
    std::string plain;
    for (size_t i = 0; i < caption.size(); ++i) {
        // An '&' followed by a character is dropped and that character kept: "&Pin" gives "Pin",
        // "&&" gives "&", and a trailing '&' stays.
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        plain += caption[i];
    }
    return plain;
}

std::array<char, 4> PinFromText(const std::string& text)
{
    std::array<char, 4> pin{};
    // At most four characters are copied; a shorter text leaves zeros after it, which PinText
    // reads as the end.
    std::copy_n(text.begin(), std::min(text.size(), pin.size()), pin.begin());
    return pin;
}

std::string PinText(const std::array<char, 4>& pin)
{
    // A four-character pin has no NUL, so find returns end and all four are taken.
    const auto end = std::find(pin.begin(), pin.end(), '\0');
    return std::string(pin.begin(), end);
}

std::string CheckPinText(const std::string& text, const std::string& caption)
{
    // The length test comes first, so "12" gets PinLengthText rather than the not-valid message.
    if (text.size() != 4)
        return PinLengthText;
    // A text that is no number gets the not-valid message; "+123" passes here and is caught by
    // AllDigits.
    if (!ParseIntegerText(text, false))
        return NotValidMessage(CaptionWithoutAccelerator(caption));
    // A number all the same, but with a sign or a blank in it.
    if (!AllDigits(text))
        return PinLengthText;
    return {};
}

bool SameModuleProps(const TModule& a, const TModule& b)
{
    // Only the fields these pages edit are compared; ModuleNumber is not, so an address move shows
    // through newId instead.
    return a.Name1 == b.Name1 && a.Name2 == b.Name2 && a.DitherFrequency == b.DitherFrequency &&
           a.DitherFrequencyB == b.DitherFrequencyB && a.PwmFrequency == b.PwmFrequency &&
           a.CycleTime == b.CycleTime && a.ErrorLogStopWhenFull == b.ErrorLogStopWhenFull &&
           a.EventLogStopWhenFull == b.EventLogStopWhenFull && a.SmsEnabled == b.SmsEnabled &&
           a.AllowAnswer == b.AllowAnswer && a.SpnConversionMethod == b.SpnConversionMethod &&
           a.GsmPinUsed == b.GsmPinUsed && a.PropertiesPinUsed == b.PropertiesPinUsed && a.GsmPin == b.GsmPin &&
           a.PropertiesPin == b.PropertiesPin && a.FmiTexts == b.FmiTexts && a.SenderAddress == b.SenderAddress &&
           a.BamId == b.BamId && a.DtmId == b.DtmId && a.Dm1Id == b.Dm1Id;
}

TModulePropInput ModulePropInputFor(const TModule& module)
{
    const TModulePropPages pages = ModulePropPagesFor(module.ModuleType);
    TModulePropInput input;
    input.name1 = module.Name1;
    input.name2 = module.Name2;
    // A module number beyond the list gives -1, no choice, and CollectModuleProps then keeps the
    // address.
    input.addressIndex = module.ModuleNumber < pages.addressCount ? module.ModuleNumber : -1;
    // Where the dither edit stands for the PWM frequency its text comes from PwmFrequency, which
    // CollectModuleProps writes back there.
    input.ditherFreq = std::to_string(pages.ditherEditsPwm ? module.PwmFrequency : module.DitherFrequency);
    input.ditherFreqB = std::to_string(module.DitherFrequencyB);
    input.pwmFreq = std::to_string(module.PwmFrequency);
    input.cycleTime = std::to_string(module.CycleTime);
    input.errorLogStop = module.ErrorLogStopWhenFull;
    input.eventLogStop = module.EventLogStopWhenFull;
    input.smsEnabled = module.SmsEnabled;
    input.allowAnswer = module.AllowAnswer;
    input.pinUsed = module.PropertiesPinUsed;
    input.pin = input.pinUsed ? PinText(module.PropertiesPin) : std::string();
    input.gsmUsed = module.GsmPinUsed;
    input.gsm = input.gsmUsed ? PinText(module.GsmPin) : std::string();
    input.senderAddress = std::to_string(module.SenderAddress);
    // A WYK8 shows method 4, which it cannot change.
    input.convMethodIndex = pages.convMethodEditable ? module.SpnConversionMethod - 1 : 3;
    input.bam = std::to_string(PriorityOf(module.BamId));
    input.dtm = std::to_string(PriorityOf(module.DtmId));
    input.dm1 = std::to_string(PriorityOf(module.Dm1Id));
    return input;
}

TModulePropVerdict CollectModuleProps(const TModule& module, TModule& copy, const TModulePropInput& input)
{
    TModulePropVerdict verdict;
    TCollector collect(verdict);
    const TModulePropPages pages = ModulePropPagesFor(module.ModuleType);

    // The names are taken before any check, so they stay changed in copy even when the verdict is
    // refused.
    copy.Name1 = input.name1;
    copy.Name2 = input.name2;

    // Only an address the list offers moves the module.
    if (pages.address && input.addressIndex >= 0 && input.addressIndex < pages.addressCount) {
        // Each bus offers 32 numbers: index 5 on bus 1 gives module number 37.
        const int number = input.addressIndex + 32 * input.busIndex;
        if (number != module.ModuleNumber)
            verdict.newId = MakeModuleId(module.ModuleType, static_cast<unsigned>(number));
    }

    if (pages.ditherShown && !pages.ditherEditsPwm)
        collect.Number(mpfDitherFreq, input.ditherFreq, copy.DitherFrequency, DitherMinHz, DitherMaxHz,
                       pages.ditherLabel);
    if (pages.ditherBShown)
        collect.Number(mpfDitherFreqB, input.ditherFreqB, copy.DitherFrequencyB, DitherMinHz, DitherMaxHz,
                       pages.ditherBLabel);
    // The PWM frequency read here reports a refusal as mpfDitherFreq, the field that shows it.
    if (pages.ditherEditsPwm)
        collect.Number(mpfDitherFreq, input.ditherFreq, copy.PwmFrequency, PwmMinHz, Wyk2PwmMaxHz, pages.ditherLabel);
    if (pages.pwmShown)
        collect.Number(mpfPwmFreq, input.pwmFreq, copy.PwmFrequency, PwmMinHz, PwmMaxHz, PwmLabel);

    if (pages.other) {
        collect.Number(mpfCycleTime, input.cycleTime, copy.CycleTime, CycleTimeMinMs, CycleTimeMaxMs,
                       CycleTimeCaption);
        // The flags are taken only if the cycle time passed, as every step after a refusal is
        // skipped.
        if (!collect.Refused()) {
            copy.ErrorLogStopWhenFull = input.errorLogStop;
            copy.EventLogStopWhenFull = input.eventLogStop;
            copy.SmsEnabled = input.smsEnabled;
            if (pages.allowAnswer)
                copy.AllowAnswer = input.allowAnswer;
        }
    }

    if (pages.pin) {
        collect.Pin(mpfPin, input.pinUsed, input.pin, copy.PropertiesPinUsed, copy.PropertiesPin, PinCaption);
        collect.Pin(mpfGsm, input.gsmUsed, input.gsm, copy.GsmPinUsed, copy.GsmPin, GsmCaption);
    }

    if (pages.j1939)
        collect.Number(mpfSenderAddress, input.senderAddress, copy.SenderAddress, 0, SenderAddressMax,
                       SenderAddressCaption);
    if (pages.j1939 && pages.convMethodEditable && !collect.Refused()) {
        // An index outside the four methods leaves the stored method unchanged.
        if (input.convMethodIndex >= 0 && input.convMethodIndex < 4)
            copy.SpnConversionMethod = input.convMethodIndex + 1;
        if (pages.priorities) {
            // The priorities go into locals so that all three ids change together or not at all;
            // each id is rebuilt from its priority and a fixed rest, so priority 6 gives (6 << 29)
            // | BamIdRest.
            uint32_t bam = PriorityOf(copy.BamId);
            uint32_t dtm = PriorityOf(copy.DtmId);
            uint32_t dm1 = PriorityOf(copy.Dm1Id);
            collect.Number(mpfBam, input.bam, bam, 0, PriorityMax, BamCaption);
            collect.Number(mpfDtm, input.dtm, dtm, 0, PriorityMax, DtmCaption);
            collect.Number(mpfDm1, input.dm1, dm1, 0, PriorityMax, Dm1Caption);
            if (!collect.Refused()) {
                copy.BamId = (bam << 29) | BamIdRest;
                copy.DtmId = (dtm << 29) | DtmIdRest;
                copy.Dm1Id = (dm1 << 29) | Dm1IdRest;
            }
        }
    }

    if (collect.Refused())
        return verdict;
    verdict.accepted = true;
    verdict.changed = verdict.newId.has_value() || !SameModuleProps(copy, module);
    return verdict;
}

} // namespace vexa
