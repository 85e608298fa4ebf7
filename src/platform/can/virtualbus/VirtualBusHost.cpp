#include "platform/can/virtualbus/VirtualBusHost.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cstring>

namespace vexa {

namespace {

// What Qt keeps read of a node's connection before the host takes it.
constexpr qint64 ReadBufferSize = 64 * 1024;
// How much of a refused line a note shows.
constexpr size_t ExcerptLength = 40;

// The start of a refused line, printable: other bytes as \xNN.
QString Excerpt(std::string_view line)
{
    QString text;
    for (const char c : line.substr(0, ExcerptLength)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\')
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    if (line.size() > ExcerptLength)
        text += QStringLiteral("...");
    return text;
}

QString Why(TVirtualBusLineReader::TEnd end)
{
    switch (end) {
    case TVirtualBusLineReader::TEnd::Overlong:
        return QStringLiteral("a line longer than %1 bytes").arg(MaxVirtualBusLineLength);
    case TVirtualBusLineReader::TEnd::Unterminated:
        return QStringLiteral("a line without its end");
    case TVirtualBusLineReader::TEnd::Newline:
        break;
    }
    return QStringLiteral("a line not of the bus's form");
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

uint16_t VirtualBusPort(const QString& interfaceName)
{
    const QUrl url(interfaceName, QUrl::StrictMode);
    if (url.isValid() && url.scheme() == QLatin1String("tcp") && url.port() > 0 && url.port() <= 0xFFFF)
        return static_cast<uint16_t>(url.port());
    return DefaultVirtualBusPort;
}

TVirtualBusHost::TVirtualBusHost(QObject* parent) : QObject(parent)
{
    connect(&server_, &QTcpServer::newConnection, this, &TVirtualBusHost::Accept);
}

TVirtualBusHost::~TVirtualBusHost()
{
    server_.close();
    for (const auto& node : nodes_) {
        node->socket->disconnect(this);
        delete node->socket;
    }
}

bool TVirtualBusHost::Listen(uint16_t port) { return server_.listen(QHostAddress::LocalHost, port); }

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
        Note(QStringLiteral("%1 from %2 refused: \"%3\"; further refused lines of that node are counted")
                 .arg(Why(end), node.name, Excerpt(line)));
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
        Note(QStringLiteral("%1 lines from %2 refused").arg(node->refused).arg(node->name));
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

} // namespace vexa
