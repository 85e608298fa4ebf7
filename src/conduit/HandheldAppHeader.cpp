/*
 * Converts the header's file-name field between UTF-8 and the Windows-1252 bytes stored in the
 * record.
 */
#include "conduit/HandheldAppHeader.h"

#include "model/Codepage.h"

#include <algorithm>
#include <cstring>

namespace vexa {

std::string THandheldAppHeader::FileName() const
{
    const auto* begin = reinterpret_cast<const char*>(Bytes.data() + hah::FileName);
    // The field need not hold a NUL, because strnlen caps the read at its 256 bytes.
    return AnsiToUtf8(std::string_view(begin, ::strnlen(begin, hah::FileNameSize)));
}

void THandheldAppHeader::SetFileName(const std::string& utf8Name)
{
    // The name is cut to 255 bytes, so the closing NUL stays; the zero fill clears what a longer
    // old name left.
    const std::string ansi = Utf8ToAnsi(TruncateUtf8ToBytes(utf8Name, hah::FileNameSize - 1));
    std::fill_n(Bytes.begin() + hah::FileName, hah::FileNameSize, 0);
    std::copy(ansi.begin(), ansi.end(), Bytes.begin() + hah::FileName);
}

} // namespace vexa
