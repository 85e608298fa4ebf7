#pragma once
// The protocol's error codes and their texts. The master sends any of them in an
// error reply (cmdError, code in data bytes 0-1); the link itself produces codes
// 1, 2, 3, 5, 6, 7 and 8.

#include <cstdint>
#include <string>

namespace vexa {

enum TProtocolError : uint16_t {
    peOK = 0,
    peChecksumError = 1,
    peInvalidForm = 2,
    peInvalidData = 3,
    peFailedToProgramFlash = 4,
    peLostContact = 5,
    peNoResponse = 6,
    peInvalidMessageLength = 7,
    peLineError = 8,
    peInvalidModule = 9,
    peInvalidChannel = 10,
    peGetNotAllowed = 11,
    peSendNotAllowed = 12,
    peInvalidApplicationCode = 13,
    peApplicationTooLarge = 14,
    peTooManyChannels = 15,
    peInvalidOmKT = 16,
};

// Number of codes that have a text (0 .. ProtocolErrorCount - 1).
inline constexpr int ProtocolErrorCount = 17;

// The texts shown to the user, indexed by code.
extern const char* const ProtocolErrorTexts[ProtocolErrorCount];

// The text of a code; codes without a text of their own give "Unknown protocol
// error <code>".
std::string ProtocolErrorText(int code);

} // namespace vexa
