/*
 * Sends a whole application to the master through one TSendRun per call: SendApplicationToMaster
 * builds it and calls Run. Run checks the application offline, identifies the master and,
 * depending on the identity reply, asks about the held application or overrides the options. It
 * may then import factory defaults and stored values into appl, and only after that writes:
 * initiate, application info, modules, channels, checksum, then adjustables or a rewrite, then
 * stored values. Next it reads the application back into a fresh TApplInfo and verifies it,
 * restarting the master on a difference, and otherwise confirms, syncs the clock for one master
 * type and restarts. Steps share the options, the identified master type and the set of channels
 * whose stored value was read.
 */
#include "link/ApplicationSend.h"

#include "link/ApplicationReceive.h"
#include "link/ChannelTransfer.h"
#include "link/ComInterface.h"
#include "link/CommProgress.h"
#include "link/HeldApplication.h"
#include "link/ModuleTransfer.h"
#include "link/SendWithCode.h"

#include "model/ApplInfo.h"
#include "model/ApplInfoMsg.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/Codepage.h"
#include "model/DateTime.h"
#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/IDPMsg.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/Numbers.h"
#include "model/Version.h"
#include "platform/protect/StartupKey.h"

#include <memory>
#include <set>

namespace vexa {

namespace {

// Sub-codes of the control command sent by Control; the initiate, checksum and rewrite codes are
// waited for with FlashTimeout, the others with ReplyTimeout.
constexpr uint16_t ControlResetMaster = 1;
constexpr uint16_t ControlInitiate = 2;
constexpr uint16_t ControlChecksum = 6;
constexpr uint16_t ControlVerified = 7;
constexpr uint16_t ControlRewriteAdjustables = 12;


// Holds references to the caller's link, application and progress, so it lives only for one
// SendApplicationToMaster call; Run changes o_ and fills keptValues_, so each instance serves one
// send.
class TSendRun {
public:
    TSendRun(TComInterface& link, TApplInfo& appl, TCommProgress& progress, TApplicationSendOptions options)
        : link_(link), appl_(appl), progress_(progress), o_(std::move(options))
    {
    }
    void Run();

private:
    // With a caller-given caption, the one set at the start of Run stays for the whole send and
    // every per-phase caption is dropped.
    void Caption(const std::string& text, bool sending)
    {
        if (o_.Caption.empty())
            progress_.SetOperation(text, sending);
    }
    // One progress step per call; the maximum set in Run and ImportDefaults counts these calls
    // together with the per-channel steps of the loops.
    void Step(const std::string& status)
    {
        progress_.SetMessage(status);
        progress_.StepProgress(1);
    }
    // The sub-code travels as a small int in a two-byte payload; anything other than an
    // acknowledgement within the timeout raises.
    void Control(uint16_t sub)
    {
        TIDPMsg msg(cmdControl);
        msg.SetDataLength(2);
        msg.SetSmallInt(0, static_cast<int16_t>(sub));
        const bool flash = sub == ControlInitiate || sub == ControlChecksum || sub == ControlRewriteAdjustables;
        link_.SendAndWaitOrRaise(msg, cmdAck, flash ? FlashTimeout : ReplyTimeout, true);
    }
    void CheckSendable() const;
    void CompareWithHeld();
    void ImportDefaults();
    void ReadStoredValues();
    void SendApplInfo();
    void SendStoredValues();

    TComInterface& link_;
    TApplInfo& appl_;
    TCommProgress& progress_;
    TApplicationSendOptions o_;
    // Taken from the identification in Run; it chooses the short or long application-info message
    // and whether the clock is synced.
    uint8_t masterType_ = 0;
    // The channels whose stored value was read from the master (step 6): with
    // KeepStoredValues only these are written back, so a value that could not
    // be read is left as the master holds it.
    std::set<TChannelId> keptValues_;
};

// The text is converted to the OEM codepage first, so width counts OEM bytes, and it is cut to
// width - 1 bytes so the last byte of the slot is never written here; e.g. width 20 and a 25-byte
// text writes 19 bytes at pos to pos + 18.
void PutText(TIDPMsg& msg, uint16_t pos, size_t width, const std::string& utf8)
{
    std::string oem = Utf8ToOem(utf8);
    if (oem.size() > width - 1)
        oem.resize(width - 1);
    for (size_t i = 0; i < oem.size(); ++i)
        msg.SetByte(static_cast<uint16_t>(pos + i), static_cast<uint8_t>(oem[i]));
}

// The kinds whose value the master keeps; used for the reset of stored values and for reading them
// back.
bool IsStoring(uint8_t kind) { return kind == ctECNT || kind == ctHCNT || kind == ctMEM || kind == ctSMSOUT; }

// Everything that could stop the send for the application's own sake is
// found before the master is touched: a master is never left half-written.
void TSendRun::CheckSendable() const
{
    for (const auto& module : appl_.Modules())
        CheckModuleSendable(*module);
    for (const auto& channel : appl_.Channels())
        CheckChannelFitsMessages(*channel);
}

// The questions compare the application being sent with the one the master holds.
void TSendRun::CompareWithHeld()
{
    progress_.CheckAborted();
    TIDPMsg msg(cmdGetApplInfo);
    msg.SetDataLength(16);
    // The request carries 16 data bytes; any reply that is neither form of application info raises
    // as the master's refusal.
    const TIDPMsg& reply = SendWithCode(link_, msg, ReplyTimeout, true, &progress_);
    if (reply.GetCommand() != cmdApplInfo && reply.GetCommand() != cmdApplInfoShort)
        RaiseRefusal(reply);
    // Everything the questions look at must be there.
    reply.GetByte(37);
    const std::string heldDescription = HeldDescription(reply);
    const TVersion heldVersion = HeldVersion(reply);
    // Returns only after the reads above, so a reply too short for the questions fails even when
    // no question would be asked.
    if (o_.NoQuestions)
        return;
    progress_.CheckAborted();
    // Equal descriptions ask only about a lower version, e.g. sending 1.2 over a held 1.3;
    // different descriptions are asked about whatever the versions.
    if (heldDescription == HeldFormOfDescription(appl_.Description)) {
        if (appl_.Version < heldVersion)
            ConfirmOrCancel(appl_, LowerVersionQuestion(appl_.Version, heldVersion));
    } else {
        ConfirmOrCancel(appl_, DifferentDescriptionQuestion(appl_.Description, heldDescription));
    }
}

void TSendRun::ImportDefaults()
{
    const int modules = static_cast<int>(appl_.Modules().size());
    const int channels = static_cast<int>(appl_.Channels().size());
    // Replaces the maximum set in Run with one more step per channel for the loop below and one
    // fixed step fewer; e.g. 3 modules, 10 channels, no adjustables: 2*3 + 4*10 + 15 = 61 becomes
    // 2*3 + 5*10 + 14 = 70.
    progress_.SetProgressMax(2 * modules + (o_.SendAdjustables ? 6 : 5) * channels + 14);
    Caption("Importing factory defaults...", false);
    for (const auto& channel : appl_.Channels()) {
        progress_.CheckAborted();
        Step(channel->GetDisplayName());
        const uint8_t kind = channel->Kind;
        // Skipped kinds still took their step above, so the loop makes exactly one step per
        // channel.
        if (kind != ctVIN && kind != ctFIN && kind != ctCOUT && kind != ctFP && kind != ctPWM && kind != ctSMSIN)
            continue;
        TChannel fresh(kind);
        fresh.SetId(channel->GetId());
        // A channel the master cannot deliver keeps the application's own values; only the user's
        // cancellation leaves the loop.
        try {
            ReceiveChannelFromMaster(link_, fresh, progress_);
        } catch (const EOperationCancelled&) {
            throw;
        } catch (const std::exception&) {
            continue;
        }
        // Only the factory-set fields are copied per kind; the last branch serves ctFP and
        // ctSMSIN. For ctCOUT and ctPWM only table entries 0 to 39 and 84 to 95 are taken.
        if (kind == ctVIN) {
            channel->Min = fresh.Min;
            channel->Max = fresh.Max;
        } else if (kind == ctFIN) {
            channel->Max = fresh.Max;
        } else if (kind == ctCOUT || kind == ctPWM) {
            for (int i = 0; i < 40; ++i)
                channel->CurrentTable[i] = fresh.CurrentTable[i];
            for (int i = 84; i <= 95; ++i)
                channel->CurrentTable[i] = fresh.CurrentTable[i];
        } else {
            channel->ScaledMin = fresh.ScaledMin;
            channel->ScaledMax = fresh.ScaledMax;
            channel->SimValue = fresh.SimValue;
        }
    }
}

// Any failure for one channel except cancellation leaves its value as in the application and out
// of keptValues_, so SendStoredValues with KeepStoredValues skips it.
void TSendRun::ReadStoredValues()
{
    Caption("Receiving stored values...", false);
    for (const auto& channel : appl_.Channels()) {
        progress_.CheckAborted();
        Step(channel->GetDisplayName());
        const uint8_t kind = channel->Kind;
        if (!IsStoring(kind))
            continue;
        try {
            TChannel fresh(kind);
            fresh.SetId(channel->GetId());
            ReceiveChannelFromMaster(link_, fresh, progress_);
            // ECNT and MEM channels are read only when both the application and the master store
            // their value.
            if ((kind == ctECNT || kind == ctMEM) && !(channel->StoreValue && fresh.StoreValue))
                continue;
            progress_.CheckAborted();
            TIDPMsg msg(cmdGetValue);
            msg.SetDataLength(12);
            msg.SetLongInt(8, channel->GetId());
            // -1 accepts any reply command, so a refusal comes back here instead of raising and is
            // filtered below.
            const TIDPMsg& reply = link_.SendAndWaitOrRaise(msg, -1, ReplyTimeout, true);
            // A refusal or a reply too short for the value is no value.
            if (reply.GetCommand() == cmdError || reply.GetDataLength() < 15)
                continue;
            // The small int at 10 and the 24-bit value at 12 need at least 15 data bytes, hence
            // the length test above.
            channel->MeasuredInt = reply.GetSmallInt(10);
            channel->MeasuredValue = reply.GetInt24(12);
            keptValues_.insert(channel->GetId());
        } catch (const EOperationCancelled&) {
            throw;
        } catch (const std::exception&) {
        }
    }
}

void TSendRun::SendApplInfo()
{
    const bool shortInfo = !ApplInfoCarriesComment(masterType_);
    TIDPMsg msg(shortInfo ? cmdApplInfoShort : cmdApplInfo);
    // c is where the fields after the comment start: the long form inserts a 256-byte comment slot
    // at 38, so 38 + 256 = 294. The last field at c + 81 lands at 119 of 120 or 375 of 376 data
    // bytes.
    const uint16_t c = shortInfo ? 38 : 294;
    msg.SetDataLength(shortInfo ? 120 : 376);
    for (uint16_t i = 0; i < 16; ++i)
        msg.SetByte(i, appl_.CodeTransform[i]);
    PutText(msg, 16, ApplDescriptionSlot, appl_.Description);
    msg.SetByte(36, static_cast<uint8_t>(appl_.Version.Major()));
    msg.SetByte(37, static_cast<uint8_t>(appl_.Version.Minor()));
    if (!shortInfo)
        PutText(msg, 38, ApplCommentSlot, appl_.Comment);
    PutText(msg, c, ApplKeyIdSlot, StartupKeyId());
    PutText(msg, static_cast<uint16_t>(c + 40), ApplKeyLabelSlot, StartupKeyLabel());
    // Stamped with the local time of the send; the year is sent as its last two digits.
    const TDateTimeParts now = DecodeDateTime(Now());
    const uint8_t date[6] = {static_cast<uint8_t>(now.Year % 100), static_cast<uint8_t>(now.Month),
                             static_cast<uint8_t>(now.Day),         static_cast<uint8_t>(now.Hour),
                             static_cast<uint8_t>(now.Minute),      static_cast<uint8_t>(now.Second)};
    for (uint16_t i = 0; i < 6; ++i)
        msg.SetByte(static_cast<uint16_t>(c + 72 + i), date[i]);
    msg.SetByte(static_cast<uint16_t>(c + 78), appl_.Language1);
    msg.SetByte(static_cast<uint16_t>(c + 79), appl_.Language2);
    msg.SetByte(static_cast<uint16_t>(c + 80), appl_.DefaultLanguage);
    msg.SetByte(static_cast<uint16_t>(c + 81), appl_.AllowFunctionTab ? 1 : 0);
    link_.SendAndWaitOrRaise(msg, cmdAck, ReplyTimeout, true);
}

void TSendRun::SendStoredValues()
{
    Caption("Sending stored values...", true);
    for (const auto& channel : appl_.Channels()) {
        progress_.CheckAborted();
        Step(channel->GetDisplayName());
        const uint8_t kind = channel->Kind;
        // HCNT values are always sent, ECNT, MEM and SMSOUT only when the channel stores its
        // value; with KeepStoredValues only channels read back from the master are written.
        const bool sends = kind == ctHCNT || ((kind == ctECNT || kind == ctMEM || kind == ctSMSOUT) &&
                                              channel->StoreValue);
        if (!sends || (o_.KeepStoredValues && !keptValues_.count(channel->GetId())))
            continue;
        TIDPMsg msg(cmdSetValue);
        msg.SetDataLength(24);
        msg.SetLongInt(16, channel->GetId());
        // The value is sent in 1/256 units, rounded half to even: 1.5 becomes 384.
        msg.SetLongInt(20, static_cast<int32_t>(RoundHalfEven(channel->GetMeasuredValue() * 256.0)));
        const TIDPMsg& reply = SendWithCode(link_, msg, ReplyTimeout, true, &progress_);
        if (reply.GetCommand() != cmdAck)
            RaiseRefusal(reply);
    }
}

void TSendRun::Run()
{
    // The maximum is replaced in ImportDefaults when defaults are imported; verifyTarget is
    // allocated before any traffic.
    const int modules = static_cast<int>(appl_.Modules().size());
    const int channels = static_cast<int>(appl_.Channels().size());
    progress_.ResetProgress();
    progress_.SetProgressMax(2 * modules + (o_.SendAdjustables ? 5 : 4) * channels + 15);
    auto verifyTarget = std::make_unique<TApplInfo>();
    progress_.CheckAborted();
    progress_.SetOperation(o_.Caption.empty() ? "Sending application..." : o_.Caption, true);
    // Runs before the identification, so an application that cannot be sent fails without touching
    // the master.
    CheckSendable();

    Step("Checking compatibility...");
    int masterType = appl_.GetMasterType();
    // The application's master type is passed in and the value left in masterType afterwards is
    // the one kept.
    const TIDPMsg& identity = link_.IdentifyMaster(true, masterType);
    masterType_ = static_cast<uint8_t>(masterType);
    if (identity.GetByte(6) != 0) {
        CompareWithHeld();
    } else {
        o_.SendAdjustables = true;
        o_.SkipDefaultsImport = true;
        o_.KeepStoredValues = false;
    }

    if (!o_.SkipDefaultsImport)
        ImportDefaults();
    // Zeroing precedes ReadStoredValues, so with both options the values read back replace the
    // zeros of the channels read.
    if (o_.ResetStoredValues)
        for (const auto& channel : appl_.Channels())
            if (IsStoring(channel->Kind)) {
                channel->MeasuredInt = 0;
                channel->MeasuredValue = 0;
            }
    if (o_.KeepStoredValues)
        ReadStoredValues();

    progress_.CheckAborted();
    Caption("Sending application...", true);
    Step("Initiating...");
    // The first write to the master; every step before it only reads.
    Control(ControlInitiate);

    progress_.CheckAborted();
    Step("Application info");
    SendApplInfo();

    Caption("Sending modules...", true);
    for (const auto& module : appl_.Modules()) {
        progress_.CheckAborted();
        Step(module->GetFullCaption());
        SendModuleToMaster(link_, *module, progress_);
    }
    Caption("Sending channels...", true);
    for (const auto& channel : appl_.Channels()) {
        progress_.CheckAborted();
        progress_.StepProgress(1);
        progress_.SetMessage(channel->GetDisplayName());
        SendChannelToMaster(link_, *channel, progress_);
    }

    Caption("Sending application...", true);
    progress_.CheckAborted();
    Step("Checksum calculation");
    // The checksum step follows the modules and channels and precedes the adjustables.
    Control(ControlChecksum);

    // The branch decides the per-channel count used in the progress maximum: the adjustables loop
    // is the extra step per channel (5 instead of 4, or 6 instead of 5).
    if (o_.SendAdjustables) {
        Caption("Sending adjustables...", true);
        for (const auto& channel : appl_.Channels()) {
            progress_.CheckAborted();
            progress_.StepProgress(1);
            progress_.SetMessage(channel->GetDisplayName());
            SendChannelAdjustables(link_, *channel, progress_);
        }
    } else {
        progress_.CheckAborted();
        Step("Rewrite adjustable properties");
        Control(ControlRewriteAdjustables);
    }

    SendStoredValues();

    // Verify mode keeps the progress as it is and does not refuse a master without an application.
    ReceiveApplicationFromMaster(link_, *verifyTarget, progress_, true,
                                 o_.Caption.empty() ? std::string("Verifying...") : o_.Caption);
    Caption("Sending application...", true);
    // On a difference the master is restarted and the difference rethrown; if the restart fails
    // too, its message is added and the help context of the difference kept.
    try {
        VerifyApplication(appl_, *verifyTarget);
    } catch (const EVerifyError& difference) {
        progress_.SetMessage("Reset master");
        try {
            Control(ControlResetMaster);
        } catch (const Exception& resetFailure) {
            // The difference is what went wrong; the failed reset is added to it.
            throw EVerifyError(difference.Message() + "\nReset master: " + resetFailure.Message(),
                               difference.HelpContext());
        }
        throw;
    }
    // An abort here leaves the application sent but not confirmed by ControlVerified.
    progress_.CheckAborted();

    Step("Application verified");
    Control(ControlVerified);

    // Only this master type is sent the clock.
    if (masterType_ == mtHVQ) {
        progress_.CheckAborted();
        Step("Syncing clock");
        link_.SendAndWaitOrRaise(CreateClockMessage(), cmdAck, ReplyTimeout, true);
    }

    progress_.CheckAborted();
    Step("Reset master");
    Control(ControlResetMaster);
    // Told after the restart is acknowledged and before the last abort check, so the caller learns
    // of the delivery even when that check raises.
    if (o_.Delivered)
        o_.Delivered();
    progress_.CheckAborted();
    Step("Send OK");
    // Set only when every step has succeeded.
    appl_.Sent = true;
}

} // namespace

// options is moved into the run, which may change its copy without touching the caller's.
void SendApplicationToMaster(TComInterface& link, TApplInfo& appl, TCommProgress& progress,
                             TApplicationSendOptions options)
{
    TSendRun(link, appl, progress, std::move(options)).Run();
}

} // namespace vexa
