#pragma once
// TSimulatorLink: the tool's side of the link to the simulator. The tool
// announces itself (5) at start and before every file notice; a simulator's
// announcement (6) is stored and answered by announcing the tool once more
// only when its id is new, so the exchange ends after one answer; 500 shows a
// channel the application holds, 501 puts the replay marker on the graph,
// 0x7FFFFFF9 ends the connected state, and the tool's closing is announced
// with 0x7FFFFFFA. Nothing is done while the program is terminating; after
// every message the status bar is repainted.

#include "model/Identities.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

namespace vexa {

class TPeerEndpoint;
struct TPeerFrame;

class TSimulatorLink : public QObject {
    Q_OBJECT

public:
    struct THooks {
        // The program is terminating: messages are dropped.
        std::function<bool()> terminating;
        // Whether the application holds a channel of that id.
        std::function<bool(TChannelId)> holdsChannel;
        // Shows the channel (posts WM_GOTOCHANNEL).
        std::function<void(TChannelId)> gotoChannel;
        // Puts the replay marker at that sample of the graph.
        std::function<void(int32_t)> timeMarker;
        std::function<void()> repaintStatus;
    };

    explicit TSimulatorLink(THooks hooks, QObject* parent = nullptr);
    ~TSimulatorLink() override;

    // Joins the peers in the folder; false, with ErrorText(), when refused.
    bool Open(const QString& folder);
    bool IsOpen() const;
    QString ErrorText() const;
    uint32_t Id() const;

    // The broadcast of the tool's presence.
    void Announce();
    // The broadcast of the tool's closing.
    void AnnounceClosing();
    // Forgets the simulator's id (before a file notice).
    void ForgetSimulator() { simulatorWindow_ = 0; }
    // The file notice to the known simulator; false when none is known or it did not take it.
    bool SendFileNotice(const QByteArray& text);

    uint32_t SimulatorWindow() const { return simulatorWindow_; }
    bool SimulatorConnected() const { return simulatorConnected_; }

private:
    void MessageReceived(const TPeerFrame& frame);

    THooks hooks_;
    TPeerEndpoint* endpoint_;
    uint32_t simulatorWindow_ = 0;
    bool simulatorConnected_ = false;
};

} // namespace vexa
