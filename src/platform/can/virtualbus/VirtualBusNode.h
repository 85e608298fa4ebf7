#pragma once
// TVirtualBusNode: a node of a virtual CAN bus on this machine, in place of
// the one in Qt's "virtualcan" plug-in, for our own programs. It joins the
// bus's host over TCP (ours, or that of any other process that took the port
// first) and speaks the plug-in's line protocol (VirtualBusLine.h): it writes
// "connect:canN", its frames and "disconnect:canN", and takes from the host
// only lines that are a frame's text of exactly the plug-in's form. Any other
// line is refused, so that no host can end the node's process or fill its
// memory: the first refused line of a connection is noted, and their number
// when the connection ends.
//
// What the node holds is bounded: frames received and not yet read up to
// MaxUnreadFrames (beyond it frames are lost, and one error frame of the
// controller's receive overflow says so, as SocketCAN reports one; the first
// loss of a connection is noted), and
// frames not yet sent to a host that does not read up to MaxUnsentBytes
// (beyond it a write fails).

#include "platform/can/virtualbus/VirtualBusAddress.h"
#include "platform/can/virtualbus/VirtualBusLineReader.h"

#include <QAbstractSocket>
#include <QCanBusDevice>
#include <QList>
#include <QString>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>

class QTcpSocket;

namespace vexa {

class TVirtualBusNode : public QCanBusDevice {
    Q_OBJECT

public:
    static constexpr qint64 MaxUnreadFrames = 65536;
    static constexpr qint64 MaxUnsentBytes = 1 << 20;

    // `interfaceName` as the plug-in takes it: "can0" or tcp://127.0.0.1:PORT/can0.
    explicit TVirtualBusNode(const QString& interfaceName, QObject* parent = nullptr);
    ~TVirtualBusNode() override;

    // Where the notes of refused lines and lost frames go, on the node's thread.
    void SetNoteSink(std::function<void(const QString&)> sink);

    bool writeFrame(const QCanBusFrame& frame) override;
    QString interpretErrorFrame(const QCanBusFrame& errorFrame) override;

    // Lines of the host refused and frames lost for want of room, so far
    // (from any thread).
    uint64_t RefusedLines() const { return refusedTotal_; }
    uint64_t LostFrames() const { return lost_; }

protected:
    bool open() override;
    void close() override;

private:
    void OnConnected();
    void OnReadyRead();
    void OnDisconnected();
    void OnSocketError(QAbstractSocket::SocketError error);
    void OnBytesWritten(qint64 bytes);
    void Take(std::string_view line, TVirtualBusLineReader::TEnd end, QList<QCanBusFrame>& frames);
    void EndConnection();
    void Note(const QString& text) const;

    std::optional<TVirtualBusAddress> address_;
    std::function<void(const QString&)> note_;
    QTcpSocket* socket_ = nullptr;
    QString hostName_;  // "the host 127.0.0.1:35468", for the notes
    TVirtualBusLineReader reader_;
    // The lengths of the lines written and not yet gone out, the first
    // perhaps in part.
    std::deque<qint64> unsentLines_;
    qint64 firstLineSent_ = 0;
    uint64_t refused_ = 0;  // of this connection
    bool lossReported_ = false;  // since the last frame taken
    bool lossNoted_ = false;     // in this connection
    std::atomic<uint64_t> refusedTotal_{0};
    std::atomic<uint64_t> lost_{0};
};

} // namespace vexa
