/*
 * Sends one encoded frame over a new local-socket connection and runs a nested event loop until
 * the peer answers, closes, replies with a malformed frame or the timer fires. While such a loop
 * runs, a thread-local count stays above zero. AfterPeerSends either posts its callback at once or
 * parks it in a thread-local list. The guard around the loop posts the parked callbacks when the
 * outermost wait on that thread ends. A handler that sends again while an outer send waits raises
 * the count too, so parked callbacks wait for the last of these sends.
 */
#include "platform/peerlink/PeerSend.h"

#include <QEventLoop>
#include <QLocalSocket>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <utility>
#include <vector>

namespace vexa {

namespace {

// The QPointer turns null once the context object is destroyed, and Post then drops the callback.
struct TAfterSends {
    QPointer<QObject> context;
    std::function<void()> then;
};

// Counts the SendPeerFrame loops of this thread that are currently in exec; nested sends each add
// one.
thread_local int waitingSends = 0;
thread_local std::vector<TAfterSends> afterSends;

void Post(TAfterSends after)
{
    // Queued, so the callback runs on a later turn of the context's event loop, never inside the
    // caller's stack.
    if (after.context)
        QMetaObject::invokeMethod(after.context.data(), std::move(after.then), Qt::QueuedConnection);
}

// Counts a send's wait; the last one to end posts what waited for the sends.
class TWaitingSend {
public:
    TWaitingSend() { ++waitingSends; }
    ~TWaitingSend()
    {
        // An inner send ending while an outer one still waits keeps the list: a count going from 2
        // to 1 returns, and only 1 to 0 posts.
        if (--waitingSends > 0)
            return;
        for (TAfterSends& after : std::exchange(afterSends, {}))
            Post(std::move(after));
    }
    TWaitingSend(const TWaitingSend&) = delete;
    TWaitingSend& operator=(const TWaitingSend&) = delete;
};

} // namespace

bool PeerSendWaiting() { return waitingSends > 0; }

void AfterPeerSends(QObject* context, std::function<void()> then)
{
    TAfterSends after{context, std::move(then)};
    if (waitingSends > 0)
        afterSends.push_back(std::move(after));
    else
        Post(std::move(after));
}

TPeerSendResult SendPeerFrame(const QString& socketPath, const TPeerFrame& frame, int timeoutMs)
{
    const QByteArray bytes = EncodePeerFrame(frame);
    if (bytes.isEmpty())
        return TPeerSendResult::Failed;

    QLocalSocket socket;
    socket.connectToServer(socketPath);
    // A socket nobody listens on gives NoPeer without writing anything; the wait for the
    // connection also costs up to timeoutMs.
    if (socket.state() != QLocalSocket::ConnectedState && !socket.waitForConnected(timeoutMs))
        return TPeerSendResult::NoPeer;

    // Stays TimedOut unless an answer, a close or a malformed reply sets it.
    TPeerSendResult result = TPeerSendResult::TimedOut;
    TPeerFrameReader reader;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        result = TPeerSendResult::TimedOut;
        loop.quit();
    });
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        reader.Append(socket.readAll());
        TPeerFrame answer;
        switch (reader.Next(answer)) {
        case TPeerFrameReader::TResult::NeedMore:
            return;
        case TPeerFrameReader::TResult::Frame:
            // Any whole frame other than "handled" counts as Failed; bytes after the first frame
            // are ignored.
            result = answer.Kind == TPeerFrameKind::Handled ? TPeerSendResult::Handled : TPeerSendResult::Failed;
            break;
        case TPeerFrameReader::TResult::Malformed:
            result = TPeerSendResult::Failed;
            break;
        }
        loop.quit();
    });
    QObject::connect(&socket, &QLocalSocket::disconnected, &loop, [&] {
        // An answer may come with the close.
        reader.Append(socket.readAll());
        TPeerFrame answer;
        const bool handled = reader.Next(answer) == TPeerFrameReader::TResult::Frame &&
                             answer.Kind == TPeerFrameKind::Handled;
        result = handled ? TPeerSendResult::Handled : TPeerSendResult::Failed;
        loop.quit();
    });
    socket.write(bytes);
    socket.flush();
    timer.start(timeoutMs);
    {
        const TWaitingSend waiting;
        // User input stays queued, but socket and timer events are processed, including frames
        // that other peers send to this side meanwhile.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Without this, abort's disconnected signal would run the close handler and overwrite the
    // result with Failed.
    socket.disconnect(&loop);
    socket.abort();
    return result;
}

} // namespace vexa
