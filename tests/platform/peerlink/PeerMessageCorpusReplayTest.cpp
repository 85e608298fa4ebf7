// Replays the seed corpus of the peer-message fuzz target: the exchanges the
// tool and the simulator write to each other (announcements, closings, a
// channel to show, replay markers, file notices and their error form, a file
// handed over by a second start, the file-open macro), each taken by its side.

#include "PeerMessageFuzzInput.h"

#include "FuzzCorpus.h"

#include "platform/peerlink/PeerFrame.h"
#include "platform/peerlink/SimulatorIpc.h"
#include "tool/simlink/SimulatorNotice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace vexa;

constexpr const char* Target = "PeerMessageFuzz";
constexpr uint8_t ToTool = 0;
constexpr uint8_t ToSimulator = 1;
constexpr uint32_t ToolId = 4711;
constexpr uint32_t SimulatorId = 815;

std::vector<uint8_t> Connection(uint8_t side, const std::vector<TPeerFrame>& frames)
{
    std::vector<uint8_t> bytes = {side};
    for (const TPeerFrame& frame : frames) {
        const QByteArray encoded = EncodePeerFrame(frame);
        bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    }
    return bytes;
}

void WriteSeeds()
{
    // 3 acting frames: present, a held channel (even id), a marker; the odd channel is not held.
    test::WriteCorpusSeed(Target, "tool-3-notices.bin",
                          Connection(ToTool, {TPeerFrame::Message(SimulatorId, ipcSimulatorPresent, SimulatorId),
                                              TPeerFrame::Message(SimulatorId, ipcGotoChannel, 0x01000102),
                                              TPeerFrame::Message(SimulatorId, ipcGotoChannel, 0x01000103),
                                              TPeerFrame::Message(SimulatorId, ipcTimeMarker, 1234)}));
    test::WriteCorpusSeed(Target, "tool-2-macros.bin",
                          Connection(ToTool, {TPeerFrame::Execute(42, "[FileOpen(\"/home/user/Kran S\xc3\xbc" "d.idt\")]"),
                                              TPeerFrame::Execute(42, "[FileOpen(\"\")]"),
                                              TPeerFrame::Execute(42, "[FileNew()]"),
                                              TPeerFrame::Message(SimulatorId, ipcToolPresent, ToolId)}));
    test::WriteCorpusSeed(Target, "tool-2-closing.bin",
                          Connection(ToTool, {TPeerFrame::Message(SimulatorId, ipcSimulatorPresent, SimulatorId),
                                              TPeerFrame::CopyData(SimulatorId, FileNoticeDataKind, "x|y"),
                                              TPeerFrame::Message(SimulatorId, ipcSimulatorClosing, SimulatorId)}));
    test::WriteCorpusSeed(
        Target, "simulator-4-notices.bin",
        Connection(ToSimulator,
                   {TPeerFrame::Message(ToolId, ipcToolPresent, ToolId),
                    TPeerFrame::CopyData(ToolId, FileNoticeDataKind,
                                         FileNoticeText(QStringLiteral("/tmp/vexa/Kran.idt"), QStringLiteral("Kran S\u00fcd"))),
                    TPeerFrame::CopyData(ToolId, FileNoticeDataKind, ErrorNoticeText(QStringLiteral("Disk full"))),
                    TPeerFrame::Message(ToolId, ipcToolClosing, ToolId)}));
    test::WriteCorpusSeed(
        Target, "simulator-2-file-open.bin",
        Connection(ToSimulator, {TPeerFrame::CopyData(SimulatorId + 1, FileOpenDataKind, "/home/user/demo.ist"),
                                 TPeerFrame::CopyData(SimulatorId + 1, 7, "not for the simulator"),
                                 TPeerFrame::Execute(42, "[FileOpen(\"a\")]"),
                                 TPeerFrame::CopyData(SimulatorId + 1, FileNoticeDataKind, "no bar")}));
    // A malformed frame ends the connection: the announcement after it is not taken.
    std::vector<uint8_t> malformed = Connection(ToSimulator, {TPeerFrame::Message(ToolId, ipcToolPresent, ToolId)});
    const std::vector<uint8_t> unknownKind = {5, 0, 0, 0, 9, 1, 0, 0, 0};
    malformed.insert(malformed.end(), unknownKind.begin(), unknownKind.end());
    const std::vector<uint8_t> after = Connection(ToSimulator, {TPeerFrame::Message(ToolId, ipcToolClosing, ToolId)});
    malformed.insert(malformed.end(), after.begin() + 1, after.end());
    test::WriteCorpusSeed(Target, "simulator-1-malformed.bin", malformed);
}

} // namespace

TEST(PeerMessageCorpusReplayTest, EachSideTakesWhatTheOtherWrites)
{
    const auto seeds = test::SeedsToReplay(Target, WriteSeeds);
    ASSERT_GE(seeds.size(), 6u);
    for (const auto& seed : seeds) {
        // The name's number: how many frames the side acts on.
        const size_t dash = seed.Name.find('-');
        const int acting = std::stoi(seed.Name.substr(dash + 1));
        EXPECT_EQ(vexafuzz::FuzzPeerMessages(seed.Bytes.data(), seed.Bytes.size()), acting) << seed.Name;
    }
}
