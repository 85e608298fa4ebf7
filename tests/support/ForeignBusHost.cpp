#include "ForeignBusHost.h"

#include "platform/can/virtualbus/VirtualBusSocket.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <chrono>

namespace vexa::test {

// pending holds bytes after the last newline until the rest of the line arrives; once closing is
// set, nothing more is written to the node.
struct TForeignBusHost::TNode {
    QTcpSocket* socket = nullptr;
    QByteArray pending;
    bool joined = false;  // on can0
    bool closing = false;
};

TForeignBusHost::TForeignBusHost()
{
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("foreign bus host"));
    worker_ = new QObject;
    worker_->moveToThread(thread_);
    thread_->start();
    // Port 0 lets the system pick a free port; because Run blocks, port_ is set before the
    // constructor returns.
    Run([this] {
        server_ = new QTcpServer(worker_);
        server_->listen(QHostAddress::LocalHost, 0);
        port_ = server_->serverPort();
        QObject::connect(server_, &QTcpServer::newConnection, worker_, [this] { Accept(); });
    });
}

TForeignBusHost::~TForeignBusHost()
{
    // Sockets have no parent, so each is deleted here; deleting worker_ also deletes the server
    // made as its child.
    Run([this] {
        for (TNode* node : nodes_) {
            node->socket->abort();
            delete node->socket;
            delete node;
        }
        nodes_.clear();
        delete worker_;
        worker_ = nullptr;
    });
    thread_->quit();
    thread_->wait();
    delete thread_;
}

QString TForeignBusHost::Url() const { return QStringLiteral("tcp://127.0.0.1:%1/can0").arg(port_); }

// Blocks until work has run on the host's thread; calling it from that thread would deadlock.
void TForeignBusHost::Run(const std::function<void()>& work)
{
    QMetaObject::invokeMethod(worker_, work, Qt::BlockingQueuedConnection);
}

void TForeignBusHost::Accept()
{
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        auto* node = new TNode;
        node->socket = socket;
        // Unparented so the sockets' lifetime is managed only through nodes_.
        socket->setParent(nullptr);
        SetUpVirtualBusSocket(*socket);
        nodes_.push_back(node);
        QObject::connect(socket, &QTcpSocket::readyRead, worker_, [this, node] { Read(*node); });
        // A dropped connection no longer counts as joined, so AwaitNodes counts only live nodes.
        QObject::connect(socket, &QTcpSocket::disconnected, worker_, [this, node] {
            std::lock_guard<std::mutex> lock(mutex_);
            if (node->joined)
                --joined_;
            node->joined = false;
            changed_.notify_all();
        });
        // Bytes that arrived before readyRead was connected are taken now.
        Read(*node);
    }
}

void TForeignBusHost::Read(TNode& node)
{
    // After StopReading, bytes stay unread in the socket.
    if (!reading_)
        return;
    node.pending += node.socket->readAll();
    // For example, "a\nb" takes line "a" and keeps "b" pending.
    for (qsizetype end = node.pending.indexOf('\n'); end >= 0; end = node.pending.indexOf('\n')) {
        const QByteArray line = node.pending.left(end);
        node.pending.remove(0, end + 1);
        Take(node, line);
    }
}

void TForeignBusHost::Take(TNode& node, const QByteArray& line)
{
    if (line == "connect:can0" || line == "disconnect:can0") {
        const bool joins = line == "connect:can0";
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // A repeated connect or disconnect leaves the count unchanged.
            if (joins != node.joined)
                joined_ += joins ? 1 : -1;
            node.joined = joins;
            changed_.notify_all();
        }
        // A node that leaves waits for the host to end its connection.
        if (!joins && !node.closing) {
            node.closing = true;
            node.socket->disconnectFromHost();
        }
        return;
    }
    if (!line.startsWith("can0:"))
        return;
    // Five is the length of "can0:", so "can0:291##01" records "291##01".
    const QByteArray frame = line.mid(5);
    // The sender does not get its own frame back.
    for (TNode* other : nodes_)
        if (other != &node && other->joined && !other->closing)
            other->socket->write(frame + '\n');
    std::lock_guard<std::mutex> lock(mutex_);
    frames_.push_back(frame);
    changed_.notify_all();
}

bool TForeignBusHost::AwaitNodes(int count, int ms) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return joined_ >= count; });
}

void TForeignBusHost::WriteToNodes(const QByteArray& bytes)
{
    Run([&] {
        for (TNode* node : nodes_)
            if (node->joined && !node->closing)
                node->socket->write(bytes);
    });
}

void TForeignBusHost::WriteToNodesAndClose(const QByteArray& bytes)
{
    Run([&] {
        for (TNode* node : nodes_) {
            if (!node->joined || node->closing)
                continue;
            node->closing = true;
            node->socket->write(bytes);
            // Closes once what is written has gone out.
            node->socket->disconnectFromHost();
        }
    });
}

bool TForeignBusHost::AwaitSent(int ms)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        qint64 unsent = 0;
        Run([&] {
            for (TNode* node : nodes_)
                if (node->socket->state() == QAbstractSocket::ConnectedState)
                    unsent += node->socket->bytesToWrite();
        });
        if (unsent == 0)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        QThread::msleep(10);
    }
}

// A read buffer of one byte makes Qt stop pulling from the connection, so the nodes' writes back
// up.
void TForeignBusHost::StopReading()
{
    Run([this] {
        reading_ = false;
        for (TNode* node : nodes_)
            node->socket->setReadBufferSize(1);
    });
}

size_t TForeignBusHost::FrameCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_.size();
}

bool TForeignBusHost::AwaitFrame(const QByteArray& text, int ms, size_t from) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] {
        // from is clamped to the frame count: with 2 frames and from 3, the range is empty until
        // more frames arrive.
        return std::find(frames_.begin() + static_cast<std::ptrdiff_t>(std::min(from, frames_.size())), frames_.end(),
                         text) != frames_.end();
    });
}

} // namespace vexa::test
