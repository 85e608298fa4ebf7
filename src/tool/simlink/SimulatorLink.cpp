#include "tool/simlink/SimulatorLink.h"

#include "platform/peerlink/PeerEndpoint.h"
#include "platform/peerlink/SimulatorIpc.h"

namespace vexa {

TSimulatorLink::TSimulatorLink(THooks hooks, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)),
      endpoint_(new TPeerEndpoint(QString::fromLatin1(ToolPeerRole), 0, this))
{
    endpoint_->OnFrame = [this](const TPeerFrame& frame) { MessageReceived(frame); };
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

bool TSimulatorLink::SendFileNotice(const QByteArray& text)
{
    if (simulatorWindow_ == 0)
        return false;
    return endpoint_->SendCopyData(simulatorWindow_, FileNoticeDataKind, text) == TPeerSendResult::Handled;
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
        break;
    default:
        // The tool's own announcements and anything unknown.
        break;
    }
    if (hooks_.repaintStatus)
        hooks_.repaintStatus();
}

} // namespace vexa
