/*
 * Runs the master-module emulator on the master end of a pseudo-terminal, on one thread that waits
 * for the tool's bytes, fires due timers in time order and writes queued output. The emulator's
 * SendBytes and After calls fill output_ and timers_, which Run reads and changes while holding
 * mutex_; DropModemCall and Locked take the same lock from other threads. Output leaves at ten bit
 * times a byte, counted from nextByteUs_, and paced input is held back the same way as a timer.
 * HangUp and the destructor stop the thread before closing the master end.
 */
#include "PtyMasterEmulator.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace vexa::test {

namespace {

int64_t SteadyUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

TPtyMasterEmulator::TPtyMasterEmulator(bool paced) : paced_(paced), emulator_(*this)
{
    emulator_.FrameGapUs = DefaultFrameGapUs;
    char name[256] = {};
    if (::openpty(&masterFd_, &slaveFd_, name, nullptr, nullptr) != 0)
        throw std::runtime_error(std::string("openpty failed: ") + std::strerror(errno));
    slavePath_ = name;
    // Raw mode turns off echo and line editing on the slave end, so bytes pass unchanged both
    // ways.
    termios raw{};
    ::tcgetattr(slaveFd_, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slaveFd_, TCSANOW, &raw);
    ::fcntl(masterFd_, F_SETFL, ::fcntl(masterFd_, F_GETFL) | O_NONBLOCK);
}

TPtyMasterEmulator::~TPtyMasterEmulator()
{
    Stop();
    if (masterFd_ >= 0)
        ::close(masterFd_);
    // The slave end stays open until now so the tool's closing never ends the line.
    ::close(slaveFd_);
}

TModemFront& TPtyMasterEmulator::UseModemFront()
{
    if (!front_)
        front_ = std::make_unique<TModemFront>(*this, emulator_);
    return *front_;
}

void TPtyMasterEmulator::DropModemCall()
{
    if (front_) {
        std::lock_guard<std::mutex> lock(mutex_);
        front_->DropCall();
        // A due time a thousand seconds ahead makes the paced count cover the whole queue, so the
        // modem's reply goes out before the line closes. The lock ends before HangUp, whose Stop
        // joins a thread that takes mutex_.
        WriteDue(SteadyUs() + 1'000'000'000);
    }
    HangUp();
}

void TPtyMasterEmulator::Start()
{
    // A second Start leaves the running thread as it is.
    if (thread_.joinable())
        return;
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
}

void TPtyMasterEmulator::Stop()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

void TPtyMasterEmulator::HangUp()
{
    // The thread is joined first, so it is not polling or writing masterFd_ when that is closed.
    Stop();
    if (masterFd_ >= 0)
        ::close(masterFd_);
    masterFd_ = -1;
}

int64_t TPtyMasterEmulator::NowUs() const
{
    return SteadyUs();
}

void TPtyMasterEmulator::MarkSilences()
{
    std::lock_guard<std::mutex> lock(mutex_);
    lastWriteUs_ = SteadyUs();
    longestSilenceUs_ = 0;
}

void TPtyMasterEmulator::SendBytes(const std::vector<uint8_t>& bytes)
{
    // After an idle queue, pacing restarts from now. Otherwise an old nextByteUs_ one second back
    // at 57600 baud (173 µs a byte) would let 1'000'000 / 173 + 1 = 5781 bytes out at once.
    if (output_.empty())
        nextByteUs_ = std::max(nextByteUs_, SteadyUs());
    output_.insert(output_.end(), bytes.begin(), bytes.end());
}

void TPtyMasterEmulator::After(int64_t delayUs, std::function<void()> fn)
{
    timers_.emplace(SteadyUs() + delayUs, std::move(fn));
}

int64_t TPtyMasterEmulator::NextDeadline() const
{
    // The 20 ms cap makes Run see stop_ within about that long.
    int64_t deadline = SteadyUs() + 20'000;
    if (!timers_.empty())
        deadline = std::min(deadline, timers_.begin()->first);
    if (!output_.empty())
        deadline = std::min(deadline, paced_ ? nextByteUs_ : SteadyUs());
    return deadline;
}

void TPtyMasterEmulator::WriteDue(int64_t now)
{
    if (output_.empty())
        return;
    size_t count = output_.size();
    int64_t byteUs = 10'000'000 / std::max(emulator_.BaudRate(), 1);
    if (paced_) {
        if (now < nextByteUs_)
            return;
        // Only the bytes whose time has come go out: 500 µs past nextByteUs_ at 173 µs a byte
        // gives 500 / 173 + 1 = 3 bytes.
        count = std::min<size_t>(count, size_t((now - nextByteUs_) / byteUs) + 1);
    }
    std::vector<uint8_t> chunk(output_.begin(), output_.begin() + static_cast<std::ptrdiff_t>(count));
    ssize_t written = ::write(masterFd_, chunk.data(), chunk.size());
    // Bytes that were not written stay queued for the next pass.
    if (written <= 0)
        return;
    output_.erase(output_.begin(), output_.begin() + written);
    bytesToTool_ += uint64_t(written);
    const int64_t wroteUs = SteadyUs();
    longestSilenceUs_ = std::max<int64_t>(longestSilenceUs_, wroteUs - lastWriteUs_);
    lastWriteUs_ = wroteUs;
    nextByteUs_ += int64_t(written) * byteUs;
}

void TPtyMasterEmulator::Deliver(std::span<const uint8_t> bytes)
{
    if (front_)
        front_->Receive(bytes);
    else
        emulator_.Receive(bytes);
}

void TPtyMasterEmulator::Run()
{
    std::vector<uint8_t> buffer(4096);
    while (!stop_) {
        int64_t wait;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The lock is not held during ppoll, so Locked and DropModemCall can run while the
            // thread waits.
            wait = std::max<int64_t>(0, NextDeadline() - SteadyUs());
        }
        pollfd fd{masterFd_, POLLIN, 0};
        timespec timeout{static_cast<time_t>(wait / 1'000'000), static_cast<long>((wait % 1'000'000) * 1000)};
        int ready = ::ppoll(&fd, 1, &timeout, nullptr);
        std::lock_guard<std::mutex> lock(mutex_);
        if (ready > 0 && (fd.revents & POLLIN)) {
            ssize_t n = ::read(masterFd_, buffer.data(), buffer.size());
            if (n > 0) {
                bytesFromTool_ += uint64_t(n);
                const std::span<const uint8_t> bytes(buffer.data(), size_t(n));
                if (pacedInput_) {
                    const int64_t byteUs = 10'000'000 / std::max(emulator_.BaudRate(), 1);
                    // Blocks queue behind each other: 10 bytes at 173 µs each are delivered 1730
                    // µs after the later of now and the previous block's end.
                    inputFreeUs_ = std::max(inputFreeUs_, SteadyUs()) + int64_t(n) * byteUs;
                    // The block is copied because buffer is reused by the next read.
                    timers_.emplace(inputFreeUs_, [this, block = std::vector<uint8_t>(bytes.begin(), bytes.end())] {
                        Deliver(block);
                    });
                } else {
                    Deliver(bytes);
                }
            }
        }
        int64_t now = SteadyUs();
        while (!timers_.empty() && timers_.begin()->first <= now) {
            // Each timer is taken out of the map before it runs, so it runs only once, whatever
            // timers it adds.
            std::function<void()> fn = std::move(timers_.begin()->second);
            timers_.erase(timers_.begin());
            fn();
        }
        WriteDue(SteadyUs());
    }
}

} // namespace vexa::test
