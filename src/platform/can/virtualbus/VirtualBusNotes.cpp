/*
 * Builds the texts of the two refused-line notes: Excerpt makes the start of a line printable, and
 * Why names the reason from how the reader ended the line.
 */
#include "platform/can/virtualbus/VirtualBusNotes.h"

namespace vexa {

namespace {

// How much of a refused line a note shows.
constexpr size_t ExcerptLength = 40;

// The start of a refused line, printable: other bytes as \xNN.
QString Excerpt(std::string_view line)
{
    QString text;
    // Only the first 40 bytes are looked at, so a 50-byte line shows 40 bytes and then "...",
    // however many of them were escaped.
    for (const char c : line.substr(0, ExcerptLength)) {
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too, so a shown "\x" always begins an escape; a newline byte,
        // 0x0A, shows as "\x0a".
        if (byte >= 0x20 && byte < 0x7F && byte != '\\')
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    if (line.size() > ExcerptLength)
        text += QStringLiteral("...");
    return text;
}

QString Why(TVirtualBusLineReader::TEnd end)
{
    switch (end) {
    case TVirtualBusLineReader::TEnd::Overlong:
        return QStringLiteral("a line longer than %1 bytes").arg(MaxVirtualBusLineLength);
    case TVirtualBusLineReader::TEnd::Unterminated:
        return QStringLiteral("a line without its end");
    // A line that did end with its newline was refused only for its form, and it falls through to
    // the text below.
    case TVirtualBusLineReader::TEnd::Newline:
        break;
    }
    return QStringLiteral("a line not of the bus's form");
}

} // namespace

QString FirstRefusedLineNote(TVirtualBusLineReader::TEnd end, std::string_view line, const QString& from,
                             const QString& whose)
{
    return QStringLiteral("%1 from %2 refused: \"%3\"; further refused lines of %4 are counted")
        .arg(Why(end), from, Excerpt(line), whose);
}

QString RefusedLinesNote(uint64_t count, const QString& from)
{
    return QStringLiteral("%1 lines from %2 refused").arg(count).arg(from);
}

} // namespace vexa
