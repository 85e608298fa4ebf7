/*
 * Buffered sequential writer over a POSIX descriptor. Write keeps up to 64 KiB in buffer_ and
 * flushes when the next block would not fit, while a block of 64 KiB or more goes straight to the
 * file; WriteOut loops until every byte is out. The CRC register is updated in Write before
 * buffering, so it covers every byte passed in, whenever that byte reaches the disk. Commit must
 * be the last call: it flushes, syncs, closes and sets fd_ to -1, after which Write raises and the
 * destructor does nothing. The FileWrite helpers copy each value's in-memory bytes.
 */
#include "model/FileWriter.h"

#include "model/CRC32.h"
#include "model/Codepage.h"
#include "model/Exceptions.h"
#include "model/SystemError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vexa {

namespace {
constexpr size_t BufferSize = 64 * 1024;
}

std::string WriteFailureReason(const std::string& message, const std::string& fileName)
{
    // Strips exactly the prefix that WriteFailureText builds, e.g. "Cannot write to file "a.ide":
    // No space left on device" gives "No space left on device".
    const std::string prefix = std::string(WriteErrorText) + " \"" + fileName + "\": ";
    return message.starts_with(prefix) ? message.substr(prefix.size()) : message;
}

std::string WriteFailureText(const std::string& fileName, int errorNumber)
{
    return std::string(WriteErrorText) + " \"" + fileName + "\": " + SystemErrorText(errorNumber);
}

TFileWriter::TFileWriter(const std::string& fileName)
    : fileName_(fileName)
{
    // O_TRUNC empties an existing file, and the 0666 mode is narrowed by the process umask.
    fd_ = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0)
        throw EFileError(WriteFailureText(fileName, errno));
    buffer_.reserve(BufferSize);
}

TFileWriter::TFileWriter(int fd, std::string fileName)
    : fd_(fd), fileName_(std::move(fileName))
{
    buffer_.reserve(BufferSize);
}

TFileWriter TFileWriter::FromDescriptor(int fd, std::string fileName)
{
    return TFileWriter(fd, std::move(fileName));
}

TFileWriter::TFileWriter(TFileWriter&& other) noexcept
    : fd_(other.fd_), fileName_(std::move(other.fileName_)), buffer_(std::move(other.buffer_)), written_(other.written_),
      crcOn_(other.crcOn_), crc_(other.crc_)
{
    // The moved-from writer gets -1, so only one destructor closes the descriptor.
    other.fd_ = -1;
}

TFileWriter::~TFileWriter()
{
    // A writer dropped without Commit() was abandoned after a failure: its
    // buffered bytes are discarded, the caller deletes the partial file.
    if (fd_ >= 0)
        ::close(fd_);
}

void TFileWriter::WriteOut(const uint8_t* data, size_t count)
{
    while (count > 0) {
        const ssize_t n = ::write(fd_, data, count);
        // A write interrupted by a signal before writing anything is retried.
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns 0 makes no progress, so it is reported as a full disk rather than
        // looping.
        if (n <= 0)
            throw EWriteError(WriteFailureText(fileName_, n < 0 ? errno : ENOSPC));
        data += n;
        count -= static_cast<size_t>(n);
        written_ += static_cast<uint64_t>(n);
    }
}

void TFileWriter::Write(const void* data, size_t count)
{
    if (fd_ < 0)
        throw EWriteError(WriteFailureText(fileName_, EBADF));
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (crcOn_)
        crc_ = StandardCrc32().Update(bytes, count, crc_);
    // Example: with 60000 bytes buffered, 8000 more exceed 65536, so the 60000 are flushed and the
    // 8000 are buffered; 70000 bytes are flushed past the buffer directly.
    if (buffer_.size() + count > BufferSize) {
        Flush();
        if (count >= BufferSize) {
            WriteOut(bytes, count);
            return;
        }
    }
    buffer_.insert(buffer_.end(), bytes, bytes + count);
}

void TFileWriter::StartCrc()
{
    crcOn_ = true;
    crc_ = 0xFFFFFFFF;
}

void TFileWriter::Flush()
{
    if (buffer_.empty())
        return;
    // The buffer is swapped out before writing, so buffer_ is empty and keeps its capacity even
    // when WriteOut raises; the pending bytes are then dropped.
    std::vector<uint8_t> pending;
    pending.swap(buffer_);
    buffer_.reserve(BufferSize);
    WriteOut(pending.data(), pending.size());
}

void TFileWriter::Commit()
{
    Flush();
    // EINVAL and EROFS are ignored because they come from descriptors that cannot be synced, not
    // from lost data.
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS)
        throw EWriteError(WriteFailureText(fileName_, errno));
    // fd_ is cleared before close so that a failed close is not tried again by the destructor.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        throw EWriteError(WriteFailureText(fileName_, errno));
}

void FileWriteByte(TFileWriter& w, uint8_t value) { w.Write(&value, 1); }
void FileWriteShortInt(TFileWriter& w, int8_t value) { w.Write(&value, 1); }

void FileWriteBoolean(TFileWriter& w, bool value)
{
    const uint8_t b = value ? 1 : 0;
    w.Write(&b, 1);
}

void FileWriteWord(TFileWriter& w, uint16_t value) { w.Write(&value, 2); }
void FileWriteSmallInt(TFileWriter& w, int16_t value) { w.Write(&value, 2); }
void FileWriteInteger(TFileWriter& w, int32_t value) { w.Write(&value, 4); }
void FileWriteCardinal(TFileWriter& w, uint32_t value) { w.Write(&value, 4); }
void FileWriteSingle(TFileWriter& w, float value) { w.Write(&value, 4); }
void FileWriteDateTime(TFileWriter& w, TDateTime value) { w.Write(&value, 8); }

void FileWriteValueRec(TFileWriter& w, const TValueRec& value)
{
    // Written as two fields, 5 bytes in all, so no struct padding reaches the file.
    w.Write(&value.Kind, 1);
    w.Write(&value.Value, 4);
}

void FileWriteString(TFileWriter& w, std::string_view utf8Text)
{
    // The NUL ends the text in the file: a text that holds one (a counted
    // text of an older file may) is written as it will read back, up to it;
    // written whole, the rest would be read as the fields that follow.
    std::string bytes = Utf8ToAnsi(utf8Text.substr(0, utf8Text.find('\0')));
    bytes.push_back('\0');
    w.Write(bytes.data(), bytes.size());
}

void FileWriteShortString(TFileWriter& w, std::string_view utf8Text, size_t fieldSize)
{
    std::string bytes = Utf8ToAnsi(utf8Text);
    // The cut comes after conversion, so fieldSize counts Windows-1252 bytes: "abcdef" with
    // fieldSize 4 gives length 4 and "abcd".
    if (bytes.size() > fieldSize)
        bytes.resize(fieldSize);
    const auto length = static_cast<uint8_t>(bytes.size());
    bytes.resize(fieldSize, '\0');
    w.Write(&length, 1);
    w.Write(bytes.data(), bytes.size());
}

} // namespace vexa
