/*
 * Converts the fixed text fields in record data between OEM and Windows-1252, chosen by command.
 * Comment fields also gain or lose carriage returns. One field table drives both directions.
 */
#include "conduit/RecordTexts.h"

#include "model/Codepage.h"
#include "model/IDPCommands.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace vexa {

namespace {

// A NUL-padded text field: its offset, its size including the NUL, and whether it holds a
// multi-line comment.
struct TTextField {
    uint16_t At;
    uint16_t Size;
    bool Comment;
};

std::vector<TTextField> FieldsOf(uint16_t command)
{
    // A command without text fields gives an empty list, so its data passes through unchanged.
    switch (command) {
    case cmdApplInfo:
        return {{16, 20, false}, {38, 256, true}, {294, 40, false}, {334, 32, false}};
    case cmdApplInfoShort:
        return {{16, 20, false}, {38, 40, false}, {78, 32, false}};
    case cmdModule:
        return {{2, 16, false}, {18, 16, false}};
    case cmdChannel:
        return {{4, 26, false}, {30, 26, false}};
    default:
        return {};
    }
}

// Converts every field that lies wholly within the data.
void ConvertFields(uint16_t command, std::span<uint8_t> data,
                   const std::function<std::string(const std::string&, bool comment)>& convert)
{
    for (const TTextField& field : FieldsOf(command)) {
        // A field that runs past short data is skipped whole, e.g. 40 bytes of channel data
        // convert the field at 4 but not the one at 30 (30 + 26 = 56).
        if (size_t(field.At) + field.Size > data.size())
            continue;
        uint8_t* begin = data.data() + field.At;
        const std::string text(reinterpret_cast<const char*>(begin),
                               ::strnlen(reinterpret_cast<const char*>(begin), field.Size));
        std::string converted = convert(text, field.Comment);
        // Added carriage returns can lengthen the text; cutting it to Size - 1 keeps a NUL after
        // the fill.
        if (converted.size() > size_t(field.Size) - 1)
            converted.resize(size_t(field.Size) - 1);
        std::fill_n(begin, field.Size, 0);
        std::copy(converted.begin(), converted.end(), begin);
    }
}

} // namespace

// Each carriage return is dropped, e.g. "a\r\nb" gives "a\nb", and a trailing one vanishes.
std::string RemoveCarriageReturns(const std::string& text)
{
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            result.push_back(text[i]);
            continue;
        }
        // The character right behind a removed carriage return is kept as it is.
        if (i + 1 < text.size())
            result.push_back(text[++i]);
    }
    return result;
}

// "a\nb" becomes "a\r\nb", which undoes RemoveCarriageReturns for texts that hold no carriage
// returns.
std::string AddCarriageReturns(const std::string& text)
{
    std::string result;
    for (char c : text) {
        if (c == '\n')
            result.push_back('\r');
        result.push_back(c);
    }
    return result;
}

void RecordTextsToAnsi(uint16_t command, std::span<uint8_t> data)
{
    ConvertFields(command, data, [](const std::string& oem, bool comment) {
        const std::string ansi = Utf8ToAnsi(OemToUtf8(oem));
        return comment ? RemoveCarriageReturns(ansi) : ansi;
    });
}

void RecordTextsToOem(uint16_t command, std::span<uint8_t> data)
{
    ConvertFields(command, data, [](const std::string& ansi, bool comment) {
        const std::string oem = Utf8ToOem(AnsiToUtf8(ansi));
        return comment ? AddCarriageReturns(oem) : oem;
    });
}

} // namespace vexa
