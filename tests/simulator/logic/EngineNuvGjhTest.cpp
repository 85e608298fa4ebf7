// The Nuv and GJH modules against the master: the Nuv's axes, counter, error
// code and shared output frame; the GJH's two frames and its watchdog, which
// only its own sending keeps alive.
#include "EngineFixture.h"

#include <QDate>

namespace vexa::sim {
namespace {

using namespace std::chrono_literals;
using test::TSimModel;

// Identifiers of the input frames of the Nuv at addresses 0 and 1.
constexpr uint32_t Nuv0Inputs = 616;
constexpr uint32_t Nuv1Inputs = 626;

TEST_F(EngineTest, NuvAxesAre9BitTwosComplementScaledTo255AndClampedAtFullDeflection)
{
    TVEXAExpansion* nuv = Add(mtNuv, 0);
    Start();
    struct Case {
        int32_t dac;
        uint32_t field;
    };
    // x 255 / 25600 to nearest, halves to even; beyond +-25600: clamped.
    const Case cases[] = {{-25600, 0x101}, {12800, 128},    {25600, 255},    {0, 0},       {-12800, 0x180},
                          {100, 1},        {40000, 255},    {-40000, 0x101}, {-1, 0},      {25500, 254}};
    // 12800 gives 127.5 -> 128. -12800 gives -128, which is 0x180 in 9-bit two's complement (512 -
    // 128). -25600 gives -255, which is 0x101. 100 gives 0.996 -> 1, and -1 gives -0.01 -> 0.
    for (const Case& c : cases) {
        // Only axis 1 is set. Its field is bits 26-34, between axis 0 at bit 17 and axis 2 at bit
        // 35.
        nuv->SetInput(ctDAC, 1, c.dac);
        std::this_thread::sleep_for(InputSpacing);
        const auto frames = Answers(test::InputCommand(TSimModel::Nuv), Nuv0Inputs, 1);
        ASSERT_EQ(frames.size(), 1u) << c.dac;
        EXPECT_EQ(BitsValue(frames[0].data, 26, 9), c.field) << c.dac;
        EXPECT_EQ(BitsValue(frames[0].data, 17, 9), 0u) << "axis 0 untouched";
        EXPECT_EQ(BitsValue(frames[0].data, 35, 9), 0u) << "axis 2 untouched";
    }
}

TEST_F(EngineTest, NuvFrameCarriesInputsAxesAndTheErrorCodeByteForByte)
{
    TVEXAExpansion* nuv = Add(mtNuv, 1);
    nuv->SetInput(ctDAC, 0, -25600);
    nuv->SetInput(ctDAC, 2, 12800);
    nuv->SetInput(ctVIN, 0, 2500); // 512 counts
    nuv->SetInput(ctVIN, 1, 5000); // 1023
    nuv->SetInput(ctDIN, 0, 1);
    nuv->SetInput(ctDIN, 1, 1);
    nuv->SetInput(ctDIN, 8, 1);
    nuv->SetInput(ctDIN, 9, 1);
    Start();
    // Node 0 code 0 reaches the Nuv too.
    auto frames = CommandAnswers(0, 0, Nuv1Inputs, 1);
    ASSERT_EQ(frames.size(), 1u);
    const QByteArray& data = frames[0].data;
    ASSERT_EQ(data.size(), 8);
    // Byte 0 holds the counter in bits 6-7, the error code in bits 4-5 and input 9 in bit 0. The
    // mask drops the counter.
    EXPECT_EQ(static_cast<uint8_t>(data[0]) & 0x3F, 0x01) << "no error, input 9";
    // Input 1 is bit 7 and input 8 is bit 0 of byte 1.
    EXPECT_EQ(static_cast<uint8_t>(data[1]), 0x81) << "inputs 1 and 8";
    EXPECT_EQ(static_cast<uint8_t>(data[2]) & 0x80, 0x80) << "input 0";
    // Axis 0 at -25600 gives 0x101 and axis 2 at 12800 gives 128. The two voltage inputs follow at
    // bits 44 and 54.
    EXPECT_EQ(BitsValue(data, 17, 9), 0x101u);
    EXPECT_EQ(BitsValue(data, 26, 9), 0u);
    EXPECT_EQ(BitsValue(data, 35, 9), 128u);
    EXPECT_EQ(BitsValue(data, 44, 10), 512u);
    EXPECT_EQ(BitsValue(data, 54, 10), 1023u);

    // E: VREF 3 before temperature 2 before +BAT 1.
    struct Case {
        uint8_t kind;
        uint8_t on;
        uint8_t code;
    };
    // The code follows the highest active flag. Supply on gives 1, temperature on 2, reference on
    // 3. With temperature off it stays 3, with reference off it falls back to 1 for supply, and
    // with supply off it is 0. The address flag never shows in the code.
    const Case cases[] = {{ekSupply, 1, 1}, {ekTemperature, 1, 2}, {ekReference, 1, 3}, {ekTemperature, 0, 3},
                          {ekReference, 0, 1}, {ekSupply, 0, 0},    {ekAddress, 1, 0}};
    for (const Case& c : cases) {
        nuv->SetErrorFlag(ctNone, 0, c.on, c.kind);
        std::this_thread::sleep_for(InputSpacing);
        frames = CommandAnswers(60, 60, Nuv1Inputs, 1);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ((ByteOf(frames[0], 0) >> 4) & 3, c.code) << int(c.kind) << " " << int(c.on);
    }
}

TEST_F(EngineTest, NuvCounterAdvancesByOneWithEveryFrame)
{
    Add(mtNuv, 0);
    Start();
    std::vector<int> counters;
    for (int i = 0; i < 6; ++i) {
        std::this_thread::sleep_for(InputSpacing);
        const auto frames = CommandAnswers(60, 0, Nuv0Inputs, 1);
        ASSERT_EQ(frames.size(), 1u);
        // The counter is the top two bits of byte 0, so it wraps from 3 to 0.
        counters.push_back(ByteOf(frames[0], 0) >> 6);
    }
    EXPECT_EQ(counters, (std::vector<int>{0, 1, 2, 3, 0, 1}));
}

TEST_F(EngineTest, NuvAtAddress2TakesBit2OfTheSharedOutputFrame)
{
    TVEXAExpansion* nuv2 = Add(mtNuv, 2);
    // The Nuv at 0 has a recorder of its own, so its events can be told apart from those of the
    // Nuv at 2.
    TEventRecorder first;
    TVEXAExpansion* nuv0 = Add(mtNuv, 0, false);
    first.Watch(nuv0);
    nuv0->SetEnabled(true);
    nuv2->SetIntegrating(ctDOUT, 0, true);
    Start();
    // 0x04 is bit 2. The Nuv at 2 reports output 0 as 4 and, since it is integrating, an integrate
    // event too.
    SendTaken(test::NuvOutputs(0x04));
    DeliverQueuedEvents();
    // The recorder hears both modules; the Nuv at 0 saw no change of its bit.
    EXPECT_EQ(recorder.events, (std::vector<TModuleEvent>{ChangeOf(ctDOUT, 0, 4), IntegrateOf(ctDOUT, 0, 4)}));
    EXPECT_TRUE(first.events.empty());

    recorder.events.clear();
    // Bit 0 now goes to the Nuv at 0, and the Nuv at 2 sees its bit drop to 0.
    SendTaken(test::NuvOutputs(0x01));
    DeliverQueuedEvents();
    EXPECT_EQ(first.events, (std::vector<TModuleEvent>{ChangeOf(ctDOUT, 0, 1)}));
    EXPECT_EQ(recorder.events, (std::vector<TModuleEvent>{ChangeOf(ctDOUT, 0, 1), ChangeOf(ctDOUT, 0, 0),
                                                          IntegrateOf(ctDOUT, 0, 0)}));
}

TEST_F(EngineTest, NuvConfiguration64SetsTheFiltersAnyOtherGetsTheDate)
{
    TVEXAExpansion* nuv = Add(mtNuv, 1);
    nuv->SetInput(ctVIN, 1, 4888); // 1000 counts
    Start();
    // Coefficient 128 for voltage input 1 halves the gap with each frame, so 1000 counts are sent
    // as 500, 750 and 875.
    SendTaken(test::NuvFilters(1, 0, 128));
    std::vector<uint32_t> sent;
    for (int i = 0; i < 3; ++i) {
        std::this_thread::sleep_for(InputSpacing);
        const auto frames = CommandAnswers(60, 0, Nuv1Inputs, 1);
        ASSERT_EQ(frames.size(), 1u);
        sent.push_back(BitsValue(frames[0].data, 54, 10));
    }
    EXPECT_EQ(sent, (std::vector<uint32_t>{500, 750, 875}));

    // The request on 624 is answered on 625 with a first byte of 16, then the year's last two
    // digits, the month and the day.
    const auto replies = Answers(test::DateRequest(624), 625, 1);
    ASSERT_EQ(replies.size(), 1u);
    const QDate today = QDate::currentDate();
    QByteArray date(4, 0);
    date[0] = 16;
    date[1] = static_cast<char>(today.year() % 100);
    date[2] = static_cast<char>(today.month());
    date[3] = static_cast<char>(today.day());
    EXPECT_EQ(replies[0].data, date);
}

TEST_F(EngineTest, GjhSendsBothFramesOnOneCommandAndNothingWithin20Ms)
{
    TVEXAExpansion* gjh = Add(mtGJH, 0);
    const int32_t millivolts[10] = {2500, 5000, 0, 1, 4888, 3, 2500, 5000, 4888, 2500};
    const uint32_t counts[10] = {512, 1023, 0, 0, 1000, 1, 512, 1023, 1000, 512};
    for (int i = 0; i < 10; ++i)
        gjh->SetInput(ctVIN, i, millivolts[i]);
    for (int i : {0, 7, 8, 15})
        gjh->SetInput(ctDIN, i, 1);
    gjh->SetErrorFlag(ctNone, 0, 1, ekRadio);
    gjh->SetErrorFlag(ctNone, 0, 1, ekSecondAddress);
    gjh->SetErrorFlag(ctNone, 0, 1, ekSupply); // not sent by the GJH
    Start();
    // Both commands wait while the engine is paused: the second came before
    // the answer to the first went out, however busy the machine.
    const size_t from = master->Mark();
    const size_t takenFrom = TakenCount();
    thread->Pause();
    // The two commands are back to back. Only the first is answered, with frames 1110 and 1111.
    master->NetworkCommand(100, 0);
    master->NetworkCommand(100, 0);
    thread->Resume();
    // Waiting for 1111 means both frames of the first command have arrived.
    AwaitCount(1111, 1, from);
    AwaitTakenCount(takenFrom, 2);
    Settle(60);
    const auto a = master->Answers(1110, from);
    const auto b = master->Answers(1111, from);
    ASSERT_EQ(a.size(), 1u) << "the second command is within 20 ms";
    ASSERT_EQ(b.size(), 1u);
    ASSERT_EQ(a[0].data.size(), 8);
    ASSERT_EQ(b[0].data.size(), 8);
    // Byte 0 holds inputs 0 and 7 in frame 1110 and inputs 8 and 15 in frame 1111.
    EXPECT_EQ(ByteOf(a[0], 0), 0x81);
    EXPECT_EQ(ByteOf(b[0], 0), 0x81);
    for (int i = 0; i < 5; ++i) {
        // Each frame has five 10-bit counts from bit 8: inputs 0-4 in 1110 and 5-9 in 1111.
        EXPECT_EQ(BitsValue(a[0].data, 8 + 10 * i, 10), counts[i]) << i;
        EXPECT_EQ(BitsValue(b[0].data, 8 + 10 * i, 10), counts[5 + i]) << 5 + i;
    }
    EXPECT_EQ(ByteOf(a[0], 7) & 0x3F, 0);
    EXPECT_EQ(ByteOf(b[0], 7) & 0x3F, 0x24) << "radio error and second address error";

    gjh->SetErrorFlag(ctNone, 0, 0, ekRadio);
    gjh->SetErrorFlag(ctNone, 0, 1, ekEmergencyStop);
    gjh->SetErrorFlag(ctNone, 0, 1, ekBatteryLow);
    std::this_thread::sleep_for(InputSpacing);
    const auto again = CommandAnswers(0, 0, 1111, 1);
    ASSERT_EQ(again.size(), 1u);
    // The second address flag stays set through both checks. From 0x24 and 0x1C, radio is 0x20,
    // second address is 0x04, and emergency stop with battery low gives 0x18.
    EXPECT_EQ(ByteOf(again[0], 7) & 0x3F, 0x1C);
}

TEST_F(EngineTest, GjhNeverTimesOutWhileNode100CommandsComeAndDoes500MsAfterTheyStop)
{
    Add(mtGJH, 0);
    Start();
    const size_t takenFrom = TakenCount();
    Clock::time_point last;
    // Twelve commands 100 ms apart, each well within the 500 ms the watchdog allows.
    for (int i = 0; i < 12; ++i) {
        last = master->NetworkCommand(100, 0);
        Settle(100);
    }
    AwaitTakenCount(takenFrom, 12);
    // The commands came every 100 ms, as the engine took them (a machine too
    // busy to keep a pace well within the 500 ms shows nothing here).
    const std::vector<Clock::time_point> taken = TakenTimes(takenFrom);
    Clock::duration longestGap{};
    for (size_t i = 1; i < taken.size(); ++i)
        longestGap = std::max(longestGap, taken[i] - taken[i - 1]);
    // The check for no time-out runs only if the engine took the commands at a pace well under 500
    // ms.
    if (longestGap < 400ms) {
        EXPECT_TRUE(recorder.events.empty()) << "no time-out while the commands come";
    }
    recorder.events.clear();
    // Not before 500 ms after the last command was sent, and soon after 500
    // ms after the engine took it.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !recorder.events.empty(); }));
    const auto now = Clock::now();
    EXPECT_GE(now - last, 500ms);
    EXPECT_LT(now - taken.back(), 1000ms);
    // The extra wait would catch a second time-out event.
    Settle(30);
    EXPECT_EQ(recorder.events, (std::vector<TModuleEvent>{TimeoutOf(true)}));

    recorder.events.clear();
    // One command ends the time-out, and the end is reported.
    master->NetworkCommand(100, 0);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !recorder.events.empty(); }));
    EXPECT_EQ(recorder.events, (std::vector<TModuleEvent>{TimeoutOf(false)}));
}

} // namespace
} // namespace vexa::sim
