/*
 * Turns a chapter list into cleaned absolute chapter paths, resolving each line against the list's
 * own folder; the first failure stops reading and leaves its message in error.
 */
#include "ChapterList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace vexa::manual {

TChapterList ReadChapterList(const QString& listFile)
{
    TChapterList list;
    QFile file(listFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        list.error = QStringLiteral("Cannot read the chapter list %1: %2").arg(listFile, file.errorString());
        return list;
    }
    const QDir folder = QFileInfo(listFile).absoluteDir();
    QTextStream in(&file);
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Counted before skipping, so messages give the file's real line, blank and comment lines
        // included.
        ++lineNumber;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // An absolute line is kept as written; a relative one such as "../a.md" is resolved and
        // folded.
        const QString chapter = QDir::cleanPath(folder.absoluteFilePath(line));
        if (!QFileInfo(chapter).isFile()) {
            list.error = QStringLiteral("%1:%2: the chapter %3 does not exist").arg(listFile).arg(lineNumber).arg(line);
            return list;
        }
        list.files << chapter;
    }
    // A list of only blanks and comments fails too.
    if (list.files.isEmpty())
        list.error = QStringLiteral("The chapter list %1 names no chapter").arg(listFile);
    return list;
}

} // namespace vexa::manual
