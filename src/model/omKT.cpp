/*
 * Reads the header of a module's update file and checks its format word. It maps the
 * system-software id to a module type and checks the protocol version against the one the link
 * expects for that type. On success it fills TomKT's fields and sets Loaded. The per-type boot
 * tables are kept here as well.
 */
#include "model/omKT.h"

#include "model/Exceptions.h"
#include "model/UpdateFileHeader.h"

namespace vexa {

const std::array<uint32_t, ModuleTypeCount> BootIdentBytes = {
    0xC5, 0, 0, 0, 0, 0, 0, 0xD5, 0xD5, 0xD5, 0x99,
};
const std::array<uint32_t, ModuleTypeCount> BootBaudRates = {
    9600, 0, 0, 0, 0, 0, 0, 9600, 9600, 9600, 57600,
};
const std::array<uint32_t, ModuleTypeCount> DownloadBaudRates = {
    57600, 0, 0, 0, 0, 0, 0, 57600, 57600, 38400, 57600,
};

void TomKT::Clear()
{
    Loaded = false;
    SystemVersion = TVersion();
    ProtocolVersion = TVersion();
    OsId = 0;
    ModuleType = mtNone;
    ApplicationSaved = false;
    ModuleRestarted = false;
}

std::unique_ptr<TSeqReader> TomKT::CheckUpdateFile(bool keepOpen)
{
    // Cleared first, so an exception anywhere below leaves Loaded false and ModuleType at mtNone.
    Clear();
    auto file = std::make_unique<TSeqReader>(FileName);
    const uint16_t format = ReadUpdateFormatWord(*file);
    if (format < UpdateFileFormat)
        throw EReadError("This omKT file is too old and cannot be opened. Please try again with an updated omKT file.");
    if (format > UpdateFileFormat)
        throw EReadError("This omKT file is created by a newer version of quillmake and cannot be opened.");
    TUpdateFileHeader header;
    header.FormatVersion = format;
    ReadUpdateHeaderFields(*file, header);
    OsId = header.SystemSoftwareId;
    // The first type whose id matches wins. With no match ModuleType keeps mtNone from Clear and
    // the file is refused below.
    for (size_t type = 0; type < ModuleTypeCount; ++type) {
        if (ModuleTypeOsIds[type] == OsId) {
            ModuleType = static_cast<uint8_t>(type);
            break;
        }
    }
    if (ModuleType == mtNone)
        throw EReadError("This omKT file is created for an unknown module type and cannot be opened.");
    SystemVersion.SetVersion(header.VersionMajor, header.VersionMinor);
    ProtocolVersion.SetVersion(header.ProtocolMajor, header.ProtocolMinor);
    const TVersion& expected = ExpectedIdpVersions[ModuleType];
    // mtGJF2 skips the protocol check. Every other type must match the expected number exactly; a
    // newer protocol is refused as well as an older one.
    if (ModuleType != mtGJF2 && ProtocolVersion.GetNumber() != expected.GetNumber())
        throw EReadError("This version of VEXAdevelop uses IDP version " + expected.GetText() + ". The omKT \""
                         + FileName + "\" uses version " + ProtocolVersion.GetText()
                         + ". Please use compatible versions.");
    Description = header.Description;
    Loaded = true;
    // Without keepOpen the reader is destroyed when it goes out of scope, so the file is closed
    // before returning.
    if (!keepOpen)
        return nullptr;
    return file;
}

std::string TomKT::GetTypeText() const
{
    if (ModuleType >= ModuleTypeCount)
        return "Unknown";
    return std::string("VEXA-") + ModuleTypeNames[ModuleType];
}

} // namespace vexa
