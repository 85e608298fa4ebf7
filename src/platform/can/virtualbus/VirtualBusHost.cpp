#include "platform/can/virtualbus/VirtualBusHost.h"

#include "platform/can/virtualbus/VirtualBusNotes.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <set>

namespace vexa {

namespace {

// What Qt keeps read of a node's connection before the host takes it.
constexpr qint64 ReadBufferSize = 64 * 1024;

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
    QTcpSocket* socket = nullptr;
    TVirtualBusLineReader reader;
    uint32_t channels = 0;  // bit n: the node joined can<n>
    uint64_t refused = 0;
    bool dropping = false;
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

bool TVirtualBusHost::Listen(uint16_t port)
{
    if (!server_.listen(QHostAddress::LocalHost, port))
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
        auto node = std::make_unique<TNode>();
        node->socket = socket;
        node->name = QStringLiteral("%1:%2").arg(socket->peerAddress().toString()).arg(socket->peerPort());
        socket->setParent(nullptr);
        socket->setReadBufferSize(ReadBufferSize);
        // Each frame goes out at once, not after the previous one's acknowledgement.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        TNode* raw = node.get();
        connect(socket, &QTcpSocket::readyRead, this, [this, raw] { Read(*raw); });
        // Queued: a node is never removed while the host relays to the nodes.
        connect(socket, &QTcpSocket::disconnected, this, [this, raw] { Drop(raw); }, Qt::QueuedConnection);
        nodes_.push_back(std::move(node));
        // What came with the connection.
        if (socket->bytesAvailable() > 0)
            Read(*raw);
    }
}

void TVirtualBusHost::Read(TNode& node)
{
    std::array<char, ReadBufferSize> chunk;
    for (;;) {
        const qint64 n = node.socket->read(chunk.data(), chunk.size());
        if (n <= 0)
            return;
        node.reader.Feed(std::string_view(chunk.data(), static_cast<size_t>(n)),
                         [&](std::string_view line, TVirtualBusLineReader::TEnd end) { Take(node, line, end); });
    }
}

void TVirtualBusHost::Take(TNode& node, std::string_view line, TVirtualBusLineReader::TEnd end)
{
    const TVirtualBusLine read =
        end == TVirtualBusLineReader::TEnd::Newline ? ReadVirtualBusLine(line) : TVirtualBusLine();
    switch (read.Kind) {
    case TVirtualBusLineKind::Frame:
        Relay(node, read.Channel, read.FrameText);
        return;
    case TVirtualBusLineKind::Connect:
        node.channels |= 1u << read.Channel;
        return;
    case TVirtualBusLineKind::Disconnect:
        node.channels &= ~(1u << read.Channel);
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
    for (const auto& node : nodes_) {
        if (node.get() == &from || !(node->channels & (1u << channel)) ||
            node->socket->state() != QAbstractSocket::ConnectedState)
            continue;
        if (node->socket->bytesToWrite() > MaxPendingBytes) {
            ++dropped_;
            if (!node->dropping)
                Note(QStringLiteral("%1 does not read; frames for it are dropped").arg(node->name));
            node->dropping = true;
            continue;
        }
        node->dropping = false;
        node->socket->write(line.data(), length);
    }
}

void TVirtualBusHost::Drop(TNode* node)
{
    const auto found = std::find_if(nodes_.begin(), nodes_.end(), [node](const auto& n) { return n.get() == node; });
    if (found == nodes_.end())
        return;
    Read(*node);
    node->reader.Finish([&](std::string_view line, TVirtualBusLineReader::TEnd end) { Take(*node, line, end); });
    if (node->refused > 1)
        Note(RefusedLinesNote(node->refused, node->name));
    std::unique_ptr<TNode> gone = std::move(*found);
    nodes_.erase(found);
    gone->socket->disconnect(this);
    gone->socket->deleteLater();
}

TVirtualBusHost* HostVirtualBus(const QString& interfaceName, QObject* owner, std::function<void(const QString&)> note)
{
    auto* host = new TVirtualBusHost(owner);
    host->SetNoteSink(std::move(note));
    if (host->Listen(VirtualBusPort(interfaceName)))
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
