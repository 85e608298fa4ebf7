#pragma once
// The connector pins of the physical channels and the index, pin and location
// texts built from them. A pin is coded as connector * 1000 + pin number (1021
// is connector 1, pin 21); a pin pair has a second code, 0 when there is none.

#include <cstdint>
#include <span>
#include <string>

namespace vexa {

struct TPinPair {
    uint16_t First = 0;
    uint16_t Second = 0;
    friend bool operator==(const TPinPair&, const TPinPair&) = default;
};

// The pins of a channel from the tables of its kind, or {0, 0} when the kind
// has no table, the module type no row or the number lies beyond the row.
// ALRM channels report the alarm pin of their module type (used by the check
// and the shared-pin lookup; their pin text stays empty).
TPinPair ChannelPins(uint8_t kind, uint8_t moduleType, uint8_t number);

// The pin row of a kind on a module type (empty when there is none).
std::span<const TPinPair> ChannelPinRow(uint8_t kind, uint8_t moduleType);

// The alarm output pin of a module type (HVQ and WYK8), else 0.
uint16_t AlarmPin(uint8_t moduleType);

// True when the channel has no physical pin.
bool IsInternalChannel(uint8_t kind, uint8_t moduleType, uint8_t number);

// "X".."Z" for DAC, "A1", "A2", "B1".. for the paired outputs, the number from 1
// for FP, "A", "B".. for the rest.
std::string GetChannelIndexText(uint8_t kind, uint8_t number);

// "C:P" ("1:8"), with "/P2" for a pair ("1:17/31"); empty without a pin.
std::string GetPinNumberText(uint8_t kind, uint8_t moduleType, uint8_t number);

// "GJA-A1, Current out A2 Secondary (Pin C1:8)".
std::string GetChannelLocationText(uint8_t kind, uint8_t moduleType, uint8_t moduleNumber, uint8_t number);

} // namespace vexa
