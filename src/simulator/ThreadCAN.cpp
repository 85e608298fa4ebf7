#include "simulator/ThreadCAN.h"

#include "simulator/CanBinding.h"
#include "simulator/DebugLog.h"
#include "simulator/KeepAlive.h"
#include "simulator/engine/CurrentFrame.h"

#include <array>
#include <exception>
#include <limits>

namespace vexa::sim {

TThreadCAN::TThreadCAN(TCanInterface& can, QObject* parent) : QThread(parent), can_(can) {}

TThreadCAN::~TThreadCAN()
{
    Terminate();
    Resume();
    wait();
}

void TThreadCAN::SetRouting(std::function<void(const CanRxFrame&)> routing) { routing_ = std::move(routing); }

void TThreadCAN::SetTimers(std::function<std::optional<TimerClock::time_point>(TimerClock::time_point)> timers)
{
    timers_ = std::move(timers);
}

const CanRxFrame* TThreadCAN::CurrentFrame() { return sim::CurrentFrame(); }

int TThreadCAN::NextWaitMs(TimerClock::time_point quietUntil)
{
    const TimerClock::time_point now = TimerClock::now();
    TimerClock::time_point until = quietUntil;
    if (timers_)
        if (const auto next = timers_(now))
            until = std::min(until, *next);
    if (until <= now)
        return 0;
    // Rounded up: a wait never ends just before the time it waits for.
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(until - now).count());
}

void TThreadCAN::StartRun()
{
    if (isRunning())
        return;
    terminate_.store(false);
    pollOutstanding_.store(false);
    ignoredExtended_.store(0);
    lastFrameWasNetworkCommand_ = false;
    reportedOpening_ = 0;
    // The first level of a run is always reported: the window may still show
    // the -1 of the run before.
    lastTraffic_ = std::numeric_limits<int>::min();
    {
        std::lock_guard<std::mutex> lock(pauseMutex_);
        pauseRequested_ = false;
        paused_ = false;
    }
    ++run_;
    start(QThread::TimeCriticalPriority);
}

void TThreadCAN::Terminate()
{
    terminate_.store(true);
    {
        std::lock_guard<std::mutex> lock(pauseMutex_);
        pauseChanged_.notify_all();
    }
    can_.Wake();
}

void TThreadCAN::Pause()
{
    std::unique_lock<std::mutex> lock(pauseMutex_);
    pauseRequested_ = true;
    pauseChanged_.notify_all();
    lock.unlock();
    can_.Wake();
    lock.lock();
    // Only the current pass is waited for; a thread that has ended or never
    // ran is paused already.
    while (!paused_ && isRunning())
        pauseChanged_.wait_for(lock, std::chrono::milliseconds(10));
}

void TThreadCAN::Resume()
{
    std::lock_guard<std::mutex> lock(pauseMutex_);
    pauseRequested_ = false;
    pauseChanged_.notify_all();
}

bool TThreadCAN::Paused() const
{
    std::lock_guard<std::mutex> lock(pauseMutex_);
    return paused_ || (pauseRequested_ && !isRunning());
}

void TThreadCAN::HonourPause()
{
    std::unique_lock<std::mutex> lock(pauseMutex_);
    if (!pauseRequested_)
        return;
    paused_ = true;
    pauseChanged_.notify_all();
    pauseChanged_.wait(lock, [this] { return !pauseRequested_ || terminate_.load(); });
    paused_ = false;
}

void TThreadCAN::ReportTraffic(int frames)
{
    // The window repaints only on a change; unchanged levels are not sent.
    if (frames == lastTraffic_)
        return;
    lastTraffic_ = frames;
    emit CanTraffic(frames, run_.load());
}

void TThreadCAN::DispatchFrame(const CanRxFrame& frame)
{
    // The master speaks in 11-bit frames only: a 29-bit frame of another node
    // is never a network command or a module's frame, whatever its number.
    if (frame.Extended) {
        ignoredExtended_.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    // The first frame of each run of network commands (identifier 0) asks the
    // window to poll the spreadsheet inputs, once per master cycle.
    const bool networkCommand = frame.ArbitrationId == 0;
    if (networkCommand != lastFrameWasNetworkCommand_) {
        lastFrameWasNetworkCommand_ = networkCommand;
        if (networkCommand && !pollOutstanding_.exchange(true))
            emit PollRequest(run_.load());
    }
    if (routing_) {
        CurrentFrameScope scope(frame);
        routing_(frame);
    }
}

void TThreadCAN::EndAfterException(const QString& message, TCanStatus lastStatus)
{
    ReportTraffic(-1);
    emit CanStatus(can_.StatusText(lastStatus), run_.load());
    terminate_.store(true);
    try {
        LogIgnoredFrames();
        WriteDebugLine(QStringLiteral("Closing CAN; Exception: ") + message);
        lastStatus = can_.Close();
        WriteDebugLine(QStringLiteral("CAN close: ") + can_.StatusText(lastStatus));
    } catch (...) {
    }
}

void TThreadCAN::run()
{
    TCanStatus lastStatus = TCanStatus::Ok;
    std::array<CanRxFrame, CanReadFrames> buffer;
    try {
        // The keep-alive goes out when the bus has been silent until then.
        TimerClock::time_point quietUntil = TimerClock::now() + std::chrono::milliseconds(CanWaitMs);
        while (!terminate_.load()) {
            HonourPause();
            if (terminate_.load())
                break;
            unsigned found = 0;
            lastStatus = can_.Wait(CanFramesAvailable, NextWaitMs(quietUntil), &found);
            if (!(found & CanFramesAvailable) && lastStatus == TCanStatus::Closed) {
                // The connection has ended: nothing to read or write until the
                // interface is open again, but the timers run on.
                ReportTraffic(0);
                ReportClosed(lastStatus);
                SleepWhileClosed(NextWaitMs(TimerClock::now() + std::chrono::milliseconds(CanWaitMs)));
                quietUntil = TimerClock::now() + std::chrono::milliseconds(CanWaitMs);
                continue;
            }
            if (!(found & CanFramesAvailable)) {
                ReportTraffic(0);
                // A wait cut short to pause or end, or for a timer, is no
                // silence on the bus.
                bool asked = terminate_.load();
                {
                    std::lock_guard<std::mutex> lock(pauseMutex_);
                    asked = asked || pauseRequested_;
                }
                if (!asked && TimerClock::now() >= quietUntil) {
                    SendKeepAlive(can_);
                    quietUntil = TimerClock::now() + std::chrono::milliseconds(CanWaitMs);
                }
                continue;
            }
            int count = 0;
            lastStatus = can_.Read(buffer.data(), CanReadFrames, &count);
            if (lastStatus == TCanStatus::Ok && !terminate_.load()) {
                ReportTraffic(count);
                for (int i = 0; i < count; ++i)
                    DispatchFrame(buffer[static_cast<size_t>(i)]);
            } else {
                ReportTraffic(0);
                if (lastStatus == TCanStatus::Overrun) {
                    can_.Reset();
                    can_.Start();
                }
            }
            quietUntil = TimerClock::now() + std::chrono::milliseconds(CanWaitMs);
        }
    } catch (const std::exception& failure) {
        EndAfterException(QString::fromUtf8(failure.what()), lastStatus);
        return;
    } catch (...) {
        EndAfterException(QStringLiteral("unknown exception"), lastStatus);
        return;
    }
    LogIgnoredFrames();
    ReportTraffic(-1);
    emit CanStatus(can_.StatusText(lastStatus), run_.load());
    terminate_.store(true);
}

void TThreadCAN::ReportClosed(TCanStatus status)
{
    // Each opening that has ended is reported once, also one that opened and
    // ended while the thread slept; an interface open again meanwhile has
    // nothing to report.
    const uint64_t lost = can_.LostOpening();
    if (lost == 0 || lost == reportedOpening_)
        return;
    reportedOpening_ = lost;
    emit CanClosed(can_.StatusText(status), run_.load(), lost);
}

void TThreadCAN::SleepWhileClosed(int ms)
{
    std::unique_lock<std::mutex> lock(pauseMutex_);
    pauseChanged_.wait_for(lock, std::chrono::milliseconds(ms),
                           [this] { return pauseRequested_ || terminate_.load(); });
}

void TThreadCAN::LogIgnoredFrames()
{
    if (const uint64_t ignored = ignoredExtended_.load())
        WriteDebugLine(QStringLiteral("CAN extended frames ignored: ") + QString::number(ignored));
}

} // namespace vexa::sim
