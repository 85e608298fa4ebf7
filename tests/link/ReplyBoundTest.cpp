// How long a reply may keep a request waiting, on the fake port's virtual
// clock. A header that declares more data than a frame can hold ends the try
// at once with "Invalid message length" (the line then falls quiet before the
// request ends or is sent again), however slowly the rest trickles in; a frame
// of a valid length is bounded by the reply time-out plus the line time of the
// largest frame from its first byte on. Afterwards the link works as before.

#include "FakeLinkFixture.h"

#include "link/LinkTiming.h"
#include "model/IDPCommands.h"

#include <functional>
#include <memory>
#include <ostream>

using namespace vexa;
using namespace vexa::test;

namespace {

constexpr int64_t TrickleGapUs = 150'000;
// More bytes than any declared length can ask for: the trickle outlasts every
// frame.
constexpr int TrickleBytesAtMost = 70'000;

class ReplyBoundTest : public FakeLinkTest {
protected:
    // After the next request a header that declares `length` data bytes
    // comes in, then one byte of `fill` every 150 ms until StopTrickle (a
    // master gone wrong, a noisy line).
    // The master's own answers to the first `requests` requests are lost.
    void TrickleNextReply(uint16_t length, uint8_t fill, int requests = 1)
    {
        Master().InjectFault({TFaultKind::NoReply}, requests);
        const std::vector<uint8_t> header{uint8_t(cmdModuleStatus), uint8_t(cmdModuleStatus >> 8),
                                          uint8_t(length & 0xFF), uint8_t(length >> 8)};
        clock.ScheduleAfter(30'000, [this, header] {
            headerSentMs = NowMs();
            port->SendToTool(header, Master().BaudRate());
        });
        trickling = true;
        auto next = std::make_shared<std::function<void(int)>>();
        *next = [this, fill, next](int sent) {
            if (!trickling || sent >= TrickleBytesAtMost)
                return;
            port->SendToTool({fill}, Master().BaudRate());
            clock.ScheduleAfter(TrickleGapUs, [next, sent] { (*next)(sent + 1); });
        };
        clock.ScheduleAfter(30'000 + TrickleGapUs, [next] { (*next)(0); });
    }
    void StopTrickle()
    {
        trickling = false;
        clock.RunFor(2'000'000);
    }
    // The link answers again as before: a request gets its reply at the first try.
    void ExpectLinkWorks()
    {
        const uint32_t retries = link->RetryCount();
        const TIDPMsg& reply = link->SendAndWaitOrRaise(StatusRequest(), cmdModuleStatus, ReplyTimeout, false);
        EXPECT_EQ(reply.GetCommand(), cmdModuleStatus);
        EXPECT_EQ(link->RetryCount(), retries);
        EXPECT_EQ(link->State(), lsIdle);
    }

    bool trickling = false;
    int64_t headerSentMs = -1;
};

struct ImpossibleLength {
    const char* name;
    uint16_t length;
    uint8_t fill;
};

// The row's name is what the test listing shows as its parameter, so the
// test's name stays the same from build to build.
void PrintTo(const ImpossibleLength& c, std::ostream* os)
{
    *os << c.name;
}

class ImpossibleLengthHeader : public ReplyBoundTest, public ::testing::WithParamInterface<ImpossibleLength> {};

TEST_P(ImpossibleLengthHeader, EndsTheRequestWithinTheQuietWait)
{
    Make();
    TrickleNextReply(GetParam().length, GetParam().fill);
    const int64_t start = NowMs();
    EXPECT_EQ(RaisedText([&] { link->SendAndWaitOrRaise(StatusRequest(), cmdModuleStatus, ReplyTimeout, false); }),
              "Invalid message length");
    // The header is refused when it comes in; the line that keeps talking is
    // then given the quiet wait, at most four quiet times and the line time of
    // the largest frame (1040 + 260 ms, on the timer 1278 ms).
    EXPECT_LE(NowMs() - headerSentMs, 1278 + 10);
    EXPECT_LT(NowMs() - start, 2000);
    EXPECT_EQ(link->State(), lsFailed);
    StopTrickle();
    ExpectLinkWorks();
}

INSTANTIATE_TEST_SUITE_P(ReplyBoundTest, ImpossibleLengthHeader,
                         ::testing::Values(ImpossibleLength{"Longest", 0xFFFF, 0xFF},
                                           ImpossibleLength{"JustTooLong", MaxDataLength + 1, 0x00},
                                           ImpossibleLength{"LongestOfZeros", 0xFFFF, 0x00}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplyBoundTest, EveryTryOfARetriedRequestIsBoundedAlike)
{
    // The trickle goes on through all three tries; each of its headers is
    // refused as it comes in.
    Make();
    TrickleNextReply(0xFFFF, 0xFF, 3);
    const int64_t start = NowMs();
    EXPECT_EQ(RaisedText([&] { link->SendAndWaitOrRaise(StatusRequest(), cmdModuleStatus, ReplyTimeout, true); }),
              "Invalid message length");
    EXPECT_EQ(Master().RequestCount(cmdGetModuleStatus), 3);
    EXPECT_LT(NowMs() - start, 10'000);
    StopTrickle();
    ExpectLinkWorks();
}

TEST_F(ReplyBoundTest, FrameOfAValidLengthIsBoundedFromItsFirstByte)
{
    // 1495 data bytes a byte every 150 ms would take almost four minutes; the
    // frame is given the reply time-out (223 ms on the timer) and the line
    // time of the largest frame (260 ms at 57600 baud), then it is a time-out.
    Make();
    TrickleNextReply(MaxDataLength, 0x11);
    EXPECT_EQ(RaisedText([&] { link->SendAndWaitOrRaise(StatusRequest(), cmdModuleStatus, ReplyTimeout, false); }),
              "No response from VEXA system");
    const int64_t bound = TimerMilliseconds(ReplyTimeout) + LargestFrameLineTime(57600, false, 0);
    // The last byte looked at before the bound, and one tick of the timer.
    EXPECT_LE(NowMs() - headerSentMs, bound + TrickleGapUs / 1000 + 56);
    StopTrickle();
    ExpectLinkWorks();
}

TEST_F(ReplyBoundTest, SlowReplyWithinTheBoundIsTaken)
{
    // Four parts 150 ms apart: each restarts the time-out, and the whole
    // frame (450 ms) stays within the bound (483 ms).
    Make();
    Master().InjectFault({TFaultKind::SplitFrame, 150'000, 4, 0});
    const TIDPMsg& reply = link->SendAndWaitOrRaise(StatusRequest(), cmdModuleStatus, ReplyTimeout, false);
    EXPECT_EQ(reply.GetCommand(), cmdModuleStatus);
    EXPECT_EQ(link->RetryCount(), 0u);
}

} // namespace
