// Before a request is sent again the link lets the line fall silent for 260 ms
// and flushes what came in, so a late reply to the try before (or what a master
// answered to the rest of a frame cut by a stall) is never taken for the reply
// to the next try; on the fake port's virtual clock. A reply by which the master
// says it got the request garbled is a failed try even for a request that
// accepts any reply.

#include "FakeLinkFixture.h"
#include "StreamReceiver.h"

#include "model/IDPCommands.h"
#include "model/ProtocolErrors.h"

#include <optional>
#include <ostream>
#include <vector>

using namespace vexa;
using namespace vexa::test;

namespace {

constexpr int64_t QuietUs = 260'000;
// The master thinks this long before each answer.
constexpr int64_t TurnaroundUs = 50'000;

// The master's answer to its n-th status request carries n.
TIDPMsg NumberedReply(int n)
{
    TIDPMsg reply(cmdModuleStatus);
    reply.SetByte(0, static_cast<uint8_t>(n));
    return reply;
}

class RetrySilenceTest : public FakeLinkTest {
protected:
    // The master numbers its answers; after the first it sends a copy of that
    // answer once more strayAfterUs later, as a late reply.
    void MakeNumberingMaster(const TLinkSetup& setup, std::optional<int64_t> strayAfterUs)
    {
        Make(setup);
        Master().TurnaroundUs = TurnaroundUs;
        Master().AddHandler([this, strayAfterUs](const TIDPMsg& request) -> std::optional<TIDPMsg> {
            if (request.GetCommand() != cmdGetModuleStatus)
                return std::nullopt;
            const int n = ++answered;
            if (n == 1 && strayAfterUs)
                clock.ScheduleAfter(TurnaroundUs + *strayAfterUs,
                                    [this] { port->SendToTool(NumberedReply(1).Frame(), Master().BaudRate()); });
            return NumberedReply(n);
        });
    }

    // How long the line had been silent when each write but the first went out.
    std::vector<int64_t> SilenceBeforeWrites() const
    {
        std::vector<int64_t> silences;
        const auto& writes = port->Writes();
        for (size_t i = 1; i < writes.size(); ++i) {
            int64_t last = writes[i - 1].TimeUs;
            for (int64_t arrival : port->ArrivalTimes())
                if (arrival <= writes[i].TimeUs)
                    last = std::max(last, arrival);
            silences.push_back(writes[i].TimeUs - last);
        }
        return silences;
    }

    int answered = 0;
};

struct FailedTry {
    const char* name;
    TFault fault;
    // A copy of the first answer comes this long after it, or none.
    std::optional<int64_t> strayAfterUs;
};

struct SilenceCase {
    FailedTry failure;
    int32_t baud;
};

// The row's name is what the test listing shows as its parameter, so the
// test's name stays the same from build to build.
void PrintTo(const SilenceCase& c, std::ostream* os)
{
    *os << c.failure.name << "At" << c.baud;
}

class SilenceBeforeRetry : public RetrySilenceTest, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(SilenceBeforeRetry, LateRepliesAreFlushedBeforeTheNextTry)
{
    const SilenceCase& c = GetParam();
    MakeNumberingMaster({.ToolBaud = c.baud, .MasterBaud = c.baud}, c.failure.strayAfterUs);
    Master().InjectFault(c.failure.fault);

    const TIDPMsg& reply = link->SendAndWaitOrRaise(StatusRequest(), cmdModuleStatus, ReplyTimeout, true);

    // The answer to the second try, not a late one to the first.
    EXPECT_EQ(reply.GetByte(0), 2);
    EXPECT_EQ(Master().RequestCount(cmdGetModuleStatus), 2);
    EXPECT_EQ(link->RetryCount(), 1u);
    // At 57600 the set-baud frame (at 9600) comes between the tries; nothing
    // else is written.
    const auto& writes = port->Writes();
    ASSERT_EQ(writes.size(), c.baud == 9600 ? 2u : 3u);
    EXPECT_EQ(writes.back().Bytes, writes.front().Bytes);
    for (int64_t silence : SilenceBeforeWrites())
        EXPECT_GE(silence, QuietUs);
    clock.RunFor(1'000'000);
    EXPECT_EQ(port->BytesAvailable(), 0u);
    EXPECT_EQ(link->State(), lsIdle);
}

// Each way a first try fails, with the late answer that follows it: a reply
// too late for the time-out (223 ms) is itself that answer.
const FailedTry FailedTries[] = {
    {"TimeOut", {TFaultKind::Delay, 200'000}, std::nullopt},
    {"Checksum", {TFaultKind::BadChecksum}, 30'000},
    {"WrongCommand", {TFaultKind::WrongCommand, 0, 2, cmdChannelList}, 30'000},
    {"ErrorReply", {TFaultKind::ErrorReply, 0, 2, peInvalidChannel}, 30'000},
};

std::vector<SilenceCase> SilenceCases()
{
    std::vector<SilenceCase> cases;
    for (int32_t baud : {9600, 57600})
        for (const FailedTry& failure : FailedTries)
            cases.push_back({failure, baud});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(RetrySilenceTest, SilenceBeforeRetry, ::testing::ValuesIn(SilenceCases()),
                         [](const auto& info) {
                             return std::string(info.param.failure.name) + "At" + std::to_string(info.param.baud);
                         });

TEST_F(RetrySilenceTest, LateReplyDuringTheBaudWaitIsFlushed)
{
    // At 57600 the late answer to the first try comes while the master is given
    // its baud wait after the set-baud frame: the second try waits until the
    // line has been silent once more.
    MakeNumberingMaster({}, std::nullopt);
    Master().InjectFault({TFaultKind::Delay, 223'000 + 260'000 + 300'000});
    const TIDPMsg& reply = link->SendAndWaitOrRaise(StatusRequest(), cmdModuleStatus, ReplyTimeout, true);
    EXPECT_EQ(reply.GetByte(0), 2);
    EXPECT_EQ(link->RetryCount(), 1u);
    ASSERT_EQ(port->Writes().size(), 3u);
    const std::vector<int64_t> silences = SilenceBeforeWrites();
    EXPECT_GE(silences[0], QuietUs);
    EXPECT_GE(silences[1], QuietUs);
    // The baud wait alone (500 ms) was over before the line was silent.
    EXPECT_GT(port->Writes()[2].TimeUs - port->Writes()[1].TimeUs, 500'000 + QuietUs / 2);
}

TEST_F(RetrySilenceTest, LineThatNeverFallsSilentIsToldToStopBeforeItsRetry)
{
    // After the time-out something answers every 100 ms for three seconds:
    // after four quiet times in all (1040 ms, on the link's timer 18 ticks of
    // 1/18 s: 1000 ms) the link writes the stop frame (a master left measuring
    // stops its stream) and lets the line fall silent once more; this talker
    // goes on regardless, and the second try goes out once it has been silent
    // for the quiet time. The request ends.
    MakeNumberingMaster({.ToolBaud = 9600, .MasterBaud = 9600}, std::nullopt);
    Master().InjectFault({TFaultKind::NoReply});
    constexpr int64_t LastTalkUs = 2'930'000;
    for (int64_t t = 230'000; t <= LastTalkUs; t += 100'000)
        clock.ScheduleAt(t, [this] { port->SendToTool(NumberedReply(9).Frame(), 9600); });
    link->SendAndWait(StatusRequest(), ReplyTimeout, true);
    const auto& writes = port->Writes();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[1].Bytes, (std::vector<uint8_t>{0x5D, 0x00, 0x00, 0x00, 0xA3}));
    constexpr int64_t QuietBoundUs = 1'000'000;
    EXPECT_GE(writes[1].TimeUs, 223'000 + QuietBoundUs);
    EXPECT_LT(writes[1].TimeUs, 223'000 + QuietBoundUs + 100'000);
    EXPECT_EQ(writes[2].Bytes, writes[0].Bytes);
    EXPECT_GE(writes[2].TimeUs, LastTalkUs + QuietUs);
    EXPECT_EQ(link->State(), lsIdle);
}

// Measuring's first request goes unanswered; while the link waits for the
// line to fall silent before asking again, another request starts, this long
// after the time-out. The port looks at the end of the wait as the serial port
// does (not at once), so the reply may come in before the wait has seen that
// it is over: early in the wait, late in it, and off and on the port's rhythm
// of looking.
class RequestDuringTheQuietWait : public RetrySilenceTest, public ::testing::WithParamInterface<int64_t> {};

TEST_P(RequestDuringTheQuietWait, TakesOverAndGetsItsReplyWhole)
{
    constexpr int64_t TimeOutUs = 223'000;
    Make();
    Master().InjectFault({TFaultKind::IgnoreRequest});
    StreamReceiver measuring;
    StreamReceiver other;
    link->StartCyclicRequest(TIDPMsg(cmdGetMeasValues), &measuring, cmdAck, cmdMeasValues, ReplyTimeout);
    clock.ScheduleAt(TimeOutUs + GetParam(), [&] {
        ASSERT_EQ(link->State(), lsCyclicFirstTry);
        link->StartRequest(TIDPMsg(cmdIdentify), &other, cmdIdentifyReply, ReplyTimeout);
    });
    clock.RunFor(2'000'000);
    ExpectIdentifyTookOver(other);
}

INSTANTIATE_TEST_SUITE_P(RetrySilenceTest, RequestDuringTheQuietWait,
                         ::testing::Values(1'000, 7'000, 100'000, 105'000, 259'000),
                         [](const auto& info) { return "After" + std::to_string(info.param / 1000) + "ms"; });

struct GarbledCase {
    const char* name;
    uint16_t code;
    // Whether it says the request arrived garbled.
    bool garbled;
};

void PrintTo(const GarbledCase& c, std::ostream* os)
{
    *os << c.name;
}

class GarbledReply : public RetrySilenceTest, public ::testing::WithParamInterface<GarbledCase> {};

TEST_P(GarbledReply, IsAFailedTryForARequestTakingAnyReply)
{
    MakeNumberingMaster({.ToolBaud = 9600, .MasterBaud = 9600}, std::nullopt);
    Master().InjectFault({TFaultKind::ErrorReply, 0, 2, GetParam().code});
    const TIDPMsg* reply = link->SendAndWait(StatusRequest(), ReplyTimeout, true);
    ASSERT_NE(reply, nullptr);
    if (GetParam().garbled) {
        EXPECT_EQ(reply->GetCommand(), cmdModuleStatus);
        EXPECT_EQ(link->RetryCount(), 1u);
    } else {
        EXPECT_EQ(reply->GetCommand(), cmdError);
        EXPECT_EQ(reply->GetWord(0), GetParam().code);
        EXPECT_EQ(link->RetryCount(), 0u);
    }
}

TEST_P(GarbledReply, LastTryTakesItAsTheReply)
{
    // When every try is answered so, the master's own answer is what the
    // request gets.
    MakeNumberingMaster({.ToolBaud = 9600, .MasterBaud = 9600}, std::nullopt);
    Master().InjectFault({TFaultKind::ErrorReply, 0, 2, GetParam().code}, 3);
    const TIDPMsg* reply = link->SendAndWait(StatusRequest(), ReplyTimeout, true);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->GetCommand(), cmdError);
    EXPECT_EQ(reply->GetWord(0), GetParam().code);
    EXPECT_EQ(Master().RequestCount(cmdGetModuleStatus), GetParam().garbled ? 3 : 1);
}

TEST_P(GarbledReply, WithoutRetryItIsTheReply)
{
    MakeNumberingMaster({.ToolBaud = 9600, .MasterBaud = 9600}, std::nullopt);
    Master().InjectFault({TFaultKind::ErrorReply, 0, 2, GetParam().code});
    const TIDPMsg* reply = link->SendAndWait(StatusRequest(), ReplyTimeout, false);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->GetWord(0), GetParam().code);
    EXPECT_EQ(Master().RequestCount(cmdGetModuleStatus), 1);
}

INSTANTIATE_TEST_SUITE_P(RetrySilenceTest, GarbledReply,
                         ::testing::Values(GarbledCase{"ChecksumError", peChecksumError, true},
                                           GarbledCase{"InvalidForm", peInvalidForm, true},
                                           GarbledCase{"InvalidLength", peInvalidMessageLength, true},
                                           GarbledCase{"InvalidChannel", peInvalidChannel, false},
                                           GarbledCase{"InvalidCode", peInvalidApplicationCode, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
