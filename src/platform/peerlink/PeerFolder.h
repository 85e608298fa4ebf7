#pragma once
// The per-user folder in which every running tool and simulator listens on a
// local socket: "vexa" in $XDG_RUNTIME_DIR, else in Qt's runtime location.
// Only its owner may use it: it is made with mode 0700, and a folder that
// another user owns or that others may write into is refused.
//
// A peer's socket is named after its role and its id (the process id), as
// "vexadev-1234"; services have names of their own ("vexadev-System").

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace vexa {

QString DefaultPeerFolder();

// Makes the folder when it is missing and takes the access of group and others
// away; empty when it may be used, otherwise why not.
QString PreparePeerFolder(const QString& folder);

QString PeerSocketName(const QString& role, uint32_t id);
// The id in a peer socket's name; none for a service's or a foreign name.
std::optional<uint32_t> PeerIdOfSocketName(const QString& name);
// The names of the peer sockets in the folder.
QStringList PeerSocketNames(const QString& folder);
// Whether a process with that id runs (a socket of one that does not is stale).
bool PeerProcessRuns(uint32_t id);

} // namespace vexa
