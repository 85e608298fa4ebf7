/*
 * Plays the port against a virtual clock: writes, deliveries, the timer and injected faults are
 * events scheduled on clock_, and the waits run those events instead of sleeping. Writes queue
 * behind outLineFreeUs_ and the peer's bytes behind inLineFreeUs_, so each direction carries one
 * transfer after another at its byte time. Each delivery compares the rates only when its last
 * byte lands, so a rate change while bytes are on the line loses them.
 */
#include "link/FakeLinkPort.h"

#include <algorithm>
#include <stdexcept>

namespace vexa {

TFakeLinkPort::TFakeLinkPort(TVirtualClock& clock, QObject* parent) : TLinkPort(parent), clock_(clock) {}

TPortOpenResult TFakeLinkPort::Open(QString& errorText)
{
    // openResult_ stays set, so every open fails the same way until the test sets Opened again; a
    // failing open leaves an already open port open.
    switch (openResult_) {
    case TPortOpenResult::Opened:
        break;
    case TPortOpenResult::Missing:
        errorText = QStringLiteral("No such file or directory");
        return openResult_;
    case TPortOpenResult::Busy:
        errorText = QStringLiteral("Device or resource busy");
        return openResult_;
    case TPortOpenResult::Failed:
        errorText = QStringLiteral("Input/output error");
        return openResult_;
    }
    // Opening an open port sends no signals; DsrChanged follows OpenChanged, and only while the
    // peer holds DSR raised.
    if (!open_) {
        open_ = true;
        emit OpenChanged(true);
        if (dsr_)
            emit DsrChanged(true);
    }
    return TPortOpenResult::Opened;
}

void TFakeLinkPort::Close()
{
    if (!open_)
        return;
    // A closed port keeps no armed timer and no unread bytes; DsrChanged(false) comes before
    // OpenChanged(false), the reverse of Open.
    DisarmTimer();
    open_ = false;
    input_.clear();
    if (dsr_)
        emit DsrChanged(false);
    emit OpenChanged(false);
}

void TFakeLinkPort::SetBaudRate(int32_t rate)
{
    baud_ = rate;
    baudChanges_.push_back({clock_.NowUs(), rate});
}

// At 9600 a byte takes 10,000,000 / 9600 = 1041 µs (truncated); a rate of zero or below gives
// zero, so bytes land at once.
int64_t TFakeLinkPort::ByteTimeUs(int32_t rate) const
{
    // Ten bit times per byte (start, eight data bits, stop).
    return rate > 0 ? 10'000'000 / rate : 0;
}

bool TFakeLinkPort::WriteSlowly(std::span<const uint8_t> bytes, int, QString& errorText)
{
    if (!open_ || failWrites_) {
        errorText = open_ ? QStringLiteral("Write error") : QStringLiteral("Port is closed");
        return false;
    }
    std::vector<uint8_t> copy(bytes.begin(), bytes.end());
    // A write begins when the previous one has left the line: ten bytes at 9600 started at 0
    // occupy it until 10410 µs, which is when the peer receives them.
    int64_t start = std::max(clock_.NowUs(), outLineFreeUs_);
    outLineFreeUs_ = start + int64_t(copy.size()) * ByteTimeUs(baud_);
    writes_.push_back({start, baud_, copy});
    if (garbleNextWrite_ && !copy.empty()) {
        garbleNextWrite_ = false;
        copy.back() ^= 0x5A;
    }
    // The write's rate is captured so the peer takes the bytes only if it is at that rate when the
    // last byte ends.
    int32_t rate = baud_;
    clock_.ScheduleAt(outLineFreeUs_, [this, copy = std::move(copy), rate] {
        if (peer_ && peer_->PeerBaudRate() == rate)
            peer_->ReceiveFromTool(copy);
    });
    emit BytesWritten(qint64(bytes.size()));
    return true;
}

void TFakeLinkPort::Drain()
{
    if (outLineFreeUs_ > clock_.NowUs())
        clock_.AdvanceBusy(outLineFreeUs_ - clock_.NowUs());
}

size_t TFakeLinkPort::Read(uint8_t* buffer, size_t count)
{
    size_t n = std::min(count, input_.size());
    std::copy_n(input_.begin(), n, buffer);
    input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
}

void TFakeLinkPort::ArmTimer(uint32_t milliseconds)
{
    DisarmTimer();
    // timer_ is zeroed before TimerExpired, so TimerArmed() is false inside the handlers and a
    // handler may arm the timer again.
    timer_ = clock_.ScheduleAfter(int64_t(milliseconds) * 1000, [this] {
        timer_ = 0;
        emit TimerExpired();
    });
}

void TFakeLinkPort::DisarmTimer()
{
    if (timer_) {
        clock_.Cancel(timer_);
        timer_ = 0;
    }
}

void TFakeLinkPort::WaitUntil(const std::function<bool()>& done)
{
    // Runs the clock's events one at a time; a wait that no pending event could end raises
    // logic_error rather than hanging the test.
    while (!done())
        if (!clock_.RunNext())
            throw std::logic_error("fake port: waiting with nothing left to happen");
}

void TFakeLinkPort::WaitFor(uint32_t milliseconds)
{
    clock_.RunFor(int64_t(milliseconds) * 1000);
}

bool TFakeLinkPort::WaitForInput(uint32_t milliseconds, const std::function<bool()>& stop)
{
    // As the serial port waits: stop() is looked at first, then whenever bytes
    // come in and every StopCheckMs, so what comes in soon after it turned
    // true is there to read when the wait returns.
    const int64_t deadline = clock_.NowUs() + int64_t(milliseconds) * 1000;
    while (input_.empty() && !stop()) {
        const int64_t left = deadline - clock_.NowUs();
        if (left <= 0)
            break;
        bool woken = false;
        const size_t arrived = arrivals_.size();
        const TVirtualClock::TEventId wake =
            clock_.ScheduleAfter(std::min<int64_t>(left, int64_t{StopCheckMs} * 1000), [&woken] { woken = true; });
        // Runs events until the check time or a new block's arrival; the arrival count is watched
        // instead of input_, so a block a DataAvailable handler has already read still ends this
        // round and stop() is looked at again.
        while (!woken && arrivals_.size() == arrived)
            clock_.RunNext();
        // The wake-up captures woken by reference, so after an arrival it is cancelled before that
        // variable goes out of scope.
        if (!woken)
            clock_.Cancel(wake);
    }
    return !input_.empty();
}

bool TFakeLinkPort::SetRts(bool on)
{
    if (rts_ != on) {
        rts_ = on;
        if (OnRtsChanged)
            OnRtsChanged(on);
    }
    return true;
}

void TFakeLinkPort::SendToTool(const std::vector<uint8_t>& bytes, int32_t peerRate)
{
    // The bytes arrive as a serial driver hands them on: a small block at a time,
    // each when its last byte has come in.
    constexpr size_t BlockSize = 64;
    // A send starts after the peer's previous one has finished: 100 bytes at 9600 sent at time 0
    // come in as 64 bytes at 66624 µs and 36 more at 104100 µs.
    int64_t time = std::max(clock_.NowUs(), inLineFreeUs_);
    for (size_t start = 0; start < bytes.size(); start += BlockSize) {
        std::vector<uint8_t> block(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                                   bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), start + BlockSize)));
        time += int64_t(block.size()) * ByteTimeUs(peerRate);
        clock_.ScheduleAt(time, [this, block = std::move(block), peerRate] {
            // A block is lost if the port has been closed or the tool's rate changed while it was
            // on the line.
            if (!open_ || peerRate != baud_)
                return;
            input_.insert(input_.end(), block.begin(), block.end());
            arrivals_.push_back(clock_.NowUs());
            emit DataAvailable();
        });
    }
    inLineFreeUs_ = time;
}

void TFakeLinkPort::InjectLineError(int64_t afterUs)
{
    clock_.ScheduleAfter(afterUs, [this] {
        if (open_)
            emit LineError();
    });
}

void TFakeLinkPort::InjectBreak(int64_t afterUs)
{
    clock_.ScheduleAfter(afterUs, [this] {
        if (!open_)
            return;
        emit LineBreak();
        emit LineError();
    });
}

void TFakeLinkPort::SetDsr(bool on)
{
    if (dsr_ == on)
        return;
    dsr_ = on;
    if (open_)
        emit DsrChanged(on);
}

void TFakeLinkPort::InjectClose(int64_t afterUs)
{
    clock_.ScheduleAfter(afterUs, [this] { Close(); });
}

} // namespace vexa
