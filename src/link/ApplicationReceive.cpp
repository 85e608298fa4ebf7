#include "link/ApplicationReceive.h"

#include "link/ChannelTransfer.h"
#include "link/ComInterface.h"
#include "link/CommProgress.h"
#include "link/HeldApplication.h"
#include "link/IdentifyMaster.h"
#include "link/ModuleTransfer.h"
#include "link/SendWithCode.h"

#include "model/ApplInfo.h"
#include "model/ApplInfoMsg.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/ChannelMsg.h"
#include "model/CodeTransform.h"
#include "model/Codepage.h"
#include "model/CommonTexts.h"
#include "model/DateTime.h"
#include "model/Descrambler.h"
#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/IDPMsg.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/ProtocolErrors.h"
#include "model/Version.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace vexa {

namespace {

constexpr const char* ChannelListErrorText = "An error occured when receiving channels.";
constexpr const char* ModuleListErrorText = "An error occured when receiving modules.";
constexpr const char* ApplInfoErrorText = "An error occured when receiving application info.";
constexpr const char* DfinRefusedText = "Application contains at least one channel of type 'Directional frequency "
                                        "input' which is not supported. Please use VEXAdevelop 2.04.";
constexpr const char* PcntRefusedText = "Application contains at least one channel of type 'Pulse counter' which "
                                        "is not supported. Please use VEXAdevelop 2.04.";
constexpr const char* OldEgasRefusedText = "Cannot get old applications with E-Gas.";

bool CodeProtocol() { return ConnectedIdpVersion >= TVersion(6, 0); }

// A list request: from protocol 6.00 it carries the code (the user is asked
// for one when the master refuses every known code); below, it has no data and
// the link itself refuses any reply but the list.
const TIDPMsg& RequestList(TComInterface& link, uint16_t command, uint16_t replyCommand, TCommProgress& progress)
{
    TIDPMsg msg(command);
    if (CodeProtocol()) {
        msg.SetDataLength(16);
        return SendWithCode(link, msg, ReplyTimeout, true, &progress);
    }
    return link.SendAndWaitOrRaise(msg, replyCommand, ReplyTimeout, true);
}

const TIDPMsg& RequestChannelList(TComInterface& link, TCommProgress& progress)
{
    const TIDPMsg& reply = RequestList(link, cmdGetChannelList, cmdChannelList, progress);
    if (IsErrorReply(reply, peInvalidApplicationCode))
        throw EAppCodeError(InvalidApplicationCodeText);
    if (reply.GetCommand() != cmdChannelList)
        throw EGetError(ChannelListErrorText);
    return reply;
}

// The text of a fixed-width field: up to its NUL, at most maxBytes taken.
std::string FieldText(const TIDPMsg& msg, uint16_t pos, size_t maxBytes)
{
    std::string raw;
    for (size_t i = 0; i < maxBytes; ++i) {
        const uint8_t byte = msg.GetByte(static_cast<uint16_t>(pos + i));
        if (byte == 0)
            break;
        raw.push_back(static_cast<char>(byte));
    }
    return OemToUtf8(raw);
}

// The latest change as the master keeps it: the year modulo 100 and the other
// parts as bytes, with nonsense values replaced by the nearest sensible ones.
TDateTime ReceivedDate(const TIDPMsg& msg, uint16_t pos)
{
    TDateTimeParts parts;
    const int year = msg.GetByte(pos);
    parts.Year = year < 91 ? 2000 + year : 1900 + year;
    parts.Month = msg.GetByte(pos + 1);
    if (parts.Month == 0 || parts.Month > 12)
        parts.Month = 1;
    parts.Day = msg.GetByte(pos + 2);
    if (parts.Day == 0 || parts.Day > 31)
        parts.Day = 1;
    parts.Hour = msg.GetByte(pos + 3);
    if (parts.Hour > 23)
        parts.Hour = 0;
    parts.Minute = msg.GetByte(pos + 4);
    if (parts.Minute > 59)
        parts.Minute = 0;
    parts.Second = msg.GetByte(pos + 5);
    if (parts.Second > 59)
        parts.Second = 0;
    // A day the month does not have (the 31st of April) is no date either.
    static constexpr int MonthDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = parts.Year % 4 == 0 && (parts.Year % 100 != 0 || parts.Year % 400 == 0);
    if (parts.Day > MonthDays[parts.Month - 1] || (parts.Month == 2 && parts.Day == 29 && !leap))
        parts.Day = 1;
    return EncodeDateTime(parts);
}

// The application's two languages as a reply gives them; a language the tool
// does not know would make the application a file that no one can open.
void TakeLanguages(TApplInfo& appl, uint8_t language1, uint8_t language2)
{
    if (language1 >= LanguageNames.size() || language2 >= LanguageNames.size())
        throw EGetError(ApplInfoErrorText);
    appl.Language1 = language1;
    appl.Language2 = language2;
}

void ReadApplInfo(TApplInfo& appl, const TIDPMsg& reply)
{
    const bool full = reply.GetCommand() == cmdApplInfo;
    const uint16_t c = full ? 294 : 38;
    // Everything up to the last field must be there before anything is taken.
    reply.GetByte(static_cast<uint16_t>(c + 81));
    TAppCodeTransform transform{};
    for (uint16_t i = 0; i < 16; ++i)
        transform[i] = reply.GetByte(i);
    appl.CodeTransform = transform;
    appl.Description = FieldText(reply, 16, 19);
    appl.Version = TVersion(reply.GetByte(36), reply.GetByte(37));
    appl.Comment = full ? FieldText(reply, 38, 255) : std::string();
    appl.LatestChangeKeyId = FieldText(reply, c, 39);
    appl.LatestChangeKeyLabel = FieldText(reply, static_cast<uint16_t>(c + 40), 31);
    appl.LatestChangeDate = ReceivedDate(reply, static_cast<uint16_t>(c + 72));
    TakeLanguages(appl, reply.GetByte(static_cast<uint16_t>(c + 78)), reply.GetByte(static_cast<uint16_t>(c + 79)));
    appl.DefaultLanguage = reply.GetByte(static_cast<uint16_t>(c + 80));
    appl.AllowFunctionTab = reply.GetByte(static_cast<uint16_t>(c + 81)) != 0;
}

// The older layout of masters below protocol 6.00.
void ReadOldApplInfo(TApplInfo& appl, const TIDPMsg& reply)
{
    reply.GetByte(337);
    std::string code;
    if (ConnectedIdpVersion >= TVersion(3, 0)) {
        std::vector<uint8_t> scrambled;
        for (uint16_t i = 0; i < 15; ++i)
            scrambled.push_back(reply.GetByte(i));
        const std::vector<uint8_t> plain = DescrambleBuffer(scrambled);
        for (uint8_t byte : plain) {
            if (byte == 0)
                break;
            code.push_back(static_cast<char>(byte));
        }
    } else {
        code = DescrambleString(reply.GetString(0));
    }
    if (code.size() > 15)
        code.resize(15);
    appl.OldCodeText = code;
    appl.CodeTransform = MakeCodeTransform(code);
    appl.Description = FieldText(reply, 16, 19);
    appl.Version = TVersion(reply.GetByte(36), reply.GetByte(37));
    appl.Comment = FieldText(reply, 38, 255);
    std::string keyId;
    for (uint16_t i = 294; i < 300; ++i) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", reply.GetByte(i));
        keyId += hex;
    }
    appl.LatestChangeKeyId = keyId;
    appl.LatestChangeKeyLabel = FieldText(reply, 300, 31);
    appl.LatestChangeDate = ReceivedDate(reply, 332);
}

void ReceiveApplInfo(TComInterface& link, TApplInfo& appl, TCommProgress& progress, bool captionGiven)
{
    if (!captionGiven)
        progress.SetOperation("Receiving application...", false);
    progress.CheckAborted();
    progress.SetMessage("Application info");
    progress.StepProgress(1);
    if (CodeProtocol()) {
        TIDPMsg msg(cmdGetApplInfo);
        msg.SetDataLength(16);
        const TIDPMsg& reply = SendWithCode(link, msg, ReplyTimeout, true, &progress);
        if (reply.GetCommand() != cmdApplInfo && reply.GetCommand() != cmdApplInfoShort)
            throw EGetError(ApplInfoErrorText);
        ReadApplInfo(appl, reply);
        return;
    }
    ReadOldApplInfo(appl, link.SendAndWaitOrRaise(TIDPMsg(cmdGetApplInfo), cmdApplInfo, ReplyTimeout, true));
    progress.CheckAborted();
    progress.SetMessage("Languages");
    progress.StepProgress(1);
    const TIDPMsg& languages =
        link.SendAndWaitOrRaise(TIDPMsg(cmdGetLanguages), cmdLanguages, ReplyTimeout, true);
    TakeLanguages(appl, languages.GetByte(0), languages.GetByte(1));
}

bool HasStoredValue(uint8_t kind) { return kind == ctECNT || kind == ctHCNT || kind == ctMEM || kind == ctSMSOUT; }

// The stored value of a counting or memory channel; any reply command is
// accepted, but a refusal is no value.
void ReceiveStoredValue(TComInterface& link, TChannel& channel)
{
    const bool codeProtocol = CodeProtocol();
    TIDPMsg msg(codeProtocol ? cmdGetValue : cmdGetValueOld);
    const uint16_t idPos = codeProtocol ? 8 : 6;
    msg.SetDataLength(static_cast<uint16_t>(idPos + 4));
    msg.SetLongInt(idPos, channel.GetId());
    const TIDPMsg& reply = link.SendAndWaitOrRaise(msg, -1, ReplyTimeout, true);
    if (reply.GetCommand() == cmdError)
        return;
    // The whole value must be there before either part is taken.
    const int32_t value = reply.GetInt24(codeProtocol ? 12 : 10);
    channel.MeasuredInt = static_cast<int16_t>(reply.GetWord(10));
    channel.MeasuredValue = value;
}

void ReceiveInto(TComInterface& link, TApplInfo& appl, TCommProgress& progress, bool verifyMode,
                 const std::string& caption)
{
    const bool captionGiven = !caption.empty();
    appl.Clear();
    if (!verifyMode)
        progress.ResetProgress();
    progress.CheckAborted();
    progress.SetOperation(captionGiven ? caption : "Receiving application...", false);
    progress.SetMessage("Checking compatibility...");
    if (verifyMode)
        progress.StepProgress(1);

    int masterType = UnknownMasterType;
    const TIDPMsg& identity = link.IdentifyMaster(false, masterType);
    if (!verifyMode && identity.GetByte(6) == 0)
        throw EGetError(InvalidApplicationText);

    progress.CheckAborted();
    progress.SetMessage("Channels");
    if (verifyMode)
        progress.StepProgress(1);
    const uint16_t channelListLength = RequestChannelList(link, progress).GetDataLength();

    progress.CheckAborted();
    progress.SetMessage("Modules");
    if (verifyMode)
        progress.StepProgress(1);
    const TIDPMsg& modules = RequestList(link, cmdGetModuleList, cmdModuleList, progress);
    if (modules.GetCommand() != cmdModuleList)
        throw EGetError(ModuleListErrorText);
    const uint16_t moduleListLength = modules.GetDataLength();
    if (!verifyMode)
        progress.SetProgressMax((channelListLength / 4) * 2 + moduleListLength / 2 + 4);

    progress.CheckAborted();
    if (moduleListLength > 1)
        for (uint16_t pos = 0; pos + 1 < moduleListLength; pos += 2) {
            const auto id = static_cast<TModuleId>(modules.GetWord(pos));
            // A module of a type we do not know, or listed twice (it would be
            // read twice and kept twice), makes the list unusable.
            if (size_t(id >> 8) >= ModuleTypeCount || appl.FindModule(id))
                throw EGetError(ModuleListErrorText);
            appl.AddModule(std::make_unique<TModule>(id));
        }

    if (!captionGiven)
        progress.SetOperation("Receiving modules...", false);
    ReceiveApplicationModules(link, appl, progress);

    if (!captionGiven)
        progress.SetOperation("Receiving channels...", false);
    progress.CheckAborted();
    progress.SetMessage("Channels");
    progress.StepProgress(1);
    const TIDPMsg& channels = RequestChannelList(link, progress);
    if (channels.GetDataLength() > 3) {
        const bool oldMaster = !CodeProtocol();
        for (uint16_t pos = 0; pos + 3 < channels.GetDataLength(); pos += 4) {
            const uint8_t kind = channels.GetByte(pos + 3);
            // A kind or module type we do not know could be neither shown nor
            // saved.
            if (kind >= ChannelKindCount || channels.GetByte(pos + 2) >= ModuleTypeCount)
                throw EGetError(ChannelListErrorText);
            if (kind == ctDFIN)
                throw EGetError(DfinRefusedText);
            if (kind == ctPCNT)
                throw EGetError(PcntRefusedText);
            if (kind == ctEGAS && oldMaster)
                throw EGetError(OldEgasRefusedText);
            const TChannelId id = channels.GetLongInt(pos);
            // An identity no channel can have, or one listed twice, would
            // break the application's lookup, and a channel of a module the
            // module list does not hold would make the application a file no
            // one can open: the list is unusable.
            if (appl.FindChannel(id) || !appl.FindModule(ChannelIdModuleId(id)))
                throw EGetError(ChannelListErrorText);
            auto channel = std::make_unique<TChannel>(kind);
            channel->SetId(id);
            try {
                appl.AddChannel(std::move(channel));
            } catch (const std::out_of_range&) {
                throw EGetError(ChannelListErrorText);
            }
        }
    }

    const unsigned major = ConnectedIdpVersion.Major();
    for (const auto& channel : appl.Channels()) {
        progress.CheckAborted();
        if (CodeProtocol()) {
            ReceiveChannelFromMaster(link, *channel, progress);
        } else {
            TIDPMsg msg(cmdGetChannel);
            msg.SetLongInt(0, channel->GetId());
            const int32_t expected = (major == 4 || major == 5) && channel->Kind < ChannelKindCount
                                         ? int32_t(ChannelKindFormIds[channel->Kind])
                                         : -1;
            const TIDPMsg& reply = link.SendAndWaitOrRaise(msg, expected, ReplyTimeout, true);
            // Accepting any reply must not take the master's refusal for a form.
            if (reply.GetCommand() == cmdError)
                throw ECommError(ProtocolErrorText(reply.GetDataLength() >= 1 ? int(reply.GetByte(0))
                                                                              : int(peInvalidData)));
            LoadChannelFromFormMsg(*channel, reply);
        }
        progress.SetMessage(channel->GetDisplayName());
        progress.StepProgress(1);
    }

    ReceiveApplInfo(link, appl, progress, captionGiven);

    if (!captionGiven)
        progress.SetOperation("Receiving stored values...", false);
    for (const auto& channel : appl.Channels()) {
        progress.SetMessage(channel->GetDisplayName());
        progress.StepProgress(1);
        if (!HasStoredValue(channel->Kind))
            continue;
        progress.CheckAborted();
        try {
            ReceiveStoredValue(link, *channel);
        } catch (const EOperationCancelled&) {
            throw;
        } catch (const Exception&) {
            // A value the master cannot give stays as it was.
        }
    }

    // The read's last request may have been the one the abort came in.
    progress.CheckAborted();
    appl.Saved = true;
    appl.Sent = true;
}

} // namespace

void ReceiveApplicationModules(TComInterface& link, TApplInfo& appl, TCommProgress& progress)
{
    for (const auto& module : appl.Modules()) {
        ReceiveModuleFromMaster(link, *module, progress);
        progress.SetMessage(module->GetFullCaption());
        progress.StepProgress(1);
    }
    progress.CheckAborted();
}

void ReceiveApplicationFromMaster(TComInterface& link, TApplInfo& appl, TCommProgress& progress, bool verifyMode,
                                  const std::string& caption)
{
    try {
        ReceiveInto(link, appl, progress, verifyMode, caption);
    } catch (...) {
        // No half-read application survives.
        appl.Clear();
        if (TApplInfo* current = CurrentApplInfo())
            current->CollectMeasuredChannels();
        throw;
    }
    if (TApplInfo* current = CurrentApplInfo())
        current->CollectMeasuredChannels();
}

bool VerifyApplication(const TApplInfo& sent, const TApplInfo& readBack)
{
    auto fail = [](const char* field) { throw EVerifyError(std::string("Verify error, application: ") + field); };
    if (sent.CodeTransform != readBack.CodeTransform)
        fail("Application code");
    // The texts as the application info carries them; the short form of a
    // small master has no comment.
    if (HeldFormOfDescription(sent.Description) != readBack.Description)
        fail("Description");
    if (sent.Version.GetNumber() != readBack.Version.GetNumber())
        fail("Version");
    const bool commentTravels = ApplInfoCarriesComment(sent.GetMasterType());
    if ((commentTravels ? OemSlotText(sent.Comment, ApplCommentSlot) : std::string()) != readBack.Comment)
        fail("Comment");
    if (sent.Language1 != readBack.Language1)
        fail("Language 1");
    if (sent.Language2 != readBack.Language2)
        fail("Language 2");
    if (sent.DefaultLanguage != readBack.DefaultLanguage)
        fail("Default language");
    if (sent.AllowFunctionTab != readBack.AllowFunctionTab)
        fail("Allow func tab");
    if (sent.GetModuleCount() != readBack.GetModuleCount())
        fail("Module count");
    for (size_t i = 0; i < sent.GetModuleCount(); ++i)
        sent.Modules()[i]->Verify(*readBack.Modules()[i]);
    if (sent.GetChannelCount() != readBack.GetChannelCount())
        fail("Channel count");
    for (size_t i = 0; i < sent.GetChannelCount(); ++i)
        sent.Channels()[i]->Verify(*readBack.Channels()[i], false);
    return true;
}

} // namespace vexa
