#pragma once
// The J1939 gateway of a GJF2: the 13 messages the module sends for the J1939
// devices behind it (transmit entries; entry 12 holds the DM1 template), the
// 13 messages whose content the master forwards to it (receive entries, each
// with the fields of the application's channels it carries), and how a
// channel's value sits in the eight data bytes.
//
// A field never leaves the eight data bytes: a field that would (an offset of
// 0, a standard field running past byte 7, a bit field of length 0 or past
// bit 63) is neither written nor read.

#include "platform/can/CanFrames.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vexa {
class TApplInfo;
class TChannel;
} // namespace vexa

namespace vexa::sim {

inline constexpr int J1939EntryCount = 13;
inline constexpr int J1939DiagnosticEntry = 12;
// Configuration codes of the gateway.
inline constexpr uint8_t J1939ActivateTransmitCode = 82;
inline constexpr uint8_t J1939ActivateReceiveCode = 83;
inline constexpr uint8_t J1939DefineTransmitCode = 84;
inline constexpr uint8_t J1939DefineReceiveCode = 85;

// Where a channel's value sits in a message.
struct TJ1939Field {
    uint8_t Kind = 0;
    uint8_t Number = 0;
    bool StandardFormat = false;
    // Standard JAIN/JAOUT: the first byte (1-8); otherwise the first bit (1-64).
    uint32_t Offset = 0;
    // Standard JAIN/JAOUT: a size code (1 = 1 byte, 2 = 2 bytes, 3 = 4 bytes);
    // otherwise a number of bits.
    uint32_t Length = 0;
    bool operator==(const TJ1939Field&) const = default;
};
TJ1939Field J1939FieldOf(const TChannel& channel);

struct TJ1939TransmitEntry {
    uint8_t Active = 0;
    uint32_t J1939Id = 0;
    CanTxFrame Frame;
};

struct TJ1939ReceiveEntry {
    uint8_t Active = 0;
    uint32_t J1939Id = 0;
    CanTxFrame Frame;
    // Set once the master has defined the entry (code 85).
    bool Defined = false;
    std::vector<TJ1939Field> Channels;
};

// Writes an input's value (JAIN or JDIN) into the data bytes; false, leaving
// them as they were, when the field has no place there. A value wider than a
// bit field is cut to the field.
bool PutJ1939Value(uint8_t* data, const TJ1939Field& field, uint32_t value);
// The value of an output channel (JAOUT, JDOUT or another kind) in the data
// bytes; none when the field has no place there.
std::optional<int32_t> J1939ValueOf(const uint8_t* data, const TJ1939Field& field);

// An input of the J1939 devices (JAIN or JDIN) as it was last set: where its
// value sits, the J1939 identifier field of its channel (the identifier
// shifted left by 3) and the value.
struct TJ1939Input {
    TJ1939Field Field;
    uint32_t IdentifierField = 0;
    uint32_t Value = 0;
};

// The gateway's tables and its configuration codes.
class TJ1939Gateway {
public:
    // Codes 82-85 (byte 0 of the frame); false for any other code. Entries
    // 13-15 named by codes 84 and 85 are ignored. Code 84 starts the entry's
    // data at 0 and writes the inputs it holds into them again. Code 85 takes
    // the fields of the application's channels whose J1939 identifier field
    // is the entry's identifier shifted left by 3, in the application's order.
    bool Configure(const uint8_t* data, const TApplInfo* application);

    // Writes an input's value into the first transmit entry whose identifier
    // shifted left by 3 is the input's identifier field (none: nothing yet),
    // and keeps it: an entry the master defines later carries it too.
    void SetInput(const TJ1939Input& input);

    std::array<TJ1939TransmitEntry, J1939EntryCount> Transmit;
    std::array<TJ1939ReceiveEntry, J1939EntryCount> Receive;

private:
    void PutInput(const TJ1939Input& input);

    // Every input set so far, the one set last at the end.
    std::vector<TJ1939Input> Inputs_;
};

// The receive entry fed by a gateway identifier (1955-1994): 9 - its place
// in its block of ten.
int J1939ReceiveEntryOf(uint32_t identifier);

} // namespace vexa::sim
