// Cyclic block requests (measuring): acknowledge, then a stream until the stop frame.

#include "FakeLinkFixture.h"
#include "StreamReceiver.h"

#include "model/IDPCommands.h"
#include "model/ProtocolErrors.h"

using namespace vexa;
using namespace vexa::test;

namespace {

using Bytes = std::vector<uint8_t>;

const Bytes StopFrame{0x5D, 0x00, 0x00, 0x00, 0xA3};

class CyclicRequestTest : public FakeLinkTest {
protected:
    void StartMeasuring(StreamReceiver& receiver)
    {
        link->StartCyclicRequest(TIDPMsg(cmdGetMeasValues), &receiver, cmdAck, cmdMeasValues, ReplyTimeout);
    }
    size_t StopFramesWritten() const
    {
        return static_cast<size_t>(std::count_if(port->Writes().begin(), port->Writes().end(),
                                                 [](const auto& w) { return w.Bytes == StopFrame; }));
    }
};

TEST_F(CyclicRequestTest, AcknowledgeThenStreamUntilStop)
{
    Make();
    StreamReceiver receiver;
    StartMeasuring(receiver);
    EXPECT_EQ(link->State(), lsCyclicFirstTry);
    clock.RunFor(5'000);
    EXPECT_EQ(link->State(), lsCyclicRunning);
    EXPECT_TRUE(receiver.commands.empty()); // the acknowledge is not handed on
    clock.RunFor(1'000'000);
    ASSERT_GE(receiver.counts.size(), 40u);
    for (size_t i = 0; i < receiver.counts.size(); ++i)
        EXPECT_EQ(receiver.counts[i], int32_t(i));
    EXPECT_TRUE(receiver.errors.empty());

    link->StopCyclicRequest();
    EXPECT_EQ(link->State(), lsIdle);
    EXPECT_EQ(StopFramesWritten(), 1u);
    EXPECT_FALSE(Master().Streaming());
    size_t received = receiver.counts.size();
    clock.RunFor(1'000'000);
    EXPECT_EQ(receiver.counts.size(), received);
    EXPECT_EQ(port->BytesAvailable(), 0u);
}

TEST_F(CyclicRequestTest, LostAcknowledgeIsRequestedOnce)
{
    Make();
    StreamReceiver receiver;
    Master().InjectFault({TFaultKind::IgnoreRequest});
    StartMeasuring(receiver);
    // The time-out (223 ms), the line's quiet time (260 ms), the second try.
    clock.RunFor(500'000);
    EXPECT_EQ(Master().RequestCount(cmdGetMeasValues), 2);
    clock.RunFor(500'000);
    EXPECT_EQ(link->State(), lsCyclicRunning);
    EXPECT_EQ(Master().RequestCount(cmdGetMeasValues), 2);
    EXPECT_EQ(Master().RequestCount(cmdSetBaud), 0); // no resync for cyclic requests
    EXPECT_FALSE(receiver.counts.empty());
    link->StopCyclicRequest();
}

TEST_F(CyclicRequestTest, TwoLostAcknowledgesFail)
{
    Make();
    StreamReceiver receiver;
    Master().InjectFault({TFaultKind::IgnoreRequest}, 2);
    StartMeasuring(receiver);
    clock.RunFor(1'000'000);
    EXPECT_EQ(link->State(), lsFailed);
    EXPECT_EQ(receiver.errors, (std::vector<int>{peNoResponse}));
    EXPECT_EQ(Master().RequestCount(cmdGetMeasValues), 2);
}

TEST_F(CyclicRequestTest, MissingBlockRestartsTheStream)
{
    Make();
    StreamReceiver receiver;
    StartMeasuring(receiver);
    clock.RunFor(100'000);
    size_t before = receiver.counts.size();
    ASSERT_GT(before, 0u);
    // The master goes quiet: the link stops it, asks again and the stream goes on.
    Master().PauseStream(300'000);
    clock.RunFor(2'000'000);
    EXPECT_EQ(StopFramesWritten(), 1u);
    EXPECT_EQ(Master().RequestCount(cmdGetMeasValues), 2);
    EXPECT_EQ(link->RetryCount(), 1u);
    EXPECT_EQ(link->State(), lsCyclicRunning);
    EXPECT_GT(receiver.counts.size(), before);
    EXPECT_TRUE(receiver.errors.empty());
    link->StopCyclicRequest();
}

TEST_F(CyclicRequestTest, ForeignFrameRestartsWithoutCountingARetry)
{
    Make();
    StreamReceiver receiver;
    StartMeasuring(receiver);
    clock.RunFor(100'000);
    Master().InjectFault({TFaultKind::WrongCommand, 0, 2, cmdModuleStatus});
    clock.RunFor(1'000'000);
    EXPECT_EQ(StopFramesWritten(), 1u);
    EXPECT_EQ(Master().RequestCount(cmdGetMeasValues), 2);
    EXPECT_EQ(link->RetryCount(), 0u);
    EXPECT_EQ(link->State(), lsCyclicRunning);
    for (uint16_t command : receiver.commands)
        EXPECT_EQ(command, cmdMeasValues);
    link->StopCyclicRequest();
}

TEST_F(CyclicRequestTest, RemovedReceiverGetsNothingMore)
{
    Make();
    auto receiver = std::make_unique<StreamReceiver>();
    StartMeasuring(*receiver);
    clock.RunFor(200'000);
    receiver.reset(); // takes itself off the link
    clock.RunFor(200'000);
    EXPECT_EQ(link->State(), lsCyclicRunning);
    link->StopCyclicRequest();
}

} // namespace
