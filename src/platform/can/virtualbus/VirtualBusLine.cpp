/*
 * Reads and writes the lines of the virtual bus. ReadVirtualBusLine splits a line at its first
 * colon into a join or leave of a channel, or into a channel and a frame's text. It takes the
 * frame only when ReadVirtualBusFrame reads all of it. That reader checks the identifier, the
 * flags and the data in turn, and each helper refuses anything not in its exact form.
 * VirtualBusFrameText and VirtualBusFrameLine write frames in the same form.
 */
#include "platform/can/virtualbus/VirtualBusLine.h"

namespace vexa {

namespace {

constexpr uint32_t MaxStandardId = 0x7FF;
constexpr uint32_t MaxExtendedId = 0x1FFFFFFF;
constexpr size_t MaxIdDigits = 9;  // 536870911
constexpr uint8_t MaxClassicLength = 8;

// With F the classic lengths 0-8 still count beside the larger steps, so "5#F#01" is read as a
// one-byte frame.
bool IsFlexibleDataRateLength(size_t length)
{
    return length <= MaxClassicLength || length == 12 || length == 16 || length == 20 || length == 24 ||
           length == 32 || length == 48 || length == 64;
}

// Takes both cases, though the writer below writes only lower case; -1 marks any other character.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<uint32_t> ReadId(std::string_view digits)
{
    // Refusing leading zeros gives each identifier one spelling, while "0" alone still passes. At
    // most 9 digits keep id * 10 within uint32_t: 999999999 is below 4294967295.
    if (digits.empty() || digits.size() > MaxIdDigits || (digits.size() > 1 && digits.front() == '0'))
        return std::nullopt;
    uint32_t id = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        id = id * 10 + static_cast<uint32_t>(c - '0');
    }
    return id;
}

// Takes `flag` off the front of `flags`; true when it was there.
bool Take(std::string_view& flags, char flag)
{
    if (flags.empty() || flags.front() != flag)
        return false;
    flags.remove_prefix(1);
    return true;
}

// Take only looks at the front, so the flags must come in order: for "XR", R is not there first, X
// is taken, and "R" is left, so the flags are refused. F is never taken after R, and B and E only
// after F.
bool ReadFlags(std::string_view flags, TVirtualBusFrame& frame)
{
    frame.Remote = Take(flags, 'R');
    frame.Extended = Take(flags, 'X');
    frame.FlexibleDataRate = !frame.Remote && Take(flags, 'F');
    if (frame.FlexibleDataRate) {
        frame.BitrateSwitch = Take(flags, 'B');
        frame.ErrorStateIndicator = Take(flags, 'E');
    }
    frame.LocalEcho = Take(flags, 'L');
    return flags.empty();
}

bool ReadData(std::string_view hex, TVirtualBusFrame& frame)
{
    if (hex.size() % 2 != 0)
        return false;
    const size_t length = hex.size() / 2;
    // Checked before any digit is read; an odd count such as "abc" is already refused above.
    if (frame.FlexibleDataRate ? !IsFlexibleDataRateLength(length) : length > MaxClassicLength)
        return false;
    for (size_t i = 0; i < length; ++i) {
        const int high = HexDigit(hex[2 * i]);
        const int low = HexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        // The first digit of each pair is the high half: "0102abcd" gives the bytes 01 02 ab cd
        // and Length 4.
        frame.Data[i] = static_cast<uint8_t>(high << 4 | low);
    }
    frame.Length = static_cast<uint8_t>(length);
    return true;
}

// "can0" ... "can9": the channel's number, or -1.
int ReadChannel(std::string_view name)
{
    if (name.size() != 4 || name.substr(0, 3) != "can" || name[3] < '0' || name[3] > '9')
        return -1;
    return name[3] - '0';
}

} // namespace

// The identifier runs to the first '#' and the flags to the second. A third '#' falls into the
// data and fails the hex check.
std::optional<TVirtualBusFrame> ReadVirtualBusFrame(std::string_view text)
{
    const size_t idEnd = text.find('#');
    if (idEnd == std::string_view::npos)
        return std::nullopt;
    const size_t flagsEnd = text.find('#', idEnd + 1);
    if (flagsEnd == std::string_view::npos)
        return std::nullopt;
    const std::optional<uint32_t> id = ReadId(text.substr(0, idEnd));
    TVirtualBusFrame frame;
    if (!id || !ReadFlags(text.substr(idEnd + 1, flagsEnd - idEnd - 1), frame))
        return std::nullopt;
    // Checked after the flags because X sets the limit: "2048##" is refused, "2048#X#" is taken.
    if (*id > (frame.Extended ? MaxExtendedId : MaxStandardId))
        return std::nullopt;
    frame.Id = *id;
    if (!ReadData(text.substr(flagsEnd + 1), frame))
        return std::nullopt;
    return frame;
}

std::string VirtualBusFrameText(const TVirtualBusFrame& frame)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text = std::to_string(frame.Id) + '#';
    if (frame.Remote)
        text += 'R';
    if (frame.Extended)
        text += 'X';
    if (frame.FlexibleDataRate)
        text += 'F';
    if (frame.BitrateSwitch)
        text += 'B';
    if (frame.ErrorStateIndicator)
        text += 'E';
    if (frame.LocalEcho)
        text += 'L';
    text += '#';
    for (uint8_t i = 0; i < frame.Length; ++i) {
        // A remote frame writes a zero byte for each one it requests: Length 2 gives "0000".
        const uint8_t byte = frame.Remote ? 0 : frame.Data[i];
        text += Digits[byte >> 4];
        text += Digits[byte & 0x0F];
    }
    return text;
}

std::string VirtualBusFrameLine(int channel, const TVirtualBusFrame& frame)
{
    return "can" + std::to_string(channel) + ':' + VirtualBusFrameText(frame);
}

TVirtualBusLine ReadVirtualBusLine(std::string_view line)
{
    TVirtualBusLine result;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return result;
    const std::string_view head = line.substr(0, colon);
    const std::string_view rest = line.substr(colon + 1);
    // "connect:can10" and "connect:" fail ReadChannel's four-character test, and the line stays
    // Refused.
    if (head == "connect" || head == "disconnect") {
        result.Channel = ReadChannel(rest);
        if (result.Channel >= 0)
            result.Kind = head == "connect" ? TVirtualBusLineKind::Connect : TVirtualBusLineKind::Disconnect;
        return result;
    }
    const int channel = ReadChannel(head);
    // The frame is read only to check it; what is passed on is the original text, which FrameText
    // views in the caller's line.
    if (channel < 0 || !ReadVirtualBusFrame(rest))
        return result;
    result.Kind = TVirtualBusLineKind::Frame;
    result.Channel = channel;
    result.FrameText = rest;
    return result;
}

} // namespace vexa
