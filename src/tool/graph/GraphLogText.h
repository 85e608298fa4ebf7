#pragma once
// The graph log as tab-separated text, as the Edit menu's Copy puts it on the
// clipboard: header lines, then one row per sample of the time window with
// the time and the value of every channel shown. Its numbers carry the
// user's decimal separator, so a spreadsheet of the user's locale takes them
// as numbers.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

class TGraphInfo;

inline constexpr const char* EmptyLogText = "Empty log";

struct TLogTextInput {
    const TGraphInfo* Graph = nullptr;
    std::string Description;   // the application's
    std::string VersionText;   // the application's
    std::string StartTimeText; // the log's start date-time
    int64_t LastIndex = -1;    // the last logged sample
    // The slots whose check boxes are checked.
    std::vector<int> Slots;
    // The user's decimal separator.
    std::string DecimalSeparator = ".";
    // The progress in percent, told whenever it changes.
    std::function<void(int percent)> Progress;
};

// "Total time\t" and the rest of its line for a log of that many seconds.
std::string TotalTimeText(double seconds, std::string_view decimalSeparator = ".");
// The text, with CR LF between the lines; "Empty log" without data.
std::string CopyLogAsText(const TLogTextInput& input);

} // namespace vexa
