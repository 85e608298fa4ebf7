#pragma once
// TCanBusPeer: another node on a virtual CAN bus, for tests and benchmarks. It
// sends frames, records every frame it receives with the time of arrival and
// waits for frames. It sits directly on Qt Serial Bus (not on our CAN layer) in
// a thread of its own, so it answers whatever the code under test is doing.
// The first node that opens a port of the virtual bus in a process hosts the
// bus, with our host (platform/can/virtualbus) as the simulator does. A peer
// joins the bus through our own node of it, as the simulator does, or through
// Qt's plug-in, as any other program of the machine may; the notes of refused
// lines of our host and our node go to the standard error.

#include <QByteArray>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

class QCanBusDevice;
class QObject;

namespace vexa::test {

struct TPeerFrame {
    uint32_t id = 0;
    QByteArray data;
    std::chrono::steady_clock::time_point at;
    bool localEcho = false;  // marked as the local echo of its sender
};

// How a peer joins the bus.
enum class TPeerNode {
    Ours,      // platform/can/virtualbus's node, as our programs join
    QtPlugin,  // Qt's "virtualcan" plug-in, as other programs join
};

class TCanBusPeer {
public:
    // Connects to the bus named by `url` (tcp://127.0.0.1:PORT/can0); Connected()
    // tells whether that worked within two seconds.
    explicit TCanBusPeer(const QString& url, TPeerNode node = TPeerNode::Ours);
    ~TCanBusPeer();
    TCanBusPeer(const TCanBusPeer&) = delete;
    TCanBusPeer& operator=(const TCanBusPeer&) = delete;

    bool Connected() const;
    // Leaves the bus as a program does (disconnectDevice); true once the
    // device has reached its unconnected state within `ms`.
    bool Leave(int ms);
    // Joins the bus again after Leave; true once connected within `ms`.
    bool JoinAgain(int ms);
    // Hands the frame to the bus; its time is returned (steady clock). An
    // identifier above 0x7FF is always sent in the extended (29-bit) format.
    std::chrono::steady_clock::time_point Send(uint32_t id, const QByteArray& data, bool extended = false);
    // Hands the frame to the bus marked as one to be echoed locally (as Qt's
    // plug-in writes it, with the flag "L").
    void SendWithLocalEcho(uint32_t id, const QByteArray& data);
    // Hands all the frames to the bus in one go, each stamped with its time.
    std::vector<std::chrono::steady_clock::time_point> SendMany(const std::vector<std::pair<uint32_t, QByteArray>>& frames);
    // Every frame received so far, in order.
    std::vector<TPeerFrame> Received() const;
    size_t ReceivedCount() const;
    void ClearReceived();
    // The first frame at index `from` or later that `match` accepts, waiting at
    // most `ms`; none when none came.
    std::optional<TPeerFrame> AwaitFrame(const std::function<bool(const TPeerFrame&)>& match, int ms,
                                         size_t from = 0) const;
    // The host of the virtual bus passes frames to a new node only once it has
    // taken the node's connection in, a moment after the node sees itself
    // connected. `writeProbe` makes the new node write a frame with identifier
    // JoinProbeId; true once the peer has seen one (asked again every 50 ms).
    static constexpr uint32_t JoinProbeId = 2040;
    bool AwaitJoined(const std::function<void()>& writeProbe, int ms = 10000) const;
    // Called on the peer's thread for each frame received (set before sending).
    void SetOnFrame(std::function<void(const TPeerFrame&)> onFrame);
    // Whether received frames are kept for Received() and AwaitFrame() (they
    // are unless told otherwise): a peer that runs for long under any traffic
    // keeps none.
    void SetKeepReceived(bool keep);

private:
    QObject* host_ = nullptr;
    QCanBusDevice* device_ = nullptr;
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::vector<TPeerFrame> received_;
    std::function<void(const TPeerFrame&)> onFrame_;
    bool connected_ = false;
    bool unconnected_ = false;
    bool keep_ = true;
};

// One free TCP port of this machine per test process: every test program runs
// its virtual bus on a port of its own, so programs run in parallel.
quint16 TestBusPort();
QString TestBusUrl(quint16 port = TestBusPort());
// A free TCP port now (for a bus that must not be the process's own).
quint16 FreeTcpPort();

// A TCP port of this machine held, as long as the object lives, by a socket
// that does not listen: no process can host a virtual bus on it, and a node
// that connects to it is refused.
class TUnhostablePort {
public:
    TUnhostablePort();
    ~TUnhostablePort();
    TUnhostablePort(const TUnhostablePort&) = delete;
    TUnhostablePort& operator=(const TUnhostablePort&) = delete;
    quint16 Port() const { return port_; }

private:
    int socket_ = -1;
    quint16 port_ = 0;
};

} // namespace vexa::test
