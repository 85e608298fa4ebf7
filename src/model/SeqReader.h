#pragma once
// Sequential reader of the older file generation: records are read one after
// another from an open file (or, for tests and fuzzing, from bytes in memory).
// A read that gets fewer bytes than asked raises EReadError "Cannot read from file".

#include "model/BufReader.h"
#include "model/DateTime.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vexa {

class TSeqReader {
public:
    // Opens the file for reading; raises EFileError with the system's text,
    // or naming a file that is no regular file (model/RegularFile).
    explicit TSeqReader(const std::string& fileName);
    // Reads from bytes that outlive the reader.
    explicit TSeqReader(std::span<const uint8_t> bytes);
    TSeqReader(const TSeqReader&) = delete;
    TSeqReader& operator=(const TSeqReader&) = delete;
    ~TSeqReader();

    void Read(void* target, size_t count);
    void Skip(size_t count);
    uint64_t Position() const { return position_; }
    void Seek(uint64_t position);
    // True when no byte is left to read.
    bool AtEnd();

private:
    size_t Fill(uint8_t* target, size_t count);

    int fd_ = -1;
    std::span<const uint8_t> memory_;
    std::vector<uint8_t> buffer_;
    size_t bufferPos_ = 0;
    uint64_t position_ = 0;
};

void FileReadByte(TSeqReader& r, uint8_t& value);
void FileReadShortInt(TSeqReader& r, int8_t& value);
void FileReadBoolean(TSeqReader& r, bool& value);
void FileReadWord(TSeqReader& r, uint16_t& value);
void FileReadSmallInt(TSeqReader& r, int16_t& value);
void FileReadInteger(TSeqReader& r, int32_t& value);
void FileReadCardinal(TSeqReader& r, uint32_t& value);
void FileReadSingle(TSeqReader& r, float& value);
void FileReadDateTime(TSeqReader& r, TDateTime& value);
void FileReadValueRec(TSeqReader& r, TValueRec& value);
// A fixed-size text field: a length byte and fieldSize bytes; only the first
// length bytes (at most fieldSize) are text. Converted from Windows-1252.
void FileReadShortString(TSeqReader& r, std::string& value, size_t fieldSize);

} // namespace vexa
