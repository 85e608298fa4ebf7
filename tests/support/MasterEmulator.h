#pragma once
// A master module as the tool meets it on the line: it assembles request frames,
// checks their checksums and answers as a master does (identification, the baud
// switch, acknowledges, the measuring stream until the stop frame, error replies
// for what it does not know). Faults can be injected into its next outgoing
// frames. It runs on any host that can send bytes and schedule work: the fake
// port's virtual clock, or a pseudo-terminal in real time.

#include "model/IDPMsg.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace vexa::test {

// What the emulator needs from its surroundings.
class TEmulatorHost {
public:
    virtual ~TEmulatorHost() = default;
    virtual int64_t NowUs() const = 0;
    // Puts bytes on the line at the emulator's current rate, after what is queued.
    virtual void SendBytes(const std::vector<uint8_t>& bytes) = 0;
    // Runs fn after the given time.
    virtual void After(int64_t delayUs, std::function<void()> fn) = 0;
};

enum class TFaultKind {
    IgnoreRequest,  // the next request is not seen at all (taken at its arrival)
    NoReply,        // the frame is lost on its way
    BadChecksum,    // the checksum byte is wrong
    OversizeLength, // the header claims 1496 data bytes, and that many follow
    CommandZero,    // the command is 0 (checksum right)
    SplitFrame,     // the frame goes out in Parts pieces, DelayUs apart
    Delay,          // the frame goes out DelayUs late
    ErrorReply,     // an error reply with Code goes out instead
    WrongCommand,   // the command is replaced by Code (checksum right)
};

struct TFault {
    TFaultKind Kind = TFaultKind::NoReply;
    int64_t DelayUs = 0;
    int Parts = 2;
    uint16_t Code = 0;
};

struct TMasterIdentity {
    uint8_t ProtocolMajor = 6;
    uint8_t ProtocolMinor = 0;
    uint16_t OsId = 10001;
    uint8_t SoftwareMajor = 3;
    uint8_t SoftwareMinor = 12;
    bool HoldsApplication = false;
};

class TMasterEmulator {
public:
    explicit TMasterEmulator(TEmulatorHost& host);

    TMasterIdentity Identity;
    // Time between two frames of the measuring stream.
    int64_t StreamPeriodUs = 20'000;
    // Data length of each stream frame (at least 4: a running count comes first).
    uint16_t StreamFrameLength = 8;
    // A master drops a request whose bytes stop coming: once the line has
    // been silent for this long, an incomplete frame is dropped, and what comes
    // next starts a new frame. 0 keeps an incomplete frame until its rest
    // arrives, however late.
    int64_t FrameGapUs = 50'000;
    // How long the master thinks before it answers.
    int64_t TurnaroundUs = 0;

    int32_t BaudRate() const { return baud_; }
    void SetBaudRate(int32_t rate) { baud_ = rate; }

    // Bytes from the tool.
    void Receive(std::span<const uint8_t> bytes);

    // The reply to a command (instead of the built-in behaviour).
    void SetAnswer(uint16_t command, const TIDPMsg& reply) { answers_[command] = reply; }
    // Behaviour taught from elsewhere (for example the application-code check):
    // consulted first, in the order added, for every request but the baud switch,
    // the stop frame, acknowledges and error replies; a handler that returns a
    // reply answers the request.
    using TRequestHandler = std::function<std::optional<TIDPMsg>(const TIDPMsg& request)>;
    void AddHandler(TRequestHandler handler) { handlers_.push_back(std::move(handler)); }
    // Takes the incoming bytes before the frame assembler while it returns true
    // (the boot mode of a system-software update).
    std::function<bool(std::span<const uint8_t> bytes)> RawReceiver;
    // Faults for the next outgoing frames, one frame each, in order.
    void InjectFault(const TFault& fault, int frames = 1);
    // The next requests of that command are not seen at all.
    void IgnoreCommand(uint16_t command, int times) { ignored_[command] = times; }

    // What arrived: good request frames in order, and bad ones.
    const std::vector<TIDPMsg>& Requests() const { return requests_; }
    int RequestCount(uint16_t command) const;
    int BadFrames() const { return badFrames_; }
    // Incomplete frames dropped after a silence.
    int DroppedFrames() const { return droppedFrames_; }
    // Told of each incomplete frame dropped, with the bytes it had.
    std::function<void(size_t bytes)> FrameDropped;
    bool Streaming() const { return streaming_; }
    // The stream goes quiet for a while (the master busy elsewhere).
    void PauseStream(int64_t durationUs) { streamPausedUntilUs_ = host_.NowUs() + durationUs; }
    int StreamFramesSent() const { return streamCount_; }
    // The frames of the measuring stream, made from the request that started
    // it and the number of master cycles (StreamPeriodUs each) since the first
    // frame, instead of a running count. Such a stream sends a frame at the
    // first cycle after the line is free again; a host that runs late sends
    // the frames of the cycles it missed at once, none left out.
    using TStreamSource = std::function<TIDPMsg(const TIDPMsg& request, int cycle)>;
    void SetStreamSource(TStreamSource source) { streamSource_ = std::move(source); }

private:
    void Handle(const TIDPMsg& request);
    void Reply(TIDPMsg reply, int64_t delayUs);
    void SendFrame(std::vector<uint8_t> frame, int64_t delayUs);
    void StreamNext(uint64_t generation);
    // Drops the incomplete frame when nothing came in since arrival.
    void DropAfterSilence(uint64_t arrival);

    TEmulatorHost& host_;
    int32_t baud_ = 57600;
    std::vector<uint8_t> pending_;
    // Counts the arrivals of bytes from the tool.
    uint64_t arrivals_ = 0;
    int droppedFrames_ = 0;
    std::map<uint16_t, TIDPMsg> answers_;
    std::vector<TRequestHandler> handlers_;
    std::deque<TFault> faults_;
    std::map<uint16_t, int> ignored_;
    std::vector<TIDPMsg> requests_;
    int badFrames_ = 0;
    bool streaming_ = false;
    uint64_t streamGeneration_ = 0;
    int streamCount_ = 0;
    int streamIndex_ = 0;
    // When the stream's first frame was due.
    int64_t streamStartUs_ = 0;
    TIDPMsg streamRequest_{0};
    TStreamSource streamSource_;
    int64_t streamPausedUntilUs_ = 0;
};

// The rate a set-baud code stands for (0 for an unknown code).
int32_t RateOfBaudCode(uint8_t code);

} // namespace vexa::test
