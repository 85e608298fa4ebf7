#pragma once
// Loads the spreadsheet link's plug-in library on its first use and makes the
// sessions to the office. The library is looked for, in this order: in the
// folder that VEXA_PLUGIN_PATH names (only there when it is set), beside the
// program, in the installed "../lib/vexa" beside the program's folder, and,
// for a program of the build tree, in the build tree's plug-in folder. Once
// loaded it stays for the life of the process.

#include "platform/spreadsheet/OfficeSession.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace vexa::spreadsheet {

inline constexpr const char* PluginPathVariable = "VEXA_PLUGIN_PATH";
inline constexpr const char* CalcPluginName = "libvexa_spreadsheet_calc.so";

// The folders looked in, for a program in `programFolder` with that setting
// of VEXA_PLUGIN_PATH (none: not set; set but empty: nowhere).
QStringList PluginFolders(const QString& programFolder, const std::optional<QString>& pluginPath);

// A new session; raises ESpreadsheetError saying why when the library cannot
// be loaded (every later call says the same).
std::unique_ptr<TOfficeSession> CreateOfficeSession();

} // namespace vexa::spreadsheet
