// The error/event log file (.ide). Current generation (format 3.00 and later):
// a 32-bit word 0, the application block, from format 3.15 on who cleared each
// log and when, the entry count (int32) and the entries. The older generation
// has the word, the old application block, the count and the old entries.

#include "model/ErrorLog.h"

#include "model/ApplInfo.h"
#include "model/BufReader.h"
#include "model/CheckFileWritable.h"
#include "model/CorruptFile.h"
#include "model/FileWriter.h"
#include "model/MappedFile.h"
#include "model/SafeSave.h"
#include "model/SeqReader.h"
#include "model/Version.h"

namespace vexa {

void TErrorLog::LoadFromFile(const std::string& fileName, TApplInfo& applInfo, bool checkCode)
{
    const TMappedFile file(fileName);
    LoadFromBytes(std::span<const uint8_t>(file.Data(), file.Size()), fileName, applInfo, checkCode);
}

void TErrorLog::LoadFromBytes(std::span<const uint8_t> bytes, const std::string& fileName, TApplInfo& applInfo,
                              bool checkCode)
{
    CheckFileHeader(bytes, fileName, true);
    ErrorClearedByLabel = UnknownClearedByLabel;
    EventClearedByLabel = UnknownClearedByLabel;
    ErrorClearedById = UnknownClearedById;
    EventClearedById = UnknownClearedById;
    ErrorClearedDate = 0;
    EventClearedDate = 0;

    std::vector<std::unique_ptr<TLogRecord>> records;
    if (ReadFormatVersion.GetNumber() >= 300) {
        TBufReader reader(bytes);
        reader.Skip(4);
        applInfo.ReadFromBuffer(reader, checkCode, fileName);
        records = ReadLogPart(reader, fileName, &applInfo);
    } else {
        TSeqReader reader(bytes);
        uint32_t leadingWord = 0;
        FileReadCardinal(reader, leadingWord);
        applInfo.ReadOldFormat(reader, fileName, checkCode);
        records = ReadOldLogPart(reader, fileName, &applInfo);
    }
    for (auto& record : records)
        records_.push_back(std::move(record));
    UpdateStatistics();
}

void TErrorLog::SaveToFile(const std::string& fileName, TApplInfo& applInfo) const
{
    CheckFileWritable(fileName);
    SaveFileSafely(fileName, [&](TFileWriter& writer) {
        FileWriteCardinal(writer, 0);
        applInfo.WriteToFile(writer, fileName);
        WriteLogPart(writer);
    });
}

std::vector<std::unique_ptr<TLogRecord>> TErrorLog::ReadLogPart(TBufReader& reader, const std::string& fileName,
                                                                const TChannelOwner* applInfo)
{
    if (ReadFormatVersion.GetNumber() >= 315) {
        BufReadString(reader, ErrorClearedByLabel);
        BufReadString(reader, ErrorClearedById);
        BufReadDateTime(reader, ErrorClearedDate);
        BufReadString(reader, EventClearedByLabel);
        BufReadString(reader, EventClearedById);
        BufReadDateTime(reader, EventClearedDate);
    }
    int32_t count = 0;
    BufReadInteger(reader, count);
    // Every entry takes its full size: a count the rest of the file cannot
    // hold was never written.
    if (count < 0 || static_cast<size_t>(count) > reader.Remaining() / LogRecordSize)
        throw CorruptFileError(fileName);
    std::vector<std::unique_ptr<TLogRecord>> records;
    records.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        auto record = std::make_unique<TLogRecord>();
        record->ReadFromBuffer(reader, applInfo);
        records.push_back(std::move(record));
    }
    return records;
}

std::vector<std::unique_ptr<TLogRecord>> TErrorLog::ReadOldLogPart(TSeqReader& reader, const std::string& fileName,
                                                                   const TChannelOwner* applInfo)
{
    int32_t count = 0;
    FileReadInteger(reader, count);
    if (count < 0)
        throw CorruptFileError(fileName);
    // No room is set aside for the count: a count beyond the file ends in a
    // short read.
    std::vector<std::unique_ptr<TLogRecord>> records;
    for (int32_t i = 0; i < count; ++i) {
        auto record = std::make_unique<TLogRecord>();
        record->ReadFixed(reader, applInfo);
        records.push_back(std::move(record));
    }
    return records;
}

void TErrorLog::WriteLogPart(TFileWriter& writer) const
{
    FileWriteString(writer, ErrorClearedByLabel);
    FileWriteString(writer, ErrorClearedById);
    FileWriteDateTime(writer, ErrorClearedDate);
    FileWriteString(writer, EventClearedByLabel);
    FileWriteString(writer, EventClearedById);
    FileWriteDateTime(writer, EventClearedDate);
    FileWriteInteger(writer, static_cast<int32_t>(records_.size()));
    for (const auto& record : records_)
        record->WriteToFile(writer);
}

} // namespace vexa
