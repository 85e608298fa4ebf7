/*
 * Entries of an error or event log are built in code, read from one of two file layouts, or
 * written back, and every path that fills the fields ends in UpdateTexts, which derives the shown
 * texts from the application given or the current one. ReadFixed chooses its fields by the global
 * ReadFormatVersion, so the file's header must have been read first, as CheckFileHeader does.
 * WriteToFile writes the same six fields, in the same order, that ReadFromBuffer reads.
 */
#include "model/LogRecord.h"

#include "model/BufReader.h"
#include "model/Channel.h"
#include "model/ChannelOwner.h"
#include "model/Exceptions.h"
#include "model/FileWriter.h"
#include "model/Module.h"
#include "model/SeqReader.h"
#include "model/StatusTexts.h"
#include "model/Version.h"

namespace vexa {

namespace {

// The value text the channel would show with the entry's values. A copy of the
// channel takes the values, so the application's live values stay as they are.
std::string ValueTextFor(const TChannel& channel, int32_t intValue, int32_t value, std::string_view decimalSeparator)
{
    // The copy is given the original's owner as well, so its text is resolved in the same
    // application as the original's.
    TChannel copy(channel.Kind);
    copy.Assign(channel);
    copy.SetApplInfo(channel.ApplInfo);
    // Only the low 16 bits are kept, read as signed: an IntValue of 65535 becomes -1, and 0x12345
    // becomes 0x2345.
    copy.MeasuredInt = static_cast<int16_t>(static_cast<uint16_t>(intValue));
    copy.MeasuredValue = value;
    return copy.GetValueText(decimalSeparator);
}

} // namespace

TLogRecord::TLogRecord(uint8_t kind, uint32_t status, int32_t value, int32_t intValue, uint32_t id, TDateTime time,
                       const TChannelOwner* applInfo)
    : Id(id), IntValue(intValue), Value(value), Status(status), Kind(kind), Time(time)
{
    // Texts are derived at once, so a record made in code shows like one read from a file.
    UpdateTexts(applInfo);
}

void TLogRecord::UpdateTexts(const TChannelOwner* applInfo)
{
    const TChannelOwner* appl = OwnerOrCurrent(applInfo);
    // ValueText always uses the point; the screen asks GetValueText with the user's separator.
    ValueText = GetValueText(appl, ".");
    // A module entry such as Id 0xFF0302FF names module 0x0302; any other Id is taken whole as a
    // channel id.
    if (IsModuleEntry()) {
        const TModule* module = appl ? appl->FindModule(GetModuleId()) : nullptr;
        if (module) {
            Name = module->GetNameFor(appl->GetDefaultLanguage());
            Location = module->GetFullDesignation();
        } else {
            // Reached both when no application is found and when the application lacks the module.
            Name = "Module undefined";
            Location = "-";
        }
    } else {
        const TChannel* channel = appl ? appl->FindChannel(static_cast<TChannelId>(Id)) : nullptr;
        if (channel) {
            Name = channel->GetDisplayName();
            Location = channel->GetLocationText();
        } else {
            Name = "Channel undefined";
            Location = "-";
        }
    }
    // The status text comes from the code alone, whatever the entry concerns.
    StatusText = StatusCodeText(static_cast<int>(Status));
}

std::string TLogRecord::GetValueText(const TChannelOwner* applInfo, std::string_view decimalSeparator) const
{
    // Tested before the module check, so an entry with this status shows the status text even when
    // its Id has the module pattern.
    if (Status == LogClearedStatus)
        return StatusCodeText(static_cast<int>(LogClearedStatus));
    if (IsModuleEntry())
        return {};
    const TChannelOwner* appl = OwnerOrCurrent(applInfo);
    const TChannel* channel = appl ? appl->FindChannel(static_cast<TChannelId>(Id)) : nullptr;
    return channel ? ValueTextFor(*channel, IntValue, Value, decimalSeparator) : std::string();
}

void TLogRecord::CheckStatus() const
{
    if (Status > MaxLogStatus)
        throw EStreamReadError(ReadErrorText);
}

void TLogRecord::ReadFixed(TSeqReader& reader, const TChannelOwner* applInfo)
{
    // Format 2.14 gives the number 214. Older records lack kind and values, so these are zeroed
    // first and a reused record keeps no stale values.
    const bool withValues = ReadFormatVersion.GetNumber() >= 214;
    Kind = 0;
    IntValue = 0;
    Value = 0;
    if (withValues)
        FileReadByte(reader, Kind);
    FileReadDateTime(reader, Time);
    FileReadCardinal(reader, Id);
    if (withValues) {
        FileReadInteger(reader, IntValue);
        FileReadInteger(reader, Value);
    }
    FileReadCardinal(reader, Status);
    // Checked before UpdateTexts, so a corrupt status never reaches the status text lookup.
    CheckStatus();
    UpdateTexts(applInfo);
}

void TLogRecord::ReadFromBuffer(TBufReader& reader, const TChannelOwner* applInfo)
{
    // This field order must match WriteToFile field for field.
    BufReadByte(reader, Kind);
    BufReadDateTime(reader, Time);
    BufReadCardinal(reader, Id);
    BufReadInteger(reader, IntValue);
    BufReadInteger(reader, Value);
    BufReadCardinal(reader, Status);
    CheckStatus();
    UpdateTexts(applInfo);
}

void TLogRecord::WriteToFile(TFileWriter& writer) const
{
    // Always writes the newer layout with kind and values, the one ReadFromBuffer reads.
    FileWriteByte(writer, Kind);
    FileWriteDateTime(writer, Time);
    FileWriteCardinal(writer, Id);
    FileWriteInteger(writer, IntValue);
    FileWriteInteger(writer, Value);
    FileWriteCardinal(writer, Status);
}

} // namespace vexa
