#include "tool/simlink/SimulatorLink.h"

#include "platform/peerlink/PeerEndpoint.h"
#include "platform/peerlink/PeerFolder.h"
#include "platform/peerlink/PeerWatch.h"
#include "platform/peerlink/SimulatorIpc.h"

#include <QDir>

namespace vexa {

TSimulatorLink::TSimulatorLink(THooks hooks, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)),
      endpoint_(new TPeerEndpoint(QString::fromLatin1(ToolPeerRole), 0, this)), watch_(new TPeerWatch(this))
{
    endpoint_->OnFrame = [this](const TPeerFrame& frame) { MessageReceived(frame); };
    connect(watch_, &TPeerWatch::Gone, this, &TSimulatorLink::SimulatorGone);
}

TSimulatorLink::~TSimulatorLink() = default;

bool TSimulatorLink::Open(const QString& folder) { return endpoint_->Open(folder); }

bool TSimulatorLink::IsOpen() const { return endpoint_->IsOpen(); }

QString TSimulatorLink::ErrorText() const { return endpoint_->ErrorText(); }

uint32_t TSimulatorLink::Id() const { return endpoint_->Id(); }

void TSimulatorLink::Announce()
{
    endpoint_->BroadcastMessage(ipcToolPresent, static_cast<int32_t>(Id()));
}

void TSimulatorLink::AnnounceClosing()
{
    endpoint_->BroadcastMessage(ipcToolClosing, static_cast<int32_t>(Id()));
}

void TSimulatorLink::AnnounceLater()
{
    if (announcementDue_)
        return;
    announcementDue_ = true;
    AfterPeerSends(this, [this] { AnnounceWhenFree(); });
}

void TSimulatorLink::AnnounceWhenFree()
{
    if (!announcementDue_)
        return;
    // Inside a send's wait (one that began since): once that send has ended.
    if (PeerSendWaiting()) {
        AfterPeerSends(this, [this] { AnnounceWhenFree(); });
        return;
    }
    announcementDue_ = false;
    if (hooks_.terminating && hooks_.terminating())
        return;
    Announce();
}

TSimulatorLink::THandOver TSimulatorLink::HandOver(const QByteArray& text)
{
    // A simulator is expected while one is connected or after one went without a word.
    const bool expected = simulatorConnected_ || simulatorLost_;
    ForgetSimulator();
    Announce();
    if (simulatorWindow_ == 0) {
        // Nobody answered: a simulator that was connected has gone (or hangs).
        if (simulatorConnected_)
            SimulatorGone();
        return expected ? THandOver::NotTaken : THandOver::NoSimulator;
    }
    switch (endpoint_->SendCopyData(simulatorWindow_, FileNoticeDataKind, text)) {
    case TPeerSendResult::Handled:
        return THandOver::Handed;
    case TPeerSendResult::NoPeer:
    case TPeerSendResult::Failed:
        // It went between its answer and the notice.
        SimulatorGone();
        return THandOver::NotTaken;
    case TPeerSendResult::TimedOut:
        break;
    }
    return THandOver::NotTaken;
}

void TSimulatorLink::SimulatorGone()
{
    simulators_.erase(watchedWindow_);
    // Another simulator is still present: its socket is watched now.
    if (!simulators_.empty()) {
        WatchSimulator(*simulators_.rbegin());
        return;
    }
    WatchSimulator(0);
    if (!simulatorConnected_)
        return;
    simulatorConnected_ = false;
    simulatorLost_ = true;
    if (hooks_.repaintStatus && !(hooks_.terminating && hooks_.terminating()))
        hooks_.repaintStatus();
}

void TSimulatorLink::WatchSimulator(uint32_t window)
{
    watchedWindow_ = window;
    if (window == 0 || !endpoint_->IsOpen()) {
        watch_->Stop();
        return;
    }
    watch_->Watch(QDir(endpoint_->Folder()).filePath(PeerSocketName(QString::fromLatin1(SimulatorPeerRole), window)));
}

void TSimulatorLink::MessageReceived(const TPeerFrame& frame)
{
    if (hooks_.terminating && hooks_.terminating())
        return;
    // Only the message of the link is taken; copy data and macros are not for this socket.
    if (frame.Kind != TPeerFrameKind::Message)
        return;
    switch (frame.WParam) {
    case ipcSimulatorPresent: {
        const auto window = static_cast<uint32_t>(frame.LParam);
        simulatorConnected_ = true;
        simulatorLost_ = false;
        simulatorWindow_ = window;
        // Its socket is watched: a simulator that ends without a word is gone too.
        WatchSimulator(window);
        // A simulator started after the tool learns the tool's id this way;
        // its sender waits for this handler, so the tool announces itself later.
        if (simulators_.insert(window).second)
            AnnounceLater();
        break;
    }
    case ipcGotoChannel: {
        const auto id = static_cast<TChannelId>(frame.LParam);
        if (hooks_.holdsChannel && hooks_.holdsChannel(id) && hooks_.gotoChannel)
            hooks_.gotoChannel(id);
        break;
    }
    case ipcTimeMarker:
        if (hooks_.timeMarker)
            hooks_.timeMarker(frame.LParam);
        break;
    case ipcSimulatorClosing: {
        const auto window = static_cast<uint32_t>(frame.LParam);
        simulators_.erase(window);
        // Another simulator is still present.
        if (!simulators_.empty()) {
            if (window == watchedWindow_)
                WatchSimulator(*simulators_.rbegin());
            break;
        }
        simulatorConnected_ = false;
        simulatorLost_ = false;
        WatchSimulator(0);
        break;
    }
    default:
        // The tool's own announcements and anything unknown.
        break;
    }
    if (hooks_.repaintStatus)
        hooks_.repaintStatus();
}

} // namespace vexa
