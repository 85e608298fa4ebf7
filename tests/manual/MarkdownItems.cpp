/*
 * Turns a chapter's Markdown into the items a printed manual shows: headings, paragraphs, list
 * items, table cells and code lines, each holding its text as printed. MarkdownItems reads the
 * lines once, gathering paragraph or list-item lines in an open buffer. close() flushes that
 * buffer through PrintedInlineText whenever a blank line, fence, heading, table row or new list
 * item ends it. PrintedInlineText strips backslash escapes, code-span ticks, link and picture
 * syntax and emphasis stars. Headings keep their level; every other item has level 0.
 */
#include "MarkdownItems.h"

#include <QRegularExpression>

namespace vexa::manual::test {

namespace {

bool IsPunctuation(QChar c)
{
    // Only ASCII punctuation can be escaped; a backslash before anything else stays in the text.
    return c.unicode() < 128 && c.isPunct();
}

// "[text](address)" from position at the "[": the text and the length taken,
// or a length of 0 when no link starts there.
qsizetype LinkAt(const QString& markdown, qsizetype at, QString* text)
{
    // The first ']' must be followed at once by '(', and the first ')' after it ends the link. For
    // "[a](b) x" at 0, close is 2, end is 5 and the length is 6.
    const qsizetype close = markdown.indexOf(QLatin1Char(']'), at);
    if (close < 0 || close + 1 >= markdown.size() || markdown[close + 1] != QLatin1Char('('))
        return 0;
    const qsizetype end = markdown.indexOf(QLatin1Char(')'), close);
    if (end < 0)
        return 0;
    *text = markdown.mid(at + 1, close - at - 1);
    return end + 1 - at;
}

} // namespace

QString PrintedInlineText(const QString& markdown)
{
    QString text;
    for (qsizetype at = 0; at < markdown.size(); ++at) {
        const QChar c = markdown[at];
        if (c == QLatin1Char('\\') && at + 1 < markdown.size() && IsPunctuation(markdown[at + 1])) {
            text += markdown[++at];
        } else if (c == QLatin1Char('`')) {
            // A span closes only on a run of the same number of ticks. For "``a`b``", ticks is 2,
            // close is 5, "a`b" is printed and at moves to 6. Unmatched ticks print as they are.
            qsizetype ticks = 1;
            while (at + ticks < markdown.size() && markdown[at + ticks] == QLatin1Char('`'))
                ++ticks;
            const QString fence(ticks, QLatin1Char('`'));
            const qsizetype close = markdown.indexOf(fence, at + ticks);
            if (close < 0) {
                text += fence;
                at += ticks - 1;
                continue;
            }
            text += markdown.mid(at + ticks, close - at - ticks);
            at = close + ticks - 1;
        } else if (c == QLatin1Char('!') && at + 1 < markdown.size() && markdown[at + 1] == QLatin1Char('[')) {
            QString alternative;
            // The length counts from the '[', so at += length leaves at on the ')' and the loop's
            // increment steps past it.
            const qsizetype length = LinkAt(markdown, at + 1, &alternative);
            if (length == 0) {
                text += c;
                continue;
            }
            at += length; // a picture prints no text
        } else if (c == QLatin1Char('[')) {
            QString label;
            const qsizetype length = LinkAt(markdown, at, &label);
            if (length == 0) {
                text += c;
                continue;
            }
            // The label's own markup is stripped too; at lands on the ')'.
            text += PrintedInlineText(label);
            at += length - 1;
        } else if (c == QLatin1Char('*')) {
            // Emphasis marks touch a word; a star between blanks is a star.
            const bool blankBefore = at == 0 || markdown[at - 1].isSpace();
            const bool blankAfter = at + 1 >= markdown.size() || markdown[at + 1].isSpace();
            // In "a * b" the star stays; in "*word*" both stars go.
            if (blankBefore && blankAfter)
                text += c;
        } else {
            text += c;
        }
    }
    return text;
}

std::vector<TMarkdownItem> MarkdownItems(const QString& markdown)
{
    using TKind = TMarkdownItem::TKind;
    // One to six hashes, a blank, then the text, with closing hashes and trailing blanks dropped.
    // List starts allow up to three spaces, then a bullet or a number with '.' or ')'. A table
    // rule is a row of dashes with optional colons.
    static const QRegularExpression heading(QStringLiteral("^(#{1,6})\\s+(.*?)\\s*#*\\s*$"));
    static const QRegularExpression listStart(QStringLiteral("^ {0,3}(?:[-*+]|\\d+[.)])\\s+(.*)$"));
    static const QRegularExpression tableRule(QStringLiteral("^\\|?\\s*:?-+:?\\s*(\\|\\s*:?-+:?\\s*)*\\|?\\s*$"));

    std::vector<TMarkdownItem> items;
    TKind openKind = TKind::Paragraph;
    QStringList open; // the lines of the paragraph or list item being read
    auto close = [&] {
        // Lines are joined with one blank before markup is stripped; text that ends up empty adds
        // no item.
        const QString text = PrintedInlineText(open.join(QLatin1Char(' '))).trimmed();
        if (!text.isEmpty())
            items.push_back({openKind, 0, text});
        open.clear();
    };
    bool fenced = false;
    bool afterBlank = true;
    bool inList = false;
    for (const QString& line : markdown.split(QLatin1Char('\n'))) {
        // Fence lines add nothing themselves. Each non-blank line between them is its own Code
        // item, with its markup kept.
        if (line.trimmed().startsWith(QStringLiteral("```"))) {
            close();
            fenced = !fenced;
            afterBlank = false;
            continue;
        }
        if (fenced) {
            if (!line.trimmed().isEmpty())
                items.push_back({TKind::Code, 0, line.trimmed()});
            continue;
        }
        if (line.trimmed().isEmpty()) {
            close();
            afterBlank = true;
            continue;
        }
        // afterBlank is cleared for the next line, so this line's value is kept here.
        const bool wasAfterBlank = afterBlank;
        afterBlank = false;
        if (const QRegularExpressionMatch match = heading.match(line); match.hasMatch()) {
            close();
            inList = false;
            items.push_back({TKind::Heading, int(match.captured(1).size()), PrintedInlineText(match.captured(2))});
            continue;
        }
        if (line.trimmed().startsWith(QLatin1Char('|'))) {
            close();
            inList = false;
            if (tableRule.match(line.trimmed()).hasMatch())
                continue;
            QStringList cells = line.trimmed().split(QLatin1Char('|'));
            // The first piece is whatever comes before the leading '|'. A trailing '|' leaves an
            // empty last piece.
            cells.removeFirst();
            if (!cells.isEmpty() && cells.constLast().trimmed().isEmpty())
                cells.removeLast();
            for (const QString& cell : cells) {
                const QString text = PrintedInlineText(cell).trimmed();
                if (!text.isEmpty())
                    items.push_back({TKind::TableCell, 0, text});
            }
            continue;
        }
        if (const QRegularExpressionMatch match = listStart.match(line); match.hasMatch()) {
            close();
            inList = true;
            openKind = TKind::ListItem;
            open << match.captured(1);
            continue;
        }
        // Four spaces after a blank line, outside a list, make an indented code line.
        if (wasAfterBlank && !inList && line.startsWith(QStringLiteral("    "))) {
            items.push_back({TKind::Code, 0, line.trimmed()});
            continue;
        }
        if (wasAfterBlank) {
            // A paragraph indented under a list item belongs to it; any
            // other paragraph ends the list.
            inList = inList && line.startsWith(QLatin1Char(' '));
            openKind = inList ? TKind::ListItem : TKind::Paragraph;
        }
        open << line.trimmed();
    }
    // Flushes a paragraph or item that runs to the end of the text.
    close();
    return items;
}

} // namespace vexa::manual::test
