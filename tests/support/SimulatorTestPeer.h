#pragma once
// A simulator as the development tool meets it on the peer sockets: in process
// for tests, and as the program vexa_sim_test_peer for trying the tool by hand.
// At its start it announces itself (6) to every peer; it answers a tool's
// announcement (5) by sending 6 to that tool before its "handled"; it records
// every frame and every file notice; it sends the go-to-channel (500) and
// time-marker (501) notices and DDE macros; at its close it announces 0x7FFFFFF9.
// Hung, it still accepts connections but answers nothing.

#include "platform/peerlink/PeerEndpoint.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QLocalServer;

namespace vexa::test {

struct TFileNotice {
    uint32_t Sender = 0;
    uint32_t DataKind = 0;
    QByteArray Text;
    // The parts before and after the first vertical bar.
    QString File;
    QString Document;
};

class TSimulatorTestPeer : public QObject {
    Q_OBJECT

public:
    // id: by default the process id; in-process tests give one of their own.
    explicit TSimulatorTestPeer(uint32_t id = 0, QObject* parent = nullptr);
    ~TSimulatorTestPeer() override;

    // Listens in the folder and announces itself; false when the folder or the
    // socket is refused (ErrorText()).
    bool Start(const QString& folder);
    // Announces its closing and stops listening.
    void Close();
    QString ErrorText() const { return endpoint_->ErrorText(); }
    uint32_t Id() const { return endpoint_->Id(); }

    // The tool's id from its last announcement, 0 before any or after its close.
    uint32_t ToolWindow() const { return toolWindow_; }
    // Every frame received, in order.
    std::vector<TPeerFrame> Received;
    std::vector<TFileNotice> FileNotices;
    int ToolPresentCount() const;
    // Told of each file notice as it comes (the program prints it).
    std::function<void(const TFileNotice&)> OnFileNotice;
    std::function<void(const TPeerFrame&)> OnMessage;

    TPeerSendResult GotoChannel(int32_t channelId);
    TPeerSendResult TimeMarker(int32_t sample);
    // A DDE execute frame to the service socket of that name in the folder.
    TPeerSendResult SendMacro(const QString& serviceName, const QByteArray& text);
    // Any bytes to the socket of that name in the folder (oversize or broken frames).
    TPeerSendResult SendRaw(const QString& socketName, const TPeerFrame& frame);

    void SetHung(bool hung);
    bool Hung() const { return silent_ != nullptr; }

private:
    void FrameReceived(const TPeerFrame& frame);

    TPeerEndpoint* endpoint_;
    QLocalServer* silent_ = nullptr;
    QString folder_;
    uint32_t toolWindow_ = 0;
};

} // namespace vexa::test
