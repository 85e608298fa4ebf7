// The watch of a peer's socket: a peer that ends without a word (its server
// gone with its process) is gone once; one whose socket is taken again before
// the watch asks again is still there; a stopped or replaced watch tells
// nothing.

#include "platform/peerlink/PeerEndpoint.h"
#include "platform/peerlink/PeerFolder.h"
#include "platform/peerlink/PeerWatch.h"

#include "TempDir.h"
#include "WaitUntil.h"

#include <QDir>
#include <QLocalServer>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace vexa;
using vexa::test::ProcessEventsUntil;

namespace {

QString FolderIn(const TempDir& dir) { return QString::fromStdString(dir.File("vexa")); }

QString SocketOf(const TPeerEndpoint& peer)
{
    return QDir(peer.Folder()).filePath(PeerSocketName(peer.Role(), peer.Id()));
}

// Delivers the events queued so far (a word already on its way included).
bool DeliverQueuedEvents()
{
    bool delivered = false;
    QTimer::singleShot(0, [&] { delivered = true; });
    return ProcessEventsUntil([&] { return delivered; });
}

} // namespace

TEST(PeerWatch, APeerWhoseServerEndsIsGoneOnce)
{
    TempDir dir;
    auto peer = std::make_unique<TPeerEndpoint>(QStringLiteral("vexasim"), 202);
    ASSERT_TRUE(peer->Open(FolderIn(dir)));
    TPeerWatch watch;
    int gone = 0;
    QObject::connect(&watch, &TPeerWatch::Gone, [&] { ++gone; });
    watch.Watch(SocketOf(*peer));
    ASSERT_TRUE(DeliverQueuedEvents());
    EXPECT_EQ(gone, 0);
    EXPECT_TRUE(watch.Watching());
    // Without a word: its server and the connections it took go, as with its process.
    peer.reset();
    EXPECT_TRUE(ProcessEventsUntil([&] { return gone > 0; }));
    ASSERT_TRUE(DeliverQueuedEvents());
    EXPECT_EQ(gone, 1);
    EXPECT_FALSE(watch.Watching());
}

TEST(PeerWatch, ASocketTakenAgainBeforeTheWatchAsksIsStillThere)
{
    TempDir dir;
    auto peer = std::make_unique<TPeerEndpoint>(QStringLiteral("vexadev"), 101);
    ASSERT_TRUE(peer->Open(FolderIn(dir)));
    const QString path = SocketOf(*peer);
    TPeerWatch watch;
    int gone = 0;
    QObject::connect(&watch, &TPeerWatch::Gone, [&] { ++gone; });
    watch.Watch(path);
    // The watch's connection ends, and a new server has the name before it asks again.
    peer.reset();
    QLocalServer again;
    ASSERT_TRUE(again.listen(path));
    EXPECT_TRUE(ProcessEventsUntil([&] { return again.hasPendingConnections(); }));
    EXPECT_EQ(gone, 0);
    EXPECT_TRUE(watch.Watching());
}

TEST(PeerWatch, ASocketNobodyListensOnIsGoneAndAStoppedOrReplacedWatchSaysNothing)
{
    TempDir dir;
    TPeerEndpoint peer(QStringLiteral("vexasim"), 303);
    ASSERT_TRUE(peer.Open(FolderIn(dir)));
    TPeerWatch watch;
    int gone = 0;
    QObject::connect(&watch, &TPeerWatch::Gone, [&] { ++gone; });
    watch.Watch(QDir(FolderIn(dir)).filePath(QStringLiteral("vexasim-404")));
    EXPECT_TRUE(ProcessEventsUntil([&] { return gone == 1; }));
    // Replaced before its word comes: the word is not told.
    watch.Watch(QDir(FolderIn(dir)).filePath(QStringLiteral("vexasim-405")));
    watch.Watch(SocketOf(peer));
    ASSERT_TRUE(DeliverQueuedEvents());
    EXPECT_EQ(gone, 1);
    EXPECT_TRUE(watch.Watching());
    // Stopped, the peer's end tells nothing.
    watch.Stop();
    peer.Close();
    ASSERT_TRUE(DeliverQueuedEvents());
    EXPECT_EQ(gone, 1);
}
