#pragma once
// TLogRecord: one entry of the master's error or event log: what it concerns
// (a channel or a module), its value, status code, kind and time, and the texts
// shown for it, looked up in the application the log belongs to.

#include "model/DateTime.h"
#include "model/Identities.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vexa {

class TBufReader;
class TChannelOwner;
class TFileWriter;
class TSeqReader;

// Size of a record in the current file generation.
inline constexpr size_t LogRecordSize = 25;
// Kind of an event entry; every other kind is an error.
inline constexpr uint8_t LogKindEvent = 1;
// The highest status code: a status is one byte.
inline constexpr uint32_t MaxLogStatus = 255;
// The status of the entry the master writes when its log was cleared.
inline constexpr uint32_t LogClearedStatus = 16;

class TLogRecord {
public:
    TLogRecord() = default;
    // Stores the fields, then UpdateTexts with the given application.
    TLogRecord(uint8_t kind, uint32_t status, int32_t value, int32_t intValue, uint32_t id, TDateTime time,
               const TChannelOwner* applInfo = nullptr);

    // A channel id, or a module entry: 0xFF, module id (16 bits), 0xFF.
    uint32_t Id = 0;
    // The 16-bit value of the entry (digital and counting channels).
    int32_t IntValue = 0;
    // The value in 1/256 units (analog channels).
    int32_t Value = 0;
    // Status code 0-MaxLogStatus.
    uint32_t Status = 0;
    uint8_t Kind = 0;
    TDateTime Time = 0;

    // Derived texts (UpdateTexts).
    std::string Name;
    std::string Location;
    std::string StatusText;
    std::string ValueText;

    bool IsEvent() const { return Kind == LogKindEvent; }
    bool IsModuleEntry() const { return (Id & 0xFF0000FFu) == 0xFF0000FFu; }
    TModuleId GetModuleId() const { return static_cast<TModuleId>(Id >> 8 & 0xFFFFu); }

    // Builds the texts from the record's own fields and the module or channel
    // it names in the given application (the current one for nullptr). The
    // application is only read: its channels keep their live values.
    void UpdateTexts(const TChannelOwner* applInfo = nullptr);
    // The value text as UpdateTexts makes it, its numbers written with the
    // given decimal separator (ValueText has the point, as the text files
    // carry it; the screen shows the user's).
    std::string GetValueText(const TChannelOwner* applInfo, std::string_view decimalSeparator) const;

    // The record of files older than format 3.00 (kind and values only from
    // format 2.14 on); a short read raises EReadError "Cannot read from file".
    void ReadFixed(TSeqReader& reader, const TChannelOwner* applInfo = nullptr);
    // The record of format 3.00 and later (LogRecordSize bytes).
    void ReadFromBuffer(TBufReader& reader, const TChannelOwner* applInfo = nullptr);
    void WriteToFile(TFileWriter& writer) const;

private:
    // A status beyond 255 cannot come from the master: the file is corrupt.
    void CheckStatus() const;
};

} // namespace vexa
