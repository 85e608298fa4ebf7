// Replays the seed corpora of the link's fuzz targets: the phone-book import
// (the files of the phone-book tests, good and damaged) and the receiver fed a
// master's answers in pieces (whole, split at odd bytes, damaged, silent).

#include "LinkReceiverFuzzInput.h"
#include "PhoneBookFuzzInput.h"

#include "FuzzCorpus.h"

#include "model/IDPCommands.h"
#include "model/IDPMsg.h"

#include <gtest/gtest.h>

namespace {

using namespace vexa;

constexpr const char* PhoneBookTarget = "PhoneBookFuzz";
constexpr const char* ReceiverTarget = "LinkReceiverFuzz";

std::vector<uint8_t> Bytes(const QByteArray& text) { return {text.begin(), text.end()}; }

void WritePhoneBookSeeds()
{
    const QByteArray key = "[HKEY_CURRENT_USER\\Software\\VEXAdevelop\\Communication]\r\n";
    auto seed = [](const std::string& name, const QByteArray& bytes) {
        test::WriteCorpusSeed(PhoneBookTarget, name, Bytes(bytes));
    };
    seed("good-escaped.reg", PhoneBookRegFile({{"Site \\ \"North\"", "0412"}, {"M\u00fchle", ""}}));
    seed("good-empty.reg", PhoneBookRegFile({}));
    seed("good-unescaped.reg", "REGEDIT4\r\n\r\n" + key + "\"Name0\"=\"Hall\\B\"\r\n\"Number0\"=\"0412\"\r\n\r\n");
    seed("damaged-header.reg", "REGEDIT5\r\n\r\n" + key);
    seed("damaged-no-section.reg", "REGEDIT4\r\n\r\n\"Name0\"=\"A\"\r\n");
    seed("damaged-open-quote.reg", "REGEDIT4\r\n\r\n" + key + "\"Name0\"=\"A\r\n");
    seed("damaged-unquoted.reg", "REGEDIT4\r\n\r\n" + key + "Name0=A\r\n");
}

// Bytes of the master as pieces of the receiver target: at most pieceSize
// (up to 127) bytes a piece, chained (high bit) to the end, the last one
// chained when `more`.
void AddBytes(std::vector<uint8_t>& seed, const std::vector<uint8_t>& bytes, bool more, size_t pieceSize = 127)
{
    for (size_t at = 0; at < bytes.size(); at += pieceSize) {
        const size_t length = std::min(pieceSize, bytes.size() - at);
        const bool last = at + length >= bytes.size();
        seed.push_back(static_cast<uint8_t>(length | (!last || more ? 0x80 : 0)));
        seed.insert(seed.end(), bytes.begin() + static_cast<ptrdiff_t>(at),
                    bytes.begin() + static_cast<ptrdiff_t>(at + length));
    }
}

void AddFrame(std::vector<uint8_t>& seed, TIDPMsg msg, bool more, size_t pieceSize = 127)
{
    AddBytes(seed, msg.Frame(), more, pieceSize);
}

TIDPMsg WithBytes(uint16_t command, std::initializer_list<uint8_t> data)
{
    return TIDPMsg::CreateWithData(command, std::vector<uint8_t>(data));
}

// One round of answers: identify, module status, acknowledge with two blocks of values.
void AddRound(std::vector<uint8_t>& seed, size_t pieceSize)
{
    AddFrame(seed, WithBytes(cmdIdentifyReply, {0, 6, 0x9A, 0xE2, 2, 5}), false, pieceSize);
    AddFrame(seed, WithBytes(cmdModuleStatus, {1, 2, 3, 4}), false, pieceSize);
    AddFrame(seed, TIDPMsg(cmdAck), true, pieceSize);
    AddFrame(seed, WithBytes(cmdMeasValues, {1, 0, 10, 0}), true, pieceSize);
    AddFrame(seed, WithBytes(cmdMeasValues, {1, 0, 11, 0}), false, pieceSize);
}

void WriteReceiverSeeds()
{
    std::vector<uint8_t> whole;
    AddRound(whole, 127);
    test::WriteCorpusSeed(ReceiverTarget, "answers-whole.bin", whole);
    std::vector<uint8_t> split;
    AddRound(split, 3);
    test::WriteCorpusSeed(ReceiverTarget, "answers-split.bin", split);

    std::vector<uint8_t> checksum;
    AddFrame(checksum, WithBytes(cmdIdentifyReply, {0, 6}), false);
    checksum.back() ^= 0x55;
    AddRound(checksum, 127);
    test::WriteCorpusSeed(ReceiverTarget, "damaged-checksum.bin", checksum);
    // A header announcing more than a frame may carry (2047), then its bytes.
    std::vector<uint8_t> oversizeFrame = {0x02, 0x00, 0xFF, 0x07};
    oversizeFrame.resize(oversizeFrame.size() + 2048, 0x11);
    std::vector<uint8_t> oversize;
    AddBytes(oversize, oversizeFrame, false);
    AddRound(oversize, 127);
    test::WriteCorpusSeed(ReceiverTarget, "damaged-oversize.bin", oversize);
    std::vector<uint8_t> commandZero;
    AddBytes(commandZero, {0x00, 0x00, 0x00, 0x00, 0x00}, false);
    AddRound(commandZero, 127);
    test::WriteCorpusSeed(ReceiverTarget, "damaged-command-zero.bin", commandZero);
    test::WriteCorpusSeed(ReceiverTarget, "silent.bin", std::vector<uint8_t>(12, 0));
}

} // namespace

TEST(LinkCorpusReplayTest, PhoneBookSeedsReadOrAreRefusedByName)
{
    const auto seeds = test::SeedsToReplay(PhoneBookTarget, WritePhoneBookSeeds);
    ASSERT_GE(seeds.size(), 7u);
    for (const auto& seed : seeds)
        EXPECT_EQ(vexafuzz::FuzzPhoneBookFile(seed.Bytes.data(), seed.Bytes.size()),
                  test::NameStartsWith(seed.Name, "good-"))
            << seed.Name;
}

TEST(LinkCorpusReplayTest, ReceiverSeedsRunAndTheMastersAnswersArrive)
{
    const auto seeds = test::SeedsToReplay(ReceiverTarget, WriteReceiverSeeds);
    ASSERT_GE(seeds.size(), 6u);
    for (const auto& seed : seeds) {
        const int answered = vexafuzz::FuzzLinkReceiver(seed.Bytes.data(), seed.Bytes.size());
        // Identify, module status and the two blocks of values.
        if (test::NameStartsWith(seed.Name, "answers-")) {
            EXPECT_EQ(answered, 4) << seed.Name;
        }
        if (seed.Name == "silent.bin") {
            EXPECT_EQ(answered, 0);
        }
    }
}
