#pragma once
// TForeignBusHost: the host of a virtual CAN bus that another process holds,
// as any user of the machine may hold the port before our programs start. It
// listens first, relays what a node writes on a channel to the other nodes of
// that channel as the plug-in's host does, without looking at it, and writes
// to its nodes whatever a test asks, malformed lines included. It runs on a
// thread of its own.

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class QObject;
class QTcpServer;
class QThread;

namespace vexa::test {

class TForeignBusHost {
public:
    // Listens on a free port of this machine.
    TForeignBusHost();
    ~TForeignBusHost();
    TForeignBusHost(const TForeignBusHost&) = delete;
    TForeignBusHost& operator=(const TForeignBusHost&) = delete;

    quint16 Port() const { return port_; }
    QString Url() const;

    // Whether `count` nodes have joined can0 and are still connected, within `ms`.
    bool AwaitNodes(int count, int ms = 5000) const;

    // Writes the bytes to every node that joined can0, as they are.
    void WriteToNodes(const QByteArray& bytes);
    // Writes the bytes to every node that joined can0 and closes its
    // connection once they are sent.
    void WriteToNodesAndClose(const QByteArray& bytes);
    // Whether everything written to the nodes has gone out within `ms`.
    bool AwaitSent(int ms = 10000);
    // Reads no more from the nodes: what they write stays in their sockets.
    void StopReading();

    // Every frame that a node wrote on can0, as its text ("291##01"), in order.
    size_t FrameCount() const;
    // Whether a node writes `text` on can0 within `ms` (counting from the
    // frame at index `from`).
    bool AwaitFrame(const QByteArray& text, int ms, size_t from = 0) const;

private:
    struct TNode;
    void Accept();
    void Read(TNode& node);
    void Take(TNode& node, const QByteArray& line);
    void Run(const std::function<void()>& work);

    QThread* thread_ = nullptr;
    QObject* worker_ = nullptr;
    QTcpServer* server_ = nullptr;
    std::vector<TNode*> nodes_;  // on the host's thread
    bool reading_ = true;
    quint16 port_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<QByteArray> frames_;
    int joined_ = 0;
};

} // namespace vexa::test
