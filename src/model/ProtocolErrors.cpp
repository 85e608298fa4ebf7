/*
 * Holds the user texts of the protocol error codes and turns any code into a text.
 */
#include "model/ProtocolErrors.h"

namespace vexa {

const char* const ProtocolErrorTexts[ProtocolErrorCount] = {
    "OK",
    "Checksum error",
    "Invalid form",
    "Invalid data",
    "Failed to program flash",
    "Lost contact",
    "No response from VEXA system",
    "Invalid message length",
    "Line error",
    "Invalid module",
    "Invalid channel",
    "Get not allowed",
    "Send not allowed",
    "Invalid application code",
    "Application too large",
    "Too many channels",
    "Invalid omKT",
};

std::string ProtocolErrorText(int code)
{
    // The range check keeps codes outside 0..16 from indexing past the table; for example, code 20
    // yields "Unknown protocol error 20".
    if (code >= 0 && code < ProtocolErrorCount)
        return ProtocolErrorTexts[code];
    return "Unknown protocol error " + std::to_string(code);
}

} // namespace vexa
