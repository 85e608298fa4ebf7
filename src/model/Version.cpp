/*
 * TVersion keeps a major and a minor part, each 0 to 99. The setters cut a value to a byte and
 * turn any byte of 100 or more into 0. GetText writes "M.mm", and SetText parses by the position
 * of the dot; on bad text SetText sets 0.00 and raises EVersionError. The file also defines the
 * version globals and a table of expected versions, built from numbers of the form major * 100 +
 * minor.
 */
#include "model/Version.h"

#include "model/Exceptions.h"

#include <charconv>

namespace vexa {

namespace {

constexpr const char* InvalidVersionText = "Invalid version.";

// Integer value of a whole text, as the platform's string-to-integer reads it:
// an optional sign, then decimal digits and nothing else.
bool ParseInt(std::string_view text, int& value)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Requiring a digit after the one sign that was removed rejects "--5" and "+-5", which
    // from_chars would otherwise partly accept or misread.
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return false;
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), last, value);
    if (ec != std::errc() || ptr != last)
        return false;
    if (negative)
        value = -value;
    return true;
}

} // namespace

TVersion TVersion::CreateFromNumber(uint16_t number)
{
    // For example, 603 gives major 6 and minor 3, which is 6.03.
    return TVersion(number / 100u, number % 100u);
}

TVersion TVersion::CreateFromText(std::string_view text)
{
    TVersion v;
    v.SetText(text);
    return v;
}

void TVersion::SetVersion(unsigned major, unsigned minor)
{
    SetMajor(major);
    SetMinor(minor);
}

void TVersion::SetMajor(unsigned value)
{
    const uint8_t b = static_cast<uint8_t>(value & 0xFFu);
    // For example, 300 becomes 300 & 0xFF = 44, while 100 and 256 (which is 0 as a byte) both give
    // 0.
    major_ = b >= 100 ? 0 : b;
}

void TVersion::SetMinor(unsigned value)
{
    const uint8_t b = static_cast<uint8_t>(value & 0xFFu);
    minor_ = b >= 100 ? 0 : b;
}

std::string TVersion::GetText() const
{
    std::string text = std::to_string(major_);
    text += '.';
    // The minor part always has two digits: 6 and 3 give "6.03".
    if (minor_ < 10)
        text += '0';
    text += std::to_string(minor_);
    return text;
}

void TVersion::SetText(std::string_view text)
{
    const size_t dot = text.find('.');
    // p is 0 when there is no dot, and is 1, 2 or 3 for a dot at index 0, 1 or 2. The size limits
    // then leave at most two characters for the minor part.
    const size_t p = dot == std::string_view::npos ? 0 : dot + 1; // 1-based position
    int major = 0;
    int minor = 0;
    bool ok = true;
    std::string minorText;
    switch (p) {
    case 0:
        ok = text.size() <= 2 && ParseInt(text, major);
        break;
    case 1:
        // A leading dot, as in ".5", leaves major at 0.
        ok = text.size() <= 3;
        minorText = std::string(text.substr(1));
        break;
    case 2:
        ok = text.size() <= 4 && ParseInt(text.substr(0, 1), major);
        minorText = std::string(text.substr(2));
        break;
    case 3:
        ok = text.size() <= 5 && ParseInt(text.substr(0, 2), major);
        minorText = std::string(text.substr(3));
        break;
    default:
        ok = false;
        break;
    }
    if (ok && p != 0) {
        // A single minor digit is padded on the right: "6.3" gives 6.30, and "6." gives 6.00.
        if (minorText.size() < 2)
            minorText += '0';
        ok = ParseInt(minorText, minor);
    }
    if (!ok) {
        SetVersion(0, 0);
        // The version is reset first, so a failed parse never leaves the old value or half of the
        // new one.
        throw EVersionError(InvalidVersionText);
    }
    // Negative parts wrap to a byte of 100 or more and so become 0.
    SetMajor(static_cast<unsigned>(major));
    SetMinor(static_cast<unsigned>(minor));
}

const TVersion WriteFormatVersion(3, 15);
// These two start at 1.00 and, unlike WriteFormatVersion, are not const, so other code can change
// them.
TVersion ReadFormatVersion(1, 0);
TVersion ConnectedIdpVersion(1, 0);

// Each entry is a version number of the form major * 100 + minor, so 603 is 6.03 and 0 is 0.00.
const std::array<uint16_t, 12> MasterIdpVersions = {
    603, // HVQ
    0,   // HVB
    0,   // GJA
    0,   // GJE
    0,   // Nuv
    0,   // GJA2
    0,   // GJH
    603, // WYK8
    0,   // GJF2
    0,   // HZ2
    602, // WYK2
    0,   // none
};

// This is built while the program starts. It relies on MasterIdpVersions being defined earlier in
// the same file, because that order makes MasterIdpVersions initialised first.
const std::array<TVersion, 12> ExpectedIdpVersions = [] {
    std::array<TVersion, 12> versions;
    for (size_t i = 0; i < versions.size(); ++i)
        versions[i] = TVersion::CreateFromNumber(MasterIdpVersions[i]);
    return versions;
}();

} // namespace vexa

namespace vexa {

TVersion ProgramVersion(VEXA_VERSION_MAJOR, VEXA_VERSION_MINOR);
int ProgramBuild = VEXA_BUILD_NUMBER;

} // namespace vexa
