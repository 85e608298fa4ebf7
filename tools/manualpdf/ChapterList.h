#pragma once
// The chapters of a manual: a list file names one Markdown file a line, in
// reading order, relative to the list's folder. Empty lines and lines
// starting with '#' are skipped.

#include <QString>
#include <QStringList>

namespace vexa::manual {

struct TChapterList {
    QStringList files; // absolute paths, in reading order
    QString error;     // empty when the list and every chapter could be read
};

TChapterList ReadChapterList(const QString& listFile);

} // namespace vexa::manual
