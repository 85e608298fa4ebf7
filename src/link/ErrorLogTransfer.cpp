/*
 * Reads a master's error/event log and clears it. TLogRequester builds the log request in the old
 * 2-byte or the coded 20-byte form, chosen once from ConnectedIdpVersion. The receive asks for the
 * first block, then reads the cleared-by header if the protocol has one. It then asks for the next
 * block until a reply carries no records. The clear checks the master type and version, sends the
 * clear with the startup key's identity and the current time, and restarts the master.
 * CheckAborted comes before every request, so an abort takes effect between exchanges.
 */
#include "link/ErrorLogTransfer.h"

#include "link/ComInterface.h"
#include "link/CommProgress.h"
#include "link/IdentifyMaster.h"
#include "link/SendWithCode.h"

#include "model/Codepage.h"
#include "model/ErrorLog.h"
#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/LogRecord.h"
#include "model/ModuleTypes.h"
#include "model/ProtocolErrors.h"
#include "model/Version.h"
#include "platform/protect/StartupKey.h"

#include <chrono>
#include <memory>
#include <string_view>

namespace vexa {

namespace {

// Protocol numbers (major × 100 + minor) where the exchange changes.
constexpr uint16_t CodeRequestProtocol = 407;   // the request carries the code; 16-byte records
// From 6.03 on, the first reply is the header and the records follow in later replies.
constexpr uint16_t HeaderProtocol = 603;        // the first reply is the cleared-by header
constexpr uint16_t ClearLogProtocol = 402;      // the oldest master that clears its logs

// The first request asks for block 0. Every later request asks for 1, the next block.
constexpr uint16_t FirstBlock = 0;
constexpr uint16_t NextBlock = 1;

// Each header block is the error or the event part: id 40, label 32 and date 6 bytes, which makes
// 78.
constexpr uint16_t HeaderBlockSize = 78;
constexpr size_t ClearedByIdSlot = 40;
constexpr size_t ClearedByLabelSlot = 32;
constexpr uint16_t ClearLogLength = 96;
constexpr uint16_t ClearedByIdAt = 16;
// The id takes bytes 16 to 55, the label 56 to 87 and the date 88 to 93, and the log word sits at
// 94. That gives 96 bytes.
constexpr uint16_t ClearedByLabelAt = ClearedByIdAt + ClearedByIdSlot;
constexpr uint16_t ClearDateAt = ClearedByLabelAt + ClearedByLabelSlot;
constexpr uint16_t ClearLogWordAt = 94;
// The value the control command carries to restart the master after a clear.
constexpr int16_t ResetMasterControl = 1;

constexpr const char* ReceivingLogText = "Receiving error/event log...";
constexpr const char* ReceivingOldLogText = "Receiving error log...";

class TLogRequester {
public:
    // For example, protocol 407 gives the coded request and 406 the old one.
    TLogRequester(TComInterface& link, TCommProgress& progress)
        : link_(link), progress_(progress), withCode_(ConnectedIdpVersion.GetNumber() >= CodeRequestProtocol),
          msg_(cmdGetLog)
    {
        Select(FirstBlock);
    }

    void Select(uint16_t block)
    {
        // The coded form carries the block word at 16 and a zero word at 18. The old form is just
        // the block word.
        if (withCode_) {
            msg_.SetDataLength(20);
            msg_.SetWord(16, block);
            msg_.SetWord(18, 0);
        } else {
            msg_.SetDataLength(2);
            msg_.SetWord(0, block);
        }
    }

    // Sends the request; a master that does not answer at all ends the read.
    const TIDPMsg& Send()
    {
        if (!withCode_) {
            progress_.SetMessage(ReceivingOldLogText);
            return link_.SendAndWaitOrRaise(msg_, -1, ReplyTimeout, true);
        }
        progress_.SetMessage(ReceivingLogText);
        const TIDPMsg& reply = SendWithCode(link_, msg_, ReplyTimeout, true, &progress_);
        // Compared by address: SendWithCode hands back this shared object when the master did not
        // answer.
        if (&reply == &NoResponseReply())
            RaiseRefusal(reply);
        return reply;
    }

    bool WithCode() const { return withCode_; }

private:
    TComInterface& link_;
    TCommProgress& progress_;
    bool withCode_;
    TIDPMsg msg_;
};

// An OEM text within its slot: up to its NUL or the slot's end.
std::string SlotText(const TIDPMsg& reply, uint16_t at, size_t slot)
{
    // Without a NUL, find gives npos, so the whole slot is kept.
    const auto data = reply.Data().subspan(at, slot);
    std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    return OemToUtf8(bytes.substr(0, bytes.find('\0')));
}

// A header date; 0 when the parts name no real date and time.
TDateTime HeaderDate(const TIDPMsg& reply, uint16_t at)
{
    using namespace std::chrono;
    // The year is stored after 2000. ok() rejects a month 13 or 30 February, and such dates become
    // 0.
    const year_month_day ymd{year{2000 + reply.GetByte(at)}, month{reply.GetByte(at + 1)},
                             day{reply.GetByte(at + 2)}};
    const unsigned hour = reply.GetByte(at + 3), minute = reply.GetByte(at + 4), second = reply.GetByte(at + 5);
    if (!ymd.ok() || hour > 23 || minute > 59 || second > 59)
        return 0;
    TDateTimeParts p;
    p.Year = int(ymd.year());
    p.Month = int(unsigned(ymd.month()));
    p.Day = int(unsigned(ymd.day()));
    p.Hour = int(hour);
    p.Minute = int(minute);
    p.Second = int(second);
    return EncodeDateTime(p);
}

void ReadHeader(const TIDPMsg& reply, TErrorLog& log)
{
    // A reply shorter than both blocks (156 bytes) leaves the unknown defaults the caller set.
    if (reply.GetDataLength() < 2 * HeaderBlockSize)
        return;
    log.ErrorClearedById = SlotText(reply, 0, ClearedByIdSlot);
    log.ErrorClearedByLabel = SlotText(reply, ClearedByIdSlot, ClearedByLabelSlot);
    log.ErrorClearedDate = HeaderDate(reply, ClearedByIdSlot + ClearedByLabelSlot);
    log.EventClearedById = SlotText(reply, HeaderBlockSize, ClearedByIdSlot);
    log.EventClearedByLabel = SlotText(reply, HeaderBlockSize + ClearedByIdSlot, ClearedByLabelSlot);
    log.EventClearedDate = HeaderDate(reply, HeaderBlockSize + ClearedByIdSlot + ClearedByLabelSlot);
}

std::unique_ptr<TLogRecord> ReadRecord(const TIDPMsg& reply, uint16_t at, bool wide, const TChannelOwner* applInfo)
{
    // Byte at holds the second and at+5 the year, so the arguments run in reverse order.
    const TDateTime time = LogRecordTime(reply.GetByte(at + 5), reply.GetByte(at + 4), reply.GetByte(at + 3),
                                         reply.GetByte(at + 2), reply.GetByte(at + 1), reply.GetByte(at));
    const auto id = static_cast<uint32_t>(reply.GetLongInt(at + 6));
    if (wide)
        return std::make_unique<TLogRecord>(reply.GetByte(at + 10), reply.GetByte(at + 15),
                                            reply.GetInt24(at + 12), reply.GetWord(at + 12), id, time, applInfo);
    // The older form carries the status in a word, but a status code is one
    // byte, and the log file keeps no other: a word beyond it is no status.
    const uint16_t status = reply.GetWord(at + 10);
    if (status > MaxLogStatus)
        throw ECommError(ProtocolErrorText(peInvalidData));
    return std::make_unique<TLogRecord>(0, status, 0, 0, id, time, applInfo);
}

} // namespace

// Clamps the date instead of rejecting it. Month 0 becomes 1, and year 23, month 2, day 30 becomes
// 28 February 2023. A bad hour, minute or second becomes 0.
TDateTime LogRecordTime(uint8_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second)
{
    using namespace std::chrono;
    TDateTimeParts p;
    p.Year = 2000 + year;
    p.Month = month >= 1 && month <= 12 ? month : 1;
    p.Day = day >= 1 && day <= 31 ? day : 1;
    const auto last = year_month_day_last{std::chrono::year{p.Year}, month_day_last{std::chrono::month{unsigned(p.Month)}}};
    if (unsigned(p.Day) > unsigned(last.day()))
        p.Day = int(unsigned(last.day()));
    p.Hour = hour <= 23 ? hour : 0;
    p.Minute = minute <= 59 ? minute : 0;
    p.Second = second <= 59 ? second : 0;
    return EncodeDateTime(p);
}

void ReceiveErrorLogFromMaster(TComInterface& link, TErrorLog& log, TCommProgress& progress,
                               const TChannelOwner* applInfo)
{
    const uint16_t protocol = ConnectedIdpVersion.GetNumber();
    TLogRequester requester(link, progress);
    // Cleared before the first request, so a failed read leaves no old records.
    log.Clear();
    progress.CheckAborted();

    const TIDPMsg* reply = &requester.Send();
    if (reply->GetCommand() == cmdError)
        throw EGetError(LogRejectedText);

    // The defaults stay for masters that send no header.
    log.ErrorClearedById = log.EventClearedById = UnknownClearedById;
    log.ErrorClearedByLabel = log.EventClearedByLabel = UnknownClearedByLabel;
    log.ErrorClearedDate = log.EventClearedDate = 0;

    requester.Select(NextBlock);
    const bool wide = requester.WithCode();
    // For example, a 50-byte reply of 16-byte records gives 3 records, and the 2 leftover bytes
    // are ignored.
    const uint16_t recordSize = wide ? 16 : 12;
    // Below this protocol, the first reply already carries records and goes straight to the loop.
    if (protocol >= HeaderProtocol) {
        if (reply->GetCommand() == cmdLogHeader)
            ReadHeader(*reply, log);
        progress.CheckAborted();
        reply = &requester.Send();
    }

    // The read ends on an empty records reply, or on a reply with any other command.
    while (reply->GetCommand() == cmdLogRecords && reply->GetDataLength() > 0) {
        const uint16_t records = reply->GetDataLength() / recordSize;
        for (uint16_t i = 0; i < records; ++i) {
            log.Add(ReadRecord(*reply, static_cast<uint16_t>(i * recordSize), wide, applInfo));
            progress.StepProgress(1);
        }
        progress.CheckAborted();
        reply = &requester.Send();
    }
    // The last reply (an empty one) may have come after the abort.
    progress.CheckAborted();
    log.UpdateStatistics();
}

TIDPMsg ClearLogMessage(TMasterLog which, const std::string& clearedById, const std::string& clearedByLabel,
                        TDateTime when)
{
    TIDPMsg msg(cmdClearLog);
    msg.SetDataLength(ClearLogLength);
    // Cut one character short of the slot, so the text leaves room for a terminating byte.
    const std::string id = Utf8ToOem(CutToCharacters(clearedById, ClearedByIdSlot - 1));
    const std::string label = Utf8ToOem(CutToCharacters(clearedByLabel, ClearedByLabelSlot - 1));
    for (size_t i = 0; i < id.size(); ++i)
        msg.SetByte(static_cast<uint16_t>(ClearedByIdAt + i), static_cast<uint8_t>(id[i]));
    for (size_t i = 0; i < label.size(); ++i)
        msg.SetByte(static_cast<uint16_t>(ClearedByLabelAt + i), static_cast<uint8_t>(label[i]));
    const TDateTimeParts p = DecodeDateTime(when);
    // The year goes as two digits, so 2024 is sent as 24.
    msg.SetByte(ClearDateAt, static_cast<uint8_t>(p.Year % 100));
    msg.SetByte(ClearDateAt + 1, static_cast<uint8_t>(p.Month));
    msg.SetByte(ClearDateAt + 2, static_cast<uint8_t>(p.Day));
    msg.SetByte(ClearDateAt + 3, static_cast<uint8_t>(p.Hour));
    msg.SetByte(ClearDateAt + 4, static_cast<uint8_t>(p.Minute));
    msg.SetByte(ClearDateAt + 5, static_cast<uint8_t>(p.Second));
    msg.SetWord(ClearLogWordAt, which);
    return msg;
}

void ClearLogInMaster(TComInterface& link, TMasterLog which, TCommProgress& progress)
{
    // Built before any exchange, so the time is taken when the clear starts.
    TIDPMsg msg = ClearLogMessage(which, StartupKeyId(), StartupKeyLabel(), Now());

    progress.CheckAborted();
    progress.SetMessage("Checking compatibility");
    int masterType = UnknownMasterType;
    link.IdentifyMaster(false, masterType);
    // This master type refuses even before the version check.
    if (masterType == mtWYK2)
        throw EGetError(LogNotSupportedText);
    if (ConnectedIdpVersion.GetNumber() < ClearLogProtocol)
        throw EGetError(LogVersionTooOldText);
    progress.StepProgress(1);

    progress.CheckAborted();
    progress.SetMessage("Clearing log");
    // Anything but an acknowledge, an error reply included, means the clear was refused.
    if (SendWithCode(link, msg, FlashTimeout, true, &progress).GetCommand() != cmdAck)
        throw EGetError(ClearLogRejectedText);
    progress.StepProgress(1);

    // The clear message is reused as the restart control, and the reply must be an acknowledge.
    msg.SetCommand(cmdControl);
    msg.SetDataLength(0);
    msg.SetSmallInt(0, ResetMasterControl);
    progress.CheckAborted();
    progress.SetMessage("Restarting master");
    link.SendAndWaitOrRaise(msg, cmdAck, ReplyTimeout, true);
    progress.StepProgress(1);
    // Checked once more, so an abort during the restart is raised instead of reporting success.
    progress.CheckAborted();
    progress.SetMessage("Send OK");
}

} // namespace vexa
