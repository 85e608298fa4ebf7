/*
 * Finds the running program's manual, a PDF named after the program file, first in the program's
 * own folder and then in the documentation folder of an installation beside it, and opens it with
 * the desktop's reader. If it is not found, or no reader opens it, an error message box names the
 * file.
 */
#include "desktop/HelpFile.h"

#include "desktop/FileHelpers.h"
#include "model/UserInteraction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vexa {

QStringList ManualFolders(const QString& programFolder)
{
    const QDir folder(programFolder);
    // cleanPath folds the "..", so a program in /usr/bin gets /usr/share/doc/vexa as its second
    // folder.
    return {folder.absolutePath(), QDir::cleanPath(folder.absoluteFilePath(QStringLiteral("../share/doc/vexa")))};
}

// completeBaseName drops only the last suffix: "vexasim.exe" gives "vexasim.pdf", and "vexasim"
// alone gives the same.
QString ManualName(const QString& programFile) { return QFileInfo(programFile).completeBaseName() + QStringLiteral(".pdf"); }

QString FindManual(const QString& programFile, const QStringList& folders)
{
    const QString name = ManualName(programFile);
    for (const QString& folder : folders) {
        const QFileInfo candidate(QDir(folder).filePath(name));
        // The first folder that holds the file wins, so a manual beside the program comes before
        // an installed one.
        if (candidate.isFile())
            return candidate.absoluteFilePath();
    }
    return {};
}

void OpenManual()
{
    const QString program = QCoreApplication::applicationFilePath();
    const QStringList folders = ManualFolders(QCoreApplication::applicationDirPath());
    const QString manual = FindManual(program, folders);
    if (manual.isEmpty()) {
        const QString text = QStringLiteral("The help file \"%1\" was not found in %2.")
                                 .arg(ManualName(program), folders.join(QStringLiteral(" or ")));
        CurrentUserInteraction().ShowMessageBox(text.toStdString(), mkError, mbOK, 0, 2);
        return;
    }
    if (!ExecuteFile(manual)) {
        const QString text =
            QStringLiteral("The help file \"%1\" could not be opened: no program to show PDF files was found.")
                .arg(manual);
        CurrentUserInteraction().ShowMessageBox(text.toStdString(), mkError, mbOK, 0, 2);
    }
}

} // namespace vexa
