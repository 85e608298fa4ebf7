#include "platform/peerlink/PeerServer.h"

#include "platform/peerlink/PeerSend.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

namespace vexa {

namespace {

// One accepted connection: reads its frames, hands them on one at a time and
// answers each with "handled". It lives until the sender closes it, and never
// goes while its handler runs.
class TPeerConnection : public QObject {
public:
    TPeerConnection(QLocalSocket* socket, uint32_t id, std::function<void(const TPeerFrame&)>* handler,
                    QObject* parent)
        : QObject(parent), socket_(socket), id_(id), handler_(handler)
    {
        socket_->setParent(this);
        connect(socket_, &QLocalSocket::readyRead, this, &TPeerConnection::Read);
        connect(socket_, &QLocalSocket::disconnected, this, &TPeerConnection::Gone);
    }

    void Read()
    {
        if (busy_)
            return; // the running handler reads the rest when it is done
        reader_.Append(socket_->readAll());
        for (;;) {
            TPeerFrame frame;
            const TPeerFrameReader::TResult result = reader_.Next(frame);
            if (result == TPeerFrameReader::TResult::NeedMore)
                return;
            if (result == TPeerFrameReader::TResult::Malformed || frame.Kind == TPeerFrameKind::Handled) {
                Drop();
                return;
            }
            busy_ = true;
            const QPointer<TPeerConnection> self(this);
            if (*handler_) {
                // A copy: the handler may replace itself.
                const std::function<void(const TPeerFrame&)> handler = *handler_;
                handler(frame);
            }
            if (!self)
                return; // the server went while the frame was handled
            busy_ = false;
            if (gone_) {
                deleteLater();
                return;
            }
            socket_->write(EncodePeerFrame(TPeerFrame::Handled(id_)));
            socket_->flush();
            reader_.Append(socket_->readAll());
        }
    }

private:
    void Gone()
    {
        if (busy_) {
            gone_ = true;
            return;
        }
        deleteLater();
    }

    void Drop()
    {
        disconnect(socket_, nullptr, this, nullptr);
        socket_->abort();
        deleteLater();
    }

    QLocalSocket* socket_;
    uint32_t id_;
    std::function<void(const TPeerFrame&)>* handler_;
    TPeerFrameReader reader_;
    bool busy_ = false;
    bool gone_ = false;
};

} // namespace

TPeerServer::TPeerServer(uint32_t id, QObject* parent) : QObject(parent), id_(id), server_(new QLocalServer(this))
{
    // The folder is the user's alone. Without further socket options the
    // socket is bound in place, so a name already taken is never taken over.
    connect(server_, &QLocalServer::newConnection, this, &TPeerServer::AcceptConnections);
}

TPeerServer::~TPeerServer() { Close(); }

bool TPeerServer::Listen(const QString& folder, const QString& name)
{
    Close();
    path_ = QDir(folder).filePath(name);
    if (server_->listen(path_)) {
        error_.clear();
        return true;
    }
    error_ = server_->errorString();
    return false;
}

bool TPeerServer::ListenReplacingStale(const QString& folder, const QString& name)
{
    if (Listen(folder, name))
        return true;
    if (server_->serverError() != QAbstractSocket::AddressInUseError)
        return false;
    QLocalSocket probe;
    probe.connectToServer(path_);
    if (probe.state() == QLocalSocket::ConnectedState || probe.waitForConnected(PeerReplyTimeoutMs)) {
        probe.abort();
        error_ = QStringLiteral("Another program listens on \"%1\".").arg(path_);
        return false;
    }
    QLocalServer::removeServer(path_);
    return Listen(folder, name);
}

void TPeerServer::Close()
{
    if (server_->isListening())
        server_->close();
}

bool TPeerServer::IsListening() const { return server_->isListening(); }

void TPeerServer::AcceptConnections()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        auto* connection = new TPeerConnection(socket, id_, &OnFrame, this);
        // Bytes may have come with the connection.
        if (socket->bytesAvailable() > 0)
            QMetaObject::invokeMethod(connection, [connection] { connection->Read(); }, Qt::QueuedConnection);
    }
}

} // namespace vexa
