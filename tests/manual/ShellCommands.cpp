/*
 * Splits one README shell line into its simple commands in two passes. Words turns the characters
 * into words: it drops quote marks, stops at a comment and makes each separator a word of its own.
 * SimpleCommands then walks those words, cuts a command at each separator word and drops
 * redirections and leading assignments. The list of words is the only thing the two passes share,
 * so the second pass never looks at characters.
 */
#include "ShellCommands.h"

#include <QRegularExpression>

namespace vexa::manual::test {

namespace {

bool IsSeparator(const QString& word)
{
    // A single "&" is not a separator here, so "a & b" stays one command with "&" among its words.
    return word == QLatin1String("&&") || word == QLatin1String("||") || word == QLatin1String(";") ||
           word == QLatin1String("|");
}

// The words of a line with their quotes taken away; separators are words of
// their own.
QStringList Words(const QString& line)
{
    QStringList words;
    QString word;
    bool inWord = false;
    QChar quote;
    // A word is pushed only when one was started, so runs of blanks add no empty words. A quoted
    // empty string ('') sets inWord, so it does add an empty word.
    auto finish = [&] {
        if (inWord)
            words << word;
        word.clear();
        inWord = false;
    };
    for (qsizetype at = 0; at < line.size(); ++at) {
        const QChar c = line[at];
        // Inside quotes every character, blanks, "#" and operators included, is taken as it stands
        // until the same quote mark comes back. Backslashes escape nothing, and an unclosed quote
        // takes the rest of the line into the word.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                word += c;
            continue;
        }
        // A quote may start in the middle of a word, and the word goes on after it: a"b c" gives
        // the one word "ab c".
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            inWord = true;
        } else if (c.isSpace()) {
            finish();
        } else if (c == QLatin1Char('#') && !inWord) {
            // Only a "#" that starts a word opens a comment; in "a#b" it stays part of the word.
            break; // a comment to the end of the line
        } else if (c == QLatin1Char(';') || c == QLatin1Char('|') || c == QLatin1Char('&')) {
            // "&&", "||", "|" and ";" part commands; "2>&1" stays a word.
            if (c == QLatin1Char('&') && inWord && word.endsWith(QLatin1Char('>'))) {
                // An "&" right after ">" in an unfinished word is kept, so "2>&1" and ">&2" stay
                // whole words.
                word += c;
                continue;
            }
            finish();
            QString separator(c);
            // A doubled "&" or "|" becomes one two-character separator, while ";;" gives two ";"
            // words. Example: "a||b" gives a, ||, b.
            if (c != QLatin1Char(';') && at + 1 < line.size() && line[at + 1] == c)
                separator += line[++at];
            words << separator;
        } else {
            word += c;
            inWord = true;
        }
    }
    finish();
    return words;
}

} // namespace

std::vector<QStringList> SimpleCommands(const QString& line)
{
    // The redirection pattern matches a bare operator with an optional descriptor ("2>", ">>",
    // "<"). The redirectionWithTarget pattern also matches an operator joined to its target
    // (">out.log", "2>&1").
    static const QRegularExpression assignment(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*=.*$"));
    static const QRegularExpression redirection(QStringLiteral("^\\d*(>>?|<)(&\\d+)?$"));
    static const QRegularExpression redirectionWithTarget(QStringLiteral("^\\d*(>>?|<)(&\\d+|.+)$"));
    std::vector<QStringList> commands;
    QStringList command;
    const QStringList words = Words(line);
    for (qsizetype at = 0; at < words.size(); ++at) {
        const QString& word = words[at];
        if (IsSeparator(word)) {
            // Empty commands, as after a leading "&&" or between two separators, are not kept.
            if (!command.isEmpty())
                commands.push_back(command);
            command.clear();
        } else if (redirection.match(word).hasMatch() && !word.contains(QLatin1Char('&'))) {
            // The redirection pattern also matches "2>&1", which is why words holding "&" are
            // excluded from this branch. Such a word carries its own target and falls through to
            // the next branch, which drops only that word.
            ++at; // "> file": the file goes with it
        } else if (redirectionWithTarget.match(word).hasMatch()) {
            continue; // "2>&1", ">file"
        } else if (command.isEmpty() && assignment.match(word).hasMatch()) {
            // Assignments are dropped only before the program name. In "CC=clang cmake -DX=1" the
            // word CC=clang goes, while -DX=1 stays an argument.
            continue;
        } else {
            command << word;
        }
    }
    if (!command.isEmpty())
        commands.push_back(command);
    return commands;
}

} // namespace vexa::manual::test
