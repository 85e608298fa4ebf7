#pragma once
// TVirtualBusHost: the host of a virtual CAN bus on this machine, in place of
// the one in Qt's "virtualcan" plug-in. The plug-in's nodes connect to it over
// TCP on 127.0.0.1 and speak the plug-in's line protocol (VirtualBusLine.h)
// as they would with the plug-in's own host; what they write passes on to the
// other nodes only when it is a line of the plug-in's own form, so that no
// node's process is handed a line that could end it. Refused lines are
// counted; the first of a connection, and their number when it ends, are
// noted.
//
// What the host holds for its nodes is bounded for the whole bus: it takes at
// most MaxNodes nodes (further connections are closed at once, and noted the
// first time), and holds for all of them together at most MaxHeldBytes not
// yet sent. Each node has an equal share of it (at most MaxPendingBytes): a
// frame that would take a node over its share is dropped for that node, and a
// node that stays over its share (without reading down to half of it) while
// its connection takes nothing for OverShareGraceMs is disconnected. When the
// shares shrink as nodes join, nodes may hold more than their new shares
// until they read it: once that spends the whole bus's budget, those nodes
// lose their oldest frames down to their shares, so that a node within its
// share always has room. Each node's dropped frames are noted once, when it
// is disconnected or leaves.
//
// A connection that joins no channel within JoinGraceMs is let go (noted the
// first time); a node that leaves its channel ("disconnect:can0") has its
// connection ended, as the plug-in's host does: the plug-in's node waits for
// that to close.
//
// The plug-in hosts the bus in the first process that opens a node on a port;
// a program of ours hosts it first with HostVirtualBus, and the plug-in (or
// our own node, TVirtualBusNode) then joins it as a node.

#include "platform/can/virtualbus/VirtualBusAddress.h"
#include "platform/can/virtualbus/VirtualBusLineReader.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class QTcpSocket;

namespace vexa {

class TVirtualBusHost : public QObject {
    Q_OBJECT

public:
    // The nodes of a bus: far more than a set-up of a master, the simulator
    // and a few tools has, and room to spare beside a few hundred idle
    // connections, which are let go once they hold up the bus's traffic.
    static constexpr size_t MaxNodes = 512;
    // What the host holds for all its nodes together, and for one of them.
    static constexpr qint64 MaxHeldBytes = 32 << 20;
    static constexpr qint64 MaxPendingBytes = 4 << 20;
    // How long a node over its share may take nothing.
    static constexpr int OverShareGraceMs = 2000;
    // How long a connection may take to join a channel.
    static constexpr int JoinGraceMs = 5000;

    explicit TVirtualBusHost(QObject* parent = nullptr);
    ~TVirtualBusHost() override;

    // Listens on 127.0.0.1:port (or the loopback address given); false when
    // the port is taken.
    bool Listen(uint16_t port, const QHostAddress& address = QHostAddress(QHostAddress::LocalHost));
    uint16_t Port() const;

    // Where the host's notes go, on the host's thread.
    void SetNoteSink(std::function<void(const QString&)> sink);

    // Lines refused and frames dropped for a node that does not read, so far
    // (from any thread).
    uint64_t RefusedLines() const { return refused_; }
    uint64_t DroppedFrames() const { return dropped_; }
    // Connections refused for want of room, and nodes disconnected for not
    // reading, so far (from any thread).
    uint64_t RefusedNodes() const { return refusedNodes_; }
    uint64_t DisconnectedNodes() const { return disconnected_; }
    // Connections let go for joining no channel, so far (from any thread).
    uint64_t IdleConnections() const { return idle_; }
    // The nodes connected, and the bytes held for them: frames not yet sent
    // and lines not yet ended; now and at most so far (from any thread).
    size_t Nodes() const { return nodeCount_; }
    qint64 HeldBytes() const { return held_; }
    qint64 PeakHeldBytes() const { return peakHeld_; }

private:
    struct TNode;

    void Accept();
    void Read(TNode& node);
    void Take(TNode& node, std::string_view line, TVirtualBusLineReader::TEnd end);
    void Relay(const TNode& from, int channel, std::string_view frame);
    void SendRelayed();
    void HandOn(TNode& node);
    qint64 Share() const;
    static qint64 Pending(const TNode& node);
    bool Send(TNode& node, std::string_view line, qint64 share, std::chrono::steady_clock::time_point now);
    void TrimToShares(qint64 share);
    void EndConnection(TNode& node);
    void Disconnect(TNode& node);
    void LetGoIfIdle(uint64_t id);
    // Counts what the node holds into the host's bytes held (`pending`: what
    // waits to be sent to it, when known).
    void Account(TNode& node);
    void Account(TNode& node, qint64 pending);
    TNode* Find(uint64_t id) const;
    void Drop(uint64_t id);
    void Note(const QString& text) const;

    QTcpServer server_;
    std::vector<std::unique_ptr<TNode>> nodes_;
    std::function<void(const QString&)> note_;
    uint64_t lastNodeId_ = 0;
    qint64 releasedSinceTrim_ = 0;
    bool fullNoted_ = false;
    bool idleNoted_ = false;
    std::atomic<uint64_t> refused_{0};
    std::atomic<uint64_t> dropped_{0};
    std::atomic<uint64_t> refusedNodes_{0};
    std::atomic<uint64_t> disconnected_{0};
    std::atomic<uint64_t> idle_{0};
    std::atomic<size_t> nodeCount_{0};
    std::atomic<qint64> held_{0};
    std::atomic<qint64> peakHeld_{0};
};

// Hosts the virtual bus named `interfaceName` ("can0", or
// tcp://127.0.0.1:PORT/can0) in the calling thread, on the address a node of
// that name looks for (VirtualBusListenAddress), unless another host (of
// this process or another) has its port already. The host lives as long as
// `owner`, an object of the calling thread, and gives its notes to `note`.
// Returns the new host, or nullptr.
TVirtualBusHost* HostVirtualBus(const QString& interfaceName, QObject* owner,
                                std::function<void(const QString&)> note = {});

// Whether a host of this process listens on the port.
bool VirtualBusHostedHere(uint16_t port);

} // namespace vexa
