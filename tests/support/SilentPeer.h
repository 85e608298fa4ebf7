#pragma once
// A test peer that hangs: its endpoint stops listening and a plain server
// takes its socket's name, accepting connections without ever reading them,
// so whoever sends waits for the whole time-out. Answering again gives the
// name back to the endpoint.

#include "platform/peerlink/PeerEndpoint.h"
#include "platform/peerlink/PeerFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace vexa::test {

// silent: the hanging server while hung, null otherwise.
inline void SetPeerHung(TPeerEndpoint& endpoint, QLocalServer*& silent, const QString& folder, bool hung)
{
    if (hung == (silent != nullptr))
        return;
    if (!hung) {
        delete silent;
        silent = nullptr;
        if (!folder.isEmpty())
            endpoint.Open(folder);
        return;
    }
    endpoint.Close();
    silent = new QLocalServer(&endpoint);
    silent->listen(QDir(folder).filePath(PeerSocketName(endpoint.Role(), endpoint.Id())));
}

// How many senders the hung peer has kept waiting since the last call, each
// for its whole time-out: the connections its server took. Their sends must
// have ended (the connections are closed here).
inline int TakeSendersKeptWaiting(QLocalServer* silent)
{
    if (!silent)
        return 0;
    QCoreApplication::processEvents();
    int senders = 0;
    while (QLocalSocket* connection = silent->nextPendingConnection()) {
        delete connection;
        ++senders;
    }
    return senders;
}

} // namespace vexa::test
