// The GJA2 and WYK8 modules against the master: enabling of the GJA2's input
// frames, the shared error bits, 13-bit currents and PWM duties; the WYK8's
// four input frames, its alarm and the output frame that does not keep its
// watchdog alive.
#include "EngineFixture.h"

#include "simulator/engine/GJA2expansion.h"

namespace vexa::sim {
namespace {

using namespace std::chrono_literals;
using test::TSimModel;

constexpr uint32_t Gja2At1Inputs = 325;
constexpr uint32_t Gja2At1Frequencies = 326;

TEST_F(EngineTest, Gja2IsSilentBeforeConfiguration72ButAnswersIdentity)
{
    TVEXAExpansion* gja2 = Add(mtGJA2, 1);
    Start();
    size_t from = master->Mark();
    const size_t takenFrom = TakenCount();
    // Two network commands must both be taken before the bus is watched. Without configuration 72
    // neither may bring out an input or a frequency frame.
    master->NetworkCommand(30, 0);
    master->NetworkCommand(0, 0);
    AwaitTakenCount(takenFrom, 2);
    // The pause lets a late frame arrive, so the emptiness checks below would catch it.
    Settle(60);
    EXPECT_TRUE(master->Answers(Gja2At1Inputs, from).empty());
    EXPECT_TRUE(master->Answers(Gja2At1Frequencies, from).empty());
    from = master->Mark();
    // Identity object 128 still answers, so being unconfigured silences only the input and
    // frequency frames.
    master->RequestIdentity(128);
    const auto identity = master->AwaitAnswer(32, test::EventWaitMs, from);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->data, Hex("00809de2")) << "58013";

    struct Case {
        std::array<uint8_t, 4> bytes;
        uint8_t enableBits;
        size_t inputFrames;
        size_t frequencyFrames;
    };
    // Each row pairs four configuration bytes with the enable bits they leave and the frames one
    // input command then brings. Enable value 1 gives the input frame and value 4 the frequency
    // frame. So 0x01 in byte 0 with 0x04 in byte 3 gives 5 and one of each, 0x01 in byte 1 also
    // gives 1, and all zero bytes give 0 and silence.
    const Case cases[] = {{{0x01, 0, 0, 0x04}, 5, 1, 1}, {{0, 0, 0, 0x04}, 4, 0, 1}, {{0, 0x01, 0, 0}, 1, 1, 0},
                          {{0, 0, 0, 0}, 0, 0, 0}};
    for (const Case& c : cases) {
        SendTaken(test::Gja2Configuration(1, 72, c.bytes));
        // The enable bits are read as soon as the configuration is taken, before any input
        // command.
        EXPECT_EQ(static_cast<TGJA2expansion*>(gja2)->EnableBits(), c.enableBits);
        std::this_thread::sleep_for(InputSpacing);
        from = master->Mark();
        // The second frame goes once the first is out.
        Answers(test::InputCommand(TSimModel::GJA2), Gja2At1Inputs, c.inputFrames);
        AwaitCount(Gja2At1Frequencies, c.frequencyFrames, from);
        // Both counts are taken again after the pause, so a surplus frame of either kind fails the
        // row, printed with its enable bits.
        Settle(60);
        EXPECT_EQ(master->Answers(Gja2At1Inputs, from).size(), c.inputFrames) << int(c.enableBits);
        EXPECT_EQ(master->Answers(Gja2At1Frequencies, from).size(), c.frequencyFrames) << int(c.enableBits);
    }
}

TEST_F(EngineTest, Gja2InputFrameCarriesCounterFlagsAndVoltages)
{
    TVEXAExpansion* gja2 = Add(mtGJA2, 1);
    // Each millivolt value is paired with the 10-bit count it must show: 2500 mV gives 512, 5000
    // mV the top count 1023, and 3 mV still 1.
    const int32_t millivolts[4] = {2500, 5000, 4888, 3};
    const uint32_t counts[4] = {512, 1023, 1000, 1};
    for (int i = 0; i < 4; ++i)
        gja2->SetInput(ctVIN, i, millivolts[i]);
    // The frequency inputs are 16 bits each and go out low byte first, so 0x1234 then 0xABCD
    // become 34 12 cd ab.
    gja2->SetInput(ctFIN, 0, 0x1234);
    gja2->SetInput(ctFIN, 1, 0xABCD);
    Start();
    // Bytes 0x01 and 0x04 leave enable bits 5, so the command below brings one frame of each kind.
    SendTaken(test::Gja2Configuration(1, 72, {0x01, 0, 0, 0x04}));
    const auto frequencies = CommandAnswers(30, 0, Gja2At1Frequencies, 1);
    ASSERT_EQ(frequencies.size(), 1u);
    EXPECT_EQ(frequencies[0].data, Hex("3412cdab")) << "low byte first";
    const auto first = master->Answers(Gja2At1Inputs);
    ASSERT_EQ(first.size(), 1u);
    // Bytes 0 to 2 hold counter and error bits, and the four 10-bit counts fill the 40 bits of
    // bytes 3 to 7.
    ASSERT_EQ(first[0].data.size(), 8);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(TenBitValue(first[0].data, 3, i), counts[i]) << i;

    // Byte 2: digital output i and PWM output i / 2 share bits 2i (overload)
    // and 2i + 1 (open load).
    struct Case {
        TChannelType kind;
        int index;
        uint8_t errorKind;
        int byte;
        uint8_t value;
    };
    // Byte 1 uses the same bit pairs for the current outputs, and byte 0 holds the module errors.
    // PWM 1 overload marks digital outputs 2 and 3, 0x10 | 0x40 = 0x50, and PWM 0 open load sets
    // bits 1 and 3, 0x0A. The address error leaves byte 0's low six bits clear.
    const Case cases[] = {
        {ctNone, 0, 0, 2, 0x00},           {ctDOUT, 2, ekOverload, 2, 0x10}, {ctPWM, 1, ekOverload, 2, 0x50},
        {ctDOUT, 0, ekOpenLoad, 2, 0x02},  {ctPWM, 0, ekOpenLoad, 2, 0x0A},  {ctDOUT, 3, ekOpenLoad, 2, 0x80},
        {ctCOUT, 3, ekOpenLoad, 1, 0x80},  {ctCOUT, 0, ekOverload, 1, 0x01}, {ctCOUT, 2, ekOverload, 1, 0x10},
        {ctNone, 0, ekSupply, 0, 0x20},    {ctNone, 0, ekTemperature, 0, 0x10},
        {ctNone, 0, ekReferenceB, 0, 0x02}, {ctNone, 0, ekReference, 0, 0x01}, {ctNone, 0, ekAddress, 0, 0x00},
    };
    // Each input frame raises the two-bit counter at the top of byte 0 by one. Starting at 1 here,
    // it runs 1, 2, 3, 0 and wraps three times over the fourteen rows.
    int expectedCounter = 1;
    for (const Case& c : cases) {
        if (c.errorKind)
            gja2->SetErrorFlag(c.kind, c.index, 1, c.errorKind);
        std::this_thread::sleep_for(InputSpacing);
        const auto frames = CommandAnswers(0, 0, Gja2At1Inputs, 1);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(ByteOf(frames[0], 0) >> 6, expectedCounter % 4) << "the counter";
        // Byte 0 is masked to its low six bits because its top two hold the counter.
        EXPECT_EQ(ByteOf(frames[0], c.byte) & (c.byte == 0 ? 0x3F : 0xFF), c.value)
            << int(c.kind) << " " << c.index << " " << int(c.errorKind);
        // The flag is cleared again, so the next row sees only its own bit.
        if (c.errorKind)
            gja2->SetErrorFlag(c.kind, c.index, 0, c.errorKind);
        ++expectedCounter;
    }
}

TEST_F(EngineTest, Gja2OutputsReportDigitalThenCurrentsAndSignedDuties)
{
    TVEXAExpansion* gja2 = Add(mtGJA2, 3);
    // Integrating is set before start, so current output 3 and digital output 1 each add an
    // integrate event after all the change events.
    gja2->SetIntegrating(ctCOUT, 3, true);
    gja2->SetIntegrating(ctDOUT, 1, true);
    Start();
    // x 2500 / 4095: 4095 -> 2500, -1 -> -0.6 -> -1, 2048 -> 1250.3 -> 1250.
    SendTaken(test::Gja2Outputs(3, 0b0101, {4095, -1, 0, 2048}));
    DeliverQueuedEvents();
    // A digital output reports its bit weight, so mask 0b0101 gives output 0 value 1 and output 2
    // value 4. Current output 2 stays at 0 and reports no change. The integrating digital output 1
    // integrates 0 because its bit is clear.
    EXPECT_EQ(recorder.events,
              (std::vector<TModuleEvent>{ChangeOf(ctDOUT, 0, 1), ChangeOf(ctDOUT, 2, 4), ChangeOf(ctCOUT, 0, 2500),
                                         ChangeOf(ctCOUT, 1, -1), ChangeOf(ctCOUT, 3, 1250),
                                         IntegrateOf(ctCOUT, 3, 1250), IntegrateOf(ctDOUT, 1, 0)}));
    EXPECT_EQ(gja2->CurrentOutput(1).Received, -1);

    recorder.events.clear();
    // x 100 / 65535, to nearest; outputs 1 and 3 negative.
    SendTaken(test::Gja2Duties(3, {0xFFFF, 0x8000, 0, 0x8000}));
    DeliverQueuedEvents();
    // Before the sign, 0xFFFF gives 100 and 0x8000 gives 50. Output 2's duty of 0 equals its value
    // so far and reports nothing.
    EXPECT_EQ(recorder.events, (std::vector<TModuleEvent>{ChangeOf(ctPWM, 0, 100), ChangeOf(ctPWM, 1, -50),
                                                          ChangeOf(ctPWM, 3, -50)}));
}

TEST_F(EngineTest, Wyk8SendsItsFourInputFramesByteForByte)
{
    TVEXAExpansion* wyk8 = Add(mtWYK8, 0);
    // The first four voltage inputs follow the error bytes of frame 1816, and the last six fill
    // frame 1817 from byte 0.
    const int32_t millivolts[10] = {2500, 5000, 4888, 3, 1, 2500, 5000, 4888, 3, 2500};
    const uint32_t counts[10] = {512, 1023, 1000, 1, 0, 512, 1023, 1000, 1, 512};
    for (int i = 0; i < 10; ++i)
        wyk8->SetInput(ctVIN, i, millivolts[i]);
    for (int i : {0, 2, 9})
        wyk8->SetInput(ctDIN, i, 1);
    const int32_t frequencies[4] = {0x1234, 0xABCD, 1, 0xFFFF};
    for (int i = 0; i < 4; ++i)
        wyk8->SetInput(ctFIN, i, frequencies[i]);
    wyk8->SetErrorFlag(ctCOUT, 1, 1, ekOpenLoad);
    wyk8->SetErrorFlag(ctCOUT, 0, 1, ekOverload);
    wyk8->SetErrorFlag(ctDOUT, 5, 1, ekOverload);
    wyk8->SetErrorFlag(ctDOUT, 4, 1, ekOpenLoad);
    wyk8->SetErrorFlag(ctDOUT, 1, 1, ekOpenLoad);
    wyk8->SetErrorFlag(ctDOUT, 3, 1, ekOverload);
    wyk8->SetErrorFlag(ctNone, 0, 1, ekReferenceB);
    wyk8->SetErrorFlag(ctNone, 0, 1, ekSupply);
    Start();
    const size_t from = master->Mark();
    Send(test::InputCommand(TSimModel::WYK8));
    // 1819 is awaited as the last of the four frames, and the other three are read from the same
    // mark.
    AwaitCount(1819, 1, from);
    const auto a = master->Answers(1816, from);
    const auto b = master->Answers(1817, from);
    const auto c = master->Answers(1818, from);
    const auto f = master->Answers(1819, from);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    ASSERT_EQ(c.size(), 1u);
    ASSERT_EQ(f.size(), 1u);
    ASSERT_EQ(a[0].data.size(), 8);
    // The two module errors set here, reference B and supply, give 0x22 together.
    EXPECT_EQ(ByteOf(a[0], 0), 0x22);
    EXPECT_EQ(ByteOf(a[0], 1), 0x96) << "COUT 1 open load, COUT 0 overload, DOUT 5 overload, DOUT 4 open load";
    EXPECT_EQ(ByteOf(a[0], 2), 0x48) << "DOUT 1 open load, DOUT 3 overload";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(TenBitValue(a[0].data, 3, i), counts[i]) << i;
    ASSERT_EQ(b[0].data.size(), 8);
    // Six 10-bit counts take 60 bits from byte 0, which leaves only the low four bits of byte 7,
    // and those must be zero.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(TenBitValue(b[0].data, 0, i), counts[4 + i]) << 4 + i;
    EXPECT_EQ(ByteOf(b[0], 7) & 0x0F, 0);
    EXPECT_EQ(c[0].data, Hex("8140")) << "inputs 2 and 9; input 0 in bit 6 of byte 1";
    EXPECT_EQ(f[0].data, Hex("1234abcd0001ffff")) << "high byte first";
}

TEST_F(EngineTest, Wyk8ReportsItsOutputsAndEachAlarmOnce)
{
    TVEXAExpansion* wyk8 = Add(mtWYK8, 0);
    // Digital output 5 integrates, so its value 32 is reported again as an integration after the
    // changes.
    wyk8->SetIntegrating(ctDOUT, 5, true);
    Start();
    // Mask 0x21 sets digital outputs 0 and 5, reported as their bit weights 1 and 32. Currents of
    // ±4095 scale to ±2500.
    SendTaken(test::Wyk8Outputs(0x21, {4095, -4095}));
    DeliverQueuedEvents();
    EXPECT_EQ(recorder.events, (std::vector<TModuleEvent>{ChangeOf(ctDOUT, 0, 1), ChangeOf(ctDOUT, 5, 32),
                                                          ChangeOf(ctCOUT, 0, 2500), ChangeOf(ctCOUT, 1, -2500),
                                                          IntegrateOf(ctDOUT, 5, 32)}));
    recorder.events.clear();
    // The first frame carries PWM outputs 0 to 3 and the second outputs 4 and 5. Odd outputs come
    // out negative, so 0xFFFF on output 1 gives -100 and 0x8000 on output 5 gives -50. Output 2 at
    // 0 stays silent.
    SendTaken(test::Wyk8Duties({0xFFFF, 0xFFFF, 0, 0x8000}));
    SendTaken(test::Wyk8UpperDuties({0x8000, 0x8000}));
    DeliverQueuedEvents();
    EXPECT_EQ(recorder.events, (std::vector<TModuleEvent>{ChangeOf(ctPWM, 0, 100), ChangeOf(ctPWM, 1, -100),
                                                          ChangeOf(ctPWM, 3, -50), ChangeOf(ctPWM, 4, 50),
                                                          ChangeOf(ctPWM, 5, -50)}));

    recorder.events.clear();
    // The alarm is reported only when its value changes. The repeated 5 adds no event, and 0 is
    // reported as the change back.
    Send(test::Wyk8Alarm(5));
    Send(test::Wyk8Alarm(5));
    SendTaken(test::Wyk8Alarm(0));
    DeliverQueuedEvents();
    EXPECT_EQ(recorder.events, (std::vector<TModuleEvent>{ChangeOf(ctALRM, 0, 5), ChangeOf(ctALRM, 0, 0)}));
}

TEST_F(EngineTest, Wyk8Frame1823AloneLetsTheWatchdogExpire)
{
    Add(mtWYK8, 0);
    Start();
    // 1822 keeps the link; then only 1823 for 800 ms.
    Send(test::Wyk8Duties({0, 0, 0, 0}));
    // Eight 1823 frames 100 ms apart span 800 ms with no 1822 frame.
    for (int i = 0; i < 8; ++i) {
        Send(test::Wyk8UpperDuties({0, 0}));
        Settle(100);
    }
    // Expiry reports the timeout first, then every current, PWM and digital output as a change to
    // 0, even though each was already 0.
    std::vector<TModuleEvent> expected = {TimeoutOf(true)};
    for (int i = 0; i < 2; ++i)
        expected.push_back(ChangeOf(ctCOUT, i, 0));
    for (int i = 0; i < 6; ++i)
        expected.push_back(ChangeOf(ctPWM, i, 0));
    for (int i = 0; i < 6; ++i)
        expected.push_back(ChangeOf(ctDOUT, i, 0));
    ASSERT_TRUE(ProcessEventsUntil([&] { return recorder.events.size() >= expected.size(); }));
    EXPECT_EQ(recorder.events, expected);

    recorder.events.clear();
    // A single 1822 frame ends the timeout. The outputs are already 0, so only the timeout's end
    // is reported.
    SendTaken(test::Wyk8Duties({0, 0, 0, 0}));
    DeliverQueuedEvents();
    EXPECT_EQ(recorder.events, (std::vector<TModuleEvent>{TimeoutOf(false)}));
}

} // namespace
} // namespace vexa::sim
