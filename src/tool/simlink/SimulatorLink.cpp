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

void TSimulatorLink::Announce() { endpoint_->BroadcastMessage(ipcToolPresent, static_cast<int32_t>(Id())); }

void TSimulatorLink::AnnounceClosing()
{
    endpoint_->BroadcastMessage(ipcToolClosing, static_cast<int32_t>(Id()));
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
    watch_->Stop();
    if (!simulatorConnected_)
        return;
    simulatorConnected_ = false;
    simulatorLost_ = true;
    if (hooks_.repaintStatus && !(hooks_.terminating && hooks_.terminating()))
        hooks_.repaintStatus();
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
        // Its socket is watched: a simulator that ends without a word is gone too.
        if (endpoint_->IsOpen())
            watch_->Watch(QDir(endpoint_->Folder())
                              .filePath(PeerSocketName(QString::fromLatin1(SimulatorPeerRole), window)));
        if (window != simulatorWindow_) {
            // A simulator started after the tool learns the tool's id this way.
            simulatorWindow_ = window;
            Announce();
        }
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
    case ipcSimulatorClosing:
        simulatorConnected_ = false;
        simulatorLost_ = false;
        watch_->Stop();
        break;
    default:
        // The tool's own announcements and anything unknown.
        break;
    }
    if (hooks_.repaintStatus)
        hooks_.repaintStatus();
}

} // namespace vexa
