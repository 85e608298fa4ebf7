#include "model/ModuleDiag.h"

namespace vexa {

const std::array<std::array<const char*, ModuleDiagSlots>, ModuleTypeCount> ModuleDiagNames = {{
    {"Temperature", "Supply voltage", "Utilization", "Error log count", "Event log count", "SMS available", "vSMS counter", "Modem status", "Weekday", "Real time clock"}, // HVQ
    {"Temperature", "Supply voltage", "Utilization", "", "", "", "", "", "", ""}, // HVB
    {"Temperature", "Supply voltage", "Reference voltage", "", "", "", "", "", "", ""}, // GJA
    {"Reference voltage", "", "", "", "", "", "", "", "", ""}, // GJE
    {"Temperature", "Supply voltage", "Ref. voltage ext.", "Ref. volt. handle", "", "", "", "", "", ""}, // Nuv
    {"Temperature", "Supply voltage", "Ref. voltage A", "Ref. voltage B", "", "", "", "", "", ""}, // GJA2
    {"", "", "", "", "", "", "", "", "", ""}, // GJH
    {"Temperature", "Supply voltage", "Utilization", "Ref. voltage A", "Ref. voltage B", "Error log count", "Event log count", "SMS available", "vSMS counter", "Modem status"}, // WYK8
    {"Temperature", "Supply voltage", "Ref. voltage A", "Ref. voltage B", "CAN 2 activity", "", "", "", "", ""}, // GJF2
    {"Temperature", "Supply voltage", "Ref. voltage A", "Ref. voltage B", "Utilization", "", "", "", "", ""}, // HZ2
    {"Supply voltage", "Reference voltage", "VIN difference", "Encoder counter", "Encoder button", "Utilization", "", "", "", ""}, // WYK2
}};

const std::array<std::array<const char*, ModuleDiagSlots>, ModuleTypeCount> ModuleDiagUnits = {{
    {"°C", "V", "%", "", "", "", "", "", "", ""}, // HVQ
    {"°C", "V", "%", "", "", "", "", "", "", ""}, // HVB
    {"°C", "V", "V", "", "", "", "", "", "", ""}, // GJA
    {"V", "", "", "", "", "", "", "", "", ""}, // GJE
    {"°C", "V", "V", "V", "", "", "", "", "", ""}, // Nuv
    {"°C", "V", "V", "V", "", "", "", "", "", ""}, // GJA2
    {"", "", "", "", "", "", "", "", "", ""}, // GJH
    {"°C", "V", "%", "V", "V", "", "", "", "", ""}, // WYK8
    {"°C", "V", "V", "V", "", "", "", "", "", ""}, // GJF2
    {"°C", "V", "V", "V", "%", "", "", "", "", ""}, // HZ2
    {"V", "V", "", "", "", "%", "", "", "", ""}, // WYK2
}};

const std::array<std::array<int32_t, ModuleDiagSlots>, ModuleTypeCount> ModuleDiagDecimals = {{
    {0, 1, 0, 0, 0, 0, 0, 0, 0, 2}, // HVQ
    {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, // HVB
    {0, 1, 1, 0, 0, 0, 0, 0, 0, 0}, // GJA
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, // GJE
    {0, 1, 1, 1, 0, 0, 0, 0, 0, 0}, // Nuv
    {0, 1, 1, 1, 0, 0, 0, 0, 0, 0}, // GJA2
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, // GJH
    {0, 1, 0, 1, 1, 0, 0, 0, 0, 0}, // WYK8
    {0, 1, 1, 1, 0, 0, 0, 0, 0, 0}, // GJF2
    {0, 1, 1, 1, 0, 0, 0, 0, 0, 0}, // HZ2
    {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}, // WYK2
}};

} // namespace vexa
