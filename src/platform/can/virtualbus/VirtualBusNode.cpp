/*
 * A QCanBusDevice that joins the virtual bus as one of its nodes over TCP. open starts the
 * connection to the address read from the interface name, and OnConnected sends the join line.
 * OnReadyRead splits what arrives into lines with the reader, turns each valid frame into a
 * QCanBusFrame and enqueues them in one batch. writeFrame writes each frame as a line and records
 * its length in unsentLines_, so that OnBytesWritten can turn written bytes into framesWritten
 * counts. close sends the leave line before it ends the connection.
 */
#include "platform/can/virtualbus/VirtualBusNode.h"

#include "platform/can/errorframes/OverflowReport.h"
#include "platform/can/virtualbus/VirtualBusNotes.h"
#include "platform/can/virtualbus/VirtualBusSocket.h"

#include <QCanBusFrame>
#include <QTcpSocket>

#include <array>
#include <chrono>

namespace vexa {

namespace {

// What frames lost for want of room are called.
QString LostForWantOfRoom()
{
    return QStringLiteral("lost: more than %1 not read").arg(TVirtualBusNode::MaxUnreadFrames);
}

// Microseconds since the epoch by the system clock: the time the frame is read here.
QCanBusFrame::TimeStamp Now()
{
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return QCanBusFrame::TimeStamp::fromMicroSeconds(now.count());
}

QCanBusFrame ToBusFrame(const TVirtualBusFrame& read)
{
    QCanBusFrame frame(read.Id, QByteArray(reinterpret_cast<const char*>(read.Data.data()), read.Length));
    if (read.Remote)
        frame.setFrameType(QCanBusFrame::RemoteRequestFrame);
    frame.setExtendedFrameFormat(read.Extended);
    frame.setFlexibleDataRateFormat(read.FlexibleDataRate);
    frame.setBitrateSwitch(read.BitrateSwitch);
    frame.setErrorStateIndicator(read.ErrorStateIndicator);
    frame.setLocalEcho(read.LocalEcho);
    frame.setTimeStamp(Now());
    return frame;
}

// The frame as a line of the plug-in's form reads it; none when the frame has
// no such form (an error frame, a classic frame of more than 8 bytes ...).
std::optional<TVirtualBusFrame> FromBusFrame(const QCanBusFrame& frame)
{
    const bool remote = frame.frameType() == QCanBusFrame::RemoteRequestFrame;
    if (!frame.isValid() || (frame.frameType() != QCanBusFrame::DataFrame && !remote))
        return std::nullopt;
    const QByteArray payload = frame.payload();
    // Refused before the copy so that std::copy cannot write past the 64-byte Data array.
    if (payload.size() > 64)
        return std::nullopt;
    TVirtualBusFrame written;
    written.Id = frame.frameId();
    written.Remote = remote;
    written.Extended = frame.hasExtendedFrameFormat();
    // F is dropped for a remote frame, and B and E without F, matching what ReadFlags accepts.
    written.FlexibleDataRate = !remote && frame.hasFlexibleDataRateFormat();
    written.BitrateSwitch = written.FlexibleDataRate && frame.hasBitrateSwitch();
    written.ErrorStateIndicator = written.FlexibleDataRate && frame.hasErrorStateIndicator();
    written.LocalEcho = frame.hasLocalEcho();
    written.Length = static_cast<uint8_t>(payload.size());
    std::copy(payload.begin(), payload.end(), written.Data.begin());
    // Only what the bus's other nodes take as it was meant.
    if (!ReadVirtualBusFrame(VirtualBusFrameText(written)))
        return std::nullopt;
    return written;
}

} // namespace

// address_ is empty when the name is no virtual bus of this machine; open then fails.
TVirtualBusNode::TVirtualBusNode(const QString& interfaceName, QObject* parent)
    : QCanBusDevice(parent), address_(ReadVirtualBusAddress(interfaceName))
{
}

// The socket is a child and is deleted after this destructor. Disconnecting first keeps it from
// emitting into the slots of a node being destroyed.
TVirtualBusNode::~TVirtualBusNode()
{
    if (socket_)
        socket_->disconnect(this);
}

void TVirtualBusNode::SetNoteSink(std::function<void(const QString&)> sink) { note_ = std::move(sink); }

void TVirtualBusNode::Note(const QString& text) const
{
    if (note_ && address_)
        note_(QStringLiteral("virtual CAN bus %1: %2").arg(address_->Port).arg(text));
}

// Returns true once the connection is started; the outcome arrives through OnConnected or
// OnSocketError. An earlier socket is only deleted later, since it may still be emitting. The
// counts for each connection are reset, but refusedTotal_ and lost_ are not.
bool TVirtualBusNode::open()
{
    if (!address_) {
        setError(QStringLiteral("not a virtual bus of this machine"), QCanBusDevice::ConnectionError);
        return false;
    }
    if (socket_) {
        socket_->disconnect(this);
        socket_->deleteLater();
    }
    socket_ = new QTcpSocket(this);
    connect(socket_, &QTcpSocket::connected, this, &TVirtualBusNode::OnConnected);
    connect(socket_, &QTcpSocket::readyRead, this, &TVirtualBusNode::OnReadyRead);
    connect(socket_, &QTcpSocket::disconnected, this, &TVirtualBusNode::OnDisconnected);
    connect(socket_, &QTcpSocket::errorOccurred, this, &TVirtualBusNode::OnSocketError);
    connect(socket_, &QTcpSocket::bytesWritten, this, &TVirtualBusNode::OnBytesWritten);
    refused_ = 0;
    lossReported_ = false;
    lossNoted_ = false;
    unsentLines_.clear();
    firstLineSent_ = 0;
    socket_->connectToHost(address_->Host, address_->Port);
    return true;
}

// Signals are cut first, so the abort below never reaches OnDisconnected and raises no
// ConnectionError. Bytes already received are drained before the leave line is written and
// flushed.
void TVirtualBusNode::close()
{
    if (socket_) {
        socket_->disconnect(this);
        if (socket_->state() == QAbstractSocket::ConnectedState) {
            OnReadyRead();
            socket_->write(QByteArray("disconnect:can") + QByteArray::number(address_->Channel) + '\n');
            socket_->flush();
            EndConnection();
        }
        socket_->abort();
        socket_->deleteLater();
        socket_ = nullptr;
    }
    setState(QCanBusDevice::UnconnectedState);
}

// Records the join line as a negative length, e.g. "connect:can0\n" as -13, so that its bytes are
// used up without being counted as a frame.
void TVirtualBusNode::OnConnected()
{
    hostName_ = QStringLiteral("the host %1:%2").arg(socket_->peerAddress().toString()).arg(socket_->peerPort());
    SetUpVirtualBusSocket(*socket_);
    const QByteArray join = QByteArray("connect:can") + QByteArray::number(address_->Channel) + '\n';
    socket_->write(join);
    // The joining line is no frame: it counts among the bytes sent, not the frames.
    unsentLines_.push_back(-join.size());
    setState(QCanBusDevice::ConnectedState);
}

// Reads until the socket is empty, so one call drains all that has arrived. close and
// OnDisconnected call it directly for the same reason.
void TVirtualBusNode::OnReadyRead()
{
    if (!socket_)
        return;
    std::array<char, VirtualBusReadBufferSize> chunk;
    QList<QCanBusFrame> frames;
    for (;;) {
        const qint64 n = socket_->read(chunk.data(), chunk.size());
        if (n <= 0)
            break;
        reader_.Feed(std::string_view(chunk.data(), static_cast<size_t>(n)),
                     [&](std::string_view line, TVirtualBusLineReader::TEnd end) { Take(line, end, frames); });
    }
    if (!frames.isEmpty())
        enqueueReceivedFrames(frames);
}

// Only lines ended by "\n" are read; Overlong and Unterminated lines always count as refused. The
// first refusal of each connection is noted.
void TVirtualBusNode::Take(std::string_view line, TVirtualBusLineReader::TEnd end, QList<QCanBusFrame>& frames)
{
    const std::optional<TVirtualBusFrame> read =
        end == TVirtualBusLineReader::TEnd::Newline ? ReadVirtualBusFrame(line) : std::nullopt;
    if (!read) {
        ++refusedTotal_;
        if (refused_++ == 0)
            Note(FirstRefusedLineNote(end, line, hostName_, QStringLiteral("that host")));
        return;
    }
    // The limit counts frames already queued plus this batch. While it is reached, one
    // OverflowReport goes out for each run of losses. A frame taken again resets lossReported_, so
    // the next run gets its own report.
    if (framesAvailable() + frames.size() >= MaxUnreadFrames) {
        ++lost_;
        if (!lossNoted_)
            Note(QStringLiteral("frames from %1 %2; further losses of that host are not noted")
                     .arg(hostName_, LostForWantOfRoom()));
        lossNoted_ = true;
        if (!lossReported_)
            frames.append(OverflowReport());
        lossReported_ = true;
        return;
    }
    lossReported_ = false;
    frames.append(ToBusFrame(*read));
}

// Finish hands back a line left unended, which Take refuses and counts; the empty list is never
// enqueued. A count is noted only above one, since the first was noted when it came.
void TVirtualBusNode::EndConnection()
{
    reader_.Finish([&](std::string_view line, TVirtualBusLineReader::TEnd end) {
        QList<QCanBusFrame> none;
        Take(line, end, none);
    });
    if (refused_ > 1)
        Note(RefusedLinesNote(refused_, hostName_));
    refused_ = 0;
}

void TVirtualBusNode::OnDisconnected()
{
    OnReadyRead();
    EndConnection();
    setError(QStringLiteral("the bus's host closed the connection"), QCanBusDevice::ConnectionError);
    setState(QCanBusDevice::UnconnectedState);
}

void TVirtualBusNode::OnSocketError(QAbstractSocket::SocketError error)
{
    // A connection that ends after it was made is the disconnected signal's.
    if (state() != QCanBusDevice::ConnectingState || error == QAbstractSocket::RemoteHostClosedError)
        return;
    setError(socket_->errorString(), QCanBusDevice::ConnectionError);
    setState(QCanBusDevice::UnconnectedState);
}

// With unsentLines_ at [-13, 20, 20], 25 bytes written leave 12 of the first frame, and no frame
// is counted. A further 30 bring that to 42, enough for both frames, so framesWritten(2) is
// emitted.
void TVirtualBusNode::OnBytesWritten(qint64 bytes)
{
    qint64 frames = 0;
    firstLineSent_ += bytes;
    while (!unsentLines_.empty()) {
        const qint64 line = unsentLines_.front();
        const qint64 length = line < 0 ? -line : line;
        if (firstLineSent_ < length)
            break;
        firstLineSent_ -= length;
        unsentLines_.pop_front();
        if (line > 0)
            ++frames;
    }
    if (frames > 0)
        emit framesWritten(frames);
}

// Checks run in order: connection, the frame's form, the host's backlog. The length is recorded
// before the write and taken back if the write is short.
bool TVirtualBusNode::writeFrame(const QCanBusFrame& frame)
{
    if (state() != QCanBusDevice::ConnectedState || !socket_) {
        setError(QStringLiteral("the node is not connected"), QCanBusDevice::OperationError);
        return false;
    }
    const std::optional<TVirtualBusFrame> written = FromBusFrame(frame);
    if (!written) {
        setError(QStringLiteral("a frame the virtual bus cannot carry"), QCanBusDevice::WriteError);
        return false;
    }
    // Stops a host that does not read from making the socket's buffer grow without bound.
    if (socket_->bytesToWrite() > MaxUnsentBytes) {
        setError(QStringLiteral("the bus's host does not read"), QCanBusDevice::WriteError);
        return false;
    }
    const std::string line = VirtualBusFrameLine(address_->Channel, *written) + '\n';
    const qint64 length = static_cast<qint64>(line.size());
    unsentLines_.push_back(length);
    if (socket_->write(line.data(), length) != length) {
        unsentLines_.pop_back();
        setError(socket_->errorString(), QCanBusDevice::WriteError);
        return false;
    }
    return true;
}

// Only this node's own overflow report gets a text; any other error frame gets an empty string.
QString TVirtualBusNode::interpretErrorFrame(const QCanBusFrame& errorFrame)
{
    if (IsOverflowReport(errorFrame))
        return QStringLiteral("frames ") + LostForWantOfRoom();
    return QString();
}

} // namespace vexa
