#pragma once
// A development tool as the simulator meets it on the peer sockets: in process
// for the simulator's tests, and as `vexa_sim_test_peer --tool` for trying the
// simulator by hand. It behaves as the tool does: it announces itself (5) at
// its start and before every file notice, stores the simulator of each 6 and
// announces itself once more only for a simulator it did not know, records
// the go-to-channel (500) and time-marker (501) requests, and announces its
// close (0x7FFFFFFA). Hung, it still accepts connections but answers nothing.

#include "platform/peerlink/PeerEndpoint.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QLocalServer;

namespace vexa::test {

class TToolTestPeer : public QObject {
    Q_OBJECT

public:
    // id: by default the process id; in-process tests give one of their own.
    explicit TToolTestPeer(uint32_t id = 0, QObject* parent = nullptr);
    ~TToolTestPeer() override;

    // Listens in the folder and announces itself.
    bool Start(const QString& folder);
    // Announces its close and stops listening.
    void Close();
    QString ErrorText() const { return endpoint_->ErrorText(); }
    uint32_t Id() const { return endpoint_->Id(); }

    // The broadcast of the tool's presence.
    void Announce();
    // How many peers have handled the tool's announcements so far.
    int AnnouncementsHandled = 0;
    // As after a send or get: the simulator is forgotten, the tool announces
    // itself and hands the text to the simulator that answered. The result
    // of the notice, NoPeer when no simulator answered.
    TPeerSendResult SendFileNotice(const QByteArray& text);

    uint32_t SimulatorWindow() const { return simulatorWindow_; }
    bool SimulatorConnected() const { return simulatorConnected_; }

    // Every frame received, in order; the channels and samples asked for.
    std::vector<vexa::TPeerFrame> Received;
    std::vector<int32_t> GotoChannels;
    std::vector<int32_t> TimeMarkers;
    // The messages of one kind (WParam) received so far.
    int MessageCount(int32_t wParam) const;
    std::function<void(const vexa::TPeerFrame&)> OnMessage;

    void SetHung(bool hung);
    bool Hung() const { return silent_ != nullptr; }
    // While hung: how many sends it has kept waiting for the whole time-out
    // since the last call.
    int TakeSendersKeptWaiting();

private:
    void FrameReceived(const vexa::TPeerFrame& frame);

    TPeerEndpoint* endpoint_;
    QLocalServer* silent_ = nullptr;
    QString folder_;
    uint32_t simulatorWindow_ = 0;
    bool simulatorConnected_ = false;
};

} // namespace vexa::test
