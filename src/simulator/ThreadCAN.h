#pragma once
// TThreadCAN: the simulator's receive thread. Each pass waits at most 100 ms
// for frames, reads up to 200 and hands each to the frame routing in this
// thread; a silent pass writes the keep-alive frame. The traffic of each pass
// (-1 when the thread ends), the end status and the request to poll the
// spreadsheet inputs reach the window as queued signals: nothing on this path
// waits for the window. An exception ends the thread, is logged and closes the
// interface.
//
// A closed interface (its connection ended under it) ends no thread: the
// thread says so once for each opening it finds ended (CanClosed, with the
// interface's reason and the opening's number), however short the opening
// was and whether or not the thread saw it open, and, until the interface is
// open again, neither reads nor writes; it sleeps between its timers, at most
// 100 ms at a time, and reads on once the interface is open.
//
// Timers: before each wait the thread runs the timers that are due (the
// simulated modules' watchdogs) and waits no longer than until the next one.
//
// Pause: Pause() asks the thread to stop between two passes (waking its wait)
// and returns once it has; Resume() lets it go on. A thread that is not running
// is paused at once.

#include "platform/can/CanInterface.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

namespace vexa::sim {

inline constexpr int CanWaitMs = 100;
inline constexpr int CanReadFrames = 200;

class TThreadCAN : public QThread {
    Q_OBJECT

public:
    explicit TThreadCAN(TCanInterface& can, QObject* parent = nullptr);
    // Ends the thread and waits for it.
    ~TThreadCAN() override;

    // Where each received frame goes after the poll check (set while the thread
    // is not running or paused).
    void SetRouting(std::function<void(const CanRxFrame&)> routing);
    using TimerClock = std::chrono::steady_clock;
    // Runs the timers due at the time given and returns when the next one is
    // due, if any (set while the thread is not running or paused).
    void SetTimers(std::function<std::optional<TimerClock::time_point>(TimerClock::time_point)> timers);

    // Starts a new run (time-critical priority); the pause and end requests of
    // an earlier run are forgotten.
    void StartRun();
    // The number of the current run: every signal carries the run it comes from.
    int Run() const { return run_.load(); }

    // Asks the thread to end after the current pass, waking its wait.
    void Terminate();
    bool TerminateRequested() const { return terminate_.load(); }

    void Pause();
    void Resume();
    bool Paused() const;

    // The window has handled the poll request: the next one may come.
    void PollDone() { pollOutstanding_.store(false); }

    // Frames with a 29-bit identifier (J1939) read in the current run: none of
    // them is a frame of the master's, so they are neither polled on nor routed.
    uint64_t IgnoredExtendedFrames() const { return ignoredExtended_.load(); }

    // The frame being routed, valid only during its routing (on this thread).
    static const CanRxFrame* CurrentFrame();

signals:
    void CanTraffic(int frames, int run);
    void CanStatus(const QString& text, int run);
    // The interface's opening `opening` was found ended (once for each), with
    // the interface's status text.
    void CanClosed(const QString& text, int run, quint64 opening);
    void PollRequest(int run);

protected:
    void run() override;

private:
    void HonourPause();
    int NextWaitMs(TimerClock::time_point quietUntil);
    void ReportTraffic(int frames);
    void DispatchFrame(const CanRxFrame& frame);
    void EndAfterException(const QString& message, TCanStatus lastStatus);
    void LogIgnoredFrames();
    void ReportClosed(TCanStatus status);
    void SleepWhileClosed(int ms);

    TCanInterface& can_;
    std::function<void(const CanRxFrame&)> routing_;
    std::function<std::optional<TimerClock::time_point>(TimerClock::time_point)> timers_;
    std::atomic<int> run_{0};
    std::atomic<bool> terminate_{false};
    std::atomic<bool> pollOutstanding_{false};
    std::atomic<uint64_t> ignoredExtended_{0};
    bool lastFrameWasNetworkCommand_ = false;
    uint64_t reportedOpening_ = 0;
    int lastTraffic_ = 0;

    mutable std::mutex pauseMutex_;
    std::condition_variable pauseChanged_;
    bool pauseRequested_ = false;
    bool paused_ = false;
};

} // namespace vexa::sim
