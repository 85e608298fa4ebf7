/*
 * Turns a module type into the page table the properties dialog follows, and into each page's hint
 * text. ModulePropPagesFor starts from defaults that show only the Name page, plus the address
 * page when the type allows more than one address, and switches on the type to add pages and
 * fields. ModulePropPageHint picks a fixed text per page and fills the frequency limits into the
 * Frequency page's text. Both work only from their arguments and keep no state.
 */
#include "tool/modprops/ModulePropPages.h"

#include "model/ModuleTypes.h"

#include <initializer_list>

namespace vexa {

namespace {

// Replaces each "%d" in turn with the next number.
std::string WithNumbers(std::string text, std::initializer_list<int> numbers)
{
    // from moves past each inserted number, so the search resumes after it; numbers beyond the
    // last "%d" are ignored, and any "%d" beyond the last number stays as it is. "Valid range:
    // %d-%d Hz." with {25, 150} becomes "Valid range: 25-150 Hz.".
    size_t from = 0;
    for (int number : numbers) {
        const size_t at = text.find("%d", from);
        if (at == std::string::npos)
            break;
        const std::string digits = std::to_string(number);
        text.replace(at, 2, digits);
        from = at + digits.size();
    }
    return text;
}

// Lines in these hints are separated by '\r', which the dialog turns into '\n'.
const char* const NamesHint =
    "Enter module name (two languages). This name is shown in block\r"
    "diagrams and also on the VEXA display when applicable.";
const char* const AddressHint =
    "Select CAN address for this module. If the address is occupied\r"
    "by another module, the two modules will exchange addresses.";
const char* const FrequencyGjf2Hint =
    "Enter dither frequency for COUT-A and COUT-B.\r"
    "Valid range: %d-%d Hz.\r"
    "Enter PWM frequency. All PWM outputs on this module\r"
    "uses this frequency.\r"
    "Valid range: %d-%d Hz.\r"
    "This frequency is also used for digital outputs\r"
    "using soft start/peak and hold.";
const char* const FrequencyWyk2Hint =
    "Enter PWM frequency.\r"
    "Valid range: %d-%d Hz.";
const char* const FrequencyHint =
    "Enter dither frequency. All current outputs on this module\r"
    "uses this frequency.\r"
    "Valid range: %d-%d Hz.\r"
    "Enter PWM frequency. All PWM outputs on this module\r"
    "uses this frequency.\r"
    "Valid range: %d-%d Hz.\r"
    "This frequency is also used for digital outputs\r"
    "using soft start/peak and hold.";
const char* const PinHint =
    "Properties PIN code is used to protect the properties menu on\r"
    "the master. GSM PIN code is used to enable GSM SIM cards\r"
    "that are protected by a PIN code.";
// The "75%" here is plain text: this hint goes through no number filling.
const char* const OtherHint =
    "Enter cycle time for the system. A lower cycle time will\r"
    "increase the utilization for the master. If you have very high\r"
    "utilization (above approx. 75%), you should increase the cycle\r"
    "time for this application.\r"
    "\r"
    "If you want the system to stop logging errors and/or events\r"
    "when the error/event log is full, please check the\r"
    "corresponding box. If a box is not checked, the master\r"
    "will continue to log errors and/or events by erasing old\r"
    "records, (at least 1000 records are always kept in memory).\r"
    "\r"
    "If you want use the vSMS command functionality you have to check\r"
    "\"Enable vSMS commands\". Please note that this of course requires\r"
    "a GSM modem connected to the master module.";
const char* const J1939Wyk8Hint =
    "Enter the sender address that VEXA will use when sending\r"
    "out messages on the CAN bus. This is for instance used for\r"
    "all J1939 outputs.\r"
    "\r"
    "SPN conversion method 4 is the only available method.";
const char* const J1939Hint =
    "Click FMI texts to change the texts for J1939 diagnostic.\r"
    "\r"
    "Enter the sender address that VEXA will use when sending\r"
    "out messages on the CAN bus. This is for instance used for\r"
    "all J1939 outputs.\r"
    "\r"
    "SPN conversion method 4 will be automatically selected when\r"
    "conversion method bit is 0.\r"
    "Otherwise method 1, 2 or 3 will be used. Please select which\r"
    "one of these that apply to your application.\r"
    "\r"
    "Enter priority for the diagnostic messages BAM (Broadcast\r"
    "Announcement Message), DTM (Data Transfer Message) and\r"
    "DM1 (Diagnostic Message 1). You can find this information in\r"
    "your J1939 documentation.";

} // namespace

TModulePropPages ModulePropPagesFor(uint8_t moduleType)
{
    TModulePropPages pages;
    // Types outside the type table get 0 addresses, hence no address page and an empty address
    // list.
    pages.addressCount = moduleType < ModuleTypeCount ? ModuleTypeMaxCount[moduleType] : 0;
    pages.address = pages.addressCount > 1;
    pages.ditherLabel = DitherLabel;
    pages.ditherBLabel = DitherBLabel;
    // These J1939 defaults matter only where the J1939 page is shown; WYK8 clears them.
    pages.fmiButton = true;
    pages.convMethodEditable = true;
    pages.priorities = true;
    // Types not listed keep only the Name page and, if they allow several addresses, the address
    // page.
    switch (moduleType) {
    case mtHVQ:
        pages.pin = pages.other = pages.allowAnswer = true;
        break;
    case mtWYK8:
        pages.pin = pages.other = true;
        pages.frequency = pages.ditherShown = pages.pwmShown = true;
        pages.j1939 = true;
        // WYK8's J1939 page keeps the sender address and a fixed conversion method, with no FMI
        // button and no priorities.
        pages.fmiButton = pages.convMethodEditable = pages.priorities = false;
        break;
    case mtGJA2:
        pages.frequency = pages.ditherShown = pages.pwmShown = true;
        break;
    case mtGJF2:
    case mtHZ2:
        pages.frequency = pages.ditherShown = pages.ditherBShown = pages.pwmShown = true;
        // GJF2 and HZ2 show both dither fields, the first labelled COUT-A.
        pages.ditherLabel = DitherALabel;
        pages.j1939 = true;
        break;
    case mtWYK2:
        // WYK2 shows one field under the dither label; ditherEditsPwm marks it as the PWM
        // frequency.
        pages.frequency = pages.ditherShown = pages.ditherEditsPwm = true;
        break;
    default:
        break;
    }
    return pages;
}

std::string ModulePropPageHint(TModulePropPage page, uint8_t moduleType)
{
    switch (page) {
    case mppNames:
        return NamesHint;
    case mppAddress:
        return AddressHint;
    case mppFrequency:
        // Only GJF2 gets the COUT-A/COUT-B text; HZ2, with the same pages, gets the general text.
        // With limits 25, 150, 25 and 2000, either text reads "Valid range: 25-150 Hz." and then
        // "Valid range: 25-2000 Hz.".
        if (moduleType == mtGJF2)
            return WithNumbers(FrequencyGjf2Hint, {DitherMinHz, DitherMaxHz, PwmMinHz, PwmMaxHz});
        // WYK2's single field is its PWM frequency, so its hint gives only the PWM range, 25-400
        // Hz.
        if (moduleType == mtWYK2)
            return WithNumbers(FrequencyWyk2Hint, {PwmMinHz, Wyk2PwmMaxHz});
        return WithNumbers(FrequencyHint, {DitherMinHz, DitherMaxHz, PwmMinHz, PwmMaxHz});
    case mppPin:
        return PinHint;
    case mppOther:
        return OtherHint;
    case mppJ1939:
        // WYK8's text leaves out the FMI button and the priorities, which its page does not show.
        return moduleType == mtWYK8 ? J1939Wyk8Hint : J1939Hint;
    default:
        // mppPageCount and any other value give an empty hint.
        return {};
    }
}

} // namespace vexa
