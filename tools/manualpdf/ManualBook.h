#pragma once
// A printed manual: Markdown chapters laid out on A4 pages behind a title
// page and a contents list, each page numbered in its foot. Every chapter
// starts on a new page; its first-level heading is the chapter's title
// (numbered "1", "2", ...), second-level headings are its sections ("1.1").

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QTextDocument;

namespace vexa::manual {

struct TBookTitle {
    QString title;    // "VEXAdevelop user manual"
    QString subtitle; // one line below the title
    QString version;  // "Version 5.0.0"
};

class TManualBook {
public:
    explicit TManualBook(TBookTitle title);
    ~TManualBook();

    // Appends one chapter file. Pictures are taken relative to the chapter's
    // folder. Returns false with the reason when the file or a picture it
    // shows cannot be read.
    bool AddChapter(const QString& markdownFile, QString* error);

    // Lays the book out and writes it as a PDF file (replaced whole, never
    // left half written). Returns false with the reason on failure.
    bool Print(const QString& pdfFile, QString* error);

private:
    TBookTitle title_;
    // One document a chapter: each starts on a page of its own.
    std::vector<std::unique_ptr<QTextDocument>> chapters_;
};

} // namespace vexa::manual
