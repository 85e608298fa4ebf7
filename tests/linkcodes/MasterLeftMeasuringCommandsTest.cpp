// The commands of a tool started again after it ended while the master
// measured (killed, crashed, its power gone): the master streams messages 222
// until a stop frame comes, and the new link meets that stream. Setting the
// clock, the error log download and the chat at the master's display each
// succeed at the first command, and the stream has been stopped. Against the master-module emulator on the fake
// port, with frames longer than a cycle, so that the new link opens in the
// middle of one.

#include "MasterHeldMeasuring.h"
#include "MasterLogStore.h"
#include "MasterWholeApplication.h"
#include "StreamReceiver.h"
#include "TransferFixture.h"

#include "link/ChatExchange.h"
#include "link/ClockAndRestart.h"
#include "link/ErrorLogTransfer.h"
#include "model/ChannelKinds.h"
#include "model/ErrorLog.h"
#include "model/IDPCommands.h"
#include "model/Identities.h"
#include "model/ModuleTypes.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

using namespace vexa;
using namespace vexa::test;

namespace {

class MasterLeftMeasuringCommandsTest : public TransferFixture<TMasterLogStore> {
protected:
    void SetUp() override
    {
        TransferFixture::SetUp();
        store.Protocol = ConnectedIdpVersion;
        TeachLogCommands(Master(), store);
        TeachWholeApplication(Master(), whole);
        held.FixedCycleMs = 20;
        TeachHeldMeasuring(Master(), whole, held);
        // 23 records: a frame of 249 bytes, longer than a cycle on the line.
        std::vector<int32_t> ids;
        for (uint8_t number = 1; number <= 23; ++number)
            ids.push_back(MakeChannelId(ctMEM, mtHVQ, 0, number));
        link->StartCyclicRequest(MeasValuesRequest(ids), &leftReceiver, cmdAck, cmdMeasValues, ReplyTimeout);
        clock.RunFor(500'000);
        ASSERT_GE(leftReceiver.frames.size(), 5u);
        MakeLinkOfARestartedTool();
        // The user gives the command a little after the tool has started.
        const int framesBefore = Master().StreamFramesSent();
        clock.RunFor(1'000'000);
        ASSERT_GE(Master().StreamFramesSent(), framesBefore + 10);
    }

    // "done", or the message of what command raised.
    static std::string Run(const std::function<void()>& command)
    {
        try {
            command();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "done";
    }

    TWholeMaster whole;
    THeldMeasuring held;
    MeasuredValuesReceiver leftReceiver;
};

TEST_F(MasterLeftMeasuringCommandsTest, ClockIsSet)
{
    EXPECT_EQ(Run([this] { SetClockCommand(*link, progress); }), "done");
    EXPECT_EQ(whole.Application.ClockSets, 1);
    EXPECT_FALSE(Master().Streaming());
}

TEST_F(MasterLeftMeasuringCommandsTest, ErrorLogIsDownloaded)
{
    TErrorLog log;
    EXPECT_EQ(Run([&] { ReceiveErrorLogFromMaster(*link, log, progress); }), "done");
    EXPECT_GE(Requests(cmdGetLog), 1);
    EXPECT_FALSE(Master().Streaming());
}

TEST_F(MasterLeftMeasuringCommandsTest, ChatMessageGetsTheOperatorsKey)
{
    whole.Display.Key = 6;
    const TChatOutcome outcome =
        SendChatMessage(*link, TChatMessage{"Hello", "Are you there?", {"yes", "no", "later"}, 20}, [] {});
    EXPECT_EQ(outcome.ReplyLine, "< F1: YES");
    EXPECT_FALSE(Master().Streaming());
}

} // namespace
