/*
 * Turns one compile-time table of channel descriptors into the three exported per-type tables of
 * names, units and decimals, so each channel's three attributes are written together in one place.
 * Column walks every type and every channel number and picks one attribute from each descriptor. A
 * row is looked up by module type, so a row's position in DiagChannels is the type value it
 * serves. Channel numbers a row leaves out become default descriptors, giving an empty name, an
 * empty unit and 0 decimals.
 */
#include "model/ModuleDiag.h"

namespace vexa {

namespace {

// The defaults let a channel be given by name alone, as {"Weekday"}, which has unit "" and 0
// decimals.
struct TDiagChannel {
    const char* Name = "";
    const char* Unit = "";
    int32_t Decimals = 0;
};

// The diagnostic channels most module types share.
constexpr TDiagChannel Temperature{"Temperature", "°C", 0};
constexpr TDiagChannel SupplyVoltage{"Supply voltage", "V", 1};
constexpr TDiagChannel Utilization{"Utilization", "%", 0};
constexpr TDiagChannel ReferenceVoltage{"Reference voltage", "V", 1};
constexpr TDiagChannel RefVoltageA{"Ref. voltage A", "V", 1};
constexpr TDiagChannel RefVoltageB{"Ref. voltage B", "V", 1};
constexpr TDiagChannel ErrorLogCount{"Error log count"};
constexpr TDiagChannel EventLogCount{"Event log count"};
constexpr TDiagChannel SmsAvailable{"SMS available"};
constexpr TDiagChannel VsmsCounter{"vSMS counter"};
constexpr TDiagChannel ModemStatus{"Modem status"};

using TDiagRow = std::array<TDiagChannel, ModuleDiagSlots>;

// Aggregate initialisation fills every row and slot not listed with default descriptors; GJE lists
// only channel 0, so its numbers 1-9 are empty, and GJH's row is empty throughout.
constexpr std::array<TDiagRow, ModuleTypeCount> DiagChannels = {{
    // HVQ
    {Temperature, SupplyVoltage, Utilization, ErrorLogCount, EventLogCount, SmsAvailable, VsmsCounter, ModemStatus,
     {"Weekday"}, {"Real time clock", "", 2}},
    // HVB
    {Temperature, SupplyVoltage, Utilization},
    // GJA
    {Temperature, SupplyVoltage, ReferenceVoltage},
    // GJE
    {ReferenceVoltage},
    // Nuv
    {Temperature, SupplyVoltage, {"Ref. voltage ext.", "V", 1}, {"Ref. volt. handle", "V", 1}},
    // GJA2
    {Temperature, SupplyVoltage, RefVoltageA, RefVoltageB},
    // GJH
    {},
    // WYK8
    {Temperature, SupplyVoltage, Utilization, RefVoltageA, RefVoltageB, ErrorLogCount, EventLogCount, SmsAvailable,
     VsmsCounter, ModemStatus},
    // GJF2
    {Temperature, SupplyVoltage, RefVoltageA, RefVoltageB, {"CAN 2 activity"}},
    // HZ2
    {Temperature, SupplyVoltage, RefVoltageA, RefVoltageB, Utilization},
    // WYK2
    {SupplyVoltage, ReferenceVoltage, {"VIN difference"}, {"Encoder counter"}, {"Encoder button"}, Utilization},
}};

// One column of the table above, by type and channel number.
template <class Field>
constexpr auto Column(Field field)
{
    // The element type comes from what the picker returns: const char* for names and units,
    // int32_t for decimals.
    std::array<std::array<decltype(field(TDiagChannel{})), ModuleDiagSlots>, ModuleTypeCount> column{};
    for (size_t type = 0; type < ModuleTypeCount; ++type)
        for (size_t number = 0; number < ModuleDiagSlots; ++number)
            column[type][number] = field(DiagChannels[type][number]);
    return column;
}

} // namespace

// constinit makes the compiler evaluate Column at compile time, so these tables are already filled
// before any dynamic initialisation runs.
constinit const std::array<std::array<const char*, ModuleDiagSlots>, ModuleTypeCount> ModuleDiagNames =
    Column([](const TDiagChannel& c) { return c.Name; });
constinit const std::array<std::array<const char*, ModuleDiagSlots>, ModuleTypeCount> ModuleDiagUnits =
    Column([](const TDiagChannel& c) { return c.Unit; });
constinit const std::array<std::array<int32_t, ModuleDiagSlots>, ModuleTypeCount> ModuleDiagDecimals =
    Column([](const TDiagChannel& c) { return c.Decimals; });

} // namespace vexa
