/*
 * Finds the connector pins of a hardware channel from its kind, module type and channel number,
 * and builds the texts that name a channel to the user. Each input and output kind has a table of
 * rows indexed by module type. A row lists the pins of channel numbers 0, 1, 2 and so on, with
 * each pin value coded as connector x 1000 + pin. The two channels of a paired output share one
 * entry value, so numbers 2k and 2k + 1 show the same pins. GetChannelLocationText joins the
 * module designation, the kind name, the index text and the pin text.
 */
#include "model/ChannelPins.h"

#include "model/ChannelKinds.h"
#include "model/Identities.h"
#include "model/ModuleTypes.h"

#include <array>
#include <initializer_list>

namespace vexa {

namespace {

using Row = std::span<const TPinPair>;

// Rows by module type; a type without an entry has no row.
struct TPinTable {
    // Value-initialized, so every type left out of MakeTable keeps an empty span and its channels
    // get no pins.
    std::array<Row, ModuleTypeCount> Rows{};
};

// A second of 0 means a single pin; 1017 is connector 1, pin 17.
constexpr TPinPair P(uint16_t first, uint16_t second = 0) { return {first, second}; }

// Voltage inputs.
constexpr TPinPair VinGJA[] = {P(1002), P(1003), P(1004), P(1005), P(1016), P(1017), P(1030), P(1031)};
constexpr TPinPair VinGJE[] = {P(1002), P(1003), P(1004), P(1005), P(1016),
                               P(1017), P(1018), P(1030), P(1031), P(1032)};
constexpr TPinPair VinNuv[] = {P(2010), P(2011)};
constexpr TPinPair VinGJA2[] = {P(1003), P(1006), P(1009), P(1012)};
constexpr TPinPair VinWYK8[] = {P(1003), P(1006), P(1009), P(1012), P(1005),
                                P(1007), P(1008), P(1010), P(1027), P(1041)};
constexpr TPinPair VinGJF2[] = {P(1021), P(1022), P(1023), P(1024), P(1025),
                                P(1035), P(1036), P(1037), P(1038), P(1039)};
constexpr TPinPair VinWYK2[] = {P(1008), P(1016)};

// Digital inputs.
constexpr TPinPair DinGJE[] = {P(1009), P(1010), P(1011), P(1012), P(1013), P(1022), P(1023), P(1024),
                               P(1025), P(1026), P(1027), P(1037), P(1038), P(1039), P(1040), P(1041)};
constexpr TPinPair DinNuv[] = {P(2001), P(2002), P(2003), P(2004), P(2005), P(2006)};
constexpr TPinPair DinWYK8[] = {P(1003), P(1006), P(1009), P(1012), P(1005),
                                P(1007), P(1008), P(1010), P(1027), P(1041)};
constexpr TPinPair DinWYK2[] = {P(1006), P(1014)};

// Frequency inputs.
constexpr TPinPair FinGJA[] = {P(1006), P(1007)};
constexpr TPinPair FinGJA2[] = {P(1003), P(1006)};
constexpr TPinPair FinWYK8[] = {P(1003), P(1006), P(1009), P(1012)};
constexpr TPinPair FinGJF2[] = {P(1037), P(1038), P(1039)};
constexpr TPinPair FinHZ2[] = {P(1038), P(1039), P(1022)};

// Current outputs: the two channels of an output pair share one entry value.
constexpr TPinPair CoutGJA[] = {P(1008), P(1008), P(1009), P(1009), P(1010), P(1010),
                                P(1011), P(1011), P(1012), P(1012), P(1013), P(1013)};
// Two pins per channel: P(1017, 1031) shows as 1:17/31.
constexpr TPinPair CoutGJA2[] = {P(1017, 1031), P(1017, 1031), P(1019, 1033), P(1019, 1033),
                                 P(1023, 1037), P(1023, 1037), P(1025, 1039), P(1025, 1039)};
constexpr TPinPair CoutWYK8[] = {P(1017, 1031), P(1017, 1031), P(1019, 1033), P(1019, 1033)};
constexpr TPinPair CoutWYK2[] = {P(1004), P(1004), P(1012), P(1012)};

// Digital outputs.
constexpr TPinPair DoutGJA[] = {P(1018), P(1018), P(1019), P(1019), P(1020), P(1020), P(1021), P(1021),
                                P(1032), P(1032), P(1033), P(1033), P(1034), P(1034), P(1035), P(1035)};
constexpr TPinPair DoutGJE[] = {P(1020), P(1020), P(1021), P(1021), P(1035), P(1035), P(1036), P(1036)};
constexpr TPinPair DoutNuv[] = {P(2006), P(2006)};
constexpr TPinPair DoutGJA2[] = {P(1021), P(1021), P(1022), P(1022), P(1035), P(1035), P(1036), P(1036)};
constexpr TPinPair DoutWYK8[] = {P(1021), P(1021), P(1022), P(1022), P(1035), P(1035),
                                 P(1036), P(1036), P(1023), P(1023), P(1024), P(1024)};
constexpr TPinPair DoutGJF2[] = {P(1002), P(1002), P(1003), P(1003), P(1004), P(1004),
                                 P(1005), P(1005), P(1006), P(1006), P(1007), P(1007)};

// PWM outputs.
constexpr TPinPair PwmGJA2[] = {P(1021, 1022), P(1021, 1022), P(1035, 1036), P(1035, 1036)};
constexpr TPinPair PwmWYK8[] = {P(1021, 1022), P(1021, 1022), P(1035, 1036),
                                P(1035, 1036), P(1023, 1024), P(1023, 1024)};
constexpr TPinPair PwmGJF2[] = {P(1002, 1003), P(1002, 1003), P(1004, 1005),
                                P(1004, 1005), P(1006, 1007), P(1006, 1007)};
constexpr TPinPair PwmWYK2[] = {P(1004), P(1004), P(1012), P(1012)};

// Directional frequency and pulse counter inputs.
constexpr TPinPair DfinGJA2[] = {P(1003, 1006)};
constexpr TPinPair DfinWYK8[] = {P(1003, 1006), P(1009, 1012)};
constexpr TPinPair DfinGJF2[] = {P(1038, 1039)};

// E-Gas output, by channel number on any module type.
constexpr TPinPair EgasAny[] = {P(1008, 1009), P(1008, 1009)};

// A type listed twice keeps its last row; each type must be below ModuleTypeCount, because it
// indexes Rows directly.
TPinTable MakeTable(std::initializer_list<std::pair<TModuleType, Row>> rows)
{
    TPinTable table;
    for (const auto& [type, row] : rows)
        table.Rows[type] = row;
    return table;
}

// HZ2 uses the GJF2 voltage row; other tables below likewise reuse one row for more than one type.
const TPinTable VinPins = MakeTable({{mtGJA, VinGJA}, {mtGJE, VinGJE}, {mtNuv, VinNuv}, {mtGJA2, VinGJA2},
                                     {mtWYK8, VinWYK8}, {mtGJF2, VinGJF2}, {mtHZ2, VinGJF2}, {mtWYK2, VinWYK2}});
const TPinTable DinPins = MakeTable({{mtGJE, DinGJE}, {mtNuv, DinNuv}, {mtWYK8, DinWYK8}, {mtWYK2, DinWYK2}});
const TPinTable FinPins = MakeTable(
    {{mtGJA, FinGJA}, {mtGJA2, FinGJA2}, {mtWYK8, FinWYK8}, {mtGJF2, FinGJF2}, {mtHZ2, FinHZ2}});
const TPinTable CoutPins = MakeTable({{mtGJA, CoutGJA}, {mtGJA2, CoutGJA2}, {mtWYK8, CoutWYK8},
                                      {mtGJF2, CoutWYK8}, {mtHZ2, CoutWYK8}, {mtWYK2, CoutWYK2}});
const TPinTable DoutPins = MakeTable({{mtGJA, DoutGJA}, {mtGJE, DoutGJE}, {mtNuv, DoutNuv}, {mtGJA2, DoutGJA2},
                                      {mtWYK8, DoutWYK8}, {mtGJF2, DoutGJF2}, {mtHZ2, DoutGJF2}});
const TPinTable PwmPins = MakeTable(
    {{mtGJA2, PwmGJA2}, {mtWYK8, PwmWYK8}, {mtGJF2, PwmGJF2}, {mtHZ2, PwmGJF2}, {mtWYK2, PwmWYK2}});
// DFIN and PCNT share this table.
const TPinTable DfinPcntPins = MakeTable({{mtGJA2, DfinGJA2}, {mtWYK8, DfinWYK8}, {mtGJF2, DfinGJF2}});

// Every channel of the E-Gas position kind sits on this pin.
constexpr uint16_t EposPin = 1021;

std::string DecimalText(unsigned value) { return std::to_string(value); }

// A letter counted from first; a count that would leave the printable ASCII
// range (only a damaged file can hold one) shows "?".
std::string LetterText(char first, unsigned offset)
{
    // Example: 'A' + 2 gives "C", while 'A' + 62 reaches 127 and gives "?".
    if (first + offset > '~')
        return "?";
    return std::string(1, static_cast<char>(first + offset));
}

// The kinds whose channels come in pairs, with two numbers per output letter.
bool IsPairedOutput(uint8_t kind) { return kind == ctCOUT || kind == ctDOUT || kind == ctALRM || kind == ctPWM; }

} // namespace

std::span<const TPinPair> ChannelPinRow(uint8_t kind, uint8_t moduleType)
{
    const TPinTable* table = nullptr;
    switch (kind) {
    case ctVIN: table = &VinPins; break;
    case ctDIN: table = &DinPins; break;
    case ctFIN: table = &FinPins; break;
    case ctCOUT: table = &CoutPins; break;
    case ctDOUT: table = &DoutPins; break;
    case ctPWM: table = &PwmPins; break;
    case ctDFIN:
    case ctPCNT: table = &DfinPcntPins; break;
    // The same row serves every module type, so moduleType is ignored.
    case ctEGAS: return EgasAny;
    default: return {};
    }
    // Guards the Rows index against a module type out of range.
    if (moduleType >= ModuleTypeCount)
        return {};
    return table->Rows[moduleType];
}

uint16_t AlarmPin(uint8_t moduleType)
{
    switch (moduleType) {
    case mtHVQ: return 1002;
    case mtWYK8: return 1037;
    // 0 for the other types means no alarm pin.
    default: return 0;
    }
}

TPinPair ChannelPins(uint8_t kind, uint8_t moduleType, uint8_t number)
{
    // EPOS and ALRM ignore the channel number.
    if (kind == ctEPOS)
        return {EposPin, 0};
    if (kind == ctALRM)
        return {AlarmPin(moduleType), 0};
    const auto row = ChannelPinRow(kind, moduleType);
    // A number past the end of the row gives First 0, which is read as no pin.
    return number < row.size() ? row[number] : TPinPair{};
}

bool IsInternalChannel(uint8_t kind, uint8_t moduleType, uint8_t number)
{
    switch (kind) {
    case ctVIN: case ctDIN: case ctFIN: case ctCOUT: case ctDOUT: case ctEGAS:
    case ctALRM: case ctDFIN: case ctPWM: case ctEPOS: case ctPCNT:
        break;
    default:
        // Kinds without hardware pins are internal on any module.
        return true;
    }
    // Every channel of a GJH module counts as internal. On other types, only NUV digital inputs
    // from number 6 on are internal, one past the six pins of DinNuv.
    if (moduleType == mtGJH)
        return true;
    return kind == ctDIN && moduleType == mtNuv && number > 5;
}

std::string GetChannelIndexText(uint8_t kind, uint8_t number)
{
    // DAC channels count from X, so number 1 gives "Y".
    if (kind == ctDAC)
        return LetterText('X', number);
    if (IsPairedOutput(kind))
        return LetterText('A', number / 2u) + DecimalText(number % 2u + 1);
    if (kind == ctFP)
        return DecimalText(number + 1u);
    return LetterText('A', number);
}

std::string GetPinNumberText(uint8_t kind, uint8_t moduleType, uint8_t number)
{
    // ALRM has a pin in ChannelPins but no pin text.
    if (kind == ctALRM)
        return {};
    const TPinPair pins = ChannelPins(kind, moduleType, number);
    if (pins.First == 0)
        return {};
    // Example: 1017 with a second pin of 1031 gives connector 1 and "1:17/31"; the second pin is
    // taken relative to the first pin's connector.
    const unsigned connector = pins.First / 1000u;
    std::string text = DecimalText(connector) + ":" + DecimalText(pins.First - connector * 1000u);
    if (pins.Second != 0)
        text += "/" + DecimalText(static_cast<unsigned>(pins.Second) - connector * 1000u);
    return text;
}

std::string GetChannelLocationText(uint8_t kind, uint8_t moduleType, uint8_t moduleNumber, uint8_t number)
{
    // A kind out of range shows "?" instead of a name.
    std::string text = ModuleDesignation(MakeModuleId(moduleType, moduleNumber)) + ", " +
                       (kind < ChannelKindCount ? ChannelKindNames[kind] : "?") + " " +
                       GetChannelIndexText(kind, number);
    if (IsPairedOutput(kind))
        text += number % 2 == 0 ? " Primary" : " Secondary";
    const std::string pin = GetPinNumberText(kind, moduleType, number);
    if (!pin.empty())
        text += " (Pin C" + pin + ")";
    return text;
}

} // namespace vexa
