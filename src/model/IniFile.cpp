/*
 * Parses, edits and writes ini documents while keeping the original text of every line. FromText
 * splits the text into lines and sorts them into leading lines and sections, marking key=value
 * lines. FindSection and FindValue return the first match, ignoring ASCII case, and every reader
 * and writer goes through them. Writers check names and values, then rewrite an existing line or
 * insert a new one. ToText rebuilds the file from the stored line texts, and LoadFromFile and
 * SaveToFile convert between Windows-1252 on disk and UTF-8 in memory.
 */
#include "model/IniFile.h"

#include "model/Codepage.h"
#include "model/Exceptions.h"
#include "model/MappedFile.h"
#include "model/RegularFile.h"
#include "model/SafeSave.h"
#include "model/SystemError.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <utility>
#include <sys/stat.h>

namespace vexa {

namespace {

constexpr std::string_view Blanks = " \t";
constexpr std::string_view LineEnd = "\r\n";
// A UTF-8 byte-order mark that an editor may have put in front: its bytes in
// the file, and the text they read as (three Windows-1252 characters).
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// FromText sees the text after AnsiToUtf8, so it strips this converted form; WithoutByteOrderMarks
// works on raw bytes and strips the other form.
constexpr std::string_view ByteOrderMarkRead = "\u00EF\u00BB\u00BF";

// Strips the mark again and again, so stacked marks all go, not just the first.
std::string_view WithoutLeading(std::string_view text, std::string_view mark)
{
    while (text.starts_with(mark))
        text.remove_prefix(mark.size());
    return text;
}

// Only spaces and tabs count as blanks; an all-blank text gives an empty view, and " a b\t" gives
// "a b".
std::string_view Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(Blanks);
    return text.substr(first, last - first + 1);
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only A-Z fold to lower case, so letters outside ASCII must match exactly.
bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// The lines of a text; each line ends at LF, CR LF or CR. A last line without its
// end counts, an empty rest after the last line end does not.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    // Stopping at the text's end means an empty rest after the last line end adds no line, and an
    // empty text gives no lines at all.
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        // CR followed by LF is one line end; a lone CR or LF each ends a line, so "a\r\n\nb" gives
        // "a", "" and "b".
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

bool HasLineBreakOrNul(std::string_view text)
{
    // The explicit length 3 puts the NUL into the set; a plain literal would end at it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool HasOuterBlanks(std::string_view text)
{
    return Trim(text).size() != text.size();
}

void CheckSectionName(std::string_view name)
{
    // Keeps a written header reading back as the same name: a ']' inside would end the name early,
    // and outer blanks would be trimmed away.
    if (name.empty() || HasLineBreakOrNul(name) || HasOuterBlanks(name) || name.find(']') != std::string_view::npos)
        throw EFileError("Invalid section name in settings file: \"" + std::string(name) + "\"");
}

void CheckKeyName(std::string_view key)
{
    // A '=' would split the key on the next read, and a leading '[', ';' or '#' would make the
    // line read as a header or a comment.
    if (key.empty() || HasLineBreakOrNul(key) || HasOuterBlanks(key) || key.find('=') != std::string_view::npos ||
        key.front() == '[' || key.front() == ';' || key.front() == '#')
        throw EFileError("Invalid key name in settings file: \"" + std::string(key) + "\"");
}

void CheckValue(std::string_view key, std::string_view value)
{
    if (HasLineBreakOrNul(value) || HasOuterBlanks(value))
        throw EFileError("Invalid value of \"" + std::string(key) + "\" in settings file");
}

bool IsBlankLine(std::string_view line)
{
    return Trim(line).empty();
}

// The whole content of a file as Windows-1252 bytes; empty when it does not exist.
std::string ReadFileBytes(const std::string& fileName)
{
    struct stat st {};
    // A missing file is not an error: ENOENT gives empty bytes, so LoadFromFile yields an empty
    // document.
    if (::stat(fileName.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return {};
        throw EFileError(LastErrorText());
    }
    // Directories and other non-regular files raise EFileError with their own texts instead of
    // being mapped.
    if (S_ISDIR(st.st_mode))
        throw EFileError(SystemErrorText(EISDIR));
    if (!S_ISREG(st.st_mode))
        throw EFileError(NotRegularFileText(fileName, st.st_mode));
    // An empty file returns before any mapping is opened.
    if (st.st_size == 0)
        return {};
    TMappedFile file(fileName);
    TBufReader reader = file.Reader();
    std::string bytes(reader.Size(), '\0');
    reader.ReadBytes(bytes.data(), bytes.size());
    return bytes;
}

} // namespace

std::string_view WithoutByteOrderMarks(std::string_view bytes)
{
    return WithoutLeading(bytes, ByteOrderMark);
}

TIniFile TIniFile::FromText(std::string_view text)
{
    TIniFile ini;
    // Every mark goes, not only the first: one left would make the first line
    // unreadable here, and (the file written back starting with it) a line of
    // another meaning at the next read.
    for (std::string_view line : SplitLines(WithoutLeading(text, ByteOrderMarkRead))) {
        const std::string_view trimmed = Trim(line);
        const size_t close = trimmed.find(']');
        // A line is a header when, trimmed, it starts with '[' and contains a ']'. Text after the
        // ']' is not part of the name but stays in Header; e.g. " [Port] ;x" names the section
        // "Port".
        if (!trimmed.empty() && trimmed.front() == '[' && close != std::string_view::npos) {
            ini.sections_.push_back({std::string(Trim(trimmed.substr(1, close - 1))), std::string(line), {}});
            continue;
        }
        TLine parsed;
        parsed.Text = std::string(line);
        const size_t equals = trimmed.find('=');
        const bool isComment = !trimmed.empty() && (trimmed.front() == ';' || trimmed.front() == '#');
        // A value line needs a '=' with a nonblank key before it and must not be a comment; "=5"
        // stays a plain line, and "a=" reads as key "a" with an empty value.
        if (!isComment && equals != std::string_view::npos && !Trim(trimmed.substr(0, equals)).empty()) {
            parsed.IsValue = true;
            parsed.Key = std::string(Trim(trimmed.substr(0, equals)));
            parsed.Value = std::string(Trim(trimmed.substr(equals + 1)));
        }
        if (ini.sections_.empty()) {
            parsed.IsValue = false;  // a key outside every section is never read
            ini.leadingLines_.push_back(std::move(parsed));
        } else {
            ini.sections_.back().Lines.push_back(std::move(parsed));
        }
    }
    return ini;
}

TIniFile TIniFile::LoadFromFile(const std::string& fileName)
{
    return FromText(AnsiToUtf8(ReadFileBytes(fileName)));
}

// Lines come from their stored Text, not from Key and Value, so spacing, comments and odd lines
// return as read; byte-order marks dropped by FromText are not written.
std::string TIniFile::ToText() const
{
    std::string text;
    auto appendLine = [&text](std::string_view line) {
        text += line;
        text += LineEnd;
    };
    for (const TLine& line : leadingLines_)
        appendLine(line.Text);
    for (const TSection& section : sections_) {
        appendLine(section.Header);
        for (const TLine& line : section.Lines)
            appendLine(line.Text);
    }
    return text;
}

void TIniFile::SaveToFile(const std::string& fileName, std::optional<unsigned> fileMode) const
{
    // Converted back to Windows-1252 before SaveFileSafely writes the bytes.
    const std::string bytes = Utf8ToAnsi(ToText());
    SaveFileSafely(fileName, [&bytes](TFileWriter& writer) { writer.Write(bytes.data(), bytes.size()); }, "",
                   fileMode);
}

const TIniFile::TSection* TIniFile::FindSection(std::string_view name) const
{
    auto found = std::find_if(sections_.begin(), sections_.end(),
                              [name](const TSection& section) { return SameName(section.Name, name); });
    return found == sections_.end() ? nullptr : &*found;
}

TIniFile::TSection* TIniFile::FindSection(std::string_view name)
{
    // The const_cast only removes the const that std::as_const added, because *this is not const
    // here.
    return const_cast<TSection*>(std::as_const(*this).FindSection(name));
}

const TIniFile::TLine* TIniFile::FindValue(const TSection& section, std::string_view key)
{
    auto found = std::find_if(section.Lines.begin(), section.Lines.end(),
                              [key](const TLine& line) { return line.IsValue && SameName(line.Key, key); });
    return found == section.Lines.end() ? nullptr : &*found;
}

bool TIniFile::SectionExists(std::string_view section) const
{
    return FindSection(section) != nullptr;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const
{
    const TSection* found = FindSection(section);
    return found && FindValue(*found, key);
}

std::vector<std::string> TIniFile::ReadSections() const
{
    std::vector<std::string> names;
    // FindSection returns the first section of a name, so a later section whose name is equal
    // apart from case is skipped; each name is listed once, in its first spelling.
    for (const TSection& section : sections_)
        if (FindSection(section.Name) == &section)
            names.push_back(section.Name);
    return names;
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const
{
    std::vector<std::string> keys;
    const TSection* found = FindSection(section);
    if (!found)
        return keys;
    for (const TLine& line : found->Lines)
        if (line.IsValue && FindValue(*found, line.Key) == &line)
            keys.push_back(line.Key);
    return keys;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    const TSection* found = FindSection(section);
    const TLine* line = found ? FindValue(*found, key) : nullptr;
    return line ? line->Value : std::string(defaultValue);
}

int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const
{
    // A missing key reads as empty text, which the empty check below turns into defaultValue.
    const std::string text = ReadString(section, key);
    std::string_view digits = text;
    // from_chars accepts '-' but not '+', so a leading '+' is removed by hand; "12a" and
    // "3000000000" (out of range) both give defaultValue.
    if (digits.starts_with('+'))
        digits.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return defaultValue;
    return value;
}

TIniFile::TSection& TIniFile::SectionForWriting(std::string_view name)
{
    if (TSection* found = FindSection(name))
        return *found;
    // A blank line keeps the new section apart from what stands before it.
    std::vector<TLine>& previous = sections_.empty() ? leadingLines_ : sections_.back().Lines;
    // In an empty document the new header becomes the first line with no blank line before it;
    // otherwise a blank line is added after whatever the new section follows, unless that already
    // ends in one.
    const bool documentEmpty = sections_.empty() && leadingLines_.empty();
    if (!documentEmpty && (previous.empty() || !IsBlankLine(previous.back().Text)))
        previous.push_back(TLine{});
    sections_.push_back({std::string(name), "[" + std::string(name) + "]", {}});
    return sections_.back();
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    // All checks run before SectionForWriting, so a rejected write adds no section and no blank
    // line.
    CheckSectionName(section);
    CheckKeyName(key);
    CheckValue(key, value);
    TSection& target = SectionForWriting(section);
    if (TLine* line = const_cast<TLine*>(FindValue(target, key))) {
        // The line is rebuilt as "key=value" with the key's stored spelling, so any spacing it had
        // in the file is lost.
        line->Value = std::string(value);
        line->Text = line->Key + "=" + line->Value;
        return;
    }
    TLine line;
    line.IsValue = true;
    line.Key = std::string(key);
    line.Value = std::string(value);
    line.Text = line.Key + "=" + line.Value;
    // New keys go behind the last line that is not blank, so the blank lines that
    // separate this section from the next stay at its end.
    auto lastFilled = std::find_if(target.Lines.rbegin(), target.Lines.rend(),
                                   [](const TLine& l) { return !IsBlankLine(l.Text); });
    // E.g. lines "a=1", "", "": the new key goes after "a=1" and before both blanks. If the
    // section has only blank lines, the reverse search finds nothing, base() is begin, and the key
    // goes first.
    target.Lines.insert(lastFilled.base(), std::move(line));
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

void TIniFile::EraseSection(std::string_view section)
{
    // Removes every section of that name, ignoring case, not only the first one that reads use; a
    // blank line that SectionForWriting placed before a section belongs to the previous section
    // and stays.
    std::erase_if(sections_, [section](const TSection& s) { return SameName(s.Name, section); });
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key)
{
    // Every section of that name is visited, so later duplicates lose the key as well; a missing
    // section or key changes nothing.
    for (TSection& s : sections_)
        if (SameName(s.Name, section))
            std::erase_if(s.Lines, [key](const TLine& line) { return line.IsValue && SameName(line.Key, key); });
}

} // namespace vexa
