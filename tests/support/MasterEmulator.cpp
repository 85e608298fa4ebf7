/*
 * Emulates a master module on a test's fake line. Receive gathers incoming bytes into frames,
 * checks their length and checksum, records each request and passes it to Handle. Handle deals
 * with baud, stop and acknowledge requests itself, then tries the taught handlers in order, then
 * the fixed answers, then its built-in replies. Every reply goes through Reply, which applies the
 * next queued fault, and SendFrame, which sends it at once or after a delay on the host's clock.
 * Streaming of measured values runs from StreamNext timers tagged with a generation number, so a
 * stop or a new request silences timers already scheduled.
 */
#include "MasterEmulator.h"

#include "model/IDPCommands.h"
#include "model/ProtocolErrors.h"

#include <algorithm>

namespace vexa::test {

namespace {


// Recomputes the last byte over the rest of the frame after a fault has rewritten the header, so
// that only the intended fault shows.
void FixChecksum(std::vector<uint8_t>& frame)
{
    frame.back() = FrameChecksum(std::span<const uint8_t>(frame.data(), frame.size() - 1));
}

} // namespace

// Rate for a cmdSetBaud code; an unknown code gives 0, which Handle ignores, keeping the current
// rate.
int32_t RateOfBaudCode(uint8_t code)
{
    switch (code) {
    case 1:
        return 9600;
    case 6:
        return 14400;
    case 2:
        return 19200;
    case 7:
        return 28800;
    case 8:
        return 33600;
    case 4:
        return 57600;
    case 9:
        return 64000;
    case 5:
        return 115200;
    default:
        return 0;
    }
}

TMasterEmulator::TMasterEmulator(TEmulatorHost& host) : host_(host) {}

// Queues the fault once per frame; each handled reply takes one from the front, and an
// IgnoreRequest at the front takes a request instead.
void TMasterEmulator::InjectFault(const TFault& fault, int frames)
{
    for (int i = 0; i < frames; ++i)
        faults_.push_back(fault);
}

int TMasterEmulator::RequestCount(uint16_t command) const
{
    return static_cast<int>(std::count_if(requests_.begin(), requests_.end(),
                                          [command](const TIDPMsg& m) { return m.GetCommand() == command; }));
}

void TMasterEmulator::Receive(std::span<const uint8_t> bytes)
{
    // A raw receiver that takes the bytes also throws away any half-frame gathered before.
    if (RawReceiver && RawReceiver(bytes)) {
        pending_.clear();
        return;
    }
    // Each arrival is numbered, and the silence timer drops pending bytes only if no later arrival
    // came. For bytes at 0 us and 500 us with a 1000 us gap, the first timer sees arrival 1, not
    // 2, and does nothing.
    const uint64_t arrival = ++arrivals_;
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    // Looked at once the line has been silent for the frame gap.
    if (FrameGapUs > 0)
        host_.After(FrameGapUs, [this, arrival] { DropAfterSilence(arrival); });
    while (pending_.size() >= 4) {
        // Header: the command word, then the data length, both low byte first.
        uint16_t command = static_cast<uint16_t>(pending_[0] | (pending_[1] << 8));
        uint16_t length = static_cast<uint16_t>(pending_[2] | (pending_[3] << 8));
        // A length above the maximum gives no place to resynchronise, so the whole buffer is
        // dropped.
        if (length > MaxDataLength) {
            ++badFrames_;
            pending_.clear();
            return;
        }
        // A frame is its data plus FrameOverhead bytes; a partial frame waits for more bytes.
        size_t size = size_t(length) + FrameOverhead;
        if (pending_.size() < size)
            return;
        std::vector<uint8_t> frame(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(size));
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(size));
        // A bad frame is consumed and answered with a checksum error, and parsing goes on with the
        // next bytes.
        if (FrameChecksum(std::span<const uint8_t>(frame.data(), size - 1)) != frame.back()) {
            ++badFrames_;
            TIDPMsg error(cmdError);
            error.SetWord(0, peChecksumError);
            Reply(error, TurnaroundUs);
            continue;
        }
        TIDPMsg request = TIDPMsg::CreateWithData(command, frame.data() + 4, length);
        // Requests are recorded before faults and ignores are applied, so RequestCount counts
        // swallowed requests too.
        requests_.push_back(request);
        if (!faults_.empty() && faults_.front().Kind == TFaultKind::IgnoreRequest) {
            faults_.pop_front();
            continue;
        }
        // ignored_ holds, for each command, how many more requests to swallow.
        if (auto ignored = ignored_.find(command); ignored != ignored_.end() && ignored->second > 0) {
            --ignored->second;
            continue;
        }
        Handle(request);
    }
}

void TMasterEmulator::DropAfterSilence(uint64_t arrival)
{
    if (arrival != arrivals_ || pending_.empty())
        return;
    const size_t size = pending_.size();
    pending_.clear();
    ++droppedFrames_;
    if (FrameDropped)
        FrameDropped(size);
}

void TMasterEmulator::Handle(const TIDPMsg& request)
{
    uint16_t command = request.GetCommand();
    // A baud change is applied without a reply.
    if (command == cmdSetBaud) {
        if (request.GetDataLength() >= 1) {
            int32_t rate = RateOfBaudCode(request.GetByte(0));
            if (rate)
                baud_ = rate;
        }
        return;
    }
    if (command == cmdStop) {
        streaming_ = false;
        // Raising the generation leaves every StreamNext timer already scheduled without effect.
        ++streamGeneration_;
        return;
    }
    // Acknowledges and errors from the tool are never answered.
    if (command == cmdAck || command == cmdError)
        return;
    // The first handler that returns a reply wins, so the order of AddHandler calls matters.
    for (const TRequestHandler& handler : handlers_) {
        if (std::optional<TIDPMsg> reply = handler(request)) {
            Reply(*reply, TurnaroundUs);
            return;
        }
    }
    auto answer = answers_.find(command);
    if (answer != answers_.end()) {
        Reply(answer->second, TurnaroundUs);
        return;
    }
    switch (command) {
    case cmdIdentify: {
        TIDPMsg reply(cmdIdentifyReply);
        reply.SetByte(0, Identity.ProtocolMajor);
        reply.SetByte(1, Identity.ProtocolMinor);
        reply.SetWord(2, Identity.OsId);
        reply.SetByte(4, Identity.SoftwareMajor);
        reply.SetByte(5, Identity.SoftwareMinor);
        reply.SetByte(6, Identity.HoldsApplication ? 1 : 0);
        reply.SetByte(22, 0);
        Reply(reply, TurnaroundUs);
        return;
    }
    case cmdGetModuleStatus: {
        TIDPMsg reply(cmdModuleStatus);
        for (uint16_t i = 0; i < request.GetDataLength(); ++i)
            reply.SetByte(i, request.GetByte(i));
        // The status reply echoes the request's data and appends a fixed 32-bit word after it.
        reply.SetLongInt(request.GetDataLength(), 0x00C0FFEE);
        Reply(reply, TurnaroundUs);
        return;
    }
    case cmdGetMeasValues: {
        // The acknowledge goes out first; the first frame follows one turnaround plus one period
        // later.
        Reply(TIDPMsg(cmdAck), TurnaroundUs);
        streaming_ = true;
        streamRequest_ = request;
        streamIndex_ = 0;
        streamStartUs_ = host_.NowUs() + TurnaroundUs + StreamPeriodUs;
        uint64_t generation = ++streamGeneration_;
        host_.After(TurnaroundUs + StreamPeriodUs, [this, generation] { StreamNext(generation); });
        return;
    }
    default: {
        TIDPMsg error(cmdError);
        error.SetWord(0, peInvalidForm);
        Reply(error, TurnaroundUs);
        return;
    }
    }
}

void TMasterEmulator::StreamNext(uint64_t generation)
{
    if (!streaming_ || generation != streamGeneration_)
        return;
    // During a pause, the next frame is rescheduled for the moment the pause ends.
    if (host_.NowUs() < streamPausedUntilUs_) {
        host_.After(streamPausedUntilUs_ - host_.NowUs(), [this, generation] { StreamNext(generation); });
        return;
    }
    TIDPMsg frame(cmdMeasValues);
    if (streamSource_) {
        frame = streamSource_(streamRequest_, streamIndex_);
    } else {
        // Default frame: at least 4 data bytes, the running count in bytes 0-3, and each byte from
        // 4 on equal to its index.
        uint16_t length = std::max<uint16_t>(StreamFrameLength, 4);
        for (uint16_t i = 4; i < length; ++i)
            frame.SetByte(i, static_cast<uint8_t>(i));
        frame.SetLongInt(0, streamCount_);
    }
    ++streamCount_;
    const uint16_t length = frame.GetDataLength();
    Reply(frame, 0);
    // Wire time at 10 bits per byte: a 20-byte frame at 9600 baud takes 200 bits / 9600 = 20833
    // us. Using max(baud_, 1) avoids a division by zero.
    int64_t wireUs = int64_t(length + FrameOverhead) * 10'000'000 / std::max(baud_, 1);
    if (streamSource_) {
        // A measuring master sends at the first cycle after the line is free
        // again. Cycles are counted from the stream's start, so that the time
        // stamps keep pace with the clock however late a frame went out. The
        // frame went out at its cycle, or when a pause held it: a master has a
        // processor of its own, so a host that runs this late (a busy machine)
        // sends the frames of the cycles it missed back to back instead of
        // leaving them out.
        const int64_t period = std::max<int64_t>(StreamPeriodUs, 1);
        const int64_t now = host_.NowUs();
        const int64_t sentUs = std::max(streamStartUs_ + streamIndex_ * period, streamPausedUntilUs_);
        // The first cycle at or after the line is free, rounded up. With start 0, period 1000,
        // index 2 (sent at 2000) and wire time 1500: (3500 + 999) / 1000 = 4, so the next index is
        // max(3, 4) = 4, at 4000 us.
        const int64_t freeCycle = (sentUs + wireUs - streamStartUs_ + period - 1) / period;
        streamIndex_ = static_cast<int>(std::max<int64_t>(streamIndex_ + 1, freeCycle));
        // The delay is clamped at 0, so cycles already past are sent at once, one after the other.
        host_.After(std::max<int64_t>(streamStartUs_ + streamIndex_ * period - now, 0),
                    [this, generation] { StreamNext(generation); });
        return;
    }
    // Without a source, the next frame comes one period after this frame's wire time.
    host_.After(wireUs + StreamPeriodUs, [this, generation] { StreamNext(generation); });
}

void TMasterEmulator::Reply(TIDPMsg reply, int64_t delayUs)
{
    std::vector<uint8_t> frame = reply.Frame();
    if (faults_.empty()) {
        SendFrame(std::move(frame), delayUs);
        return;
    }
    TFault fault = faults_.front();
    faults_.pop_front();
    switch (fault.Kind) {
    // Both kinds drop the reply entirely.
    case TFaultKind::IgnoreRequest:
    case TFaultKind::NoReply:
        return;
    case TFaultKind::BadChecksum:
        // Only the checksum byte is spoiled.
        frame.back() ^= 0x5A;
        break;
    case TFaultKind::OversizeLength: {
        // An all-zero frame whose length field is one above the maximum, with its checksum fixed
        // so that only the length is wrong.
        frame.assign(size_t(MaxDataLength) + 1 + FrameOverhead, 0);
        frame[0] = static_cast<uint8_t>(reply.GetCommand());
        frame[1] = static_cast<uint8_t>(reply.GetCommand() >> 8);
        frame[2] = static_cast<uint8_t>((MaxDataLength + 1) & 0xFF);
        frame[3] = static_cast<uint8_t>((MaxDataLength + 1) >> 8);
        FixChecksum(frame);
        break;
    }
    case TFaultKind::CommandZero:
        frame[0] = frame[1] = 0;
        FixChecksum(frame);
        break;
    case TFaultKind::WrongCommand:
        frame[0] = static_cast<uint8_t>(fault.Code);
        frame[1] = static_cast<uint8_t>(fault.Code >> 8);
        FixChecksum(frame);
        break;
    // The reply is replaced by an error reply with the fault's code.
    case TFaultKind::ErrorReply: {
        TIDPMsg error(cmdError);
        error.SetWord(0, fault.Code);
        frame = error.Frame();
        break;
    }
    case TFaultKind::Delay:
        // The fault's delay is added to the turnaround.
        delayUs += fault.DelayUs;
        break;
    case TFaultKind::SplitFrame: {
        int parts = std::max(fault.Parts, 1);
        // Part size by ceiling division: 10 bytes in 3 parts gives parts of 4, 4 and 2 bytes, and
        // part i is sent DelayUs times i later.
        size_t partSize = (frame.size() + size_t(parts) - 1) / size_t(parts);
        for (size_t start = 0, i = 0; start < frame.size(); start += partSize, ++i) {
            std::vector<uint8_t> part(frame.begin() + static_cast<std::ptrdiff_t>(start),
                                      frame.begin() + static_cast<std::ptrdiff_t>(std::min(frame.size(), start + partSize)));
            SendFrame(std::move(part), delayUs + int64_t(i) * fault.DelayUs);
        }
        return;
    }
    }
    SendFrame(std::move(frame), delayUs);
}

void TMasterEmulator::SendFrame(std::vector<uint8_t> frame, int64_t delayUs)
{
    // A zero delay sends at once, as streamed frames do with Reply(frame, 0).
    if (delayUs <= 0) {
        host_.SendBytes(frame);
        return;
    }
    host_.After(delayUs, [this, frame = std::move(frame)] { host_.SendBytes(frame); });
}

} // namespace vexa::test
