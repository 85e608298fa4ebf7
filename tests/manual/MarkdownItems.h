#pragma once
// The text items of a manual chapter as a reader meets them: headings,
// paragraphs, list items, table cells and code lines, in the order they
// stand, with the Markdown marks taken away (code spans, emphasis, links,
// backslash escapes). Pictures have no text. Only the Markdown the chapters
// use is known: ATX headings, "-" and "1." lists with indented continuation
// lines, pipe tables, fenced and indented code blocks.

#include <QString>
#include <QStringList>

#include <vector>

namespace vexa::manual::test {

struct TMarkdownItem {
    enum class TKind { Heading, Paragraph, ListItem, TableCell, Code };
    TKind kind = TKind::Paragraph;
    int level = 0; // headings: the number of "#"
    QString text;  // as printed: marks removed, white space as written
};

// The text of one line of inline Markdown as printed.
QString PrintedInlineText(const QString& markdown);

std::vector<TMarkdownItem> MarkdownItems(const QString& markdown);

} // namespace vexa::manual::test
