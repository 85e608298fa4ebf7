/*
 * Keeps the main window's own settings sections on top of the settings store's typed read and
 * write helpers. Window placement is read field by field with first-start defaults for the screen,
 * then kept on the desktop. The two folders are read absolute with a trailing "/" and written as
 * held. The block auto start flag defaults to on.
 */
#include "tool/MainWindowSettings.h"

#include "desktop/FileHelpers.h"
#include "desktop/SettingsStore.h"

namespace vexa {

namespace {

const QString MainWindowSection = QStringLiteral("MainWindow");
const QString PathsSection = QStringLiteral("Paths");
const QString BlockSection = QStringLiteral("Block");

// A stored folder as the program keeps it: absolute, so that the default "."
// of a first start (or a relative folder of older settings) still names the
// folder the program was started in after a start from elsewhere.
QString ReadFolder(const QString& name)
{
    return AbsoluteFileName(WithTrailingSeparator(ReadString(PathsSection, name, QStringLiteral("."))));
}

} // namespace

TWindowPlacement ReadWindowPlacement(TScreenSize screen, TScreenSize desktop)
{
    const TWindowPlacement defaults = DefaultWindowPlacement(screen);
    TWindowPlacement placement;
    // Each field falls back to its own default, so a partly written section mixes stored and
    // default values.
    placement.windowState = ReadInteger(MainWindowSection, QStringLiteral("WindowState"), defaults.windowState);
    placement.top = ReadInteger(MainWindowSection, QStringLiteral("Top"), defaults.top);
    placement.left = ReadInteger(MainWindowSection, QStringLiteral("Left"), defaults.left);
    placement.height = ReadInteger(MainWindowSection, QStringLiteral("Height"), defaults.height);
    placement.width = ReadInteger(MainWindowSection, QStringLiteral("Width"), defaults.width);
    return KeepOnDesktop(placement, desktop);
}

void WriteWindowPlacement(const TWindowPlacement& placement)
{
    EraseSection(MainWindowSection);
    WriteInteger(MainWindowSection, QStringLiteral("WindowState"), placement.windowState);
    WriteInteger(MainWindowSection, QStringLiteral("Top"), placement.top);
    WriteInteger(MainWindowSection, QStringLiteral("Left"), placement.left);
    WriteInteger(MainWindowSection, QStringLiteral("Height"), placement.height);
    WriteInteger(MainWindowSection, QStringLiteral("Width"), placement.width);
}

// Only "/" counts as a separator. "" gives "./", "data" gives "data/", and a folder ending in a
// backslash still gets "/" appended.
QString WithTrailingSeparator(const QString& folder)
{
    if (folder.isEmpty())
        return QStringLiteral("./");
    if (folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

TToolPaths ReadToolPaths()
{
    // Brace order must match the struct: filePath first, then omKTFilePath.
    return {ReadFolder(QStringLiteral("FilePath")), ReadFolder(QStringLiteral("omKTFilePath"))};
}

void WriteToolPaths(const TToolPaths& paths)
{
    // Written exactly as held; the absolute form comes from ReadFolder on the next start.
    WriteString(PathsSection, QStringLiteral("FilePath"), paths.filePath);
    WriteString(PathsSection, QStringLiteral("omKTFilePath"), paths.omKTFilePath);
}

// "./" until the value read at start-up is assigned.
TToolPaths ToolPaths{QStringLiteral("./"), QStringLiteral("./")};

// A missing key means auto start is on.
bool ReadBlockAutoStart() { return ReadBool(BlockSection, QStringLiteral("AutoStart"), true); }

void WriteBlockAutoStart(bool autoStart) { WriteBool(BlockSection, QStringLiteral("AutoStart"), autoStart); }

} // namespace vexa
