/*
 * Runs the simulator side of the peer link in this process. A TPeerEndpoint, which this object
 * owns as a Qt child, carries every frame. Each frame received goes through FrameReceived, which
 * keeps it, splits file notices into their parts and follows the id of the tool that announced
 * itself. Start has to come before the sends and SetHung, because they use the folder it stores.
 * The destructor calls Close, so destroying the peer also announces its close.
 */
#include "SimulatorTestPeer.h"

#include "SilentPeer.h"
#include "platform/peerlink/PeerFolder.h"
#include "platform/peerlink/SimulatorIpc.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace vexa::test {

TSimulatorTestPeer::TSimulatorTestPeer(uint32_t id, QObject* parent)
    : QObject(parent), endpoint_(new TPeerEndpoint(QString::fromLatin1(SimulatorPeerRole), id, this))
{
    // Every frame the endpoint takes in is passed to FrameReceived, so Received and the tool's id
    // follow all incoming traffic.
    endpoint_->OnFrame = [this](const TPeerFrame& frame) { FrameReceived(frame); };
}

TSimulatorTestPeer::~TSimulatorTestPeer() { Close(); }

bool TSimulatorTestPeer::Start(const QString& folder)
{
    // The folder is stored before Open, so SetHung and SendRaw still use it when Open fails.
    folder_ = folder;
    if (!endpoint_->Open(folder))
        return false;
    endpoint_->BroadcastMessage(ipcSimulatorPresent, static_cast<int32_t>(Id()));
    return true;
}

void TSimulatorTestPeer::Close()
{
    // If the peer is hung, this deletes the silent server and reopens the endpoint, so the closing
    // announcement below can still be sent.
    SetHung(false);
    if (!endpoint_->IsOpen())
        return;
    endpoint_->BroadcastMessage(ipcSimulatorClosing, static_cast<int32_t>(Id()));
    endpoint_->Close();
}

int TSimulatorTestPeer::ToolPresentCount() const
{
    int count = 0;
    for (const TPeerFrame& frame : Received)
        count += frame.Kind == TPeerFrameKind::Message && frame.WParam == ipcToolPresent;
    return count;
}

void TSimulatorTestPeer::FrameReceived(const TPeerFrame& frame)
{
    Received.push_back(frame);
    if (frame.Kind == TPeerFrameKind::CopyData) {
        TFileNotice notice;
        notice.Sender = frame.SenderId;
        notice.DataKind = frame.DataKind;
        notice.Text = frame.Data;
        const QString text = QString::fromUtf8(frame.Data);
        // The text is split at its first bar: "a.idt|Crane" gives File "a.idt" and Document
        // "Crane". With no bar, File is the whole text and Document is empty.
        const qsizetype bar = text.indexOf(QLatin1Char('|'));
        notice.File = bar < 0 ? text : text.left(bar);
        notice.Document = bar < 0 ? QString() : text.mid(bar + 1);
        FileNotices.push_back(notice);
        if (OnFileNotice)
            OnFileNotice(notice);
        // File notices stop here, so OnMessage and the tool tracking below only ever see message
        // frames.
        return;
    }
    if (frame.Kind != TPeerFrameKind::Message)
        return;
    if (OnMessage)
        OnMessage(frame);
    if (frame.WParam == ipcToolPresent) {
        // The answer goes to that tool alone, before this side's "handled".
        toolWindow_ = static_cast<uint32_t>(frame.LParam);
        endpoint_->SendMessage(toolWindow_, ipcSimulatorPresent, static_cast<int32_t>(Id()));
    } else if (frame.WParam == ipcToolClosing) {
        // After the tool's close, the id goes back to 0, the same value it has before any
        // announcement.
        toolWindow_ = 0;
    }
}

TPeerSendResult TSimulatorTestPeer::GotoChannel(int32_t channelId)
{
    return endpoint_->SendMessage(toolWindow_, ipcGotoChannel, channelId);
}

TPeerSendResult TSimulatorTestPeer::TimeMarker(int32_t sample)
{
    return endpoint_->SendMessage(toolWindow_, ipcTimeMarker, sample);
}

TPeerSendResult TSimulatorTestPeer::SendMacro(const QString& serviceName, const QByteArray& text)
{
    // The service's socket name is the service name with "-System" appended.
    return SendRaw(serviceName + QStringLiteral("-System"), TPeerFrame::Execute(Id(), text));
}

TPeerSendResult TSimulatorTestPeer::SendRaw(const QString& socketName, const TPeerFrame& frame)
{
    return SendPeerFrame(QDir(folder_).filePath(socketName), frame);
}

void TSimulatorTestPeer::SetHung(bool hung) { SetPeerHung(*endpoint_, silent_, folder_, hung); }

} // namespace vexa::test
