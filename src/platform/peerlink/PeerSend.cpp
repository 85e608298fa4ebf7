#include "platform/peerlink/PeerSend.h"

#include <QEventLoop>
#include <QLocalSocket>
#include <QTimer>

namespace vexa {

namespace {

thread_local int waitingSends = 0;

} // namespace

bool PeerSendWaiting() { return waitingSends > 0; }

TPeerSendResult SendPeerFrame(const QString& socketPath, const TPeerFrame& frame, int timeoutMs)
{
    const QByteArray bytes = EncodePeerFrame(frame);
    if (bytes.isEmpty())
        return TPeerSendResult::Failed;

    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (socket.state() != QLocalSocket::ConnectedState && !socket.waitForConnected(timeoutMs))
        return TPeerSendResult::NoPeer;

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
    ++waitingSends;
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    --waitingSends;
    socket.disconnect(&loop);
    socket.abort();
    return result;
}

} // namespace vexa
