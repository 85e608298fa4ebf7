/*
 * Gives a program an id and a listening socket named after its role and id in the peer folder, and
 * sends frames to other peers found there by name. Open must succeed before any send. Until then,
 * sends report NoPeer and BroadcastMessage returns 0. Incoming frames are passed from the server
 * to OnFrame. Failed sends to sockets whose process is gone remove those sockets.
 */
#include "platform/peerlink/PeerEndpoint.h"

#include "platform/peerlink/PeerFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>

namespace vexa {

TPeerEndpoint::TPeerEndpoint(QString role, uint32_t id, QObject* parent)
    : QObject(parent), role_(std::move(role)),
      id_(id != 0 ? id : static_cast<uint32_t>(QCoreApplication::applicationPid())), server_(new TPeerServer(id_, this))
{
    // OnFrame is checked on every frame, so it may be set or replaced after construction; frames
    // arriving while it is empty are dropped.
    server_->OnFrame = [this](const TPeerFrame& frame) {
        if (OnFrame)
            OnFrame(frame);
    };
}

bool TPeerEndpoint::Open(const QString& folder)
{
    // Closing first lets Open be called again on a new folder.
    Close();
    folder_ = folder;
    error_ = PreparePeerFolder(folder);
    if (!error_.isEmpty())
        return false;
    // A socket of this name is left from an earlier process of the same id.
    if (!server_->ListenReplacingStale(folder, PeerSocketName(role_, id_))) {
        error_ = server_->ErrorText();
        return false;
    }
    return true;
}

void TPeerEndpoint::Close() { server_->Close(); }

TPeerSendResult TPeerEndpoint::SendMessage(uint32_t peerId, int32_t wParam, int32_t lParam)
{
    return SendTo(peerId, TPeerFrame::Message(id_, wParam, lParam));
}

TPeerSendResult TPeerEndpoint::SendCopyData(uint32_t peerId, uint32_t dataKind, const QByteArray& data)
{
    return SendTo(peerId, TPeerFrame::CopyData(id_, dataKind, data));
}

int TPeerEndpoint::BroadcastMessage(int32_t wParam, int32_t lParam)
{
    if (!IsOpen())
        return 0;
    const TPeerFrame frame = TPeerFrame::Message(id_, wParam, lParam);
    const QString own = PeerSocketName(role_, id_);
    int handled = 0;
    for (const QString& name : PeerSocketNames(folder_)) {
        // The endpoint's own socket is skipped, and only peers that answered Handled are counted.
        if (name != own && SendToSocket(name, frame) == TPeerSendResult::Handled)
            ++handled;
    }
    return handled;
}

TPeerSendResult TPeerEndpoint::SendTo(uint32_t peerId, const TPeerFrame& frame)
{
    if (!IsOpen() || peerId == 0)
        return TPeerSendResult::NoPeer;
    const QString own = PeerSocketName(role_, id_);
    for (const QString& name : PeerSocketNames(folder_)) {
        // The first socket name carrying that id is used, whatever its role.
        if (name != own && PeerIdOfSocketName(name) == peerId)
            return SendToSocket(name, frame);
    }
    return TPeerSendResult::NoPeer;
}

TPeerSendResult TPeerEndpoint::SendToSocket(const QString& name, const TPeerFrame& frame)
{
    const QString path = QDir(folder_).filePath(name);
    const TPeerSendResult result = SendPeerFrame(path, frame);
    // Nobody listens on the socket of a process that is gone: it is cleared away.
    if (result == TPeerSendResult::NoPeer) {
        const std::optional<uint32_t> id = PeerIdOfSocketName(name);
        // The socket is removed only when its name has an id and no process with that id runs.
        if (id && !PeerProcessRuns(*id))
            QLocalServer::removeServer(path);
    }
    return result;
}

} // namespace vexa
