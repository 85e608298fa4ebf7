#pragma once
// TCanInterface: one connection to a CAN bus through a Qt Serial Bus plug-in
// (SocketCAN adapters and vcan, PEAK adapters), or to Qt's virtual bus over
// TCP on this machine through our own node of it (virtualbus/). Every operation may be called from any thread; the device
// itself lives on the process's CAN driver thread, which takes frames in as
// they arrive, stamps them on the layer's clock and keeps them in a receive
// queue of the configured length (frames beyond it wait in the device until a
// read makes room). A device reports frames only as they arrive, so whenever
// the queue makes room or forgets what it holds (a read, an overrun, Reset,
// Stop) and when it starts again, it takes in at once what the device still
// holds: a device that is full and drops every new frame would otherwise
// never be read again. A device whose connection has ended is read no more:
// what it still holds is forgotten, and the interface is closed.

#include "platform/can/CanConfig.h"
#include "platform/can/CanFrames.h"
#include "platform/can/CanStatus.h"

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

class QCanBusDevice;
class QObject;

namespace vexa {

// What Wait() waits for, and what it found.
enum TCanWaitState : unsigned {
    CanFramesAvailable = 1,  // frames can be read
    CanWriteDone = 2,        // every frame written has gone out
};

class TCanInterface {
public:
    TCanInterface();
    ~TCanInterface();
    TCanInterface(const TCanInterface&) = delete;
    TCanInterface& operator=(const TCanInterface&) = delete;

    // Lines for the program's debug log (for example a bit rate that could not
    // be set, whether a virtual bus is hosted or joined); called on the
    // caller's thread. A virtual bus that Open() hosts keeps the sink as long
    // as the process runs, and the node on a virtual bus as long as it is
    // open; they call it on the CAN driver thread (for a refused line).
    void SetDebugSink(std::function<void(const QString&)> sink);

    // Whether the plug-in is installed, and whether it offers the interface.
    static bool PluginAvailable(const QString& plugin);
    static bool InterfaceExists(const QString& plugin, const QString& name);

    // Closes whatever is open on this object and forgets queued frames.
    TCanStatus ResetInterface();
    // Checks that the plug-in and the interface exist and keeps the settings
    // for Open(). NoDevice when either is missing.
    TCanStatus Configure(const TCanConfig& config);
    // How long an opening waits for a device that connects in the background
    // (the virtual bus connects over TCP and may find a port whose
    // connections hang).
    static constexpr int ConnectTimeoutMs = 1000;

    // Opens the configured interface (setting its bit rate where allowed),
    // starts it and sets its time to 0; returns once the opening is known (at
    // most ConnectTimeoutMs) and writes its notes to the debug sink.
    TCanStatus Open();
    // Begins the same opening and returns at once: it runs on the CAN driver
    // thread, and `done` is called there with its status once it is known (at
    // most ConnectTimeoutMs later), or with Closed on the calling thread when
    // Close(), CancelOpen() or another opening ends it first. Its notes are
    // kept for TakeOpenNotes() rather than written. False (and no call) when
    // the driver thread has ended.
    bool BeginOpen(std::function<void(TCanStatus)> done);
    // Ends an opening under way (its device goes), without waiting for anything.
    void CancelOpen();
    // The notes of the latest opening begun (the bus hosted or joined, a bit
    // rate that cannot be set), once; empty after they were taken.
    QStringList TakeOpenNotes();
    TCanStatus Close();
    bool IsOpen() const;
    // Every successful opening has a number, counted from 1 for the object's
    // life: the number of the latest, or 0 before the first.
    uint64_t Opening() const;
    // The number of the latest opening once it has ended (its connection
    // ended under it, or it was closed); 0 while it is open and before the first.
    uint64_t LostOpening() const;

    // On the open interface: Reset stops it and forgets queued frames and a
    // receive overrun; Start and Stop switch receiving and sending on and off
    // (a stopped interface drops what it receives and what its device holds).
    TCanStatus Reset();
    TCanStatus Start();
    TCanStatus Stop();

    // Waits at most `ms` until one of `what` holds (the states found in
    // `*found`), the interface is closed (Closed) or Wake() is called
    // (Timeout, nothing found).
    TCanStatus Wait(unsigned what, int ms, unsigned* found);
    // Makes the current or the next Wait() return at once.
    void Wake();
    // Takes up to `capacity` frames in the order received. Ok with *count 0
    // when none are queued; Overrun (and no frames) after frames were lost:
    // the frames queued before the loss are forgotten, those after it follow
    // (they wait in the device until the loss has been read).
    TCanStatus Read(CanRxFrame* frames, int capacity, int* count);
    TCanStatus Write(const CanTxFrame& frame);

    // The interface's time in 100 ns units, on the clock of the frame stamps.
    uint64_t Time() const;
    void SetTime(uint64_t time);

    // The device's explanation of the latest failure.
    QString LastError() const;
    // Why the connection of the open interface ended under it (the device's
    // own words); empty while it is open and after Close() or Open().
    QString LossReason() const;
    // CanStatusText with LastError() for Failed and NoDevice, and with
    // LossReason() for Closed.
    QString StatusText(TCanStatus status) const;
    const TCanConfig& Config() const { return config_; }

private:
    void OnFramesReceived();
    void TakeInHeldFrames();
    // Switches receiving and sending off and forgets the queue and a receive
    // overrun (Stop); with forgetWrites also the writes not yet gone out (Reset).
    TCanStatus StopAndForget(bool forgetWrites);
    void OnStateChanged(int state);
    void OnFramesWritten(qint64 count);
    void DeleteDevice();
    // Lets go of the device of a failed opening (also from its own signal).
    void ReleaseDevice();
    void StartOpening(uint64_t attempt);
    // Under the lock: the opening under way ends, and its callback is handed
    // back for a call outside the lock (empty when none was under way).
    std::function<void(TCanStatus)> TakePendingOpening();
    // Under the lock: closed, with nothing queued and no reason kept.
    void ForgetConnection();
    void FinishOpening(uint64_t attempt, TCanStatus status);
    QString HostVirtualBusIfFree();
    QCanBusDevice* JoinVirtualBus();
    QString JoinedVirtualBusNote() const;
    QString ApplyBitRate();
    void Note(const QString& line);

    TCanConfig config_;
    std::function<void(const QString&)> debugSink_;

    // Owned by the driver thread: the device and the object that receives its signals.
    QObject* host_ = nullptr;
    QCanBusDevice* device_ = nullptr;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<CanRxFrame> queue_;
    size_t capacity_ = 200;
    bool open_ = false;
    bool connected_ = false;
    // The opening under way (0: none), what it calls when it is known, and its notes.
    uint64_t attempts_ = 0;
    uint64_t pendingAttempt_ = 0;
    std::function<void(TCanStatus)> pendingDone_;
    QStringList openNotes_;
    bool attemptHosted_ = false;  // the driver thread's: the opening under way hosts the bus
    uint64_t openings_ = 0;
    // A bit rate that cannot be set is noted once per configuration.
    bool bitRateNoted_ = false;
    bool started_ = false;
    bool overrun_ = false;
    bool woken_ = false;
    bool backlog_ = false;
    int64_t pendingWrites_ = 0;
    uint64_t timeZero_ = 0;
    QString lastError_;
    QString lossReason_;
};

} // namespace vexa
