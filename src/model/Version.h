#pragma once
// TVersion: a two-part version (major.minor, each 0..99) used for file formats,
// protocol versions, module and system-software versions and application versions.
// Versions compare by their number major * 100 + minor.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vexa {

class TVersion {
public:
    TVersion() = default;
    TVersion(unsigned major, unsigned minor) { SetVersion(major, minor); }

    static TVersion CreateFromNumber(uint16_t number);
    static TVersion CreateFromText(std::string_view text);

    void SetVersion(unsigned major, unsigned minor);
    void Assign(const TVersion& source) { SetVersion(source.Major(), source.Minor()); }
    // The value is taken as an unsigned byte; 100 or more is stored as 0.
    void SetMajor(unsigned value);
    void SetMinor(unsigned value);
    // Raises EVersionError "Invalid version." and leaves 0.00 on a bad text.
    void SetText(std::string_view text);

    uint8_t Major() const { return major_; }
    uint8_t Minor() const { return minor_; }
    uint16_t GetNumber() const { return static_cast<uint16_t>(major_ * 100 + minor_); }
    std::string GetText() const;

    friend bool operator==(const TVersion& a, const TVersion& b) { return a.GetNumber() == b.GetNumber(); }
    friend auto operator<=>(const TVersion& a, const TVersion& b) { return a.GetNumber() <=> b.GetNumber(); }

private:
    uint8_t major_ = 0;
    uint8_t minor_ = 0;
};

// The version globals shared by every reader, writer and the link.
extern const TVersion WriteFormatVersion;   // 3.15: written into every application block
extern TVersion ReadFormatVersion;          // format of the file being read (1.00 at start)
extern TVersion ConnectedIdpVersion;        // protocol version of the connected master (1.00 at start)
// Protocol version the link expects of a master, per module type 0..10 and 11 (none).
extern const std::array<uint16_t, 12> MasterIdpVersions;
extern const std::array<TVersion, 12> ExpectedIdpVersions;

} // namespace vexa

namespace vexa {

// The running program's version and build, written into every application file
// as its creator (set from the build).
extern TVersion ProgramVersion;
extern int ProgramBuild;

} // namespace vexa
