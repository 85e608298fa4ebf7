#include "platform/peerlink/PeerWatch.h"

#include "platform/peerlink/PeerSend.h"

#include <QLocalSocket>
#include <QTimer>

namespace vexa {

TPeerWatch::TPeerWatch(QObject* parent) : QObject(parent), reconnect_(new QTimer(this))
{
    reconnect_->setSingleShot(true);
    reconnect_->setInterval(ReconnectMs);
    connect(reconnect_, &QTimer::timeout, this, &TPeerWatch::Connect);
}

TPeerWatch::~TPeerWatch() { Stop(); }

void TPeerWatch::Watch(const QString& socketPath)
{
    if (socketPath == path_ && socket_)
        return;
    Stop();
    ++generation_;
    path_ = socketPath;
    Connect();
}

void TPeerWatch::Stop()
{
    ++generation_;
    path_.clear();
    reconnect_->stop();
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
        socket_->deleteLater();
        socket_ = nullptr;
    }
}

void TPeerWatch::Connect()
{
    if (path_.isEmpty())
        return;
    auto* socket = new QLocalSocket(this);
    socket->connectToServer(path_);
    if (socket->state() != QLocalSocket::ConnectedState && !socket->waitForConnected(PeerReplyTimeoutMs)) {
        socket->abort();
        socket->deleteLater();
        path_.clear();
        // Told from the event loop, so the caller of Watch finishes first;
        // not when another watch (or none) has come since.
        QTimer::singleShot(0, this, [this, watch = generation_] {
            if (watch == generation_)
                emit Gone();
        });
        return;
    }
    socket_ = socket;
    connect(socket_, &QLocalSocket::disconnected, this, &TPeerWatch::Ended);
}

void TPeerWatch::Ended()
{
    if (!socket_)
        return;
    socket_->disconnect(this);
    socket_->deleteLater();
    socket_ = nullptr;
    // The peer may have taken its socket again: asked once more before it counts as gone.
    reconnect_->start();
}

} // namespace vexa
