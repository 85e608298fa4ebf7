#pragma once
// The operating system's message text for the calling thread's last error.

#include <string>

namespace vexa {

std::string LastErrorText();
std::string SystemErrorText(int errorNumber);

} // namespace vexa
