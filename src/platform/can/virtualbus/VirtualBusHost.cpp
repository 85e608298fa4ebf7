#include "platform/can/virtualbus/VirtualBusHost.h"

#include "platform/can/virtualbus/VirtualBusNotes.h"
#include "platform/can/virtualbus/VirtualBusSendQueue.h"
#include "platform/can/virtualbus/VirtualBusSocket.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>

#include <malloc.h>

namespace vexa {

namespace {

// What the host hands to a node's connection at a time; the rest waits in the
// node's own queue, where its oldest frames can be dropped. Less than the
// smallest share, so that what is beyond a node's share is always in its queue.
constexpr qint64 InConnectionBytes = 32 * 1024;
static_assert(InConnectionBytes + qint64(TVirtualBusSendQueue::ChunkBytes) <
              TVirtualBusHost::MaxHeldBytes / qint64(TVirtualBusHost::MaxNodes) - qint64(MaxVirtualBusLineLength));

// What nodes that left must have held before the host gives memory back.
constexpr qint64 TrimAfterBytes = 4 << 20;

// The ports that hosts of this process listen on.
struct THostedPorts {
    std::mutex mutex;
    std::set<uint16_t> ports;
};

THostedPorts& HostedPorts()
{
    static THostedPorts* hosted = new THostedPorts;
    return *hosted;
}

} // namespace

struct TVirtualBusHost::TNode {
    uint64_t id = 0;
    QTcpSocket* socket = nullptr;
    TVirtualBusLineReader reader;
    TVirtualBusSendQueue queue;  // what waits beyond the connection's buffer
    uint32_t channels = 0;  // bit n: the node joined can<n>
    bool joined = false;    // it joined a channel once
    uint64_t refused = 0;
    uint64_t dropped = 0;
    qint64 held = 0;     // as counted into the host's bytes held
    qint64 pending = 0;  // of it, what waits to be sent to the node
    qint64 peakHeld = 0;
    // Since when the node is over its share, without having read down to half
    // of it; and when its connection last took bytes.
    std::optional<std::chrono::steady_clock::time_point> overSince;
    std::chrono::steady_clock::time_point lastTaken;
    bool leaving = false;     // its connection ended by the host
    bool notReading = false;  // ended for that, and noted
    QString name;
};

TVirtualBusHost::TVirtualBusHost(QObject* parent) : QObject(parent)
{
    connect(&server_, &QTcpServer::newConnection, this, &TVirtualBusHost::Accept);
}

TVirtualBusHost::~TVirtualBusHost()
{
    if (server_.isListening()) {
        std::lock_guard<std::mutex> lock(HostedPorts().mutex);
        HostedPorts().ports.erase(server_.serverPort());
    }
    server_.close();
    for (const auto& node : nodes_) {
        node->socket->disconnect(this);
        delete node->socket;
    }
}

bool TVirtualBusHost::Listen(uint16_t port, const QHostAddress& address)
{
    if (!server_.listen(address, port))
        return false;
    std::lock_guard<std::mutex> lock(HostedPorts().mutex);
    HostedPorts().ports.insert(server_.serverPort());
    return true;
}

uint16_t TVirtualBusHost::Port() const { return server_.serverPort(); }

void TVirtualBusHost::SetNoteSink(std::function<void(const QString&)> sink) { note_ = std::move(sink); }

void TVirtualBusHost::Note(const QString& text) const
{
    if (note_)
        note_(QStringLiteral("virtual CAN bus %1: %2").arg(Port()).arg(text));
}

void TVirtualBusHost::Accept()
{
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        const QString name = QStringLiteral("%1:%2").arg(socket->peerAddress().toString()).arg(socket->peerPort());
        if (nodes_.size() >= MaxNodes) {
            ++refusedNodes_;
            if (!fullNoted_)
                Note(QStringLiteral("%1 nodes joined; further connections are refused, the first from %2")
                         .arg(MaxNodes)
                         .arg(name));
            fullNoted_ = true;
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto node = std::make_unique<TNode>();
        node->id = ++lastNodeId_;
        node->socket = socket;
        node->name = name;
        socket->setParent(nullptr);
        SetUpVirtualBusSocket(*socket);
        TNode* raw = node.get();
        const uint64_t id = node->id;
        connect(socket, &QTcpSocket::readyRead, this, [this, raw] { Read(*raw); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, raw] {
            raw->lastTaken = std::chrono::steady_clock::now();
            HandOn(*raw);
            Account(*raw);
        });
        // Queued: a node is never removed while the host relays to the nodes.
        connect(socket, &QTcpSocket::disconnected, this, [this, id] { Drop(id); }, Qt::QueuedConnection);
        QTimer::singleShot(JoinGraceMs, this, [this, id] { LetGoIfIdle(id); });
        nodes_.push_back(std::move(node));
        nodeCount_ = nodes_.size();
        // What came with the connection.
        if (socket->bytesAvailable() > 0)
            Read(*raw);
    }
}

void TVirtualBusHost::Read(TNode& node)
{
    if (node.leaving || !node.socket->isOpen())
        return;
    std::array<char, VirtualBusReadBufferSize> chunk;
    for (;;) {
        const qint64 n = node.socket->read(chunk.data(), chunk.size());
        if (n <= 0)
            break;
        node.reader.Feed(std::string_view(chunk.data(), static_cast<size_t>(n)),
                         [&](std::string_view line, TVirtualBusLineReader::TEnd end) { Take(node, line, end); });
        SendRelayed();
        if (node.leaving)
            return;
    }
    Account(node);
}

void TVirtualBusHost::SendRelayed()
{
    // Qt hands a socket's buffer to the system a block at a time as the event
    // loop comes round; under a flood that is slower than a reading node
    // reads, and its frames would pile up here. What the system takes now
    // goes now.
    for (const auto& node : nodes_) {
        if (node->leaving || (node->pending == 0 && node->socket->bytesToWrite() == 0))
            continue;
        do
            HandOn(*node);
        while (node->socket->flush() && !node->queue.Empty());
        Account(*node);
    }
}

void TVirtualBusHost::HandOn(TNode& node)
{
    while (!node.queue.Empty()) {
        const std::string_view chunk = node.queue.Front();
        const qint64 inConnection = node.socket->bytesToWrite();
        if (inConnection > 0 && inConnection + static_cast<qint64>(chunk.size()) > InConnectionBytes)
            return;
        node.socket->write(chunk.data(), static_cast<qint64>(chunk.size()));
        node.queue.PopFront();
    }
}

void TVirtualBusHost::Take(TNode& node, std::string_view line, TVirtualBusLineReader::TEnd end)
{
    // What a node writes after its connection was ended is not taken.
    if (node.leaving)
        return;
    const TVirtualBusLine read =
        end == TVirtualBusLineReader::TEnd::Newline ? ReadVirtualBusLine(line) : TVirtualBusLine();
    switch (read.Kind) {
    case TVirtualBusLineKind::Frame:
        Relay(node, read.Channel, read.FrameText);
        return;
    case TVirtualBusLineKind::Connect:
        node.channels |= 1u << read.Channel;
        node.joined = true;
        return;
    case TVirtualBusLineKind::Disconnect:
        // A node leaves the bus with its channel, and waits until the host
        // ends its connection (as the plug-in's host does).
        node.channels = 0;
        EndConnection(node);
        return;
    case TVirtualBusLineKind::Refused:
        break;
    }
    ++refused_;
    if (node.refused++ == 0)
        Note(FirstRefusedLineNote(end, line, node.name, QStringLiteral("that node")));
}

void TVirtualBusHost::Relay(const TNode& from, int channel, std::string_view frame)
{
    std::array<char, MaxVirtualBusLineLength + 1> line;
    std::memcpy(line.data(), frame.data(), frame.size());
    line[frame.size()] = '\n';
    const qint64 length = static_cast<qint64>(frame.size() + 1);
    const auto now = std::chrono::steady_clock::now();
    const qint64 share = Share();
    for (const auto& node : nodes_) {
        if (node.get() == &from || node->leaving || !(node->channels & (1u << channel)) ||
            node->socket->state() != QAbstractSocket::ConnectedState)
            continue;
        Send(*node, std::string_view(line.data(), static_cast<size_t>(length)), share, now);
    }
}

qint64 TVirtualBusHost::Share() const
{
    // Room is also left for a line not yet ended of each node, so that nodes
    // within their shares never hold more than the bus's budget together.
    const qint64 nodes = static_cast<qint64>(std::max<size_t>(1, nodes_.size()));
    return std::min<qint64>(MaxPendingBytes, MaxHeldBytes / nodes - static_cast<qint64>(MaxVirtualBusLineLength));
}

qint64 TVirtualBusHost::Pending(const TNode& node)
{
    return node.socket->bytesToWrite() + static_cast<qint64>(node.queue.Bytes());
}

bool TVirtualBusHost::Send(TNode& node, std::string_view line, qint64 share, std::chrono::steady_clock::time_point now)
{
    // What waits for the node as last counted: what its connection took since
    // is counted when it takes it, and at the latest after the line read.
    const qint64 length = static_cast<qint64>(line.size());
    const qint64 pending = node.pending;
    if (pending + length > share) {
        if (!node.overSince)
            node.overSince = now;
        // A node that takes bytes only loses frames; one that takes nothing
        // goes.
        if (now - std::max(*node.overSince, node.lastTaken) >= std::chrono::milliseconds(OverShareGraceMs)) {
            Disconnect(node);
            return false;
        }
        ++node.dropped;
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    if (pending <= share / 2)
        node.overSince.reset();
    // The whole bus's budget: once it is spent, nodes that hold more than their
    // shares (which shrink as nodes join) give up their oldest frames for it,
    // never a node within its share.
    if (held_ + length > MaxHeldBytes)
        TrimToShares(share);
    if (held_ + length > MaxHeldBytes) {
        ++node.dropped;
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    if (node.queue.Empty() && pending + length <= InConnectionBytes)
        node.socket->write(line.data(), length);
    else
        node.queue.Push(line);
    Account(node);
    return true;
}

void TVirtualBusHost::TrimToShares(qint64 share)
{
    for (const auto& node : nodes_) {
        if (node->leaving || Pending(*node) <= share)
            continue;
        const qint64 inConnection = node->socket->bytesToWrite();
        const uint64_t lines = node->queue.DropOldest(static_cast<size_t>(std::max<qint64>(0, share - inConnection)));
        node->dropped += lines;
        dropped_ += lines;
        Account(*node);
    }
}

void TVirtualBusHost::EndConnection(TNode& node)
{
    node.leaving = true;
    // What waits for the node is let go at once.
    node.queue.Clear();
    node.socket->abort();
    Account(node);
    const uint64_t id = node.id;
    QMetaObject::invokeMethod(this, [this, id] { Drop(id); }, Qt::QueuedConnection);
}

void TVirtualBusHost::Disconnect(TNode& node)
{
    ++disconnected_;
    node.notReading = true;
    Note(QStringLiteral("%1 does not read: disconnected, %2 frames for it dropped").arg(node.name).arg(node.dropped));
    EndConnection(node);
}

void TVirtualBusHost::LetGoIfIdle(uint64_t id)
{
    TNode* node = Find(id);
    if (!node || node->joined || node->leaving)
        return;
    // What it wrote meanwhile.
    Read(*node);
    if (node->joined || node->leaving)
        return;
    ++idle_;
    if (!idleNoted_)
        Note(QStringLiteral("%1 joined no channel within %2 s: let go; further such connections are let go "
                            "without a note")
                 .arg(node->name)
                 .arg(JoinGraceMs / 1000));
    idleNoted_ = true;
    EndConnection(*node);
}

void TVirtualBusHost::Account(TNode& node) { Account(node, Pending(node)); }

void TVirtualBusHost::Account(TNode& node, qint64 pending)
{
    node.pending = pending;
    const qint64 held = pending + static_cast<qint64>(node.reader.Held());
    if (held == node.held)
        return;
    held_ += held - node.held;
    node.held = held;
    node.peakHeld = std::max(node.peakHeld, held);
    if (held_ > peakHeld_)
        peakHeld_ = held_.load();
}

TVirtualBusHost::TNode* TVirtualBusHost::Find(uint64_t id) const
{
    const auto found = std::find_if(nodes_.begin(), nodes_.end(), [id](const auto& n) { return n->id == id; });
    return found == nodes_.end() ? nullptr : found->get();
}

void TVirtualBusHost::Drop(uint64_t id)
{
    const auto found = std::find_if(nodes_.begin(), nodes_.end(), [id](const auto& n) { return n->id == id; });
    if (found == nodes_.end())
        return;
    TNode& node = **found;
    Read(node);
    node.reader.Finish([&](std::string_view line, TVirtualBusLineReader::TEnd end) { Take(node, line, end); });
    if (node.refused > 1)
        Note(RefusedLinesNote(node.refused, node.name));
    if (node.dropped > 0 && !node.notReading)
        Note(QStringLiteral("%1 left; %2 frames for it were dropped: it did not read them in time")
                 .arg(node.name)
                 .arg(node.dropped));
    held_ -= node.held;
    std::unique_ptr<TNode> gone = std::move(*found);
    nodes_.erase(found);
    nodeCount_ = nodes_.size();
    gone->socket->disconnect(this);
    gone->socket->deleteLater();
    // The C library keeps what is freed for the process; what nodes that left
    // held is given back to the system once it comes to a few megabytes.
    releasedSinceTrim_ += gone->peakHeld;
    if (releasedSinceTrim_ >= TrimAfterBytes) {
        releasedSinceTrim_ = 0;
        malloc_trim(0);
    }
}

TVirtualBusHost* HostVirtualBus(const QString& interfaceName, QObject* owner, std::function<void(const QString&)> note)
{
    auto* host = new TVirtualBusHost(owner);
    host->SetNoteSink(std::move(note));
    if (host->Listen(VirtualBusPort(interfaceName), VirtualBusListenAddress(interfaceName)))
        return host;
    delete host;
    return nullptr;
}

bool VirtualBusHostedHere(uint16_t port)
{
    std::lock_guard<std::mutex> lock(HostedPorts().mutex);
    return HostedPorts().ports.count(port) > 0;
}

} // namespace vexa
