/*
 * Reads and writes the recent files as keys File0, File1, ... of one settings section. Writing
 * erases the section first, so keys left over from a longer old list are gone.
 */
#include "desktop/HistorySettings.h"

#include "desktop/SettingsStore.h"

namespace vexa {

namespace {

const QString HistorySection = QStringLiteral("HistoryList");
// The value that stands for a missing history entry.
const QString NoFile = QStringLiteral("no_file");

QString HistoryKey(int index) { return QStringLiteral("File") + QString::number(index); }

} // namespace

QStringList ReadHistory()
{
    QStringList history;
    for (int index = 0; index < MaxHistoryCount; ++index) {
        const QString file = ReadString(HistorySection, HistoryKey(index), NoFile);
        // A missing key reads as NoFile, so the list ends at the first gap: File0 and File2
        // without File1 read back as one entry.
        if (file == NoFile)
            break;
        history.append(file);
    }
    return history;
}

void WriteHistory(const QStringList& history)
{
    EraseSection(HistorySection);
    for (int index = 0; index < history.size(); ++index)
        WriteString(HistorySection, HistoryKey(index), history[index]);
}

} // namespace vexa
