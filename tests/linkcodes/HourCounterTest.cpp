// Reading and changing the value of an hour counter in the master, against the
// master-module emulator on the fake port: the request of each protocol
// version, the master without a valid application, the undefined channel, the
// values sent and a refused change.

#include "link/HourCounter.h"

#include "ChannelSamples.h"
#include "CodeLinkFixture.h"
#include "MasterWholeApplication.h"

#include "link/ApplicationReceive.h"
#include "link/CommProgress.h"
#include "link/SendGetCommands.h"
#include "model/AppCodeList.h"
#include "model/AppCodeTable.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/ProtocolErrors.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace vexa;
using namespace vexa::test;

namespace {

// The fixture's emulator holds the whole application, while `current` is the tool's own copy with
// one HVQ module named "Crane" and one hour-counter channel whose id is kept in `counter`. Two
// handlers are added before the emulator is taught the application. They let a test abort at a
// chosen request or refuse a value change. `current` is registered as the current application and
// unregistered in TearDown.
class HourCounterTest : public CodeLinkFixture {
protected:
    void SetUp() override
    {
        CodeLinkFixture::SetUp();
        // The user aborts while the abortAtTry-th request of abortOn is under way.
        Master().AddHandler([this](const TIDPMsg& request) -> std::optional<TIDPMsg> {
            // `tries` counts only requests whose command is `abortOn`. The abort is set while the
            // `abortAtTry`-th of them is being handled. The handler gives no reply of its own for
            // the request.
            if (request.GetCommand() == abortOn && ++tries == abortAtTry)
                progress.Abort();
            return std::nullopt;
        });
        // A change refused with the code the test sets.
        Master().AddHandler([this](const TIDPMsg& request) -> std::optional<TIDPMsg> {
            // A `setRefusal` of 0 means changes are not refused. Otherwise every cmdSetValue is
            // answered with cmdError carrying the code in its first word.
            if (request.GetCommand() != cmdSetValue || setRefusal == 0)
                return std::nullopt;
            TIDPMsg error(cmdError);
            error.SetWord(0, setRefusal);
            return error;
        });
        TeachWholeApplication(Master(), whole);
        current.AddModule(MakeModuleId(mtHVQ, 0))->Name1 = "Crane";
        auto channel = std::make_unique<TChannel>(ctHCNT);
        FillSampleChannel(*channel, ctHCNT, 1);
        // The id is read before the channel is moved into `current`.
        counter = channel->GetId();
        current.AddChannel(std::move(channel));
        current.Description = "Crane north";
        SetCurrentApplInfo(&current);
    }
    void TearDown() override
    {
        // `current` dies with the fixture, so it is unregistered here. ConnectedIdpVersion is
        // reset because RequestFollowsTheProtocolVersion changes it and later tests start from
        // 1.0.
        SetCurrentApplInfo(nullptr);
        ConnectedIdpVersion = TVersion(1, 0);
        CodeLinkFixture::TearDown();
    }

    void SendApplication()
    {
        // Sends `current` so the emulator holds a valid application. The test that skips this sees
        // the master without one.
        SendApplicationCommand(*link, current, progress, SendOptionsFromMessage(1, 0), {});
    }
    // Scans every recorded request and keeps the last one with `command`. The scan goes through a
    // const_cast because Master() is called from a const method.
    const TIDPMsg& LastRequest(uint16_t command) const
    {
        const TIDPMsg* last = nullptr;
        for (const TIDPMsg& request : const_cast<HourCounterTest*>(this)->Master().Requests())
            if (request.GetCommand() == command)
                last = &request;
        EXPECT_NE(last, nullptr);
        return *last;
    }

    TWholeMaster whole;
    TApplInfo current;
    THeadlessCommProgress progress;
    // Channel id of the hour counter in `current`.
    int32_t counter = 0;
    uint16_t setRefusal = 0;
    uint16_t abortOn = 0;
    int abortAtTry = 0;
    int tries = 0;
};

// What the call raised: "cancelled: " and its message for an abort, else the message.
std::string Outcome(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const EOperationCancelled& e) {
        return "cancelled: " + e.Message();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "(nothing raised)";
}

} // namespace

TEST_F(HourCounterTest, ReadsTheValueWithTwoDecimals)
{
    SendApplication();
    // The value is in 1/256 hours: 1234 * 256 + 128 is 1234.5 hours, shown as "1234.50".
    whole.Application.Values[counter] = 1234 * 256 + 128;
    const int32_t value = ReadHourCounter(*link, current, counter, progress);
    EXPECT_EQ(value, 1234 * 256 + 128);
    EXPECT_EQ(HourCounterText(value, "."), "1234.50");
    EXPECT_EQ(progress.Message(), GetValueText);
}

TEST_F(HourCounterTest, RequestFollowsTheProtocolVersion)
{
    SendApplication();
    whole.Application.Values[counter] = 77 * 256;
    struct Case {
        TVersion Protocol;
        uint16_t Command;
        uint16_t Length;
        uint16_t IdAt;
    };
    // Below protocol 6.00, 5.99 included, the read uses cmdGetValueOld with 10 data bytes and the
    // channel id at offset 6. From 6.00 it uses cmdGetValue with 12 bytes and the id at offset 8.
    for (const Case& c : {Case{TVersion(5, 99), cmdGetValueOld, 10, 6}, Case{TVersion(6, 0), cmdGetValue, 12, 8}}) {
        ConnectedIdpVersion = c.Protocol;
        EXPECT_EQ(ReadChannelValue(*link, counter), 77 * 256) << c.Protocol.GetText();
        const TIDPMsg& request = LastRequest(c.Command);
        EXPECT_EQ(request.GetDataLength(), c.Length) << c.Protocol.GetText();
        EXPECT_EQ(request.GetLongInt(c.IdAt), counter) << c.Protocol.GetText();
    }
}

TEST_F(HourCounterTest, UndefinedChannelFails)
{
    SendApplication();
    whole.Application.Values[counter] = 5 * 256;
    // With the undefined status, both read and change fail. The unchanged 5 * 256 afterwards shows
    // the change wrote nothing.
    whole.Application.Statuses[counter] = UndefinedChannelStatus;
    EXPECT_EQ(RaisedText([&] { ReadHourCounter(*link, current, counter, progress); }), "Undefined channel");
    EXPECT_EQ(RaisedText([&] { ChangeHourCounter(*link, current, counter, 256, progress); }),
              "Undefined channel");
    EXPECT_EQ(whole.Application.Values[counter], 5 * 256);
}

TEST_F(HourCounterTest, MasterWithoutApplicationIsRefusedBeforeAnyValueRequest)
{
    // No application was sent, so both commands are refused before any value request of either
    // form or any cmdSetValue goes out.
    EXPECT_EQ(RaisedText([&] { ReadHourCounter(*link, current, counter, progress); }), InvalidApplicationText);
    EXPECT_EQ(RaisedText([&] { ChangeHourCounter(*link, current, counter, 256, progress); }),
              InvalidApplicationText);
    EXPECT_EQ(Master().RequestCount(cmdGetValue) + Master().RequestCount(cmdGetValueOld), 0);
    EXPECT_EQ(Master().RequestCount(cmdSetValue), 0);
}

TEST_F(HourCounterTest, NewValueIsSentTimes256)
{
    SendApplication();
    whole.Application.Values[counter] = 0;
    // The value is passed on unchanged in 1/256 hours: HourCounterMax goes out as 8192000, which
    // is 32000 hours. The set request has 24 data bytes, the channel id at offset 16 and the value
    // at offset 20.
    for (auto [value, sent] : {std::pair<int32_t, int32_t>{HourCounterMax, 8192000}, {3200, 3200}}) {
        ChangeHourCounter(*link, current, counter, value, progress);
        EXPECT_EQ(whole.Application.Values[counter], sent);
        const TIDPMsg& request = LastRequest(cmdSetValue);
        EXPECT_EQ(request.GetDataLength(), 24);
        EXPECT_EQ(request.GetLongInt(16), counter);
        EXPECT_EQ(request.GetLongInt(20), sent);
        EXPECT_EQ(progress.Message(), "Send OK");
    }
    // 3200 / 256 = 12.5 hours, shown with two decimals after the given separator.
    EXPECT_EQ(HourCounterChangedText("Engine hours", 3200, "."), "OK. Value for \"Engine hours\" is changed to 12.50.");
    EXPECT_EQ(HourCounterText(HourCounterMax, "."), "32000.00");
    // On screen with the user's decimal separator.
    EXPECT_EQ(HourCounterChangedText("Engine hours", 3200, ","), "OK. Value for \"Engine hours\" is changed to 12,50.");
}

TEST_F(HourCounterTest, RefusedChangeFails)
{
    SendApplication();
    whole.Application.Values[counter] = 256;
    // The refusal's protocol error text is raised. The stored 256 stays, and progress never
    // reaches "Send OK".
    setRefusal = peInvalidChannel;
    EXPECT_EQ(RaisedText([&] { ChangeHourCounter(*link, current, counter, 512, progress); }),
              ProtocolErrorText(peInvalidChannel));
    EXPECT_EQ(whole.Application.Values[counter], 256);
    EXPECT_NE(progress.Message(), "Send OK");
}

TEST_F(HourCounterTest, AnAbortWhileTheComparesCodeIsTriedEndsTheCommand)
{
    // The master holds the application but takes none of the codes of the
    // table: the compare before the read and before the change would try
    // each of them and then ask for one. An abort taken during any of those
    // tries ends the command there.
    SendApplication();
    // Gives the master's application a code the table lacks, so every compare of codes fails.
    whole.Check.Code = "GEHEIM";
    TAppCodeList codes;
    codes.Add("Alpha");
    codes.Add("Beta");
    AppCodeTable.FillFromCodes(codes);
    const std::vector<std::pair<const char*, std::function<void()>>> commands = {
        {"read", [&] { ReadHourCounter(*link, current, counter, progress); }},
        {"change", [&] { ChangeHourCounter(*link, current, counter, 512, progress); }},
    };
    // Value requests made so far, by SendApplication. At the end none may have been added by the
    // aborted commands.
    const int valueRequests = Master().RequestCount(cmdGetValue) + Master().RequestCount(cmdSetValue);
    abortOn = cmdGetApplInfo;
    // One cmdGetApplInfo try more than the table holds codes. The abort is tried during each of
    // them in turn.
    const int codeTries = 1 + AppCodeTable.AppCodeCount();
    for (const auto& [name, command] : commands) {
        for (int k = 1; k <= codeTries; ++k) {
            SCOPED_TRACE(std::string(name) + ", abort during try " + std::to_string(k));
            // Restart clears the abort left by the previous round. Without it the command would
            // end before its first try.
            progress.Restart();
            codeEntry.askedForAnyCode = 0;
            tries = 0;
            abortAtTry = k;
            const int before = Master().RequestCount(cmdGetApplInfo);
            EXPECT_EQ(Outcome(command), "cancelled: Transmission aborted");
            // Exactly k tries went out: the abort ends the command after the request it was set
            // in. No code dialog and no message box follow.
            EXPECT_EQ(Master().RequestCount(cmdGetApplInfo) - before, k);
            EXPECT_EQ(codeEntry.askedForAnyCode, 0);
            EXPECT_TRUE(user.boxes.empty());
        }
    }
    EXPECT_EQ(Master().RequestCount(cmdGetValue) + Master().RequestCount(cmdSetValue), valueRequests);
}
