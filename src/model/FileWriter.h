#pragma once
// Sequential little-endian file writers. Output is buffered; every write that
// reaches the file checks its count, and a short write raises EWriteError
// "Cannot write to file" followed by the file's name and the system's reason.

#include "model/BufReader.h"
#include "model/DateTime.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

// "Cannot write to file "<name>": <the system's text for errorNumber>".
std::string WriteFailureText(const std::string& fileName, int errorNumber);
// The system's text of such a message for fileName; any other message as it is
// (for callers that name the file in texts of their own).
std::string WriteFailureReason(const std::string& message, const std::string& fileName);

class TFileWriter {
public:
    // Creates or truncates the file; raises EFileError with the system's text.
    explicit TFileWriter(const std::string& fileName);
    // Writes to an already open descriptor that the writer then owns; fileName
    // is the name its failure messages give.
    static TFileWriter FromDescriptor(int fd, std::string fileName);
    TFileWriter(TFileWriter&& other) noexcept;
    TFileWriter& operator=(TFileWriter&&) = delete;
    TFileWriter(const TFileWriter&) = delete;
    ~TFileWriter();

    void Write(const void* data, size_t count);
    void Flush();
    // Flushes, forces the data to the disk and closes; raises on failure.
    void Commit();
    // Bytes written so far (including what is still buffered).
    uint64_t Position() const { return written_ + buffer_.size(); }
    const std::string& FileName() const { return fileName_; }

    // A running CRC-32 register over every byte written from StartCrc on (start
    // value 0xFFFFFFFF, no final complement), for blocks that end with their
    // own checksum.
    void StartCrc();
    uint32_t CrcRegister() const { return crc_; }
    void StopCrc() { crcOn_ = false; }

private:
    TFileWriter(int fd, std::string fileName);
    void WriteOut(const uint8_t* data, size_t count);

    int fd_ = -1;
    std::string fileName_;
    std::vector<uint8_t> buffer_;
    uint64_t written_ = 0;
    bool crcOn_ = false;
    uint32_t crc_ = 0;
};

void FileWriteByte(TFileWriter& w, uint8_t value);
void FileWriteShortInt(TFileWriter& w, int8_t value);
void FileWriteBoolean(TFileWriter& w, bool value);
void FileWriteWord(TFileWriter& w, uint16_t value);
void FileWriteSmallInt(TFileWriter& w, int16_t value);
void FileWriteInteger(TFileWriter& w, int32_t value);
void FileWriteCardinal(TFileWriter& w, uint32_t value);
void FileWriteSingle(TFileWriter& w, float value);
void FileWriteDateTime(TFileWriter& w, TDateTime value);
void FileWriteValueRec(TFileWriter& w, const TValueRec& value);
// The text in Windows-1252 followed by one NUL.
void FileWriteString(TFileWriter& w, std::string_view utf8Text);
// A fixed-size text field of the older file generation: a length byte, then
// fieldSize bytes (the text cut to fieldSize, padded with NULs).
void FileWriteShortString(TFileWriter& w, std::string_view utf8Text, size_t fieldSize);

} // namespace vexa
