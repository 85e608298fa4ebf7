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
// The plug-in hosts the bus in the first process that opens a node on a port;
// a program of ours hosts it first with HostVirtualBus, and the plug-in then
// joins it as a node.

#include "platform/can/virtualbus/VirtualBusAddress.h"
#include "platform/can/virtualbus/VirtualBusLineReader.h"

#include <QObject>
#include <QString>
#include <QTcpServer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QTcpSocket;

namespace vexa {

class TVirtualBusHost : public QObject {
    Q_OBJECT

public:
    // What a node that does not read may have waiting to be sent to it; frames
    // beyond it are dropped for that node (and counted).
    static constexpr qint64 MaxPendingBytes = 4 << 20;

    explicit TVirtualBusHost(QObject* parent = nullptr);
    ~TVirtualBusHost() override;

    // Listens on 127.0.0.1:port; false when the port is taken.
    bool Listen(uint16_t port);
    uint16_t Port() const;

    // Where the host's notes go, on the host's thread.
    void SetNoteSink(std::function<void(const QString&)> sink);

    // Lines refused and frames dropped for a node that does not read, so far
    // (from any thread).
    uint64_t RefusedLines() const { return refused_; }
    uint64_t DroppedFrames() const { return dropped_; }

private:
    struct TNode;

    void Accept();
    void Read(TNode& node);
    void Take(TNode& node, std::string_view line, TVirtualBusLineReader::TEnd end);
    void Relay(const TNode& from, int channel, std::string_view frame);
    void Drop(TNode* node);
    void Note(const QString& text) const;

    QTcpServer server_;
    std::vector<std::unique_ptr<TNode>> nodes_;
    std::function<void(const QString&)> note_;
    std::atomic<uint64_t> refused_{0};
    std::atomic<uint64_t> dropped_{0};
};

// Hosts the virtual bus named `interfaceName` ("can0", or
// tcp://127.0.0.1:PORT/can0) in the calling thread, unless another host (of
// this process or another) has its port already. The host lives as long as
// `owner`, an object of the calling thread, and gives its notes to `note`.
// Returns the new host, or nullptr.
TVirtualBusHost* HostVirtualBus(const QString& interfaceName, QObject* owner,
                                std::function<void(const QString&)> note = {});

// Whether a host of this process listens on the port.
bool VirtualBusHostedHere(uint16_t port);

} // namespace vexa
