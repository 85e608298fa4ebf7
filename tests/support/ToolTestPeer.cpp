/*
 * Acts as a tool on the peer link for tests. It opens an endpoint under the tool role in a folder,
 * broadcasts its presence, and keeps every frame it receives. Incoming messages change its view of
 * the simulator: a presence message stores the simulator's window and answers with a fresh
 * announcement, goto-channel and time-marker values are queued for the test, and a closing message
 * clears the connected flag. Close broadcasts the tool's closing message and lifts any hang.
 */
#include "ToolTestPeer.h"

#include "SilentPeer.h"
#include "platform/peerlink/PeerFolder.h"
#include "platform/peerlink/SimulatorIpc.h"

#include <QDir>
#include <QLocalServer>

namespace vexa::test {

TToolTestPeer::TToolTestPeer(uint32_t id, QObject* parent)
    : QObject(parent), endpoint_(new TPeerEndpoint(QString::fromLatin1(ToolPeerRole), id, this))
{
    endpoint_->OnFrame = [this](const TPeerFrame& frame) { FrameReceived(frame); };
}

TToolTestPeer::~TToolTestPeer() { Close(); }

bool TToolTestPeer::Start(const QString& folder)
{
    folder_ = folder;
    if (!endpoint_->Open(folder))
        return false;
    Announce();
    return true;
}

void TToolTestPeer::Close()
{
    // The hang is lifted before the open check, so it is also cleared when the endpoint is already
    // closed, as in the destructor.
    SetHung(false);
    if (!endpoint_->IsOpen())
        return;
    endpoint_->BroadcastMessage(ipcToolClosing, static_cast<int32_t>(Id()));
    endpoint_->Close();
}

void TToolTestPeer::Announce()
{
    // Adds the broadcast's return value to the running total over every announcement.
    AnnouncementsHandled += endpoint_->BroadcastMessage(ipcToolPresent, static_cast<int32_t>(Id()));
}

TPeerSendResult TToolTestPeer::SendFileNotice(const QByteArray& text)
{
    // A simulator's presence reply, handled while Announce runs, sets the window again; if it is
    // still zero afterwards, no simulator answered.
    simulatorWindow_ = 0;
    Announce();
    if (simulatorWindow_ == 0)
        return TPeerSendResult::NoPeer;
    return endpoint_->SendCopyData(simulatorWindow_, FileNoticeDataKind, text);
}

int TToolTestPeer::MessageCount(int32_t wParam) const
{
    int count = 0;
    for (const TPeerFrame& frame : Received)
        count += frame.Kind == TPeerFrameKind::Message && frame.WParam == wParam;
    return count;
}

void TToolTestPeer::FrameReceived(const TPeerFrame& frame)
{
    Received.push_back(frame);
    if (frame.Kind != TPeerFrameKind::Message)
        return;
    if (OnMessage)
        OnMessage(frame);
    switch (frame.WParam) {
    case ipcSimulatorPresent: {
        const auto window = static_cast<uint32_t>(frame.LParam);
        simulatorConnected_ = true;
        if (window != simulatorWindow_) {
            // A simulator started after the tool learns the tool this way.
            simulatorWindow_ = window;
            Announce();
        }
        break;
    }
    case ipcGotoChannel:
        GotoChannels.push_back(frame.LParam);
        break;
    case ipcTimeMarker:
        TimeMarkers.push_back(frame.LParam);
        break;
    case ipcSimulatorClosing:
        simulatorConnected_ = false;
        break;
    default:
        break;
    }
}

void TToolTestPeer::SetHung(bool hung) { SetPeerHung(*endpoint_, silent_, folder_, hung); }

int TToolTestPeer::TakeSendersKeptWaiting() { return vexa::test::TakeSendersKeptWaiting(silent_); }

} // namespace vexa::test
