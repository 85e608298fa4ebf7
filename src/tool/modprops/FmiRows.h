#pragma once
// The rows of the FMI texts dialog: one per failure mode identifier 0-31,
// titled with the number and the identifier's standard name.

#include <string>

namespace vexa {

inline constexpr const char* FmiDialogHint =
    "Enter a text string for each FMI (Failure Mode Identifier)\rin two languages.";

// "n: " and the standard name of FMI n.
std::string FmiRowTitle(int fmi);

} // namespace vexa
