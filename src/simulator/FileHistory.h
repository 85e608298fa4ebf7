#pragma once
// The simulator's recent files: at most four paths, newest first. Two entries
// name the same file when, made absolute against the current folder, their
// folders and base names are equal as written (file names differ by case
// here) and their extensions equal in any case (".IST" is ".ist").

#include <QString>
#include <QStringList>

namespace vexa::sim {

inline constexpr int HistorySize = 4;

bool SameHistoryFile(const QString& a, const QString& b);

class TFileHistory {
public:
    explicit TFileHistory(QStringList entries = {});

    const QStringList& Entries() const { return entries_; }
    int Count() const { return int(entries_.size()); }

    // An empty name changes nothing; otherwise an entry naming the same file
    // goes, the name is put in front and entries beyond the fourth are dropped.
    void Add(const QString& fileName);
    // Takes the entry at index out of the history; empty when there is none.
    QString Take(int index);

private:
    QStringList entries_;
};

} // namespace vexa::sim
