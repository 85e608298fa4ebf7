#pragma once
// A program's per-user settings store: QSettings("VEXA", <program>) with the
// sections and value names the program has always used ("VEXAdevelop" for the
// tool, "VEXAsimulate" for the simulator). Each section's reader and writer sits
// beside the code that owns the section.

#include <QSettings>
#include <QString>

namespace vexa {

inline constexpr const char* SettingsOrganization = "VEXA";

// Names the program whose store SettingsStore() opens. Called once at start,
// before the first use; naming another program closes a store already open.
void SetSettingsProgram(const QString& program);
// The program named, empty before SetSettingsProgram().
QString SettingsProgram();

// The store, opened on first use and kept until CloseSettingsStore(). Raises
// std::logic_error when no program has been named.
QSettings& SettingsStore();
// Writes pending values to disk and closes the store (the next use reopens it).
void CloseSettingsStore();

// The store's own file.
QString SettingsFileName();
// Empty, or what the user is to be told once at start: the store's file could
// not be read or holds lines that cannot be read. The program then works with
// what could be read and the defaults, and the file is never written.
QString SettingsStoreProblem();

// The folder that holds the store's file; "AppCodes.ini" lives beside it.
QString SettingsFolder();

// Small typed access with the default returned when the value is absent.
int ReadInteger(const QString& section, const QString& name, int defaultValue);
bool ReadBool(const QString& section, const QString& name, bool defaultValue);
QString ReadString(const QString& section, const QString& name, const QString& defaultValue);
void WriteInteger(const QString& section, const QString& name, int value);
void WriteBool(const QString& section, const QString& name, bool value);
void WriteString(const QString& section, const QString& name, const QString& value);
void EraseSection(const QString& section);

} // namespace vexa
