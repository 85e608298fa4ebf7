#pragma once
// Dates and times as the user's regional settings (LC_TIME of the user's
// environment) write them: the short date, and the date with the time of day.

#include "model/DateTime.h"

#include <string>

namespace vexa {

// The short date of the user's locale ("%x").
std::string LocaleShortDateText(TDateTime value);
// The short date, a blank and the time ("%X"); a value at exactly midnight
// shows the date alone.
std::string LocaleDateTimeText(TDateTime value);

} // namespace vexa
