#pragma once
// A read-only memory mapping of a whole file, closed when the object goes.
// Failures raise EFileError with the operating system's text; a name that is
// no regular file is refused naming it (model/RegularFile); an empty file
// raises EReadError naming the file as empty or damaged.

#include "model/BufReader.h"

#include <cstdint>
#include <span>
#include <string>

namespace vexa {

class TMappedFile {
public:
    explicit TMappedFile(const std::string& fileName);
    TMappedFile(const TMappedFile&) = delete;
    TMappedFile& operator=(const TMappedFile&) = delete;
    ~TMappedFile();

    const uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }
    TBufReader Reader(size_t pos = 0) const { return TBufReader(data_, size_, pos); }

private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

// The application title named in user texts ("VEXAdevelop" in the tool).
const std::string& ApplicationTitle();
void SetApplicationTitle(std::string title);

// Reads the format version of an application-block file into ReadFormatVersion.
// Graph logs and error/event logs carry a 32-bit word before the block
// (skipLeadingWord). A version below 1.15 raises EVersionError; a file shorter
// than its header raises EStreamReadError "Cannot read from file".
void CheckFileHeader(const std::string& fileName, bool skipLeadingWord);
// The same over the bytes of a whole file (fileName only serves the message).
void CheckFileHeader(std::span<const uint8_t> bytes, const std::string& fileName, bool skipLeadingWord);

} // namespace vexa
