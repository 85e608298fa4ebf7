/*
 * Wraps one Qt CAN bus device behind a blocking, thread-safe interface. The device lives on the
 * process's CAN driver thread under host_, and every device call runs there, either queued or
 * through RunOnCanDriver. Callers on other threads see only the state held under mutex_. Each
 * opening is numbered: BeginOpen queues StartOpening, which creates and connects the device.
 * FinishOpening can be reached from that step, from a state change or from a timer, and it settles
 * only the attempt still pending. Received frames go into a bounded queue_ that Read drains, and
 * Wait sleeps on changed_.
 */
#include "platform/can/CanInterface.h"

#include "platform/can/CanClock.h"
#include "platform/can/CanDriverThread.h"
#include "platform/can/SocketCanBitRate.h"
#include "platform/can/errorframes/OverflowReport.h"
#include "platform/can/virtualbus/VirtualBusHost.h"
#include "platform/can/virtualbus/VirtualBusNode.h"

#include <QCanBus>
#include <QCanBusDevice>
#include <QCanBusFrame>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

namespace vexa {

TCanInterface::TCanInterface() = default;

TCanInterface::~TCanInterface()
{
    // Close takes the device down first; host_ lives on the driver thread, so it is deleted there
    // afterwards.
    Close();
    QObject* host = host_;
    host_ = nullptr;
    if (host)
        RunOnCanDriver([host] { delete host; });
}

void TCanInterface::SetDebugSink(std::function<void(const QString&)> sink) { debugSink_ = std::move(sink); }

void TCanInterface::Note(const QString& line)
{
    if (debugSink_ && !line.isEmpty())
        debugSink_(line);
}

bool TCanInterface::PluginAvailable(const QString& plugin)
{
    bool available = false;
    // Qt's plug-in registry is asked only on the driver thread, like every other QCanBus call
    // here; if that thread has ended, the answer stays false.
    RunOnCanDriver([&] { available = QCanBus::instance()->plugins().contains(plugin); });
    return available;
}

bool TCanInterface::InterfaceExists(const QString& plugin, const QString& name)
{
    // A loopback URL is judged by its form alone, without asking the plug-in for its devices.
    if (plugin == QLatin1String(VirtualCanPlugin) && name.startsWith(QLatin1String("tcp:")))
        return IsLoopbackVirtualBusUrl(name);
    bool exists = false;
    RunOnCanDriver([&] {
        if (!QCanBus::instance()->plugins().contains(plugin))
            return;
        const QList<QCanBusDeviceInfo> devices = QCanBus::instance()->availableDevices(plugin);
        exists = std::any_of(devices.begin(), devices.end(),
                             [&](const QCanBusDeviceInfo& info) { return info.name() == name; });
    });
    return exists;
}

TCanStatus TCanInterface::ResetInterface()
{
    Close();
    std::lock_guard<std::mutex> lock(mutex_);
    // Close has already cleared the connection; clearing the loss flag and a pending wake as well
    // makes the next Wait start fresh.
    overrun_ = false;
    woken_ = false;
    return TCanStatus::Ok;
}

TCanStatus TCanInterface::Configure(const TCanConfig& config)
{
    if (!PluginAvailable(config.plugin)) {
        std::lock_guard<std::mutex> lock(mutex_);
        lastError_ = QStringLiteral("the plug-in \"%1\" is not installed").arg(config.plugin);
        return TCanStatus::NoDevice;
    }
    if (!InterfaceExists(config.plugin, config.interfaceName)) {
        std::lock_guard<std::mutex> lock(mutex_);
        lastError_ = QStringLiteral("no interface \"%1\" on \"%2\"").arg(config.interfaceName, config.plugin);
        return TCanStatus::NoDevice;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    config_ = config;
    // A queue length of zero or less is taken as 1, so the receive queue always has room for at
    // least one frame.
    capacity_ = static_cast<size_t>(std::max(1, config.queueLength));
    // The bit-rate note is given once per configuration; StartOpening sets this flag when it
    // reports one.
    bitRateNoted_ = false;
    return TCanStatus::Ok;
}

TCanStatus TCanInterface::Open()
{
    struct TOutcome {
        std::mutex mutex;
        std::condition_variable known;
        std::optional<TCanStatus> status;
    };
    // The outcome is shared with the callback, so a FinishOpening that comes after Open has given
    // up still writes into a live object.
    auto outcome = std::make_shared<TOutcome>();
    if (!BeginOpen([outcome](TCanStatus status) {
            std::lock_guard<std::mutex> lock(outcome->mutex);
            outcome->status = status;
            outcome->known.notify_all();
        }))
        return TCanStatus::Closed;
    bool known = false;
    {
        std::unique_lock<std::mutex> lock(outcome->mutex);
        // The driver thread ends every opening within its time; more than that
        // is a driver thread that has ended meanwhile.
        known = outcome->known.wait_for(lock, std::chrono::milliseconds(2 * ConnectTimeoutMs),
                                        [&] { return outcome->status.has_value(); });
    }
    // Cancelling settles the pending attempt with Closed. So the status read below is Closed,
    // unless the opening ended just before the cancel.
    if (!known)
        CancelOpen();
    for (const QString& note : TakeOpenNotes())
        Note(note);
    std::lock_guard<std::mutex> lock(outcome->mutex);
    return outcome->status.value_or(TCanStatus::Closed);
}

bool TCanInterface::BeginOpen(std::function<void(TCanStatus)> done)
{
    // A null anchor means the driver thread has ended, and no opening can start.
    if (!CanDriverAnchor())
        return false;
    if (!host_) {
        host_ = new QObject;
        host_->moveToThread(CanDriverThread());
    }
    uint64_t attempt = 0;
    std::function<void(TCanStatus)> givenUp;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // An opening still pending is given up. Its callback gets Closed outside the lock, after
        // the new attempt is in place.
        givenUp = TakePendingOpening();
        // Attempt numbers only grow. Zero therefore means that no attempt is pending, and a queued
        // step of an older attempt finds that its number is no longer the pending one.
        attempt = ++attempts_;
        pendingAttempt_ = attempt;
        pendingDone_ = std::move(done);
        openNotes_.clear();
    }
    if (givenUp)
        givenUp(TCanStatus::Closed);
    QMetaObject::invokeMethod(host_, [this, attempt] { StartOpening(attempt); }, Qt::QueuedConnection);
    return true;
}

void TCanInterface::CancelOpen()
{
    std::function<void(TCanStatus)> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!pendingAttempt_)
            return;
        // Taking the pending opening makes any later FinishOpening for this attempt do nothing.
        done = TakePendingOpening();
        changed_.notify_all();
    }
    // The device goes in the driver thread's turn, before any later opening
    // starts there; an opening that came through meanwhile stays open.
    QMetaObject::invokeMethod(
        host_,
        [this] {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (open_)
                    return;
            }
            ReleaseDevice();
        },
        Qt::QueuedConnection);
    // The caller hears Closed once the release is queued, possibly before it has run.
    if (done)
        done(TCanStatus::Closed);
}

QStringList TCanInterface::TakeOpenNotes()
{
    std::lock_guard<std::mutex> lock(mutex_);
    QStringList notes;
    notes.swap(openNotes_);
    return notes;
}

void TCanInterface::StartOpening(uint64_t attempt)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A step of a superseded or cancelled attempt returns at once, so only the newest opening
        // creates a device.
        if (attempt != pendingAttempt_)
            return;
    }
    // Whatever was open closes first.
    DeleteDevice();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The old connection's state is cleared, and waiters are woken, before the new device
        // exists.
        ForgetConnection();
        lastError_.clear();
    }

    QString error;
    QStringList notes;
    const bool virtualBus = config_.plugin == QLatin1String(VirtualCanPlugin);
    // attemptHosted_ tells FinishOpening whether to add the note about joining another process's
    // bus; a bus hosted here has already reported its hosting.
    attemptHosted_ = false;
    if (virtualBus) {
        const QString hosted = HostVirtualBusIfFree();
        attemptHosted_ = !hosted.isEmpty();
        if (attemptHosted_)
            notes.append(hosted);
        // JoinVirtualBus always returns a new node, so a virtual bus never takes the no-device
        // path below.
        device_ = JoinVirtualBus();
    } else {
        device_ = QCanBus::instance()->createDevice(config_.plugin, config_.interfaceName, &error);
    }
    auto keepNotes = [&] {
        std::lock_guard<std::mutex> lock(mutex_);
        // Notes from an attempt that was replaced meanwhile are dropped.
        if (attempt == pendingAttempt_)
            openNotes_.append(notes);
    };
    if (!device_) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            lastError_ = error;
        }
        keepNotes();
        // lastError_ now holds createDevice's reason; FinishOpening puts in a generic one only
        // when that reason is empty.
        FinishOpening(attempt, TCanStatus::NoDevice);
        return;
    }
    // The handlers use host_ as their context, so they run on the driver thread. ReleaseDevice and
    // DeleteDevice remove all of them through that same context.
    QObject::connect(device_, &QCanBusDevice::framesReceived, host_, [this] { OnFramesReceived(); });
    QObject::connect(device_, &QCanBusDevice::stateChanged, host_,
                     [this](QCanBusDevice::CanBusDeviceState state) { OnStateChanged(state); });
    QObject::connect(device_, &QCanBusDevice::errorOccurred, host_, [this](QCanBusDevice::CanBusError error) {
        // Only connection errors are kept as the last error; other device errors leave it as it
        // is.
        if (error != QCanBusDevice::ConnectionError)
            return;
        std::lock_guard<std::mutex> lock(mutex_);
        lastError_ = device_->errorString();
    });
    QObject::connect(device_, &QCanBusDevice::framesWritten, host_,
                     [this](qint64 count) { OnFramesWritten(count); });
    // On SocketCAN the error filter is limited to controller errors, so no other kind of error
    // frame is delivered.
    if (config_.plugin == QLatin1String(SocketCanPlugin))
        device_->setConfigurationParameter(QCanBusDevice::ErrorFilterKey,
                                           QVariant::fromValue(QCanBusFrame::FrameErrors(QCanBusFrame::ControllerError)));
    const QString bitRate = ApplyBitRate();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!bitRate.isEmpty() && !bitRateNoted_) {
            bitRateNoted_ = true;
            notes.append(bitRate);
        }
    }
    keepNotes();
    // The device may report its state, and so end the opening, before it returns.
    QCanBusDevice* device = device_;
    const bool connecting = device->connectDevice();
    // A failure reported inside connectDevice has already released the device (device_ is null and
    // the object is deleted later), so nothing more is done here.
    if (device_ != device)
        return;
    if (!connecting) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            lastError_ = device->errorString();
        }
        FinishOpening(attempt, TCanStatus::Failed);
        return;
    }
    // If stateChanged already settled this attempt inside connectDevice, this call finds it no
    // longer pending and does nothing.
    if (device->state() == QCanBusDevice::ConnectedState) {
        FinishOpening(attempt, TCanStatus::Ok);
        return;
    }
    // A device that neither connects nor fails in time (a port whose
    // connections hang) has not opened.
    QTimer::singleShot(std::chrono::milliseconds(ConnectTimeoutMs), host_,
                       [this, attempt] { FinishOpening(attempt, TCanStatus::Failed); });
}

void TCanInterface::FinishOpening(uint64_t attempt, TCanStatus status)
{
    std::function<void(TCanStatus)> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Zero is never a real attempt. A mismatch means a late report of an attempt that was
        // superseded, cancelled or already finished.
        if (attempt == 0 || attempt != pendingAttempt_)
            return;
        done = TakePendingOpening();
        if (status == TCanStatus::Ok) {
            open_ = true;
            connected_ = true;
            started_ = true;
            overrun_ = false;
            woken_ = false;
            backlog_ = false;
            pendingWrites_ = 0;
            queue_.clear();
            lossReason_.clear();
            // Time restarts at zero with each opening, so frame stamps count from the connection.
            timeZero_ = CanClockNow();
            // Each successful opening gets a new number. Opening() returns it, and LostOpening()
            // returns it too once the interface has closed.
            ++openings_;
            if (config_.plugin == QLatin1String(VirtualCanPlugin) && !attemptHosted_) {
                const QString joined = JoinedVirtualBusNote();
                if (!joined.isEmpty())
                    openNotes_.append(joined);
            }
        } else if (lastError_.isEmpty()) {
            lastError_ = QStringLiteral("the interface did not connect");
        }
        changed_.notify_all();
    }
    // A failed device is released after the lock is dropped and before the caller is told.
    if (status != TCanStatus::Ok)
        ReleaseDevice();
    // The callback runs outside mutex_, which is not recursive, so the callback may call into the
    // interface.
    if (done)
        done(status);
}

std::function<void(TCanStatus)> TCanInterface::TakePendingOpening()
{
    // The caller holds mutex_. Setting the attempt to zero ends it for every later check.
    pendingAttempt_ = 0;
    std::function<void(TCanStatus)> done = std::move(pendingDone_);
    pendingDone_ = nullptr;
    return done;
}

void TCanInterface::ForgetConnection()
{
    open_ = false;
    connected_ = false;
    started_ = false;
    lossReason_.clear();
    queue_.clear();
    backlog_ = false;
    pendingWrites_ = 0;
    changed_.notify_all();
}

// Uses deleteLater, not delete, because FinishOpening gets here from inside the device's own
// stateChanged signal, where deleting the object at once would destroy it while it is still
// emitting.
void TCanInterface::ReleaseDevice()
{
    if (!device_)
        return;
    QObject::disconnect(device_, nullptr, host_, nullptr);
    if (device_->state() != QCanBusDevice::UnconnectedState)
        device_->disconnectDevice();
    device_->deleteLater();
    device_ = nullptr;
}

QString TCanInterface::ApplyBitRate()
{
    const QString name = config_.interfaceName;
    const int bitRate = config_.bitRate;
    if (config_.plugin == QLatin1String(SocketCanPlugin)) {
        // An empty text means the rate was set. Otherwise the text is the reason it was not, and
        // the device opens anyway.
        const QString refusal = SetSocketCanBitRate(name, bitRate);
        if (refusal.isEmpty())
            return QString();
        return QStringLiteral("%1: bit rate %2 not set (%3); the interface runs as configured")
            .arg(name)
            .arg(bitRate)
            .arg(refusal);
    }
    // The peakcan plug-in gets the bit rate even when it lists no such configuration key.
    if (device_->configurationKeys().contains(QCanBusDevice::BitRateKey) ||
        config_.plugin == QLatin1String(PeakCanPlugin)) {
        device_->setConfigurationParameter(QCanBusDevice::BitRateKey, bitRate);
        return QString();
    }
    return QStringLiteral("%1: a %2 bus has no bit rate to set; %3 bit/s used as configured")
        .arg(name, config_.plugin)
        .arg(bitRate);
}

QString TCanInterface::HostVirtualBusIfFree()
{
    // Qt's plug-in would host the bus itself in the first process that opens a
    // node on the port, and pass any line a connection writes on to every
    // node; ours passes on well-formed lines only. The host stays for the
    // process, as the plug-in's would.
    const uint16_t port = VirtualBusPort(config_.interfaceName);
    // Hosting is tried only if this process does not host the port yet. An empty result makes
    // StartOpening treat the bus as hosted elsewhere.
    if (!VirtualBusHostedHere(port) && !HostVirtualBus(config_.interfaceName, CanDriverAnchor(), debugSink_))
        return QString();
    return QStringLiteral("virtual CAN bus hosted on %1").arg(VirtualBusEndpointText(VirtualBusListenAddress(config_.interfaceName), port));
}

QCanBusDevice* TCanInterface::JoinVirtualBus()
{
    // Our own node, not the plug-in's, also on a bus that another process
    // hosts: it takes only well-formed lines from the host, and holds a
    // bounded number of frames not yet read.
    auto* node = new TVirtualBusNode(config_.interfaceName);
    node->SetNoteSink(debugSink_);
    return node;
}

QString TCanInterface::JoinedVirtualBusNote() const
{
    const std::optional<TVirtualBusAddress> address = ReadVirtualBusAddress(config_.interfaceName);
    // A name that does not parse as an address gives no note.
    if (!address)
        return QString();
    return QStringLiteral("virtual CAN bus on %1:%2 joined; another process hosts it").arg(address->Host).arg(address->Port);
}

// Deletes at once. It is called only from StartOpening and from Close through RunOnCanDriver, both
// on the driver thread and outside any signal of the device.
void TCanInterface::DeleteDevice()
{
    if (!device_)
        return;
    QObject::disconnect(device_, nullptr, host_, nullptr);
    if (device_->state() != QCanBusDevice::UnconnectedState)
        device_->disconnectDevice();
    delete device_;
    device_ = nullptr;
}

TCanStatus TCanInterface::Close()
{
    std::function<void(TCanStatus)> givenUp;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        givenUp = TakePendingOpening();
    }
    // Without host_ no opening has ever run, so there is no device to delete.
    if (host_)
        RunOnCanDriver([this] { DeleteDevice(); });
    bool wasOpen = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        wasOpen = open_;
        ForgetConnection();
    }
    if (givenUp)
        givenUp(TCanStatus::Closed);
    // Ok only when an open interface was closed; Closed when nothing was open.
    return wasOpen ? TCanStatus::Ok : TCanStatus::Closed;
}

bool TCanInterface::IsOpen() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return open_;
}

uint64_t TCanInterface::Opening() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return openings_;
}

uint64_t TCanInterface::LostOpening() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Zero while open; once the interface has closed or the bus was lost, the number of the last
    // opening.
    return open_ ? 0 : openings_;
}

// A device says nothing more of the frames it holds, and one that is full
// drops every new frame without a word: whenever the queue has made room or
// forgotten what it held, and when the interface starts again, the driver
// thread takes in at once what the device still holds.
void TCanInterface::TakeInHeldFrames()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Nothing is taken in unless the device still held frames at the last take-in.
        if (!backlog_ || !host_)
            return;
    }
    // Queued rather than run here, so callers on any thread return at once.
    QMetaObject::invokeMethod(host_, [this] { OnFramesReceived(); }, Qt::QueuedConnection);
}

TCanStatus TCanInterface::Reset() { return StopAndForget(true); }

TCanStatus TCanInterface::Start()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!open_)
            return TCanStatus::Closed;
        started_ = true;
    }
    TakeInHeldFrames();
    return TCanStatus::Ok;
}

TCanStatus TCanInterface::Stop() { return StopAndForget(false); }

// Both Reset and Stop drop queued frames and any pending loss. Reset also forgets writes not yet
// confirmed, so a CanWriteDone wait succeeds at once afterwards.
TCanStatus TCanInterface::StopAndForget(bool forgetWrites)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!open_)
            return TCanStatus::Closed;
        started_ = false;
        overrun_ = false;
        queue_.clear();
        if (forgetWrites)
            pendingWrites_ = 0;
        changed_.notify_all();
    }
    TakeInHeldFrames();
    return TCanStatus::Ok;
}

TCanStatus TCanInterface::Wait(unsigned what, int ms, unsigned* found)
{
    // A negative ms counts as zero: Wait then looks once, waits out the deadline that has already
    // passed, takes its last look and returns.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, ms));
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        unsigned state = 0;
        // A loss counts as available frames, so a waiting reader calls Read and is told Overrun.
        if ((what & CanFramesAvailable) && (!queue_.empty() || overrun_))
            state |= CanFramesAvailable;
        // Write completion holds only while the interface is open and no written frame is still
        // waiting for framesWritten.
        if ((what & CanWriteDone) && open_ && pendingWrites_ == 0)
            state |= CanWriteDone;
        if (found)
            *found = state;
        if (state)
            return TCanStatus::Ok;
        if (!open_)
            return TCanStatus::Closed;
        // A Wake is used up by the Wait that sees it. A Wake with nobody waiting is kept, and the
        // next Wait returns Timeout at once.
        if (woken_) {
            woken_ = false;
            return TCanStatus::Timeout;
        }
        // A notification, or a timeout reported before the deadline, goes round the loop and
        // checks again.
        if (changed_.wait_until(lock, deadline) == std::cv_status::timeout &&
            std::chrono::steady_clock::now() >= deadline) {
            // One last look: something may have come with the deadline.
            unsigned last = 0;
            if ((what & CanFramesAvailable) && (!queue_.empty() || overrun_))
                last |= CanFramesAvailable;
            if ((what & CanWriteDone) && open_ && pendingWrites_ == 0)
                last |= CanWriteDone;
            if (found)
                *found = last;
            if (last)
                return TCanStatus::Ok;
            return open_ ? TCanStatus::Timeout : TCanStatus::Closed;
        }
    }
}

void TCanInterface::Wake()
{
    std::lock_guard<std::mutex> lock(mutex_);
    woken_ = true;
    changed_.notify_all();
}

TCanStatus TCanInterface::Read(CanRxFrame* frames, int capacity, int* count)
{
    *count = 0;
    TCanStatus status = TCanStatus::Ok;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A loss is reported by a read that returns no frames and empties the queue; the next read
        // starts after the loss.
        if (overrun_) {
            overrun_ = false;
            queue_.clear();
            status = TCanStatus::Overrun;
        } else {
            // A closed interface still hands out what was queued before it closed; it returns
            // Closed only once the queue is empty.
            if (!open_ && queue_.empty())
                return TCanStatus::Closed;
            const int n = std::min<int>(capacity, static_cast<int>(queue_.size()));
            std::copy_n(queue_.begin(), n, frames);
            queue_.erase(queue_.begin(), queue_.begin() + n);
            *count = n;
        }
    }
    TakeInHeldFrames();
    return status;
}

TCanStatus TCanInterface::Write(const CanTxFrame& frame)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!open_)
            return TCanStatus::Closed;
        if (!started_) {
            lastError_ = QStringLiteral("the interface is stopped");
            return TCanStatus::Failed;
        }
    }
    // Lengths above 8 are cut to 8, and a remote frame is sent with an empty payload.
    const int length = std::min<int>(frame.DataLength, 8);
    QCanBusFrame busFrame(frame.ArbitrationId,
                          QByteArray(reinterpret_cast<const char*>(frame.Data), frame.IsRemote ? 0 : length));
    if (frame.IsRemote)
        busFrame.setFrameType(QCanBusFrame::RemoteRequestFrame);
    // Identifiers above 0x7FF, the largest 11-bit value, go out as 29-bit. Example: 0x7FF is sent
    // standard and 0x800 extended.
    busFrame.setExtendedFrameFormat(frame.ArbitrationId > 0x7FF);

    bool written = false;
    const bool ran = RunOnCanDriver([&] {
        // With no device, written stays false, and the result below is Failed or Closed.
        if (!device_)
            return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Counted before writing because framesWritten may arrive inside writeFrame. Counted
            // afterwards, that decrement would be clamped at zero and the write would then stay
            // pending for ever.
            ++pendingWrites_;
        }
        // The device may report the frame written before it returns.
        written = device_->writeFrame(busFrame);
        if (!written) {
            std::lock_guard<std::mutex> lock(mutex_);
            // Clamped because a Reset on another thread may already have set the count to zero.
            pendingWrites_ = std::max<int64_t>(0, pendingWrites_ - 1);
            lastError_ = device_->errorString();
        }
    });
    if (!ran)
        return TCanStatus::Closed;
    if (!written) {
        std::lock_guard<std::mutex> lock(mutex_);
        // A write that fails on an interface that closed meanwhile reports Closed.
        return open_ ? TCanStatus::Failed : TCanStatus::Closed;
    }
    return TCanStatus::Ok;
}

uint64_t TCanInterface::Time() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return CanClockNow() - timeZero_;
}

void TCanInterface::SetTime(uint64_t time)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Moves the zero so that Time() reads `time` now and counts on from there, and frame stamps
    // follow. Example: SetTime(0) makes the clock start again at 0.
    timeZero_ = CanClockNow() - time;
}

QString TCanInterface::LastError() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return lastError_;
}

QString TCanInterface::StatusText(TCanStatus status) const
{
    // Failed and NoDevice carry the last error; Closed carries the reason given when the bus was
    // lost.
    if (status == TCanStatus::Failed || status == TCanStatus::NoDevice)
        return CanStatusText(status, LastError());
    if (status == TCanStatus::Closed)
        return CanStatusText(status, LossReason());
    return CanStatusText(status);
}

QString TCanInterface::LossReason() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return lossReason_;
}

void TCanInterface::OnFramesReceived()
{
    // Checked without the lock because device_ changes only on the driver thread, where this runs.
    if (!device_)
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    // A device whose connection has ended refuses every read and keeps the
    // frame: what it still holds is forgotten, never read.
    if (device_->state() != QCanBusDevice::ConnectedState) {
        backlog_ = false;
        return;
    }
    // While a loss waits to be read, the frames after it stay in the device:
    // the read that reports the loss forgets the queue.
    while (!overrun_ && device_->framesAvailable() > 0 && queue_.size() < capacity_) {
        const QCanBusFrame frame = device_->readFrame();
        if (IsOverflowReport(frame)) {
            // A stopped interface hears nothing, a loss included.
            if (started_)
                overrun_ = true;
            continue;
        }
        const bool remote = frame.frameType() == QCanBusFrame::RemoteRequestFrame;
        // While the interface is stopped, frames are still read from the device and then dropped,
        // as are invalid frames and frames of other kinds.
        if (!started_ || !frame.isValid() || (frame.frameType() != QCanBusFrame::DataFrame && !remote))
            continue;
        CanRxFrame record;
        // Stamped when taken in on the driver thread, relative to the interface's time zero.
        record.Timestamp = CanClockNow() - timeZero_;
        record.ArbitrationId = frame.frameId();
        record.Extended = frame.hasExtendedFrameFormat();
        record.FrameType = remote ? CanRemoteFrameType : CanDataFrameType;
        const QByteArray payload = frame.payload();
        // A payload longer than 8 bytes is cut to 8.
        record.DataLength = static_cast<uint8_t>(std::min<qsizetype>(payload.size(), 8));
        std::copy_n(payload.constData(), record.DataLength, reinterpret_cast<char*>(record.Data));
        queue_.push_back(record);
    }
    // Set when frames remain because the queue is full or a loss is waiting; TakeInHeldFrames then
    // runs this again.
    backlog_ = device_->framesAvailable() > 0;
    changed_.notify_all();
}

void TCanInterface::OnStateChanged(int state)
{
    uint64_t attempt = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (state == QCanBusDevice::ConnectedState) {
            connected_ = true;
            // Zero when no opening is under way, and then only the state is updated.
            attempt = pendingAttempt_;
        } else if (state == QCanBusDevice::UnconnectedState) {
            attempt = pendingAttempt_;
            // The bus went away under an open interface: the device's reason is
            // kept for StatusText(Closed), and what it still holds is not read.
            if (open_) {
                lossReason_ = device_ ? device_->errorString() : QString();
                if (lossReason_.isEmpty())
                    lossReason_ = QStringLiteral("the connection to the bus ended");
                if (lastError_.isEmpty())
                    lastError_ = lossReason_;
            } else if (attempt && lastError_.isEmpty() && device_) {
                lastError_ = device_->errorString();
            }
            // Waits now return Closed, while Read still hands out what was queued.
            open_ = false;
            connected_ = false;
            started_ = false;
            backlog_ = false;
        }
        // Other states, such as connecting or closing, change nothing but still wake waiters.
        changed_.notify_all();
    }
    // The opening under way is known now.
    if (attempt && state == QCanBusDevice::ConnectedState)
        FinishOpening(attempt, TCanStatus::Ok);
    else if (attempt && state == QCanBusDevice::UnconnectedState)
        FinishOpening(attempt, TCanStatus::Failed);
}

void TCanInterface::OnFramesWritten(qint64 count)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The count can exceed the pending writes after a Reset set them to zero, so the result is
    // clamped at zero.
    pendingWrites_ = std::max<int64_t>(0, pendingWrites_ - count);
    changed_.notify_all();
}

} // namespace vexa
