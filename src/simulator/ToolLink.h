#pragma once
// TToolLink: the simulator's side of the link to the development tool on the
// peer sockets (platform/peerlink). The simulator announces itself (6) to
// every peer at its start and its closing (0x7FFFFFF9) at its end. Every
// tool that announced itself (5) is kept; the last to do so is the known one
// (`ToolWindow`), and each announcement is answered with 6 to that tool alone,
// before the "handled" of the 5; nothing else is ever sent in reply. A tool is
// forgotten on its closing (0x7FFFFFFA), when it does not answer 500 or 501
// within the link's time-out (it announces itself again before its next
// notice), and when it ends without a word: the known tool's socket is
// watched (PeerWatch.h). When the known tool is forgotten, the one that
// announced itself before it and is still kept becomes the known one.
//
// A file notice, and a file that a second start of the simulator hands over,
// is handed on after its "handled" has gone, so the sender goes on at once;
// they are handed on one at a time, in order, and only while the program is
// free (desktop/PendingRequests.h): one that comes while a window of the
// simulator is open over its panels (a dialog, a message, a menu), or while a
// message to a peer waits for its answer, waits until that is over. While the
// program ends nothing is handled.

#include "model/Identities.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace vexa {
class TPendingRequests;
class TPeerEndpoint;
class TPeerWatch;
struct TPeerFrame;
} // namespace vexa

namespace vexa::sim {

class TToolLink : public QObject {
    Q_OBJECT

public:
    // id: by default the process id.
    explicit TToolLink(uint32_t id = 0, QObject* parent = nullptr);
    ~TToolLink() override;

    // Joins the peers in the folder and announces the simulator; false, with
    // ErrorText(), when the folder or the socket is refused.
    bool Open(const QString& folder);
    bool IsOpen() const;
    QString ErrorText() const;
    uint32_t Id() const;

    // The program ends: nothing more is handled, the closing is announced
    // and the socket goes.
    void Close();

    // The id of the last tool to announce itself that is still kept, 0 when none is.
    uint32_t ToolWindow() const { return toolWindow_; }
    // 500: the tool shows that channel; false when no tool is known or it did not take it.
    bool GotoChannel(TChannelId channelId);
    // 501: the tool marks that replay sample on its graph.
    bool TimeMarker(int32_t sample);

    // A file notice, after the tool has been released.
    std::function<void(const QByteArray& text)> OnFileNotice;
    // A file named on a second start's command line, after that start has
    // been released.
    std::function<void(const QString& fileName)> OnFileOpen;

signals:
    // The known tool has changed (learnt or forgotten).
    void ToolWindowChanged(uint32_t toolWindow);

private:
    void FrameReceived(const TPeerFrame& frame);
    void HandOn(uint32_t dataKind, const QByteArray& bytes);
    bool SendToTool(uint32_t tool, int32_t wParam, int32_t lParam);
    // The tool is kept, as the last to announce itself; or forgotten.
    void KeepTool(uint32_t tool);
    void ForgetTool(uint32_t tool);
    // The known tool follows the kept ones.
    void FollowTools();

    TPeerEndpoint* endpoint_;
    // A kept tool and the number of its last announcement.
    struct TKeptTool {
        uint32_t Id = 0;
        uint64_t Announcement = 0;
    };
    std::vector<TKeptTool> tools_;
    // The announcements so far.
    uint64_t announcements_ = 0;
    uint32_t toolWindow_ = 0;
    bool ending_ = false;
    // The copy-data frames to hand on.
    TPendingRequests* pendingNotices_;
    TPeerWatch* watch_;
};

} // namespace vexa::sim
