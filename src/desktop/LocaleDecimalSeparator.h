#pragma once
// The decimal separator of the user's locale, for numbers that the model
// writes into texts a user reads (object descriptions); files and the wire
// keep the point.

#include <string>

namespace vexa {

std::string LocaleDecimalSeparator();

} // namespace vexa
