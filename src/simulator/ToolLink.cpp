#include "simulator/ToolLink.h"

#include "desktop/PendingRequests.h"
#include "platform/peerlink/PeerEndpoint.h"
#include "platform/peerlink/PeerFolder.h"
#include "platform/peerlink/PeerSend.h"
#include "platform/peerlink/PeerWatch.h"
#include "platform/peerlink/SimulatorIpc.h"

#include <QDir>

#include <algorithm>

namespace vexa::sim {

TToolLink::TToolLink(uint32_t id, QObject* parent)
    : QObject(parent), endpoint_(new TPeerEndpoint(QString::fromLatin1(SimulatorPeerRole), id, this)),
      pendingNotices_(new TPendingRequests(this)), watch_(new TPeerWatch(this))
{
    endpoint_->OnFrame = [this](const TPeerFrame& frame) { FrameReceived(frame); };
    connect(watch_, &TPeerWatch::Gone, this, [this] { ForgetTool(toolWindow_); });
    // A file opened now would take the panels from under the code that waits
    // for a message to a peer.
    pendingNotices_->AlsoBusy = [this] { return ending_ || PeerSendWaiting(); };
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
    tools_.clear();
    FollowTools();
}

bool TToolLink::GotoChannel(TChannelId channelId) { return SendToTool(toolWindow_, ipcGotoChannel, channelId); }

bool TToolLink::TimeMarker(int32_t sample) { return SendToTool(toolWindow_, ipcTimeMarker, sample); }

bool TToolLink::SendToTool(uint32_t tool, int32_t wParam, int32_t lParam)
{
    if (tool == 0 || ending_)
        return false;
    const uint64_t announcementsBefore = announcements_;
    const TPeerSendResult result = endpoint_->SendMessage(tool, wParam, lParam);
    // A tool that does not answer is not waited for again (it announces
    // itself before its next notice); one that announced itself meanwhile
    // stays kept.
    if (result == TPeerSendResult::TimedOut) {
        const auto kept =
            std::find_if(tools_.begin(), tools_.end(), [tool](const TKeptTool& each) { return each.Id == tool; });
        if (kept != tools_.end() && kept->Announcement <= announcementsBefore)
            ForgetTool(tool);
    }
    return result == TPeerSendResult::Handled;
}

void TToolLink::KeepTool(uint32_t tool)
{
    if (tool == 0)
        return;
    std::erase_if(tools_, [tool](const TKeptTool& kept) { return kept.Id == tool; });
    tools_.push_back({tool, ++announcements_});
    FollowTools();
}

void TToolLink::ForgetTool(uint32_t tool)
{
    std::erase_if(tools_, [tool](const TKeptTool& kept) { return kept.Id == tool; });
    FollowTools();
}

void TToolLink::FollowTools()
{
    const uint32_t known = tools_.empty() ? 0 : tools_.back().Id;
    if (known == toolWindow_)
        return;
    toolWindow_ = known;
    // The known tool's socket is watched: a tool that ends without a word is
    // gone too (a kept one that has already gone is told at once).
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
        KeepTool(tool);
        // The answer goes to that tool alone, before its "handled".
        SendToTool(tool, ipcSimulatorPresent, static_cast<int32_t>(Id()));
        break;
    }
    case ipcToolClosing:
        // Only that tool is forgotten: another one still running is known then.
        ForgetTool(static_cast<uint32_t>(frame.LParam));
        break;
    default:
        break;
    }
}

} // namespace vexa::sim
