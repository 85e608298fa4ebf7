#pragma once
// A Windows-style ini file held in memory: sections of "key=value" lines. The
// layout of a file that is read is kept when it is written back: the order of
// sections and keys, comment lines (starting with ';' or '#'), blank lines and
// lines that are neither are all written out again as they were read.
//
// Reading follows the Windows rules: names of sections and keys compare without
// regard to ASCII letter case; white space around names and values is dropped;
// the first of two equal sections or keys is the one read; lines before the first
// section belong to no section and are kept but never read as keys.
//
// Files carry Windows-1252; in memory every text is UTF-8. Written lines end in
// CR LF; lines ending in LF, CR LF or CR are read. UTF-8 byte-order marks in
// front of the first line (an editor may add one to a file that has one) are
// passed over, every one of them, and not written back: what is written reads
// back as the same document.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

// The bytes of a file without the byte-order marks in front, as the file is read.
std::string_view WithoutByteOrderMarks(std::string_view bytes);

class TIniFile {
public:
    TIniFile() = default;

    // Parses the UTF-8 text of a file (its byte-order marks read as Windows-1252
    // characters). Never fails: what cannot be understood is kept as a plain line.
    static TIniFile FromText(std::string_view text);
    // Reads a file; a file that does not exist gives an empty document. Any other
    // failure raises EFileError with the system's text.
    static TIniFile LoadFromFile(const std::string& fileName);

    // The document as UTF-8 text, in the layout described above.
    std::string ToText() const;
    // Writes the document atomically (see SaveFileSafely); fileMode as there.
    void SaveToFile(const std::string& fileName, std::optional<unsigned> fileMode = std::nullopt) const;

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    // Section names in file order (each name once).
    std::vector<std::string> ReadSections() const;
    // Key names of a section in file order.
    std::vector<std::string> ReadSection(std::string_view section) const;

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue = {}) const;
    // A decimal number with an optional sign; defaultValue when the key is missing
    // or its value is not a number of 32 bits.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const;

    // Changes the value of an existing key or adds the key at the end of its
    // section; a missing section is added at the end of the document. Names that
    // would break the file (empty, line breaks, '=' in a key, ']' in a section,
    // a key starting with '[', ';' or '#', white space at either end) and values
    // that would not read back the same (line breaks, NULs, white space at either
    // end) raise EFileError.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);

    // Removes every section of that name with all its lines.
    void EraseSection(std::string_view section);
    // Removes every line of that key in every section of that name.
    void DeleteKey(std::string_view section, std::string_view key);

private:
    struct TLine {
        bool IsValue = false;  // a "key=value" line; otherwise Text is kept as it was
        std::string Key;
        std::string Value;
        std::string Text;
    };
    struct TSection {
        std::string Name;
        std::string Header;  // the "[name]" line as it was read or made
        std::vector<TLine> Lines;
    };

    const TSection* FindSection(std::string_view name) const;
    TSection* FindSection(std::string_view name);
    static const TLine* FindValue(const TSection& section, std::string_view key);
    TSection& SectionForWriting(std::string_view name);

    std::vector<TLine> leadingLines_;  // lines before the first section
    std::vector<TSection> sections_;
};

} // namespace vexa
