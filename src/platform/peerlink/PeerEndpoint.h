#pragma once
// TPeerEndpoint: one running program's place among the peers of the user (the
// stand-in for its main window as a receiver of registered messages and
// WM_COPYDATA). It listens as "<role>-<id>" in the peer folder; its id stands
// in for the window handle. A broadcast goes to every other peer socket in
// the folder, one after the other, each waited for as SendPeerFrame does.

#include "platform/peerlink/PeerSend.h"
#include "platform/peerlink/PeerServer.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

namespace vexa {

class TPeerEndpoint : public QObject {
    Q_OBJECT

public:
    // id: by default the process id.
    explicit TPeerEndpoint(QString role, uint32_t id = 0, QObject* parent = nullptr);

    // Prepares the folder (PeerFolder.h) and listens in it; false, with
    // ErrorText(), when the folder is refused or the socket cannot be made.
    bool Open(const QString& folder);
    void Close();
    bool IsOpen() const { return server_->IsListening(); }
    QString ErrorText() const { return error_; }
    uint32_t Id() const { return id_; }
    QString Role() const { return role_; }
    QString Folder() const { return folder_; }

    // Every frame another peer sends here; the sender waits until it returns.
    std::function<void(const TPeerFrame&)> OnFrame;

    TPeerSendResult SendMessage(uint32_t peerId, int32_t wParam, int32_t lParam);
    TPeerSendResult SendCopyData(uint32_t peerId, uint32_t dataKind, const QByteArray& data);
    // The message to every other peer; the number that handled it.
    int BroadcastMessage(int32_t wParam, int32_t lParam);

private:
    TPeerSendResult SendTo(uint32_t peerId, const TPeerFrame& frame);
    TPeerSendResult SendToSocket(const QString& name, const TPeerFrame& frame);

    QString role_;
    uint32_t id_;
    QString folder_;
    QString error_;
    TPeerServer* server_;
};

} // namespace vexa
