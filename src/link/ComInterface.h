#pragma once
// The one link between the tool and a master module: sends protocol frames over
// the port, assembles and checks the frames that come back, times the reply,
// tries a request up to three times (letting the line fall silent before each
// try again, and resynchronising the master's baud rate before the second),
// runs cyclic block requests for measuring, and hands
// every result to a receiver. The transfers use the two blocking operations,
// which a derived class (the handheld plug-in's responder) may answer itself.

#include "link/LinkPort.h"
#include "link/LinkSettings.h"
#include "link/Receiver.h"
#include "model/IDPMsg.h"

#include <QObject>
#include <QSettings>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace vexa {

class TComInterface;

// The program's link (made by the start-up, freed at shutdown); nullptr when none.
extern TComInterface* ComInterface;
// The serial port is open.
extern bool LinkOnline;
// Time-outs in milliseconds as read from the settings, and the extra reply time
// that ordinary requests pass.
extern uint32_t NormalTimeout;
extern uint32_t BaudTimeout;
extern uint32_t FlashTimeout;
extern uint32_t ReplyTimeout;

// The error reply "No response from VEXA system" (command cmdError, code 6).
const TIDPMsg& NoResponseReply();

// A request refused while another waits for its reply.
inline constexpr const char* AlreadyRunningText =
    "A request to the VEXA system is still running. Please wait until it has ended.";

// Request states.
enum TLinkState : uint8_t {
    lsNothingSent = 0,
    lsIdle = 1,
    lsFailed = 2,
    lsFirstTry = 3,
    lsSecondTry = 4,
    lsThirdTry = 5,
    lsCyclicFirstTry = 6,
    lsCyclicSecondTry = 7,
    lsCyclicRunning = 8,
    lsCyclicRestarted = 9,
    lsBaudResync = 10,
    // A request waits for the line to fall quiet (after the stop frame)
    // before its first frame goes out.
    lsSettling = 11,
};

class TComInterface : public QObject {
    Q_OBJECT
public:
    // Reads the "Communication" settings and opens the configured port at once.
    // When the port cannot be opened the link is made all the same and stays
    // offline; unless silent the user is told why.
    TComInterface(std::unique_ptr<TLinkPort> port, QSettings& settings, bool silent, QObject* parent = nullptr);
    ~TComInterface() override;

    // The link on the configured serial port of the tool's settings.
    static std::unique_ptr<TComInterface> CreateOnSerialPort(QSettings& settings, bool silent);

    // Whether the port opened when the link was made, and when it did not, the
    // text that says why ("Port is missing", "Port is busy" or the port's own).
    // A silent link leaves telling the user to its maker.
    TPortOpenResult StartOpenResult() const { return startOpenResult_; }
    QString StartOpenFailure() const { return startOpenFailure_; }

    // Port and line
    QString GetComPort() const { return comPort_; }
    // A device path or an old port number; failures go to OnStatus.
    void SetComPort(const QString& comPort);
    // Opens the port when it is closed (a port chosen while offline); Opened
    // when it is open afterwards, else why not with its text in failure.
    TPortOpenResult OpenIfClosed(QString& failure);
    // The text of a protocol error code as the user reads it: a lost contact
    // names the port it was lost on.
    std::string ErrorText(int code) const;
    int32_t GetBaudRate() const;
    void SetBaudRate(int32_t rate);
    bool IsOpen() const { return port_->IsOpen(); }
    void SetOpen(bool open);
    bool IsModem() const { return modem_; }
    // A blocking request waits for its reply (the event loop runs meanwhile).
    bool Waiting() const { return waiting_; }
    // The modem layer reports its connection (rate 0 while not connected).
    void SetModemConnection(bool modem, int32_t connectionRate);
    // A modem connection ended by itself: back to the serial settings.
    void ModemClosed(QSettings& settings);
    // Detaches the link from the port's notices (while the tool closes, and while
    // the modem speaks its commands on the port); ReconnectEvents attaches it again.
    void DisconnectEvents();
    void ReconnectEvents();
    TLinkPort& Port() { return *port_; }
    // While raw, the frame assembler leaves incoming bytes to whoever reads the
    // port directly (the boot-mode download).
    void SetRawMode(bool raw);

    // Counters and state
    void ResetCounters();
    uint32_t RetryCount() const { return retryCount_; }
    uint32_t FrameCount() const { return frameCount_; }
    TLinkState State() const { return state_; }
    uint32_t CurrentTimeout() const { return currentTimeout_; }
    const std::array<uint8_t, 6>& SetBaudFrame() const { return setBaudFrame_; }

    // Requests (asynchronous; the result goes to the receiver). replyCommand -1
    // accepts any command. Both raise ECommError while a blocking operation waits.
    // Where something may be talking (a cyclic request runs, input came while
    // no request ran, a stop frame could not be written), the request first
    // settles the line: the stop frame goes out at once and the request waits,
    // in its own state and without a wait of its own, until the line has
    // fallen quiet; then its frame goes out. A request started meanwhile takes
    // that over; StopCyclicRequest, RemoveReceiver of its receiver, and an
    // abort of the running transfer while a blocking operation waits for it,
    // end it unsent.
    void StartRequest(const TIDPMsg& msg, TReceiver* receiver, int32_t replyCommand, uint32_t extraTimeout);
    void StartCyclicRequest(const TIDPMsg& msg, TReceiver* receiver, int32_t replyCommand, int32_t blockReplyCommand,
                            uint32_t extraTimeout);
    // Ends a cyclic request (or one still settling the line) at once: the stop
    // frame goes out and the line falls quiet as a state of the link, driven by
    // the port's events with no wait of its own. What comes in meanwhile is
    // thrown away. A request started meanwhile settles before its frame goes
    // out: on a line quiet since the stop frame, for the rest of that time
    // (without a second stop frame while it stays quiet); on a line that
    // talks after the stop frame, or when it could not be written, with a
    // stop frame of its own. Does nothing while a blocking operation waits.
    void StopCyclicRequest();
    // The line falls quiet after a stop frame.
    bool FallingQuiet() const { return fallingQuiet_; }
    // A wait runs the event loop inside the link (the retry's quiet wait, the
    // wait after a stop frame): the program takes no other request meanwhile.
    bool RunsNestedWait() const { return quieting_ || stoppingRequest_.has_value(); }
    // Writes the stop frame, waits (handling events, ignoring what arrives) and
    // flushes the input. A request started during the wait ends both: what
    // comes in after it is its reply. The state is not changed.
    void StopTransfer(uint32_t waitMs);
    // The receiver gets nothing more; a request of it that still settles the
    // line is never sent.
    void RemoveReceiver(TReceiver* receiver);

    // Sends msg and waits for any reply (an error reply included); nullptr after a
    // failure. The reply belongs to the link and stays valid until the next request.
    // Both blocking operations raise EOperationCancelled "Transmission aborted"
    // when the running transfer is aborted while the request still settles the
    // line: it is never sent.
    virtual const TIDPMsg* SendAndWait(const TIDPMsg& msg, uint32_t extraTimeout, bool retry);
    // Sends msg and waits for the reply command (-1 any, 0xFFFF the acknowledge);
    // a failure, or an error reply to a request expecting another command, raises
    // ECommError with the protocol error text.
    virtual const TIDPMsg& SendAndWaitOrRaise(const TIDPMsg& msg, int32_t replyCommand, uint32_t extraTimeout,
                                              bool retry);

    // A link that answers from a handheld's records instead of a master: some
    // of its replies carry less than a master's (the transfers accept that).
    virtual bool AnswersFromHandheld() const { return false; }

    // Identifies the master: its model (by the id of its system software), its
    // protocol version and, below protocol 6.00, the application code it holds.
    // masterType is the assumed master type (0-10) or UnknownMasterType; on
    // return it holds the master's type. exact asks for the protocol version to
    // be exactly the expected one (an older master passes otherwise). Sets
    // ConnectedIdpVersion and ReplyTimeout. Raises ECommError (no reply), EIdError
    // (another or an unknown master, or a held application code the user cannot
    // give) or EVersionError. Sends only through SendAndWaitOrRaise, so a derived
    // link answers it too. The reply belongs to the link.
    const TIDPMsg& IdentifyMaster(bool exact, int& masterType);

signals:
    void OnOpenChanged(bool open);
    void OnStatus(const QString& text);
    void OnBaudChanged(int32_t baud);
    void OnRetry(uint32_t count);
    void OnPackage(uint32_t count);

private:
    void DataAvailable();
    // Flushes what came in and starts a frame afresh.
    void ForgetInput();
    // Starts a frame afresh (what came in stays to be read).
    void ForgetFrame();
    // Part of a frame is in (waiting bytes of it not yet read): the time-out
    // starts again, but never beyond the frame's bound, at which the frame is
    // no reply.
    void WaitForRestOfFrame(size_t waiting);
    // A header declared more data than a frame holds.
    void RefuseDeclaredLength();
    // A failure of the current try would end the request (no try is left).
    bool FailureEndsRequest() const;
    void FrameReceived();
    void TimerExpired();
    void LineError();
    void PortOpenClose(bool open);

    void ApplySettings(const TLinkSettings& settings);
    bool OpenPort(QString& failureText, TPortOpenResult& result);
    void BeginRequest(const TIDPMsg& msg, TReceiver* receiver, int32_t replyCommand, uint32_t extraTimeout);
    void SetCurrentReceiver(TReceiver* receiver);
    void CheckNotWaiting() const;
    void WaitForInternalReceiver();
    bool Transmit();
    bool WriteSlowly(std::span<const uint8_t> bytes);
    void ResyncBaud();
    void ProcessResult(int code, int32_t command);
    void ErrorReply(int32_t command);
    void TryAgain(TLinkState state);
    // The silence before a request is sent again: 260 ms on a serial line,
    // 1500 ms over a modem.
    uint32_t QuietTimeMs() const;
    // How long the line is given at most to fall silent after a try that
    // failed with code: QuietWaitsAtMost quiet times, and after a header of an
    // impossible length the line time of the largest frame too.
    uint32_t QuietWaitAtMostMs(int code) const;
    // Lets the line fall silent before a frame is sent again: writes nothing and
    // flushes what comes in until nothing has come for the quiet time (at most
    // atMostMs in all), then flushes the input. A master drops the frame
    // it was reading when a stall cut it, and late replies, or what the master
    // answered to the rest of a cut frame, are never taken for the reply to the
    // next try. False when the request ended (or another took its place) meanwhile.
    bool LetLineFallQuiet(uint32_t atMostMs);
    // Lets the line fall quiet before a try (code is the failure of the try
    // before); a line that keeps talking is told to stop. False as for
    // LetLineFallQuiet.
    bool FallQuietBeforeTry(int code);
    // After a wait in which another request started: what came in is read as
    // that request's.
    void TakeOverInput();
    // StopTransfer waits, and no request has started since its stop frame.
    bool Stopping() const;
    // Writes the stop frame; when it cannot reach the master, the line is
    // left unsettled and the result is false.
    bool WriteStopFrame();
    // A master may be talking that no request asked (a measuring stream that
    // a tool left running when it ended, or lost its port, or the cyclic
    // request a new request replaces): before the new request goes out, it is
    // told to stop and the line falls quiet. Looked at before the new request
    // begins.
    bool LineNeedsSettling();
    // Sends the request just begun, or lets it settle the line first (or take
    // over the settling of the request it replaced).
    void SendOrSettle(TLinkState firstTry, bool settle);
    void BeginSettling(TLinkState firstTry);
    // The settling request writes a stop frame of its own; the line is given
    // its whole time to fall quiet from now.
    void WriteSettleStop();
    // The settling request ends without being sent (its transfer was
    // aborted); the line goes on falling quiet.
    void EndSettlingUnsent();
    // The quiet time starts again from the last input (never beyond the
    // settle's bound).
    void ArmSettleTimer();
    // Input came while settling or falling quiet: it is thrown away and the
    // quiet time starts again.
    void QuietInputArrived();
    // The line was quiet for the quiet time, or its time is up: the frame goes out.
    void SettleTimerExpired();
    // The line falls quiet after the stop frame of a request that ended.
    void BeginFallingQuiet();
    void FallQuietTimerExpired();
    // Falling quiet ends unfinished (the port closed, its events detached, raw
    // mode): the next request settles the line.
    void EndFallingQuiet();
    // Tells the master to stop talking and lets the line fall quiet; false
    // when the request ended (or another took its place) meanwhile.
    bool StopTalker();
    // The running request asks for measured values (a single value), so that
    // a message of them may be its reply.
    bool AsksForMeasValues() const;
    // A message came that the running request did not ask for: the master is
    // told to stop and the request is sent again, once per request. False
    // when the request was already sent again so.
    bool StopTalkerAndSendAgain();
    void TryAgainWhenQuiet(TLinkState state, int code);
    // Enters the baud resynchronisation once the line is silent.
    void ResyncWhenQuiet(int code);
    // The current try of a single request is not its last.
    bool TriesLeft() const;
    void Fail(int code, int32_t command);
    // Hands the receive message to the current receiver; a receiver that cannot
    // read it ends a single request with "Invalid data".
    void DeliverReply(bool cyclic);
    void RestartTimer();
    void ArmTimer(uint32_t milliseconds);
    void ConnectPort();

    std::unique_ptr<TLinkPort> port_;
    TReceiver* currentReceiver_ = nullptr;
    TInternalReceiver internalReceiver_;
    uint32_t currentTimeout_ = 0;
    TFrameBuffer transmitBuffer_{};
    uint16_t transmitSize_ = 0;
    TLinkState state_ = lsNothingSent;
    std::array<uint8_t, 6> setBaudFrame_{};
    uint32_t retryCount_ = 0;
    uint32_t frameCount_ = 0;
    bool headerReceived_ = false;
    // Bytes left unread, as the part of a frame, when the input was last looked at.
    size_t unreadLookedAt_ = 0;
    // When the frame coming in must be whole: when its first bytes were seen,
    // plus the reply time-out and the line time of the largest frame. None
    // until a frame begins.
    std::optional<int64_t> frameDeadlineMs_;
    bool retryAllowed_ = false;
    uint16_t receivedCommand_ = 0;
    uint16_t receivedLength_ = 0;
    std::array<uint8_t, MaxDataLength + 1> receiveBuffer_{};
    TIDPMsg receiveMessage_{0xFFFF};
    int32_t configuredRate_ = DefaultBaudRate;
    int32_t expectedReplyCommand_ = -1;
    int32_t blockReplyCommand_ = -1;
    QString comPort_;
    TPortOpenResult startOpenResult_ = TPortOpenResult::Opened;
    QString startOpenFailure_;
    bool modem_ = false;
    int32_t modemRate_ = 0;
    // A blocking operation is waiting for its reply.
    bool waiting_ = false;
    // StopTransfer is waiting for the line to go quiet after the stop of this
    // request; what comes in meanwhile is thrown away unless another request
    // has started since.
    std::optional<uint64_t> stoppingRequest_;
    // LetLineFallQuiet is waiting, and whether its time is up.
    bool quieting_ = false;
    bool quietTimeUp_ = false;
    // Something came in during the baud resynchronisation.
    bool arrivedDuringResync_ = false;
    // Something may talk on the line that no request asked for: input came
    // while no request ran, a stop frame could not be written, or the port
    // closed while the master was streaming. The next request stops it first.
    bool lineUnsettled_ = false;
    // The running request has had the line settled for it.
    bool settledForRequest_ = false;
    // While settling: the state the request's first frame enters, and when
    // the line is given up waiting for (a line that keeps talking gets the
    // frame all the same).
    TLinkState settleFirstTry_ = lsFirstTry;
    int64_t settleEndMs_ = 0;
    // When the line was last heard (or the stop frame went out) while settling
    // or falling quiet.
    int64_t quietSinceMs_ = 0;
    // A stop frame is out and no request runs: the line falls quiet until the
    // quiet time passed with nothing heard (at most until settleEndMs_).
    bool fallingQuiet_ = false;
    // While falling quiet: the stop frame could not be written, or the line
    // talked after it went out, so that the master may never have got it.
    bool stopMayBeUnheard_ = false;
    // The settling request took over the quiet time after the stop frame of
    // a request that ended, and has written no stop frame of its own yet.
    bool settleOnEarlierStop_ = false;
    // The last quiet wait ran out while the line kept talking.
    bool lineKeptTalking_ = false;
    // Counts the requests started, so that a wait knows when another took over.
    uint64_t requestNumber_ = 0;
    bool raw_ = false;
};

} // namespace vexa
