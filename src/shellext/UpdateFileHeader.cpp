/*
 * Reads an update file's header with the model's TSeqReader and rethrows its exceptions with the
 * page's own texts. It then builds the module-and-version identity line shown under the heading.
 */
#include "shellext/UpdateFileHeader.h"

#include "model/Exceptions.h"
#include "model/ModuleTypes.h"

#include <cstdio>
#include <memory>

namespace vexa {

namespace {

constexpr const char* OpenErrorText = "Could not open file.";
constexpr const char* ShortReadText = "Could not read from file.";

} // namespace

TUpdateFileHeader ReadUpdateFileHeader(const std::string& fileName)
{
    std::unique_ptr<TSeqReader> file;
    try {
        // Opening is wrapped on its own, so an open failure and a short read get different
        // messages.
        file = std::make_unique<TSeqReader>(fileName);
    } catch (const EFileError&) {
        throw EFileError(OpenErrorText);
    }
    TUpdateFileHeader header;
    try {
        header.FormatVersion = ReadUpdateFormatWord(*file);
        // The fields are read only when the format word matches. A file of another format is
        // judged on its word alone and is not failed as a short read.
        if (header.FormatVersion == UpdateFileFormat)
            ReadUpdateHeaderFields(*file, header);
    } catch (const EReadError&) {
        throw EReadError(ShortReadText);
    }
    // These checks sit outside the try, so their messages are not replaced by the plain short-read
    // text.
    if (header.FormatVersion < UpdateFileFormat)
        throw EReadError(std::string(ShortReadText) + " Too old.");
    if (header.FormatVersion > UpdateFileFormat)
        throw EReadError(std::string(ShortReadText) + " Too new.");
    return header;
}

std::string UpdateFileIdentity(const TUpdateFileHeader& header)
{
    std::string name = "omKT-Unknown";
    // The first module type with a matching id wins; when none matches, the Unknown name stays.
    for (size_t type = 0; type < ModuleTypeCount; ++type) {
        if (ModuleTypeOsIds[type] == header.SystemSoftwareId) {
            name = std::string("omKT-") + ModuleTypeNames[type];
            break;
        }
    }
    // Major as stored, minor in two digits: the version bytes are shown as the
    // file holds them.
    char version[16];
    // Major 2 and minor 5 give "2.05". A minor of 123 prints "2.123", because %02u sets only a
    // minimum width.
    std::snprintf(version, sizeof version, "%u.%02u", unsigned{header.VersionMajor}, unsigned{header.VersionMinor});
    return name + " " + version;
}

} // namespace vexa
