#pragma once
// What the system overview shows: one row per module of the application, in
// module-list order, each with the picture name of its type, its full caption
// and the values of the four caption lines. A row knows its module only by id,
// so a row outlives nothing it points to.

#include "model/Identities.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vexa {

class TApplInfo;
class TModule;
class TVersion;

// The caption lines of a row, top to bottom.
enum TOverviewLine { olSerialNumber, olHardwareVersion, olSoftwareVersion, olStatus };
inline constexpr size_t OverviewLineCount = 4;
inline constexpr std::array<const char*, OverviewLineCount> OverviewCaptionTexts = {
    "Serial number:", "Hardware version:", "Software version:", "Status:"};

// The value column of a row, one text per caption line; empty until filled.
using TOverviewValues = std::array<std::string, OverviewLineCount>;

struct TOverviewRow {
    TModuleId moduleId = -1;
    // The name of the module type's picture; empty for a type without one.
    std::string pictureName;
    std::string name;
    TOverviewValues values;
};

// The serial number in decimal and the two versions as "major.minor"; the status stays as it was.
void SetVersionValues(TOverviewValues& values, uint32_t serial, const TVersion& hardware, const TVersion& software);
// The status line of a module status byte.
std::string ModuleStatusValue(int status);

// The row of one module: its name and versions; no status until one is measured.
TOverviewRow OverviewRowFor(const TModule& module);
// The rows of every module of the application, in module-list order.
std::vector<TOverviewRow> OverviewRows(const TApplInfo& applInfo);

} // namespace vexa
