#pragma once
// One input of the peer-message fuzz target: the frames that reach one side
// of the link between the tool and the simulator, read from the bytes of a
// connection and handed to that side as its socket hands them on. Byte 0
// chooses the side (even: the tool, odd: the simulator); the rest are the
// connection's bytes.
//
// The tool takes the simulator's notices (present, closing, show a channel,
// the replay marker) and, on its file-open service, the macro texts: a path
// read from a macro is the one a macro made from it gives again. The
// simulator takes the tool's notices (present, closing) and the file notices
// and file names of the copy-data frames: they are handed on whole and in
// order, and a file notice split at its bar is the text the tool writes for
// those parts. Each side's state after every frame is what the frames said.
// Anything else (a sanitizer report, a failed check) is a finding. Every input
// starts from new links. Shared by the libFuzzer target and the corpus replay
// test.

#include "FuzzCoreApplication.h"
#include "platform/peerlink/PeerEndpoint.h"
#include "platform/peerlink/PeerFrame.h"
#include "platform/peerlink/SimulatorIpc.h"
#include "simulator/ToolLink.h"
#include "simulator/ToolLinkRules.h"
#include "tool/simlink/FileOpenMacro.h"
#include "tool/simlink/SimulatorLink.h"
#include "tool/simlink/SimulatorNotice.h"

#include <QCoreApplication>

#include <cstdlib>
#include <deque>
#include <utility>
#include <vector>

namespace vexafuzz {

inline void CheckPeer(bool condition)
{
    if (!condition)
        std::abort();
}

// The frames of the connection, up to its end or its first malformed frame.
inline std::vector<vexa::TPeerFrame> ConnectionFrames(const uint8_t* data, size_t size)
{
    vexa::TPeerFrameReader reader;
    reader.Append(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    std::vector<vexa::TPeerFrame> frames;
    vexa::TPeerFrame frame;
    while (reader.Next(frame) == vexa::TPeerFrameReader::TResult::Frame)
        frames.push_back(frame);
    return frames;
}

// The channels the tool's application holds in this target: those with an even id.
inline bool HoldsEvenChannel(vexa::TChannelId id) { return id % 2 == 0; }

// The tool's side; returns the number of frames that did something.
inline int FeedTool(const std::vector<vexa::TPeerFrame>& frames)
{
    using namespace vexa;
    std::vector<TChannelId> shown;
    std::vector<int32_t> markers;
    int repaints = 0;
    TSimulatorLink::THooks hooks;
    hooks.terminating = [] { return false; };
    hooks.holdsChannel = HoldsEvenChannel;
    hooks.gotoChannel = [&](TChannelId id) { shown.push_back(id); };
    hooks.timeMarker = [&](int32_t sample) { markers.push_back(sample); };
    hooks.repaintStatus = [&] { ++repaints; };
    TSimulatorLink link(std::move(hooks));
    TPeerEndpoint* endpoint = link.findChild<TPeerEndpoint*>();
    CheckPeer(endpoint != nullptr);

    uint32_t window = 0;
    bool connected = false;
    int acted = 0;
    for (const TPeerFrame& frame : frames) {
        const size_t shownBefore = shown.size();
        const size_t markersBefore = markers.size();
        const int repaintsBefore = repaints;
        if (frame.Kind == TPeerFrameKind::Execute) {
            // The file-open service: the one macro it runs.
            if (const auto path = FileOpenMacroPath(QString::fromUtf8(frame.Data))) {
                ++acted;
                const QString macro = QString::fromLatin1(FileOpenMacroOpening) + *path
                                      + QString::fromLatin1(FileOpenMacroClosing);
                CheckPeer(FileOpenMacroPath(macro) == *path);
            }
            continue;
        }
        endpoint->OnFrame(frame);
        if (frame.Kind != TPeerFrameKind::Message) {
            CheckPeer(repaints == repaintsBefore && shown.size() == shownBefore);
            continue;
        }
        CheckPeer(repaints == repaintsBefore + 1);
        switch (frame.WParam) {
        case ipcSimulatorPresent:
            connected = true;
            window = static_cast<uint32_t>(frame.LParam);
            ++acted;
            break;
        case ipcSimulatorClosing:
            connected = false;
            ++acted;
            break;
        case ipcGotoChannel:
            CheckPeer(shown.size() == shownBefore + (HoldsEvenChannel(frame.LParam) ? 1 : 0));
            CheckPeer(shown.size() == shownBefore || shown.back() == frame.LParam);
            acted += shown.size() > shownBefore ? 1 : 0;
            break;
        case ipcTimeMarker:
            CheckPeer(markers.size() == markersBefore + 1 && markers.back() == frame.LParam);
            ++acted;
            break;
        default:
            break;
        }
        CheckPeer(link.SimulatorConnected() == connected && link.SimulatorWindow() == window);
    }
    return acted;
}

// The simulator's side; returns the number of frames that did something.
inline int FeedSimulator(const std::vector<vexa::TPeerFrame>& frames)
{
    using namespace vexa;
    std::vector<std::pair<uint32_t, QByteArray>> handed;
    sim::TToolLink link(1);
    link.OnFileNotice = [&](const QByteArray& text) { handed.emplace_back(FileNoticeDataKind, text); };
    link.OnFileOpen = [&](const QString& name) { handed.emplace_back(FileOpenDataKind, name.toUtf8()); };
    TPeerEndpoint* endpoint = link.findChild<TPeerEndpoint*>();
    CheckPeer(endpoint != nullptr);

    uint32_t tool = 0;
    std::vector<std::pair<uint32_t, QByteArray>> expected;
    int acted = 0;
    for (const TPeerFrame& frame : frames) {
        endpoint->OnFrame(frame);
        if (frame.Kind == TPeerFrameKind::CopyData
            && (frame.DataKind == FileNoticeDataKind || frame.DataKind == FileOpenDataKind)) {
            // A file name travels as text: what reaches the simulator is the UTF-8 text.
            expected.emplace_back(frame.DataKind, frame.DataKind == FileOpenDataKind
                                                      ? QString::fromUtf8(frame.Data).toUtf8()
                                                      : frame.Data);
            ++acted;
        } else if (frame.Kind == TPeerFrameKind::Message && frame.WParam == ipcToolPresent) {
            tool = static_cast<uint32_t>(frame.LParam);
            ++acted;
        } else if (frame.Kind == TPeerFrameKind::Message && frame.WParam == ipcToolClosing
                   && static_cast<uint32_t>(frame.LParam) == tool) {
            // Only the known tool's own close forgets it.
            tool = 0;
            ++acted;
        }
        CheckPeer(link.ToolWindow() == tool);
    }
    // The link hands on one file a turn of the event loop.
    for (size_t turn = 0; turn <= expected.size() && handed.size() < expected.size(); ++turn)
        QCoreApplication::processEvents();
    CheckPeer(handed == expected);
    for (const auto& [kind, text] : handed) {
        if (kind != FileNoticeDataKind)
            continue;
        const auto parts = sim::ParseFileNotice(text);
        CheckPeer(parts.has_value() == text.contains('|'));
        if (!parts)
            continue;
        CheckPeer(!parts->File.contains(QLatin1Char('|')));
        // What the tool writes for these parts reads back as them.
        const auto again = sim::ParseFileNotice(parts->IsError() ? ErrorNoticeText(parts->Document)
                                                                 : FileNoticeText(parts->File, parts->Document));
        CheckPeer(again && again->File == parts->File && again->Document == parts->Document);
    }
    return acted;
}

inline int FuzzPeerMessages(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    EnsureCoreApplication();
    const std::vector<vexa::TPeerFrame> frames = ConnectionFrames(data + 1, size - 1);
    return (data[0] & 1) == 0 ? FeedTool(frames) : FeedSimulator(frames);
}

} // namespace vexafuzz
