#pragma once
// The sections the main window owns in the settings store: its placement
// ("MainWindow"), the recent files ("HistoryList"), the folders of the file
// dialogs ("Paths") and the block measuring's auto start ("Block").

#include "desktop/HistorySettings.h"
#include "tool/WindowPlacement.h"

#include <QString>
#include <QStringList>

namespace vexa {

// "MainWindow" with the defaults of a first start on a screen of the given size,
// then kept on the desktop.
TWindowPlacement ReadWindowPlacement(TScreenSize screen, TScreenSize desktop);
// Erases "MainWindow" and writes the placement, so no stale value survives.
void WriteWindowPlacement(const TWindowPlacement& placement);

// The most recent files: ReadHistory and WriteHistory (desktop/HistorySettings.h).

// "Paths": the folders of documents and of update files, each absolute and
// ending with "/".
struct TToolPaths {
    QString filePath;
    QString omKTFilePath;
};
TToolPaths ReadToolPaths();
void WriteToolPaths(const TToolPaths& paths);
// An empty text becomes "./"; any other gets a trailing "/" when it has none.
QString WithTrailingSeparator(const QString& folder);

bool ReadBlockAutoStart();
void WriteBlockAutoStart(bool autoStart);

} // namespace vexa

namespace vexa {

// The folders the program uses now, read at start-up and written at exit.
extern TToolPaths ToolPaths;

} // namespace vexa
