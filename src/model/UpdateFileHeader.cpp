/*
 * Reads the header fields in the order the file stores them. The format word is read on its own so
 * that the caller can reject an unknown format before reading further.
 */
#include "model/UpdateFileHeader.h"

namespace vexa {

uint16_t ReadUpdateFormatWord(TSeqReader& r)
{
    uint16_t format = 0;
    FileReadWord(r, format);
    return format;
}

void ReadUpdateHeaderFields(TSeqReader& r, TUpdateFileHeader& header)
{
    FileReadCardinal(r, header.SystemSoftwareId);
    FileReadByte(r, header.VersionMajor);
    FileReadByte(r, header.VersionMinor);
    FileReadByte(r, header.ProtocolMajor);
    FileReadByte(r, header.ProtocolMinor);
    FileReadShortString(r, header.Description, UpdateDescriptionFieldSize);
}

} // namespace vexa
