#pragma once
// TSimulatorLink: the tool's side of the link to the simulator. The tool
// announces itself (5) at start and before every file notice; a simulator's
// announcement (6) is stored and answered by announcing the tool once more
// only when its id is new, so the exchange ends after one answer; every
// simulator present is remembered, so two at once end it as well. That
// announcement goes from the event loop once no peer send waits for its answer
// (PeerSendWaiting), never from inside the handler of the 6 (whose sender
// waits); 500 shows a channel the application holds, 501 puts the replay
// marker on the graph, 0x7FFFFFF9 ends the connected state, and the tool's
// closing is announced with 0x7FFFFFFA. Nothing is done while the program is terminating; after
// every message the status bar is repainted.
//
// A simulator that ends without a word (killed, crashed) is gone as well: the
// link watches the socket of the simulator it knows (PeerWatch.h), and a
// hand-over whose announcement nobody answers ends the connected state too.

#include "model/Identities.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <set>

namespace vexa {

// Said when no simulator took a file though one was connected, or went without a word.
inline constexpr const char* SimulatorNotTakenText = "VEXAsimulate does not answer: nothing was handed over to it.";

class TPeerEndpoint;
class TPeerWatch;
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
    // Forgets the simulators' ids (before a file notice).
    void ForgetSimulator()
    {
        simulatorWindow_ = 0;
        simulators_.clear();
    }

    enum class THandOver {
        Handed,      // the simulator took the notice
        NoSimulator, // none answered, and none was connected
        NotTaken,    // none took it though one was connected, or went without a word
    };
    // The hand-over of a file notice: the simulator is forgotten, the tool
    // announces itself and hands the text to the simulator that answers.
    THandOver HandOver(const QByteArray& text);

    uint32_t SimulatorWindow() const { return simulatorWindow_; }
    bool SimulatorConnected() const { return simulatorConnected_; }
    // Every simulator that announced itself and has not gone since.
    const std::set<uint32_t>& Simulators() const { return simulators_; }
    // The tool's announcement to a new simulator has yet to go.
    bool AnnouncementDue() const { return announcementDue_; }

private:
    void MessageReceived(const TPeerFrame& frame);
    // The simulator has gone without a word: no longer connected.
    void SimulatorGone();
    // The simulator whose socket is watched; 0: none.
    void WatchSimulator(uint32_t window);
    // The announcement for a new simulator, from the event loop.
    void AnnounceLater();
    void AnnounceWhenFree();

    THooks hooks_;
    TPeerEndpoint* endpoint_;
    TPeerWatch* watch_;
    uint32_t simulatorWindow_ = 0;
    std::set<uint32_t> simulators_;
    uint32_t watchedWindow_ = 0;
    bool announcementDue_ = false;
    bool simulatorConnected_ = false;
    // The last connected simulator went without a word (killed, hung).
    bool simulatorLost_ = false;
};

} // namespace vexa
