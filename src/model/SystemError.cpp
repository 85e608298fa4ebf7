#include "model/SystemError.h"

#include <cerrno>
#include <cstring>

namespace vexa {

std::string SystemErrorText(int errorNumber)
{
    char buffer[1024];
    // GNU strerror_r returns the text, which may or may not live in buffer.
    const char* text = strerror_r(errorNumber, buffer, sizeof buffer);
    return text ? std::string(text) : std::string("Unknown error ") + std::to_string(errorNumber);
}

std::string LastErrorText()
{
    return SystemErrorText(errno);
}

} // namespace vexa
