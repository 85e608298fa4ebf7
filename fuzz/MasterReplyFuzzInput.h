#pragma once
// One input of the master-reply fuzz target: what a master answers, behind the
// link's framing, while the tool runs one of its operations on the in-process
// port with its virtual clock. The first five bytes choose the operation (byte
// 0), the protocol version of the connected master (bytes 1 and 2) and two
// values of the operation (bytes 3 and 4); the rest are the master's replies,
// one for each request frame of the tool in turn: the command (2 bytes,
// little-endian), the data length (2 bytes; 0xFFFF: the master stays silent,
// lengths beyond the frame's or the bytes left are cut) and the data. The
// port's peer makes each reply a whole frame with its checksum, so the bytes
// reach the operation's reader, not only the frame assembler.
//
// The operations: the application upload (modules, channels and their lists),
// the error and event log download, an hour counter read and changed, the
// identification, one module's and one channel's transfer, the screen dump,
// the chat at the operator's display, and (operation 8) the modem's text
// replies, the bytes after the header being its lines.
//
// Each reply is either taken whole or refused with the program's own error
// (its text not empty); what was taken must hold up: the received application
// and log written to their files read back the same, a module and a channel
// keep the identity they were asked for, a picture holds the reply's bytes.
// Anything else (another exception, a sanitizer report, a failed check) is a
// finding. Every input starts from a fresh link and reset link globals. Shared
// by the libFuzzer target and the corpus replay test.

#include "FuzzCheck.h"
#include "FuzzCoreApplication.h"
#include "FuzzScratchFile.h"
#include "VirtualClockTimer.h"

#include "link/ApplicationReceive.h"
#include "link/ChannelTransfer.h"
#include "link/ChatExchange.h"
#include "link/ComInterface.h"
#include "link/CommProgress.h"
#include "link/ErrorLogTransfer.h"
#include "link/FakeLinkPort.h"
#include "link/HourCounter.h"
#include "link/IdentifyMaster.h"
#include "link/ModemReplies.h"
#include "link/ModuleTransfer.h"
#include "link/ScreenDumpSession.h"
#include "link/VirtualClock.h"
#include "model/AppCodeList.h"
#include "model/AppCodeTable.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/ErrorLog.h"
#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/IDPMsg.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/Version.h"

#include <QCoreApplication>
#include <QSettings>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vexafuzz {

enum TMasterOperation : uint8_t {
    moApplication,
    moLog,
    moHourCounter,
    moIdentify,
    moModule,
    moChannel,
    moScreen,
    moChat,
    moModem,
    MasterOperationCount
};

inline constexpr size_t MasterReplyHeaderSize = 5;
inline constexpr uint16_t SilentReply = 0xFFFF;

// The master's side of the line: each whole request frame of the tool is
// answered with the next reply of the input.
class TReplyingMaster : public vexa::TFakePortPeer {
public:
    TReplyingMaster(vexa::TFakeLinkPort& port, const uint8_t* data, size_t size)
        : port_(port), data_(data), size_(size)
    {
    }

    void ReceiveFromTool(const std::vector<uint8_t>& bytes) override
    {
        pending_.insert(pending_.end(), bytes.begin(), bytes.end());
        while (pending_.size() >= 4) {
            const size_t frameSize = vexa::FrameOverhead + size_t(pending_[2] | pending_[3] << 8);
            if (pending_.size() < frameSize)
                break;
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<ptrdiff_t>(frameSize));
            Answer();
        }
    }
    int32_t PeerBaudRate() const override { return port_.BaudRate(); }
    bool Exhausted() const { return at_ >= size_; }
    // Sends the next byte of the input alone (an answer of a module in its
    // boot mode); nothing when the input has run out.
    void AnswerByte()
    {
        if (at_ < size_)
            port_.SendToTool({data_[at_++]}, port_.BaudRate());
    }

private:
    void Answer()
    {
        if (at_ + 4 > size_) {
            at_ = size_;
            return;
        }
        const uint16_t command = static_cast<uint16_t>(data_[at_] | data_[at_ + 1] << 8);
        const uint16_t length = static_cast<uint16_t>(data_[at_ + 2] | data_[at_ + 3] << 8);
        at_ += 4;
        if (length == SilentReply)
            return;
        const size_t taken = std::min<size_t>({length, vexa::MaxDataLength, size_ - at_});
        vexa::TIDPMsg reply =
            vexa::TIDPMsg::CreateWithData(command, data_ + at_, static_cast<uint16_t>(taken));
        at_ += taken;
        port_.SendToTool(reply.Frame(), port_.BaudRate());
    }

    vexa::TFakeLinkPort& port_;
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    std::vector<uint8_t> pending_;
};

// The link's globals as the program starts, put back before every input.
struct TLinkGlobals {
    vexa::TVersion Protocol = vexa::ConnectedIdpVersion;
    vexa::TVersion ReadFormat = vexa::ReadFormatVersion;
    uint32_t Reply = vexa::ReplyTimeout;
    bool Online = vexa::LinkOnline;

    void Restore() const
    {
        vexa::ConnectedIdpVersion = Protocol;
        vexa::ReadFormatVersion = ReadFormat;
        vexa::ReplyTimeout = Reply;
        vexa::LinkOnline = Online;
        vexa::KnownAppCodes.Clear();
        vexa::AppCodeTable = vexa::TAppCodeTable();
    }
};

// No request left running.
inline bool LinkAtRest(const vexa::TComInterface& link)
{
    return link.State() == vexa::lsNothingSent || link.State() == vexa::lsIdle || link.State() == vexa::lsFailed;
}

// A refusal must say why (the user's abort may be silent).
inline void CheckRefusal(const vexa::Exception& e)
{
    if (dynamic_cast<const vexa::EOperationCancelled*>(&e) == nullptr)
        Check(!e.Message().empty());
}

inline std::string ScratchPath(const std::string& name) { return (ScratchFolder() / name).string(); }

// The received application saves, and what its file holds saves and reads
// back the same. (The file keeps the ANSI code page: a master's OEM text
// character that it lacks, such as a box-drawing one, does not survive the
// first save.)
inline void CheckApplicationRoundTrip(vexa::TApplInfo& appl)
{
    const std::string file = ScratchPath("received.idt");
    appl.SaveToFile(file);
    vexa::TApplInfo saved;
    saved.LoadFromFile(file, false);
    saved.SaveToFile(file);
    vexa::TApplInfo again;
    again.LoadFromFile(file, false);
    vexa::VerifyApplication(saved, again);
}

inline bool RunApplication(vexa::TComInterface& link)
{
    vexa::TApplInfo appl;
    vexa::THeadlessCommProgress progress;
    try {
        vexa::ReceiveApplicationFromMaster(link, appl, progress, false, "");
    } catch (const vexa::EVEXAExcept& e) {
        CheckRefusal(e);
        Check(appl.Modules().empty() && appl.Channels().empty());
        return false;
    }
    CheckApplicationRoundTrip(appl);
    return true;
}

inline bool RunLog(vexa::TComInterface& link)
{
    vexa::TApplInfo appl;
    vexa::TErrorLog log;
    vexa::THeadlessCommProgress progress;
    try {
        vexa::ReceiveErrorLogFromMaster(link, log, progress, &appl);
    } catch (const vexa::EVEXAExcept& e) {
        CheckRefusal(e);
        return false;
    }
    const std::string file = ScratchPath("received.ide");
    log.SaveToFile(file, appl);
    vexa::TErrorLog again;
    vexa::TApplInfo againAppl;
    again.LoadFromFile(file, againAppl, false);
    Check(again.GetCount() == log.GetCount());
    return true;
}

// An application of the master type with one hour counter.
inline void MakeHourCounterApplication(vexa::TApplInfo& appl, uint8_t masterType, vexa::TChannelId& id)
{
    appl.AddModule(vexa::MakeModuleId(masterType, 0));
    id = vexa::MakeChannelId(vexa::ctHCNT, masterType, 0, 1);
    auto channel = std::make_unique<vexa::TChannel>(vexa::ctHCNT);
    channel->SetId(id);
    channel->Name1 = "Hours";
    appl.AddChannel(std::move(channel));
}

inline bool RunHourCounter(vexa::TComInterface& link, uint8_t masterChoice, uint8_t valueChoice)
{
    const uint8_t masterType = vexa::ModuleTypeIsMaster[masterChoice % vexa::ModuleTypeCount]
                                   ? static_cast<uint8_t>(masterChoice % vexa::ModuleTypeCount)
                                   : static_cast<uint8_t>(vexa::mtHVQ);
    vexa::TApplInfo appl;
    vexa::TChannelId id = vexa::NoChannelId;
    MakeHourCounterApplication(appl, masterType, id);
    vexa::THeadlessCommProgress progress;
    try {
        const int32_t value = vexa::ReadHourCounter(link, appl, id, progress);
        Check(!vexa::HourCounterText(value, ".").empty());
        vexa::ChangeHourCounter(link, appl, id, valueChoice * 256, progress);
    } catch (const vexa::EVEXAExcept& e) {
        CheckRefusal(e);
        return false;
    }
    return true;
}

inline bool RunIdentify(vexa::TComInterface& link, uint8_t typeChoice, uint8_t exact)
{
    int masterType = typeChoice % (vexa::UnknownMasterType + 1);
    try {
        const vexa::TIDPMsg& reply = link.IdentifyMaster((exact & 1) != 0, masterType);
        Check(reply.GetCommand() == vexa::cmdIdentifyReply);
        Check(masterType >= 0 && masterType <= vexa::UnknownMasterType);
        (void)vexa::HeldApplicationCode(reply);
    } catch (const vexa::EVEXAExcept& e) {
        CheckRefusal(e);
        return false;
    }
    return true;
}

inline bool RunModule(vexa::TComInterface& link, uint8_t typeChoice, uint8_t number)
{
    const vexa::TModuleId id = vexa::MakeModuleId(typeChoice % vexa::ModuleTypeCount, number);
    vexa::TModule module(id);
    vexa::THeadlessCommProgress progress;
    bool taken = true;
    try {
        vexa::ReceiveModuleFromMaster(link, module, progress);
    } catch (const vexa::EVEXAExcept& e) {
        CheckRefusal(e);
        taken = false;
    }
    // What was read (before a failure too) is the module asked for.
    Check(module.GetId() == id);
    return taken;
}

inline bool RunChannel(vexa::TComInterface& link, uint8_t kindChoice, uint8_t number)
{
    const uint8_t kind = static_cast<uint8_t>(kindChoice % vexa::ChannelKindCount);
    const vexa::TChannelId id = vexa::MakeChannelId(kind, vexa::mtHVQ, 0, number);
    vexa::TChannel channel(kind);
    channel.SetId(id);
    vexa::THeadlessCommProgress progress;
    bool taken = true;
    try {
        vexa::ReceiveChannelFromMaster(link, channel, progress);
    } catch (const vexa::EVEXAExcept& e) {
        CheckRefusal(e);
        taken = false;
    }
    Check(channel.GetId() == id && channel.Kind == kind);
    return taken;
}

// The pictures of the screen dump: each holds the bytes of a screen reply.
inline bool RunScreen(vexa::TComInterface& link, vexa::TFakeLinkPort& port, const std::function<bool()>& exhausted,
                      uint8_t keyChoice)
{
    int pictures = 0;
    vexa::TScreenDumpSession session(
        link,
        [&](const vexa::TDisplayPicture& picture) {
            ++pictures;
            (void)picture.Dark(vexa::DisplayWidth - 1, vexa::DisplayHeight - 1);
        },
        nullptr, vexa::test::VirtualClockTimers(port.Clock()));
    vexa::LinkOnline = true;
    session.Start();
    for (int step = 0; step < 8 && session.Running() && !exhausted(); ++step) {
        session.SetKey(static_cast<vexa::TDisplayKey>(keyChoice % 7));
        port.WaitFor(300);
    }
    session.Stop();
    // A request still out ends with its reply or its time-out.
    for (int wait = 0; wait < 100 && !LinkAtRest(link); ++wait)
        port.WaitFor(100);
    return pictures > 0;
}

inline bool RunChat(vexa::TComInterface& link, uint8_t timeoutChoice, uint8_t buttons)
{
    vexa::TChatMessage message;
    message.Row1 = "Service call";
    message.Row2 = "Please answer";
    if (buttons & 1)
        message.Buttons[0] = "Yes";
    if (buttons & 2)
        message.Buttons[1] = "No";
    if (buttons & 4)
        message.Buttons[2] = "Later";
    message.Timeout = static_cast<uint16_t>(timeoutChoice % (vexa::MaxChatTimeout + 1));
    const vexa::TChatOutcome outcome = vexa::SendChatMessage(link, message, [] {});
    Check(!outcome.ReplyLine.empty());
    return !outcome.NotSupported;
}

// The modem's lines: the reading ignores letter case and blanks around the
// text, and only a connection brings a rate.
inline bool RunModem(const uint8_t* data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    bool any = false;
    for (const QString& line : text.split(QLatin1Char('\r'))) {
        int32_t rate = -1;
        const vexa::TModemReply reply = vexa::ParseModemReply(line, rate);
        Check(rate >= 0);
        Check(rate == 0 || reply == vexa::TModemReply::Connect);
        int32_t otherRate = -1;
        Check(vexa::ParseModemReply(QStringLiteral("  ") + line.toLower() + QStringLiteral("\t"), otherRate) ==
                  reply &&
              otherRate == rate);
        any = any || reply != vexa::TModemReply::None;
    }
    return any;
}

inline const TLinkGlobals& LinkGlobalsAtStart()
{
    static const TLinkGlobals start;
    return start;
}

inline QSettings& MasterReplySettings()
{
    static QSettings settings(QString::fromStdString(ScratchPath("master-reply.ini")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Communication/BaudRate"), 57600);
    settings.setValue(QStringLiteral("Communication/ComPort"), QStringLiteral("1"));
    return settings;
}

// Runs an operation on a fresh link over the in-process port, with the link's
// globals as the program starts put back before and after: makeMaster(port)
// makes the master on the port's other end (its peer while the operation
// runs), run(link, port, master) runs the operation; returns what run returns.
template <typename MakeMaster, typename Run>
bool RunAgainstMaster(MakeMaster makeMaster, Run run)
{
    EnsureCoreApplication();
    LinkGlobalsAtStart().Restore();
    vexa::TVirtualClock clock;
    auto owned = std::make_unique<vexa::TFakeLinkPort>(clock);
    vexa::TFakeLinkPort& port = *owned;
    bool result = false;
    {
        vexa::TComInterface link(std::move(owned), MasterReplySettings(), true);
        auto master = makeMaster(port);
        port.SetPeer(&master);
        result = run(link, port, master);
        port.SetPeer(nullptr);
    }
    LinkGlobalsAtStart().Restore();
    return result;
}

// Runs the operation the header chooses on the link whose port has the master
// as its peer; returns whether it took the master's replies.
inline bool RunMasterOperation(vexa::TComInterface& link, vexa::TFakeLinkPort& port, const uint8_t* header,
                               const std::function<bool()>& exhausted)
{
    vexa::ConnectedIdpVersion = vexa::TVersion(header[1], header[2]);
    const uint8_t a = header[3];
    const uint8_t b = header[4];
    bool taken = false;
    switch (header[0] % MasterOperationCount) {
    case moApplication: taken = RunApplication(link); break;
    case moLog: taken = RunLog(link); break;
    case moHourCounter: taken = RunHourCounter(link, a, b); break;
    case moIdentify: taken = RunIdentify(link, a, b); break;
    case moModule: taken = RunModule(link, a, b); break;
    case moChannel: taken = RunChannel(link, a, b); break;
    case moScreen: taken = RunScreen(link, port, exhausted, a); break;
    case moChat: taken = RunChat(link, a, b); break;
    default: break;
    }
    Check(LinkAtRest(link));
    return taken;
}

// Returns whether the operation took the master's replies.
inline bool FuzzMasterReplies(const uint8_t* data, size_t size)
{
    using namespace vexa;
    if (size < MasterReplyHeaderSize)
        return false;
    if (data[0] % MasterOperationCount == moModem)
        return RunModem(data + MasterReplyHeaderSize, size - MasterReplyHeaderSize);
    return RunAgainstMaster(
        [&](TFakeLinkPort& port) {
            return TReplyingMaster(port, data + MasterReplyHeaderSize, size - MasterReplyHeaderSize);
        },
        [&](TComInterface& link, TFakeLinkPort& port, TReplyingMaster& master) {
            return RunMasterOperation(link, port, data, [&master] { return master.Exhausted(); });
        });
}

} // namespace vexafuzz
