/*
 * Runs test peers of a virtual CAN bus on one shared Qt thread: each TCanBusPeer creates its
 * device there, and every call that touches the device hops to that thread and blocks until it is
 * done. The device's frames are read on that thread, stored under mutex_ and announced through
 * arrived_, which the waiting methods sleep on in the caller's thread. The constructor hosts the
 * bus on the port if no one hosts it yet, then connects and waits for the connected state. Helpers
 * at the end pick free TCP ports for buses and hold one port so that no bus can be hosted on it.
 */
#include "CanBusPeer.h"

#include "platform/can/virtualbus/VirtualBusHost.h"
#include "platform/can/virtualbus/VirtualBusNode.h"
#include "platform/can/virtualbus/VirtualBusSocket.h"

#include <QCanBus>
#include <QCanBusDevice>
#include <QCanBusFrame>
#include <QCoreApplication>
#include <QHostAddress>
#include <QMetaObject>
#include <QTcpServer>
#include <QThread>
#include <QAbstractSocket>
#include <QVariant>

#include <cstdio>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vexa::test {

namespace {

struct PeerThreadObjects {
    QThread* thread = nullptr;
    // Lives on the thread: the owner of the virtual buses the peers host.
    QObject* anchor = nullptr;
};

// The peers' thread lives as long as the application object: the virtual bus
// that a peer hosts keeps running in it.
const PeerThreadObjects& PeerThread()
{
    // Static local initialisation runs this lambda once, even when the first peers are built on
    // several threads at once.
    static PeerThreadObjects objects = [] {
        PeerThreadObjects created;
        created.thread = new QThread;
        created.thread->setObjectName(QStringLiteral("bus peer"));
        created.anchor = new QObject;
        created.anchor->moveToThread(created.thread);
        created.thread->start();
        qAddPostRoutine([] {
            // The thread object itself stays: the bus's objects may outlive it.
            const PeerThreadObjects& peer = PeerThread();
            QObject* anchor = peer.anchor;
            // The anchor must be deleted before quit(): once the thread's event loop has ended, a
            // blocking queued call would never run and would never return.
            QMetaObject::invokeMethod(anchor, [anchor] { delete anchor; }, Qt::BlockingQueuedConnection);
            peer.thread->quit();
            peer.thread->wait();
        });
        return created;
    }();
    return objects;
}

void NoteOfTheBus(const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); }

// The sockets of a device of Qt's plug-in, set up as ours are.
void SetUpPlugInSockets(QCanBusDevice& device)
{
    // Only sockets already connected are set up. It is called after connectDevice and again on
    // each change to the connected state, so a device that joins again through JoinAgain gets its
    // new sockets set up too.
    for (QAbstractSocket* socket : device.findChildren<QAbstractSocket*>())
        if (socket->state() == QAbstractSocket::ConnectedState)
            SetUpVirtualBusSocket(*socket);
}

void RunOnPeerThread(QObject* host, const std::function<void()>& work)
{
    // A blocking queued call into the caller's own thread would deadlock, so work already on the
    // peer thread runs directly.
    if (QThread::currentThread() == host->thread())
        work();
    else
        QMetaObject::invokeMethod(host, work, Qt::BlockingQueuedConnection);
}

} // namespace

TCanBusPeer::TCanBusPeer(const QString& url, TPeerNode node)
{
    // The host is moved to the peer thread so that the handlers connected below, with host_ as
    // their context, run there.
    host_ = new QObject;
    host_->moveToThread(PeerThread().thread);
    // Capturing by reference holds because the call blocks until the work has finished.
    RunOnPeerThread(host_, [&] {
        // The first node on the port hosts the bus, with our host rather than
        // the plug-in's.
        HostVirtualBus(url, PeerThread().anchor, NoteOfTheBus);
        if (node == TPeerNode::Ours) {
            auto* ours = new TVirtualBusNode(url);
            ours->SetNoteSink(NoteOfTheBus);
            device_ = ours;
        } else {
            device_ = QCanBus::instance()->createDevice(QStringLiteral("virtualcan"), url);
        }
        // When no device could be made, device_ stays null: the constructor still waits out its
        // full timeout, Connected() stays false, and every other method skips the device.
        if (!device_)
            return;
        QObject::connect(device_, &QCanBusDevice::framesReceived, host_, [this] {
            // A device whose connection has ended refuses every read and
            // keeps the frame: what it still holds is not read.
            while (device_->state() == QCanBusDevice::ConnectedState && device_->framesAvailable() > 0) {
                const QCanBusFrame frame = device_->readFrame();
                // Our node's report of frames it had no room for is no frame of the bus.
                if (frame.frameType() == QCanBusFrame::ErrorFrame)
                    continue;
                TPeerFrame record{frame.frameId(), frame.payload(), std::chrono::steady_clock::now(),
                                  frame.hasLocalEcho()};
                // The callback is copied under the lock and called after it is released, so that
                // it may call Received() or other locking methods of this peer without
                // deadlocking.
                std::function<void(const TPeerFrame&)> onFrame;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    // With keep_ off the frame is not stored, but waiters are still woken and the
                    // callback still runs.
                    if (keep_)
                        received_.push_back(record);
                    onFrame = onFrame_;
                }
                arrived_.notify_all();
                if (onFrame)
                    onFrame(record);
            }
        });
        // Only the plug-in's sockets need this setup; our own node sets up its own.
        const bool plugIn = node == TPeerNode::QtPlugin;
        QObject::connect(device_, &QCanBusDevice::stateChanged, host_,
                         [this, plugIn](QCanBusDevice::CanBusDeviceState state) {
                             if (plugIn && state == QCanBusDevice::ConnectedState)
                                 SetUpPlugInSockets(*device_);
                             std::lock_guard<std::mutex> lock(mutex_);
                             connected_ = state == QCanBusDevice::ConnectedState;
                             unconnected_ = state == QCanBusDevice::UnconnectedState;
                             arrived_.notify_all();
                         });
        device_->connectDevice();
        if (plugIn)
            SetUpPlugInSockets(*device_);
        // This covers a device that is already connected by the time connectDevice returns.
        if (device_->state() == QCanBusDevice::ConnectedState) {
            std::lock_guard<std::mutex> lock(mutex_);
            connected_ = true;
        }
    });
    std::unique_lock<std::mutex> lock(mutex_);
    // The wait lasts up to ten seconds and its result is not returned; callers find out through
    // Connected().
    arrived_.wait_for(lock, std::chrono::seconds(10), [this] { return connected_; });
}

TCanBusPeer::~TCanBusPeer()
{
    RunOnPeerThread(host_, [this] {
        if (device_) {
            // Cutting the handlers first keeps them from touching device_ or the flags while the
            // device is taken down and deleted.
            QObject::disconnect(device_, nullptr, host_, nullptr);
            if (device_->state() != QCanBusDevice::UnconnectedState)
                device_->disconnectDevice();
            delete device_;
            device_ = nullptr;
        }
        delete host_;
    });
}

bool TCanBusPeer::Connected() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return connected_;
}

std::chrono::steady_clock::time_point TCanBusPeer::Send(uint32_t id, const QByteArray& data, bool extended)
{
    // The time is taken on the caller's thread before the hop to the peer thread. With no device
    // the frame is dropped, but the time is still returned.
    const auto at = std::chrono::steady_clock::now();
    RunOnPeerThread(host_, [&] {
        QCanBusFrame frame(id, data);
        if (extended)
            frame.setExtendedFrameFormat(true);
        if (device_)
            device_->writeFrame(frame);
    });
    return at;
}

void TCanBusPeer::SendWithLocalEcho(uint32_t id, const QByteArray& data)
{
    RunOnPeerThread(host_, [&] {
        QCanBusFrame frame(id, data);
        frame.setLocalEcho(true);
        if (device_)
            device_->writeFrame(frame);
    });
}

bool TCanBusPeer::Leave(int ms)
{
    RunOnPeerThread(host_, [this] {
        if (device_)
            device_->disconnectDevice();
    });
    std::unique_lock<std::mutex> lock(mutex_);
    // If the device is already unconnected, the flag is already set and this returns at once.
    return arrived_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return unconnected_; });
}

bool TCanBusPeer::JoinAgain(int ms)
{
    RunOnPeerThread(host_, [this] {
        if (device_)
            device_->connectDevice();
    });
    std::unique_lock<std::mutex> lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return connected_; });
}

std::vector<std::chrono::steady_clock::time_point> TCanBusPeer::SendMany(
    const std::vector<std::pair<uint32_t, QByteArray>>& frames)
{
    std::vector<std::chrono::steady_clock::time_point> times;
    times.reserve(frames.size());
    RunOnPeerThread(host_, [&] {
        for (const auto& [id, data] : frames) {
            // Each frame is stamped on the peer thread just before its own write, so the stamps
            // rise through the batch.
            times.push_back(std::chrono::steady_clock::now());
            if (device_)
                device_->writeFrame(QCanBusFrame(id, data));
        }
    });
    return times;
}

std::vector<TPeerFrame> TCanBusPeer::Received() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // This returns a copy, so the caller can read it while new frames keep arriving.
    return received_;
}

size_t TCanBusPeer::ReceivedCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return received_.size();
}

void TCanBusPeer::ClearReceived()
{
    std::lock_guard<std::mutex> lock(mutex_);
    received_.clear();
}

std::optional<TPeerFrame> TCanBusPeer::AwaitFrame(const std::function<bool(const TPeerFrame&)>& match, int ms,
                                                  size_t from) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    std::unique_lock<std::mutex> lock(mutex_);
    // The index carries over between wakeups, so each frame is tested once. For example, with from
    // 3 and five frames held, frames 3 and 4 are tested; after a wakeup, testing resumes at 5.
    size_t next = from;
    for (;;) {
        for (; next < received_.size(); ++next)
            if (match(received_[next]))
                return received_[next];
        // Wakeups also come from state changes and spurious returns, so the loop rescans. After
        // the deadline, one last scan catches frames that came in together with the timeout.
        if (arrived_.wait_until(lock, deadline) == std::cv_status::timeout) {
            for (; next < received_.size(); ++next)
                if (match(received_[next]))
                    return received_[next];
            return std::nullopt;
        }
    }
}

bool TCanBusPeer::AwaitJoined(const std::function<void()>& writeProbe, int ms) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The index is fixed before the first probe, so an echo of any probe, whether early or late,
    // counts.
    const size_t from = ReceivedCount();
    while (std::chrono::steady_clock::now() < deadline) {
        writeProbe();
        // Each round writes a probe and waits 50 ms. With the default 10000 ms that is about 200
        // probes at most, and the last wait may run past the deadline by up to 50 ms.
        if (AwaitFrame([](const TPeerFrame& frame) { return frame.id == JoinProbeId; }, 50, from))
            return true;
    }
    return false;
}

void TCanBusPeer::SetKeepReceived(bool keep)
{
    std::lock_guard<std::mutex> lock(mutex_);
    keep_ = keep;
}

void TCanBusPeer::SetOnFrame(std::function<void(const TPeerFrame&)> onFrame)
{
    std::lock_guard<std::mutex> lock(mutex_);
    onFrame_ = std::move(onFrame);
}

quint16 FreeTcpPort()
{
    QTcpServer probe;
    // Port 0 lets the system choose the port. The server closes on return, so the port is only
    // known to be free at that moment. If listen fails, serverPort() gives 0.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

TUnhostablePort::TUnhostablePort()
{
    // Without SO_REUSEADDR: no other socket may bind the port, listening or not.
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed sin_port asks the system for any free port. getsockname then reads back the port
    // it chose. If any step fails, port_ stays 0.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (socket_ >= 0 && ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port_ = ntohs(address.sin_port);
}

TUnhostablePort::~TUnhostablePort()
{
    if (socket_ >= 0)
        ::close(socket_);
}

quint16 TestBusPort()
{
    // The port is chosen on the first call and kept for the rest of the process.
    static const quint16 port = FreeTcpPort();
    return port;
}

QString TestBusUrl(quint16 port) { return QStringLiteral("tcp://127.0.0.1:%1/can0").arg(port); }

} // namespace vexa::test
