#pragma once
// The manual: a PDF named like the program ("vexadev.pdf", "vexasim.pdf"), beside the program
// or in the installed documentation folder, opened with the desktop's reader.

#include <QString>
#include <QStringList>

class QWidget;

namespace vexa {

// The folders searched for the manual, in order: the program's own folder and
// the documentation folder of an installation beside it (../share/doc/vexa).
QStringList ManualFolders(const QString& programFolder);
// The manual's name for the program file: its base name with ".pdf".
QString ManualName(const QString& programFile);
// The first existing manual in the folders; empty when none has it.
QString FindManual(const QString& programFile, const QStringList& folders);

// Opens the running program's manual; a missing manual, or no program to
// open it, is reported in a message box.
void OpenManual();

} // namespace vexa
