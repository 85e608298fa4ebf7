/*
 * Turns the application's modules into overview rows: each row copies the module's id, type
 * picture name, full caption and version values, so it holds no pointer to the module. The status
 * line is filled separately through ModuleStatusValue.
 */
#include "tool/pages/OverviewRows.h"

#include "model/ApplInfo.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/StatusTexts.h"
#include "model/Version.h"

namespace vexa {

void SetVersionValues(TOverviewValues& values, uint32_t serial, const TVersion& hardware, const TVersion& software)
{
    values[olSerialNumber] = std::to_string(serial);
    values[olHardwareVersion] = hardware.GetText();
    values[olSoftwareVersion] = software.GetText();
}

std::string ModuleStatusValue(int status) { return StatusCodeText(status); }

TOverviewRow OverviewRowFor(const TModule& module)
{
    TOverviewRow row;
    row.moduleId = module.GetId();
    // A type number outside ModuleTypeNames leaves pictureName empty instead of reading past the
    // table.
    if (module.ModuleType < ModuleTypeCount)
        row.pictureName = ModuleTypeNames[module.ModuleType];
    row.name = module.GetFullCaption();
    SetVersionValues(row.values, module.SerialNumber, module.HardwareVersion, module.SoftwareVersion);
    return row;
}

std::vector<TOverviewRow> OverviewRows(const TApplInfo& applInfo)
{
    std::vector<TOverviewRow> rows;
    rows.reserve(applInfo.GetModuleCount());
    for (const auto& module : applInfo.Modules())
        rows.push_back(OverviewRowFor(*module));
    return rows;
}

} // namespace vexa
