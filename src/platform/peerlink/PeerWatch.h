#pragma once
// TPeerWatch: notices a peer that ends without a word (killed, crashed). It
// holds one idle connection to the peer's socket, which the peer's server
// keeps open without a frame; when the peer's process ends, the system closes
// it. A connection that ends is made again (a peer that let its socket go and
// took it again is still there); when none can be made, nobody listens on the
// socket any more: the peer is gone, told once by Gone.

#include <QObject>
#include <QString>

class QLocalSocket;
class QTimer;

namespace vexa {

class TPeerWatch : public QObject {
    Q_OBJECT

public:
    // Between the end of a connection and the next one.
    static constexpr int ReconnectMs = 100;

    explicit TPeerWatch(QObject* parent = nullptr);
    ~TPeerWatch() override;

    // Watches the peer on that socket (instead of any other); a socket that
    // nobody listens on is gone at once (queued).
    void Watch(const QString& socketPath);
    void Stop();
    bool Watching() const { return !path_.isEmpty(); }
    QString SocketPath() const { return path_; }

signals:
    void Gone();

private:
    void Connect();
    void Ended();

    QString path_;
    QLocalSocket* socket_ = nullptr;
    // Counts the watches begun and stopped: a late word of an earlier one is not told.
    unsigned generation_ = 0;
    QTimer* reconnect_;
};

} // namespace vexa
