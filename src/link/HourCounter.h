#pragma once
// The value of an hour counter (an HCNT channel) in the master: read, and
// changed to a new value. Both first make sure the master is the application's
// (exact identification, a valid application held, the same application as the
// tool's, asked about when it differs). They raise on failure.

#include <cstdint>
#include <string>
#include <string_view>

namespace vexa {

class TApplInfo;
class TComInterface;
class TCommProgress;

inline constexpr const char* CheckingCompatibilityText = "Checking compatibility...";
inline constexpr const char* GetValueText = "Get value";
inline constexpr const char* NewValueText = "New value";
// The largest value of an hour counter: 32000.00 hours, kept x 256.
inline constexpr int32_t HourCounterMax = 32000 * 256;
// The status of a value whose channel the master does not know.
inline constexpr uint8_t UndefinedChannelStatus = 200;

// Exact identification of the application's master type, a valid application
// in the master, and the comparison of the applications.
void CheckMasterHoldsApplication(TComInterface& link, const TApplInfo& appl, TCommProgress& progress);

// The value (x 256) of a channel in the master by the request of the connected
// protocol version. A value whose status is UndefinedChannelStatus raises
// ESendError with the status text.
int32_t ReadChannelValue(TComInterface& link, int32_t channelId);

// Checks the master and reads the hour counter's value (x 256).
int32_t ReadHourCounter(TComInterface& link, const TApplInfo& appl, int32_t channelId, TCommProgress& progress);

// Checks the master, reads the value once more and sends value (x 256) with the
// application code; a reply other than the acknowledge raises its failure.
void ChangeHourCounter(TComInterface& link, const TApplInfo& appl, int32_t channelId, int32_t value,
                       TCommProgress& progress);

// The value (x 256) as the dialogs show it: two decimals, with the given
// decimal separator (the user's).
std::string HourCounterText(int32_t value, std::string_view decimalSeparator);
// The information that the master took the new value of the named channel.
std::string HourCounterChangedText(const std::string& channelName, int32_t value, std::string_view decimalSeparator);

} // namespace vexa
