#include "tool/modprops/FmiRows.h"

#include "model/StatusTexts.h"

namespace vexa {

namespace {

// The standard FMI names follow the module states in the status texts.
constexpr int FirstFmiStatus = 32;

} // namespace

std::string FmiRowTitle(int fmi) { return std::to_string(fmi) + ": " + StatusCodeText(fmi + FirstFmiStatus); }

} // namespace vexa
