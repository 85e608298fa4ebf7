#pragma once
// TPeerServer: listens on one local socket in the peer folder and takes the
// frames that other peers send (PeerFrame.h). Each frame is handed to OnFrame
// on the user-interface thread; when OnFrame returns, the sender gets its
// "handled" frame. OnFrame may itself send and wait (the answers nest). A
// malformed frame, an unknown kind or a "handled" frame nobody waits for
// closes that connection and is not handed on.

#include "platform/peerlink/PeerFrame.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class QLocalServer;

namespace vexa {

class TPeerServer : public QObject {
    Q_OBJECT

public:
    // id: the id this side signs its "handled" frames with.
    explicit TPeerServer(uint32_t id, QObject* parent = nullptr);
    ~TPeerServer() override;

    // Listens as name in the folder. False, with ErrorText(), when the name is
    // taken or the socket cannot be made.
    bool Listen(const QString& folder, const QString& name);
    // The same, but a socket left behind by a program that is gone (nobody
    // answers on it) is replaced; a live one keeps its name and this fails.
    bool ListenReplacingStale(const QString& folder, const QString& name);
    void Close();
    bool IsListening() const;
    QString SocketPath() const { return path_; }
    QString ErrorText() const { return error_; }
    uint32_t Id() const { return id_; }

    std::function<void(const TPeerFrame&)> OnFrame;

private:
    void AcceptConnections();

    uint32_t id_;
    QLocalServer* server_;
    QString path_;
    QString error_;
};

} // namespace vexa
