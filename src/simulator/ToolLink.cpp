#include "simulator/ToolLink.h"

#include "desktop/PendingRequests.h"
#include "platform/peerlink/PeerEndpoint.h"
#include "platform/peerlink/PeerFolder.h"
#include "platform/peerlink/PeerWatch.h"
#include "platform/peerlink/SimulatorIpc.h"

#include <QDir>

namespace vexa::sim {

TToolLink::TToolLink(uint32_t id, QObject* parent)
    : QObject(parent), endpoint_(new TPeerEndpoint(QString::fromLatin1(SimulatorPeerRole), id, this)),
      pendingNotices_(new TPendingRequests(this)), watch_(new TPeerWatch(this))
{
    endpoint_->OnFrame = [this](const TPeerFrame& frame) { FrameReceived(frame); };
    connect(watch_, &TPeerWatch::Gone, this, [this] { SetToolWindow(0); });
    // A file opened now would take the panels from under the code that waits
    // (a window's modal run, a message to the tool).
    pendingNotices_->AlsoBusy = [this] { return ending_ || sending_ > 0 || (CanTakeFile && !CanTakeFile()); };
}

TToolLink::~TToolLink() = default;

bool TToolLink::Open(const QString& folder)
{
    ending_ = false;
    if (!endpoint_->Open(folder))
        return false;
    endpoint_->BroadcastMessage(ipcSimulatorPresent, static_cast<int32_t>(Id()));
    return true;
}

bool TToolLink::IsOpen() const { return endpoint_->IsOpen(); }

QString TToolLink::ErrorText() const { return endpoint_->ErrorText(); }

uint32_t TToolLink::Id() const { return endpoint_->Id(); }

void TToolLink::Close()
{
    ending_ = true;
    pendingNotices_->Clear();
    if (!endpoint_->IsOpen())
        return;
    endpoint_->BroadcastMessage(ipcSimulatorClosing, static_cast<int32_t>(Id()));
    endpoint_->Close();
    SetToolWindow(0);
}

bool TToolLink::GotoChannel(TChannelId channelId) { return SendToTool(ipcGotoChannel, channelId); }

bool TToolLink::TimeMarker(int32_t sample) { return SendToTool(ipcTimeMarker, sample); }

bool TToolLink::SendToTool(int32_t wParam, int32_t lParam)
{
    const uint32_t tool = toolWindow_;
    if (tool == 0 || ending_)
        return false;
    ++sending_;
    const TPeerSendResult result = endpoint_->SendMessage(tool, wParam, lParam);
    --sending_;
    // A tool that does not answer is not waited for again; one that announced
    // itself meanwhile stays known.
    if (result == TPeerSendResult::TimedOut && toolWindow_ == tool)
        SetToolWindow(0);
    return result == TPeerSendResult::Handled;
}

void TToolLink::SetToolWindow(uint32_t toolWindow)
{
    if (toolWindow == toolWindow_)
        return;
    toolWindow_ = toolWindow;
    // The known tool's socket is watched: a tool that ends without a word is gone too.
    if (toolWindow_ == 0 || ending_ || !endpoint_->IsOpen())
        watch_->Stop();
    else
        watch_->Watch(QDir(endpoint_->Folder()).filePath(PeerSocketName(QString::fromLatin1(ToolPeerRole), toolWindow_)));
    emit ToolWindowChanged(toolWindow_);
}

void TToolLink::HandOn(uint32_t dataKind, const QByteArray& bytes)
{
    if (dataKind == FileOpenDataKind) {
        if (OnFileOpen)
            OnFileOpen(QString::fromUtf8(bytes));
    } else if (OnFileNotice) {
        OnFileNotice(bytes);
    }
}

void TToolLink::FrameReceived(const TPeerFrame& frame)
{
    if (ending_)
        return;
    if (frame.Kind == TPeerFrameKind::CopyData) {
        if (frame.DataKind != FileNoticeDataKind && frame.DataKind != FileOpenDataKind)
            return;
        // The "handled" goes when this returns: the notice is dealt with after
        // it, one at a time, in the order they came.
        pendingNotices_->Post([this, kind = frame.DataKind, bytes = frame.Data] { HandOn(kind, bytes); });
        return;
    }
    if (frame.Kind != TPeerFrameKind::Message)
        return;
    switch (frame.WParam) {
    case ipcToolPresent: {
        const auto tool = static_cast<uint32_t>(frame.LParam);
        SetToolWindow(tool);
        // The answer goes to that tool alone, before its "handled".
        SendToTool(ipcSimulatorPresent, static_cast<int32_t>(Id()));
        break;
    }
    case ipcToolClosing:
        // Another tool's close leaves the known one known.
        if (static_cast<uint32_t>(frame.LParam) == toolWindow_)
            SetToolWindow(0);
        break;
    default:
        break;
    }
}

} // namespace vexa::sim
