/*
 * Maps a file read-only in one piece so that readers can walk it as a byte span, and checks the
 * header version of application-block files. CheckFileHeader stores the file's version in the
 * global ReadFormatVersion, which later record readers consult, so it must run before them. The
 * application title kept here is the name that user messages quote.
 */
#include "model/MappedFile.h"

#include "model/Exceptions.h"
#include "model/RegularFile.h"
#include "model/SystemError.h"
#include "model/Version.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexa {

TMappedFile::TMappedFile(const std::string& fileName)
{
    const int fd = OpenRegularFileForReading(fileName);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // The error text is taken before close, which could change errno.
        const std::string text = LastErrorText();
        ::close(fd);
        throw EFileError(text);
    }
    // Mapping zero bytes fails, so an empty file is refused here with a message that names it.
    if (st.st_size == 0) {
        // An empty file cannot be mapped, nor read as any of our files.
        ::close(fd);
        throw EReadError("The file \"" + fileName + "\" is empty or damaged.");
    }
    size_ = static_cast<size_t>(st.st_size);
    void* base = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
    // errno is saved right after mmap; the following close could overwrite it.
    const int mapError = errno;
    ::close(fd);
    if (base == MAP_FAILED)
        throw EFileError(SystemErrorText(mapError));
    ::madvise(base, size_, MADV_SEQUENTIAL);
    data_ = static_cast<const uint8_t*>(base);
}

TMappedFile::~TMappedFile()
{
    if (data_)
        ::munmap(const_cast<uint8_t*>(data_), size_);
}

namespace {
std::string& TitleStorage()
{
    // A function-local static is built on first use, so callers in other translation units never
    // see it unconstructed.
    static std::string title = "VEXAdevelop";
    return title;
}
} // namespace

const std::string& ApplicationTitle() { return TitleStorage(); }
void SetApplicationTitle(std::string title) { TitleStorage() = std::move(title); }

void CheckFileHeader(const std::string& fileName, bool skipLeadingWord)
{
    TMappedFile file(fileName);
    CheckFileHeader(std::span<const uint8_t>(file.Data(), file.Size()), fileName, skipLeadingWord);
}

void CheckFileHeader(std::span<const uint8_t> bytes, const std::string& fileName, bool skipLeadingWord)
{
    // Layout: the optional 32-bit word, a 16-byte application code, then major and minor version
    // bytes.
    TBufReader r(bytes);
    if (skipLeadingWord)
        r.Skip(4);
    r.Skip(16); // application-code field
    uint8_t major = 0;
    uint8_t minor = 0;
    BufReadByte(r, major);
    BufReadByte(r, minor);
    // The version is stored even when the file is then refused as too old.
    ReadFormatVersion.SetVersion(major, minor);
    // Version 1.14 gives 114 and is refused; 1.15 gives 115 and is accepted.
    if (ReadFormatVersion.GetNumber() < 115)
        throw EVersionError("\"" + fileName + "\" is too old and cannot be opened with this version of "
                            + ApplicationTitle() + ".");
}

} // namespace vexa
