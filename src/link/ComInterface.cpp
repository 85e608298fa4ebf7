#include "link/ComInterface.h"

#include "link/LinkSettings.h"
#include "link/LinkTiming.h"
#include "link/RunningTransfer.h"
#include "link/SerialLinkPort.h"
#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/ProtocolErrors.h"
#include "model/UserInteraction.h"

#include <QScopeGuard>

#include <algorithm>
#include <limits>

namespace vexa {

TComInterface* ComInterface = nullptr;
bool LinkOnline = false;
uint32_t NormalTimeout = DefaultNormalTimeout;
uint32_t BaudTimeout = DefaultBaudTimeout;
uint32_t FlashTimeout = DefaultFlashTimeout;
uint32_t ReplyTimeout = DefaultNormalTimeout;

const TIDPMsg& NoResponseReply()
{
    static const TIDPMsg reply = [] {
        TIDPMsg msg(cmdError);
        msg.SetWord(0, peNoResponse);
        return msg;
    }();
    return reply;
}

namespace {

// Pause after each written byte, so that the master keeps up.
constexpr int ByteGapMicroseconds = 100;
// Wait after a stop frame before the input is flushed; also the silence the
// line is given before a request is sent again, longer than the gap after
// which a master drops a frame whose bytes stopped coming.
constexpr uint32_t StopWaitSerialMs = 260;
constexpr uint32_t StopWaitModemMs = 1500;
constexpr uint32_t StopWaitWrongBlockMs = 500;
// A line that does not fall silent within this many of those waits (a master
// that keeps talking, a noisy line) gets the next try all the same.
constexpr uint32_t QuietWaitsAtMost = 4;
constexpr int32_t ResyncRate = 9600;

// An error reply by which the master says that the frame it got was garbled
// (wrong checksum, no command it knows, impossible length): what it read was
// not the request as the tool wrote it, so the request may be sent again.
bool SaysFrameGarbled(const TIDPMsg& reply)
{
    if (reply.GetCommand() != cmdError || reply.GetDataLength() < 1)
        return false;
    const uint8_t code = reply.Data()[0];
    return code == peChecksumError || code == peInvalidForm || code == peInvalidMessageLength;
}

} // namespace

TComInterface::TComInterface(std::unique_ptr<TLinkPort> port, QSettings& settings, bool silent, QObject* parent)
    : QObject(parent), port_(std::move(port))
{
    if (!ComInterface)
        ComInterface = this;
    TLinkSettings linkSettings = ReadLinkSettings(settings);
    NormalTimeout = linkSettings.NormalTimeout;
    BaudTimeout = linkSettings.BaudTimeout;
    FlashTimeout = linkSettings.FlashTimeout;
    ReplyTimeout = NormalTimeout;
    currentTimeout_ = NormalTimeout;
    ConnectPort();
    port_->SetBaudRate(ResyncRate);
    ApplySettings(linkSettings);

    QString failure;
    TPortOpenResult result = TPortOpenResult::Opened;
    if (!OpenPort(failure, result)) {
        startOpenResult_ = result;
        startOpenFailure_ = failure;
    }
    if (startOpenResult_ != TPortOpenResult::Opened && !silent) {
        if (result == TPortOpenResult::Busy)
            CurrentUserInteraction().ShowMessageBox(
                "Serial port " + comPort_.toStdString() +
                    " is already open. Please close the program that is using the port or use another port.",
                mkError, mbOK, 0, 2);
        else
            CurrentUserInteraction().ShowMessageBox(failure.toStdString(), mkError, mbOK, 0, 2);
    }
    LinkOnline = port_->IsOpen();
}

TComInterface::~TComInterface()
{
    if (currentReceiver_)
        currentReceiver_->link_ = nullptr;
    DisconnectEvents();
    port_->Close();
    if (ComInterface == this) {
        ComInterface = nullptr;
        LinkOnline = false;
    }
}

std::unique_ptr<TComInterface> TComInterface::CreateOnSerialPort(QSettings& settings, bool silent)
{
    return std::make_unique<TComInterface>(std::make_unique<TSerialLinkPort>(), settings, silent);
}

void TComInterface::ConnectPort()
{
    connect(port_.get(), &TLinkPort::DataAvailable, this, &TComInterface::DataAvailable);
    connect(port_.get(), &TLinkPort::TimerExpired, this, &TComInterface::TimerExpired);
    connect(port_.get(), &TLinkPort::LineError, this, &TComInterface::LineError);
    connect(port_.get(), &TLinkPort::OpenChanged, this, &TComInterface::PortOpenClose);
    // The port closed because its device went away: say so where the link's
    // state shows.
    connect(port_.get(), &TLinkPort::Gone, this, [this] { emit OnStatus(QStringLiteral("Port is missing")); });
}

void TComInterface::DisconnectEvents()
{
    EndFallingQuiet();
    port_->DisarmTimer();
    port_->disconnect(this);
}

void TComInterface::ReconnectEvents()
{
    port_->disconnect(this);
    ConnectPort();
}

void TComInterface::ApplySettings(const TLinkSettings& settings)
{
    comPort_ = settings.ComPort;
    port_->SetPortName(ComPortToDevice(comPort_));
    SetBaudRate(settings.BaudRate);
}

bool TComInterface::OpenPort(QString& failureText, TPortOpenResult& result)
{
    result = port_->Open(failureText);
    switch (result) {
    case TPortOpenResult::Opened:
        return true;
    case TPortOpenResult::Missing:
        failureText = QStringLiteral("Port is missing");
        break;
    case TPortOpenResult::Busy:
        failureText = QStringLiteral("Port is busy");
        break;
    case TPortOpenResult::Failed:
        break;
    }
    emit OnStatus(failureText);
    return false;
}

void TComInterface::SetComPort(const QString& comPort)
{
    bool wasOpen = port_->IsOpen();
    if (wasOpen)
        port_->Close();
    comPort_ = comPort.trimmed().isEmpty() ? QStringLiteral("1") : comPort.trimmed();
    port_->SetPortName(ComPortToDevice(comPort_));
    if (wasOpen)
        SetOpen(true);
}

TPortOpenResult TComInterface::OpenIfClosed(QString& failure)
{
    if (port_->IsOpen())
        return TPortOpenResult::Opened;
    TPortOpenResult result = TPortOpenResult::Opened;
    OpenPort(failure, result);
    return result;
}

std::string TComInterface::ErrorText(int code) const
{
    std::string text = ProtocolErrorText(code);
    if (code == peLostContact && !modem_)
        text += " (serial port " + ComPortToDevice(comPort_).toStdString() + ")";
    return text;
}

int32_t TComInterface::GetBaudRate() const
{
    return modem_ ? modemRate_ : port_->BaudRate();
}

void TComInterface::SetBaudRate(int32_t rate)
{
    rate = std::clamp(rate, MinBaudRate, MaxBaudRate);
    TIDPMsg setBaud(cmdSetBaud);
    setBaud.SetByte(0, BaudCode(rate));
    TFrameBuffer frame;
    setBaud.GetFrame(frame);
    std::copy_n(frame.begin(), setBaudFrame_.size(), setBaudFrame_.begin());
    configuredRate_ = rate;
    port_->SetBaudRate(rate);
    emit OnBaudChanged(port_->BaudRate());
}

void TComInterface::SetOpen(bool open)
{
    if (!open) {
        port_->Close();
        return;
    }
    // A port opened while the link was not listening (a modem's call) is
    // announced now.
    if (port_->IsOpen()) {
        PortOpenClose(true);
        return;
    }
    QString failure;
    TPortOpenResult result;
    OpenPort(failure, result);
}

void TComInterface::SetModemConnection(bool modem, int32_t connectionRate)
{
    modem_ = modem;
    modemRate_ = std::max(connectionRate, 0);
}

void TComInterface::ModemClosed(QSettings& settings)
{
    modem_ = false;
    modemRate_ = 0;
    TLinkSettings linkSettings = ReadLinkSettings(settings);
    port_->Close();
    ApplySettings(linkSettings);
    SetOpen(true);
}

void TComInterface::ResetCounters()
{
    retryCount_ = 0;
    frameCount_ = 0;
}

void TComInterface::SetCurrentReceiver(TReceiver* receiver)
{
    if (currentReceiver_ && currentReceiver_ != receiver)
        currentReceiver_->link_ = nullptr;
    currentReceiver_ = receiver;
    if (receiver)
        receiver->link_ = this;
}

void TComInterface::RemoveReceiver(TReceiver* receiver)
{
    if (receiver && receiver == currentReceiver_) {
        receiver->link_ = nullptr;
        currentReceiver_ = nullptr;
        expectedReplyCommand_ = -1;
        // Nobody wants the reply of a request not sent yet: it is not sent.
        // Its stop frame is out; what the master still sends comes while no
        // request runs, and the next request settles the line again.
        if (state_ == lsSettling) {
            state_ = lsIdle;
            port_->DisarmTimer();
        }
    }
}

void TComInterface::CheckNotWaiting() const
{
    if (waiting_)
        throw ECommError(AlreadyRunningText);
}

void TComInterface::BeginRequest(const TIDPMsg& msg, TReceiver* receiver, int32_t replyCommand,
                                 uint32_t extraTimeout)
{
    TIDPMsg copy(msg);
    ++requestNumber_;
    transmitSize_ = copy.GetFrame(transmitBuffer_);
    SetCurrentReceiver(receiver);
    expectedReplyCommand_ = replyCommand;
    currentTimeout_ = ReplyTimeoutFor(extraTimeout, copy.GetDataLength(), port_->BaudRate(), modem_, modemRate_);
}

void TComInterface::StartRequest(const TIDPMsg& msg, TReceiver* receiver, int32_t replyCommand, uint32_t extraTimeout)
{
    CheckNotWaiting();
    const bool settle = LineNeedsSettling();
    BeginRequest(msg, receiver, replyCommand, extraTimeout);
    SendOrSettle(lsFirstTry, settle);
}

void TComInterface::StartCyclicRequest(const TIDPMsg& msg, TReceiver* receiver, int32_t replyCommand,
                                       int32_t blockReplyCommand, uint32_t extraTimeout)
{
    CheckNotWaiting();
    const bool settle = LineNeedsSettling();
    BeginRequest(msg, receiver, replyCommand, extraTimeout);
    blockReplyCommand_ = blockReplyCommand;
    SendOrSettle(lsCyclicFirstTry, settle);
}

void TComInterface::SendOrSettle(TLinkState firstTry, bool settle)
{
    if (state_ == lsSettling) {
        // The request it replaced was settling the line: this one goes out
        // when the line is quiet.
        settleFirstTry_ = firstTry;
        settledForRequest_ = true;
        return;
    }
    settledForRequest_ = false;
    if (settle) {
        BeginSettling(firstTry);
        return;
    }
    state_ = firstTry;
    Transmit();
}

void TComInterface::StopCyclicRequest()
{
    // A blocking request has replaced any cyclic one; stopping now would leave
    // its wait without an end.
    if (waiting_)
        return;
    state_ = lsIdle;
    BeginFallingQuiet();
}

void TComInterface::BeginFallingQuiet()
{
    fallingQuiet_ = false;
    port_->DisarmTimer();
    const bool written = WriteStopFrame();
    // Nothing waits here: the caller goes on at once (its questions, a new
    // request), and the port's events carry the quiet time.
    if (!port_->IsOpen() || raw_)
        return;
    fallingQuiet_ = true;
    stopMayBeUnheard_ = !written;
    // The frame the master is sending when the stop frame reaches it may be
    // as long as the largest.
    settleEndMs_ = port_->NowMs() + QuietWaitAtMostMs(peInvalidMessageLength);
    quietSinceMs_ = port_->NowMs();
    ForgetInput();
    ArmSettleTimer();
}

void TComInterface::FallQuietTimerExpired()
{
    // Bytes whose notice has not come yet are news too.
    if (port_->BytesAvailable() > 0 && port_->NowMs() < settleEndMs_) {
        QuietInputArrived();
        return;
    }
    fallingQuiet_ = false;
    // A line that kept talking through the whole time is stopped again by the
    // next request.
    if (port_->NowMs() >= settleEndMs_)
        lineUnsettled_ = true;
    ForgetInput();
}

void TComInterface::EndFallingQuiet()
{
    if (!fallingQuiet_)
        return;
    fallingQuiet_ = false;
    port_->DisarmTimer();
    lineUnsettled_ = true;
}

void TComInterface::SetRawMode(bool raw)
{
    if (raw)
        EndFallingQuiet();
    raw_ = raw;
}

bool TComInterface::WriteStopFrame()
{
    TIDPMsg stop(cmdStop);
    TFrameBuffer frame;
    uint16_t size = stop.GetFrame(frame);
    QString error;
    if (port_->WriteSlowly(std::span<const uint8_t>(frame.data(), size), ByteGapMicroseconds, error))
        return true;
    // A master that never got it may still be streaming when the port opens again.
    lineUnsettled_ = true;
    return false;
}

void TComInterface::StopTransfer(uint32_t waitMs)
{
    port_->DisarmTimer();
    WriteStopFrame();
    // Frames the master sent before it saw the stop are of no use: leave them in
    // the input and flush them with the rest.
    const uint64_t stopped = requestNumber_;
    {
        const std::optional<uint64_t> wasStopping = stoppingRequest_;
        stoppingRequest_ = stopped;
        const auto restore = qScopeGuard([&] { stoppingRequest_ = wasStopping; });
        port_->WaitFor(waitMs);
    }
    // A request started meanwhile (its frame flushed what came before it) has
    // taken what came in since as its reply.
    if (requestNumber_ != stopped)
        return;
    ForgetInput();
}

bool TComInterface::Stopping() const
{
    return stoppingRequest_ == requestNumber_;
}

bool TComInterface::LineNeedsSettling()
{
    // A request started in the wait after a stop frame, or in the quiet wait
    // before a try, takes that wait over: what comes after its frame is its
    // reply.
    if (raw_ || !port_->IsOpen() || Stopping() || quieting_)
        return false;
    // The stop frame of the request before is out and the line still falls
    // quiet: the new request waits for the rest of that time.
    if (fallingQuiet_)
        return true;
    // A cyclic request that is replaced may have its stream running.
    if (state_ >= lsCyclicFirstTry && state_ <= lsCyclicRestarted)
        return true;
    // Input that came while no request ran and was not looked at yet.
    if (state_ <= lsFailed && port_->BytesAvailable() > 0)
        lineUnsettled_ = true;
    return lineUnsettled_;
}

void TComInterface::BeginSettling(TLinkState firstTry)
{
    settleFirstTry_ = firstTry;
    state_ = lsSettling;
    settledForRequest_ = true;
    lineUnsettled_ = false;
    port_->DisarmTimer();
    // A line quiet since a stop frame that went out: the rest of its quiet
    // time is this request's while it stays quiet. A line that talked since
    // (bytes not yet noticed included), or a stop frame that could not be
    // written, may be a master that never got it (garbled on the way): the
    // request tells it to stop itself.
    const bool takeOver = fallingQuiet_ && !stopMayBeUnheard_ && port_->BytesAvailable() == 0;
    fallingQuiet_ = false;
    if (takeOver)
        settleOnEarlierStop_ = true;
    else
        WriteSettleStop();
    ForgetInput();
    ArmSettleTimer();
}

void TComInterface::EndSettlingUnsent()
{
    // The stop frame is out: the line falls quiet for the rest of the time,
    // and a request started meanwhile settles for what is left of it. Whether
    // the master heard the stop is not known here (the line may have talked
    // after it), so such a request tells it to stop again.
    state_ = lsIdle;
    settleOnEarlierStop_ = false;
    fallingQuiet_ = true;
    stopMayBeUnheard_ = true;
    ArmSettleTimer();
}

void TComInterface::WriteSettleStop()
{
    settleOnEarlierStop_ = false;
    WriteStopFrame();
    // The frame the master is sending when the stop frame reaches it may be
    // as long as the largest.
    settleEndMs_ = port_->NowMs() + QuietWaitAtMostMs(peInvalidMessageLength);
    quietSinceMs_ = port_->NowMs();
}

void TComInterface::ArmSettleTimer()
{
    const int64_t end = std::min<int64_t>(settleEndMs_, quietSinceMs_ + QuietTimeMs());
    const int64_t left = std::clamp<int64_t>(end - port_->NowMs(), 0, QuietTimeMs());
    port_->DisarmTimer();
    port_->ArmTimer(static_cast<uint32_t>(left));
}

void TComInterface::QuietInputArrived()
{
    // The line talks after a stop frame: the master may never have got it. A
    // request that settles on it tells the master to stop itself.
    if (fallingQuiet_)
        stopMayBeUnheard_ = true;
    else if (state_ == lsSettling && settleOnEarlierStop_)
        WriteSettleStop();
    ForgetInput();
    quietSinceMs_ = port_->NowMs();
    ArmSettleTimer();
}

void TComInterface::SettleTimerExpired()
{
    // Bytes whose notice has not come yet are news too.
    if (port_->BytesAvailable() > 0 && port_->NowMs() < settleEndMs_) {
        QuietInputArrived();
        return;
    }
    lineKeptTalking_ = port_->NowMs() >= settleEndMs_;
    state_ = settleFirstTry_;
    Transmit();
}

bool TComInterface::StopTalker()
{
    lineUnsettled_ = false;
    port_->DisarmTimer();
    WriteStopFrame();
    // The frame the master is sending when the stop frame reaches it may be
    // as long as the largest.
    return LetLineFallQuiet(QuietWaitAtMostMs(peInvalidMessageLength));
}

bool TComInterface::AsksForMeasValues() const
{
    const uint16_t command = static_cast<uint16_t>(transmitBuffer_[0] | (transmitBuffer_[1] << 8));
    return command == cmdGetValue || expectedReplyCommand_ == cmdMeasValues;
}

bool TComInterface::StopTalkerAndSendAgain()
{
    if (settledForRequest_)
        return false;
    settledForRequest_ = true;
    const TLinkState state = state_;
    if (StopTalker())
        TryAgain(state);
    return true;
}

uint32_t TComInterface::QuietTimeMs() const
{
    return modem_ ? StopWaitModemMs : StopWaitSerialMs;
}

uint32_t TComInterface::QuietWaitAtMostMs(int code) const
{
    const uint32_t waits = QuietTimeMs() * QuietWaitsAtMost;
    // A header garbled into an impossible length is followed by the rest of
    // its frame, which may take as long as the largest frame.
    return code == peInvalidMessageLength ? waits + LargestFrameLineTime(port_->BaudRate(), modem_, modemRate_) : waits;
}

bool TComInterface::LetLineFallQuiet(uint32_t atMostMs)
{
    const TLinkState state = state_;
    const uint64_t request = requestNumber_;
    const uint32_t quietMs = QuietTimeMs();
    const auto tookOver = [&] { return state_ != state || requestNumber_ != request; };
    {
        const bool wasQuieting = quieting_;
        quieting_ = true;
        const auto restore = qScopeGuard([&] { quieting_ = wasQuieting; });
        quietTimeUp_ = false;
        // The link's timer bounds the whole wait; it is armed again with the next try.
        ArmTimer(atMostMs);
        const auto over = [&] { return quietTimeUp_ || tookOver(); };
        port_->FlushInput();
        // What came in is asked about before it is flushed: once another request
        // has taken over, it may be the start of that request's reply.
        while (port_->WaitForInput(quietMs, over) && !over())
            port_->FlushInput();
    }
    if (tookOver()) {
        // Its timer and what came in for it are left alone, and what was not
        // read for it is read now.
        TakeOverInput();
        return false;
    }
    lineKeptTalking_ = quietTimeUp_;
    if (!quietTimeUp_)
        port_->DisarmTimer();
    ForgetInput();
    return true;
}

void TComInterface::TakeOverInput()
{
    if (state_ >= lsFirstTry && port_->BytesAvailable() > 0)
        DataAvailable();
}

void TComInterface::WaitForInternalReceiver()
{
    // However the wait ends (an exception out of the event loop included), the
    // link is free again and the request's receiver is gone.
    waiting_ = true;
    const auto release = qScopeGuard([this] {
        waiting_ = false;
        RemoveReceiver(&internalReceiver_);
    });
    // A request still settling the line has not gone out: once the transfer
    // it belongs to is aborted it never does, and the command ends here.
    const auto abortedUnsent = [this] { return state_ == lsSettling && RunningTransferAborted(); };
    port_->WaitUntil([&] { return internalReceiver_.Done() || abortedUnsent(); });
    if (!internalReceiver_.Done()) {
        EndSettlingUnsent();
        throw EOperationCancelled(TransmissionAbortedText);
    }
}

const TIDPMsg* TComInterface::SendAndWait(const TIDPMsg& msg, uint32_t extraTimeout, bool retry)
{
    CheckNotWaiting();
    retryAllowed_ = retry;
    internalReceiver_.Reset();
    StartRequest(msg, &internalReceiver_, -1, extraTimeout);
    WaitForInternalReceiver();
    return internalReceiver_.Succeeded() && internalReceiver_.Reply() ? &*internalReceiver_.Reply() : nullptr;
}

const TIDPMsg& TComInterface::SendAndWaitOrRaise(const TIDPMsg& msg, int32_t replyCommand, uint32_t extraTimeout,
                                                 bool retry)
{
    CheckNotWaiting();
    retryAllowed_ = retry;
    internalReceiver_.Reset();
    StartRequest(msg, &internalReceiver_, replyCommand, extraTimeout);
    WaitForInternalReceiver();
    if (!internalReceiver_.Succeeded() || !internalReceiver_.Reply())
        throw ECommError(internalReceiver_.ErrorText());
    return *internalReceiver_.Reply();
}

bool TComInterface::WriteSlowly(std::span<const uint8_t> bytes)
{
    QString error;
    if (port_->WriteSlowly(bytes, ByteGapMicroseconds, error))
        return true;
    if (state_ == lsFailed)
        return false; // the port closed meanwhile and the request has ended
    state_ = lsFailed;
    currentTimeout_ = 0;
    port_->DisarmTimer();
    emit OnStatus(error.isEmpty() ? QStringLiteral("Write error") : error);
    Fail(peLineError, expectedReplyCommand_);
    return false;
}

bool TComInterface::Transmit()
{
    ForgetInput();
    if (!WriteSlowly(std::span<const uint8_t>(transmitBuffer_.data(), transmitSize_)))
        return false;
    ArmTimer(currentTimeout_);
    return true;
}

void TComInterface::ArmTimer(uint32_t milliseconds)
{
    port_->DisarmTimer();
    port_->ArmTimer(TimerMilliseconds(milliseconds));
}

void TComInterface::RestartTimer()
{
    ArmTimer(currentTimeout_);
}

void TComInterface::ResyncBaud()
{
    if (modem_)
        return;
    port_->FlushInput();
    port_->SetBaudRate(ResyncRate);
    emit OnBaudChanged(ResyncRate);
    const bool written = WriteSlowly(setBaudFrame_);
    // The set-baud frame must leave the line at 9600 before the rate changes back.
    if (written)
        port_->Drain();
    // Back to the configured rate even when the write failed (the request has
    // ended then): the next request, or the port once opened again, must not be
    // left at 9600.
    port_->SetBaudRate(configuredRate_);
    emit OnBaudChanged(configuredRate_);
    if (written)
        ArmTimer(BaudTimeout);
}

void TComInterface::ForgetInput()
{
    port_->FlushInput();
    ForgetFrame();
}

void TComInterface::ForgetFrame()
{
    headerReceived_ = false;
    unreadLookedAt_ = 0;
    frameDeadlineMs_.reset();
}

void TComInterface::WaitForRestOfFrame(size_t waiting)
{
    unreadLookedAt_ = waiting;
    const int64_t left = frameDeadlineMs_.value_or(std::numeric_limits<int64_t>::max()) - port_->NowMs();
    if (left <= 0) {
        // However slowly it comes, a frame is whole within its bound or is
        // no reply.
        port_->DisarmTimer();
        ProcessResult(peNoResponse, expectedReplyCommand_);
        return;
    }
    ArmTimer(static_cast<uint32_t>(std::min<int64_t>(currentTimeout_, left)));
}

bool TComInterface::FailureEndsRequest() const
{
    switch (state_) {
    case lsFirstTry:
    case lsSecondTry:
    case lsThirdTry:
        return !TriesLeft();
    case lsCyclicSecondTry:
    case lsCyclicRestarted:
        return true;
    default:
        return false;
    }
}

void TComInterface::RefuseDeclaredLength()
{
    ++frameCount_;
    emit OnPackage(frameCount_);
    ForgetFrame();
    port_->DisarmTimer();
    // The header already shows that the frame is not one: its rest is never
    // read (its declared end may lie 64 KiB on, and a line that trickles may
    // take hours to get there). The line falls quiet instead, as before a try
    // again, so that the rest is not taken for the start of a reply; a try
    // again waits for that by itself.
    if (FailureEndsRequest() && !LetLineFallQuiet(QuietWaitAtMostMs(peInvalidMessageLength)))
        return;
    ProcessResult(peInvalidMessageLength, expectedReplyCommand_);
}

void TComInterface::DataAvailable()
{
    if (Stopping() || quieting_ || raw_)
        return;
    if (state_ == lsSettling || fallingQuiet_) {
        QuietInputArrived();
        return;
    }
    // Nothing was asked: what comes in now is a master talking unasked, or a
    // reply come too late; the next request has it stopped first.
    if (state_ <= lsFailed && port_->BytesAvailable() > 0)
        lineUnsettled_ = true;
    // The master does not answer the set-baud frame: what comes in now is late
    // or made of a garbled frame, and the second try waits for the line to fall
    // silent.
    if (state_ == lsBaudResync) {
        port_->FlushInput();
        arrivedDuringResync_ = true;
        return;
    }
    for (;;) {
        size_t waiting = port_->BytesAvailable();
        if (waiting == 0 && !headerReceived_) {
            unreadLookedAt_ = 0;
            return;
        }
        if (!frameDeadlineMs_)
            frameDeadlineMs_ = port_->NowMs() + TimerMilliseconds(currentTimeout_) +
                               LargestFrameLineTime(port_->BaudRate(), modem_, modemRate_);
        if (!headerReceived_) {
            if (waiting < 4) {
                WaitForRestOfFrame(waiting);
                return;
            }
            uint8_t header[4];
            port_->Read(header, 4);
            receivedCommand_ = static_cast<uint16_t>(header[0] | (header[1] << 8));
            receivedLength_ = static_cast<uint16_t>(header[2] | (header[3] << 8));
            headerReceived_ = true;
            waiting -= 4;
            if (receivedLength_ > MaxDataLength) {
                RefuseDeclaredLength();
                return;
            }
        }
        const size_t body = size_t(receivedLength_) + 1;
        if (waiting < body) {
            WaitForRestOfFrame(waiting);
            return;
        }
        port_->Read(receiveBuffer_.data(), body);
        FrameReceived();
        if (Stopping() || quieting_ || state_ == lsBaudResync || state_ == lsSettling ||
            port_->BytesAvailable() == 0)
            return;
    }
}

void TComInterface::FrameReceived()
{
    ++frameCount_;
    emit OnPackage(frameCount_);
    ForgetFrame();
    port_->DisarmTimer();
    if (receivedCommand_ == 0) {
        ProcessResult(peInvalidForm, expectedReplyCommand_);
        return;
    }
    receiveMessage_.SetCommand(receivedCommand_);
    receiveMessage_.SetData(receivedLength_, receiveBuffer_.data());
    if (receiveMessage_.GetChecksum() == receiveBuffer_[receivedLength_])
        ProcessResult(peOK, -1);
    else
        ProcessResult(peChecksumError, expectedReplyCommand_);
}

void TComInterface::TimerExpired()
{
    if (quieting_) {
        quietTimeUp_ = true;
        return;
    }
    if (state_ == lsSettling) {
        SettleTimerExpired();
        return;
    }
    if (fallingQuiet_) {
        FallQuietTimerExpired();
        return;
    }
    // Bytes that came in before the time-out was looked at may still wait for
    // their notice (the port hands it on queued, and a thread held up past the
    // time-out finds both due at once): they are read first. A frame they
    // complete ends the wait, a part of one restarts the timer; only what
    // leaves the request waiting with its timer run down is a time-out. The
    // part of a frame already looked at is no news: a master that falls silent
    // in the middle of a frame times out.
    const size_t unread = port_->BytesAvailable();
    if (unread > 0 && unread != unreadLookedAt_) {
        const TLinkState state = state_;
        const uint64_t request = requestNumber_;
        DataAvailable();
        if (port_->TimerArmed() || state_ != state || requestNumber_ != request)
            return;
    }
    ProcessResult(peNoResponse, expectedReplyCommand_);
}

void TComInterface::LineError()
{
    // While the line falls silent, what it garbles is flushed anyway.
    if (quieting_ || state_ == lsSettling || fallingQuiet_)
        return;
    ProcessResult(peLineError, expectedReplyCommand_);
}

void TComInterface::PortOpenClose(bool open)
{
    LinkOnline = open;
    // What the stop frame left talking is no more heard.
    if (!open && fallingQuiet_) {
        fallingQuiet_ = false;
        port_->DisarmTimer();
    }
    emit OnOpenChanged(open);
    // A master that was streaming goes on, as no stop frame reaches it now.
    if (!open && ((state_ >= lsCyclicFirstTry && state_ <= lsCyclicRestarted) || state_ == lsSettling))
        lineUnsettled_ = true;
    // A port that goes away ends a running request at once.
    if (!open && state_ >= lsFirstTry) {
        port_->DisarmTimer();
        Fail(peLostContact, expectedReplyCommand_);
    }
}

void TComInterface::DeliverReply(bool cyclic)
{
    TReceiver* receiver = currentReceiver_;
    if (!receiver)
        return;
    try {
        receiver->HandleReply(receiveMessage_);
    } catch (const std::exception& e) {
        // A reply the receiver cannot read (too short for what it expects) is the
        // master's fault: it must not end the program from inside an event.
        emit OnStatus(QString::fromUtf8(e.what()));
        if (!cyclic && receiver == currentReceiver_ && state_ == lsIdle) {
            state_ = lsFailed;
            receiver->HandleError(peInvalidData, receiveMessage_.GetCommand());
        }
    }
}

void TComInterface::Fail(int code, int32_t command)
{
    state_ = lsFailed;
    port_->DisarmTimer();
    if (currentReceiver_)
        currentReceiver_->HandleError(code, command);
}

void TComInterface::TryAgain(TLinkState state)
{
    state_ = state;
    if (!Transmit())
        return;
    ++retryCount_;
    emit OnRetry(retryCount_);
}

bool TComInterface::FallQuietBeforeTry(int code)
{
    if (!LetLineFallQuiet(QuietWaitAtMostMs(code)))
        return false;
    // A line that kept talking through the whole wait (a master left
    // measuring) is told to stop, once per request.
    if (!lineKeptTalking_ || settledForRequest_)
        return true;
    settledForRequest_ = true;
    return StopTalker();
}

void TComInterface::TryAgainWhenQuiet(TLinkState state, int code)
{
    if (FallQuietBeforeTry(code))
        TryAgain(state);
}

void TComInterface::ResyncWhenQuiet(int code)
{
    state_ = lsBaudResync;
    arrivedDuringResync_ = false;
    if (FallQuietBeforeTry(code))
        ResyncBaud();
}

bool TComInterface::TriesLeft() const
{
    return (state_ == lsFirstTry && retryAllowed_) || state_ == lsSecondTry;
}

void TComInterface::ErrorReply(int32_t command)
{
    int code = peInvalidData;
    if (command == cmdError) {
        // Only the low byte of the code counts; an error reply that carries no
        // code, or a code whose low byte is 0, still is an error.
        uint8_t low = receiveMessage_.GetDataLength() >= 1 ? receiveMessage_.Data()[0] : 0;
        code = low != 0 ? int(low) : int(peInvalidData);
    }
    ProcessResult(code, command);
}

void TComInterface::ProcessResult(int code, int32_t command)
{
    switch (state_) {
    case lsNothingSent:
    case lsIdle:
    case lsFailed:
    case lsSettling:
        return;

    case lsFirstTry:
    case lsSecondTry:
    case lsThirdTry:
        if (code == peOK) {
            int32_t c = receiveMessage_.GetCommand();
            if (c == cmdMeasValues && !AsksForMeasValues() && StopTalkerAndSendAgain())
                return;
            // Taken as the reply by a request that accepts any, unless it says
            // the request arrived garbled and another try is left.
            if (expectedReplyCommand_ == -1 && TriesLeft() && SaysFrameGarbled(receiveMessage_)) {
                ErrorReply(c);
            } else if (expectedReplyCommand_ == -1 || c == expectedReplyCommand_) {
                state_ = lsIdle;
                port_->DisarmTimer();
                DeliverReply(false);
            } else {
                ErrorReply(c);
            }
            return;
        }
        if (state_ == lsFirstTry) {
            if (!retryAllowed_)
                Fail(code, command);
            else if (modem_ || port_->BaudRate() / 100 == ResyncRate / 100)
                TryAgainWhenQuiet(lsSecondTry, code);
            else
                ResyncWhenQuiet(code);
        } else if (state_ == lsSecondTry) {
            TryAgainWhenQuiet(lsThirdTry, code);
        } else {
            Fail(code, command);
        }
        return;

    case lsCyclicFirstTry:
    case lsCyclicSecondTry:
    case lsCyclicRestarted:
        if (code == peOK) {
            int32_t c = receiveMessage_.GetCommand();
            if (c == cmdAck) {
                state_ = lsCyclicRunning;
                RestartTimer();
            } else if (c == cmdMeasValues && StopTalkerAndSendAgain()) {
                return;
            } else {
                ErrorReply(c);
            }
            return;
        }
        if (state_ == lsCyclicFirstTry)
            TryAgainWhenQuiet(lsCyclicSecondTry, code);
        else
            Fail(code, command);
        return;

    case lsCyclicRunning:
        if (code == peOK) {
            int32_t c = receiveMessage_.GetCommand();
            if (blockReplyCommand_ == -1 || c == blockReplyCommand_) {
                RestartTimer();
                DeliverReply(true);
            } else {
                state_ = lsCyclicRestarted;
                StopTransfer(StopWaitWrongBlockMs);
                if (state_ == lsCyclicRestarted) // not ended meanwhile
                    Transmit();
            }
            return;
        }
        state_ = lsCyclicRestarted;
        StopTransfer(QuietTimeMs());
        if (state_ == lsCyclicRestarted)
            TryAgain(lsCyclicRestarted);
        return;

    case lsBaudResync:
        // The set-baud frame was followed by the baud wait, in which the tool
        // wrote nothing: when nothing came in either and the wait was as long
        // as the line's quiet time, the line is silent already.
        if (code == peNoResponse && !arrivedDuringResync_ && TimerMilliseconds(BaudTimeout) >= QuietTimeMs())
            TryAgain(lsSecondTry);
        else
            TryAgainWhenQuiet(lsSecondTry, code);
        return;
    }
}

} // namespace vexa
