#pragma once
// What the module properties dialog shows for a module type: which pages,
// which fields and labels on them, and the hint of each page. The dialog
// only follows this table.

#include <cstdint>
#include <string>

namespace vexa {

enum TModulePropPage : int { mppNames, mppAddress, mppFrequency, mppPin, mppJ1939, mppOther, mppPageCount };

struct TModulePropPages {
    // Pages besides the Name page, which every type has.
    bool address = false;
    bool frequency = false;
    bool pin = false;
    bool j1939 = false;
    bool other = false;
    // CAN address items "0" .. addressCount - 1.
    int addressCount = 0;
    // Frequency page: the first dither field, the second (COUT-B) and the PWM
    // field. A WYK2's one field is its PWM frequency under the dither label.
    bool ditherShown = false;
    bool ditherBShown = false;
    bool pwmShown = false;
    bool ditherEditsPwm = false;
    std::string ditherLabel;
    std::string ditherBLabel;
    // J1939 page: the FMI texts button, the conversion method (fixed at "4"
    // when not editable) and the three priorities.
    bool fmiButton = false;
    bool convMethodEditable = false;
    bool priorities = false;
    // Other page: the "allow answer" box (the log and vSMS boxes come with the page).
    bool allowAnswer = false;
};

inline constexpr const char* DitherLabel = "&Dither frequency [Hz]";
inline constexpr const char* DitherALabel = "&Dither frequency, COUT-A [Hz]";
inline constexpr const char* DitherBLabel = "Dither &frequency, COUT-B [Hz]";
inline constexpr const char* PwmLabel = "&PWM frequency [Hz]";
inline constexpr const char* CycleTimeCaption = "System cycle time";
inline constexpr const char* PinCaption = "P&roperties PIN code";
inline constexpr const char* GsmCaption = "&GSM PIN code";
inline constexpr const char* SenderAddressCaption = "Source address";
inline constexpr const char* BamCaption = "BAM priority";
inline constexpr const char* DtmCaption = "DTM priority";
inline constexpr const char* Dm1Caption = "DM1 priority";

// Frequency limits in Hz.
inline constexpr int DitherMinHz = 25;
inline constexpr int DitherMaxHz = 150;
inline constexpr int PwmMinHz = 25;
inline constexpr int PwmMaxHz = 2000;
inline constexpr int Wyk2PwmMaxHz = 400;

TModulePropPages ModulePropPagesFor(uint8_t moduleType);

// The hint of a page for a module type, lines separated by '\r'.
std::string ModulePropPageHint(TModulePropPage page, uint8_t moduleType);

} // namespace vexa
