// The GJF2 module against the master: enabling by codes 76 and 77, frames A
// and B with their counters, the EGAS output fed back into voltage input 0,
// PWM groups, and the HZ2 master's own inputs and outputs at address 10.
#include "EngineFixture.h"

#include "simulator/engine/GJF2expansion.h"

namespace vexa::sim {
namespace {

using namespace std::chrono_literals;
using test::TSimModel;

// These are the frames of the GJF2 at address 0. At addresses 1 and 2 the input frames are 425 and
// 435, ten apart per address.
constexpr uint32_t Gjf2At0Inputs = 415;
constexpr uint32_t Gjf2At0Frequencies = 416;

TEST_F(EngineTest, Gjf2SendsNothingBeforeItsBitsAre77AddsThem76ReplacesThem)
{
    TVEXAExpansion* gjf2 = Add(mtGJF2, 0);
    Start();
    struct Case {
        uint8_t code; // 0: no configuration
        std::array<uint8_t, 5> bytes;
        uint8_t enableBits;
        size_t inputFrames;
        size_t frequencyFrames;
    };
    // Code 77 ORs its bits into the enable bits, while 76 replaces them. 0x04 and then 0x01 from
    // byte 4 under 77 give 0x05, and 76 with 0x20 leaves only 0x20. Enable 0x01 brings the two
    // input frames A and B on 415, and 0x04 or 0x20 brings the frequency frame on 416.
    const Case cases[] = {
        {0, {}, 0, 0, 0},
        {77, {0x04, 0, 0, 0, 0}, 0x04, 0, 1},
        {77, {0, 0, 0, 0, 0x01}, 0x05, 2, 1},
        {76, {0, 0x20, 0, 0, 0}, 0x20, 0, 1},
        {76, {0x01, 0, 0, 0, 0}, 0x01, 2, 0},
        {76, {0, 0, 0, 0, 0}, 0x00, 0, 0},
    };
    for (const Case& c : cases) {
        // The first row sends no configuration, so the module must still be silent.
        if (c.code)
            SendTaken(test::Gjf2Configuration(0, c.code, c.bytes));
        EXPECT_EQ(static_cast<TGJF2expansion*>(gjf2)->EnableBits(), c.enableBits);
        std::this_thread::sleep_for(InputSpacing);
        const size_t from = master->Mark();
        // The second frame goes once the first is out.
        Answers(test::InputCommand(TSimModel::GJF2), Gjf2At0Inputs, c.inputFrames);
        AwaitCount(Gjf2At0Frequencies, c.frequencyFrames, from);
        // The frames are counted again after the pause, so a surplus of either kind fails, printed
        // with the code and the enable bits.
        Settle(60);
        EXPECT_EQ(master->Answers(Gjf2At0Inputs, from).size(), c.inputFrames) << int(c.code) << " " << int(c.enableBits);
        EXPECT_EQ(master->Answers(Gjf2At0Frequencies, from).size(), c.frequencyFrames)
            << int(c.code) << " " << int(c.enableBits);
    }
}

TEST_F(EngineTest, Gjf2FramesAAndBCarryValuesFlagsAndCountersOneApart)
{
    TVEXAExpansion* gjf2 = Add(mtGJF2, 2);
    // Frame A carries inputs 0 to 4 and frame B inputs 5 to 9, each paired with its 10-bit count.
    const int32_t millivolts[10] = {2500, 5000, 4888, 3, 1, 5000, 2500, 4888, 3, 2500};
    const uint32_t counts[10] = {512, 1023, 1000, 1, 0, 1023, 512, 1000, 1, 512};
    for (int i = 0; i < 10; ++i)
        gjf2->SetInput(ctVIN, i, millivolts[i]);
    // The three frequencies 0x1234 to 0x1236 go low byte first, and bytes 6 and 7 of the frame
    // stay zero.
    for (int i = 0; i < 3; ++i)
        gjf2->SetInput(ctFIN, i, 0x1234 + i);
    Start();
    // Enable bits 0x01 | 0x20 bring frames A and B on 435 and the frequency frame on 436.
    SendTaken(test::Gjf2Configuration(2, 76, {0x01, 0x20, 0, 0, 0}));
    const auto frequencies = CommandAnswers(0, 0, 436, 1);
    ASSERT_EQ(frequencies.size(), 1u);
    EXPECT_EQ(frequencies[0].data, Hex("3412351236120000")) << "low byte first, bytes 6-7 zero";
    const auto pair = master->Answers(435);
    ASSERT_EQ(pair.size(), 2u);
    for (int half = 0; half < 2; ++half) {
        ASSERT_EQ(pair[half].data.size(), 8);
        // Each frame leads with one 10-bit value at bit 14 and then four more from byte 3. In
        // frame B the lead is input 5 and the rest are inputs 6 to 9.
        EXPECT_EQ(BitsValue(pair[half].data, 14, 10), counts[half * 5]) << "the lead input of frame " << half;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(TenBitValue(pair[half].data, 3, i), counts[half * 5 + 1 + i]) << half * 5 + 1 + i;
    }
    // Bit 6 of byte 0 tells the two frames apart: it is clear in A and set in B.
    EXPECT_EQ(ByteOf(pair[0], 0) & 0x40, 0);
    EXPECT_EQ(ByteOf(pair[1], 0) & 0x40, 0x40);

    struct Case {
        TChannelType kind;
        int index;
        uint8_t errorKind;
        int frame; // 0 A, 1 B
        int byte;
        uint8_t mask;
        uint8_t value;
    };
    // Byte 0's low nibble holds the module errors, with EGAS in frame B. Byte 1's top six bits
    // hold output errors: current outputs in A, digital and PWM outputs in B. PWM 2 overload sets
    // 0xC0, and PWM 0 open load leaves the masked bits clear.
    const Case cases[] = {
        {ctNone, 0, 0, 0, 0, 0x0F, 0x00},           {ctNone, 0, ekSupply, 0, 0, 0x0F, 0x08},
        {ctNone, 0, ekTemperature, 0, 0, 0x0F, 0x04}, {ctNone, 0, ekReference, 0, 0, 0x0F, 0x02},
        {ctNone, 0, ekEgasReference, 0, 0, 0x0F, 0x01}, {ctNone, 0, ekEgas, 1, 0, 0x0F, 0x08},
        {ctCOUT, 1, ekOpenLoad, 0, 1, 0xFC, 0x80},   {ctCOUT, 0, ekOverload, 0, 1, 0xFC, 0x10},
        {ctDOUT, 3, ekOverload, 1, 1, 0xFC, 0x20},   {ctPWM, 2, ekOverload, 1, 1, 0xFC, 0xC0},
        {ctDOUT, 0, ekOverload, 1, 1, 0xFC, 0x04},   {ctPWM, 0, ekOpenLoad, 1, 1, 0xFC, 0x00},
    };
    // The counter sits in bits 4 and 5 of byte 0 and rises by one per frame, so each A is one
    // above the B before it.
    int previousB = (ByteOf(pair[1], 0) >> 4) & 3;
    for (const Case& c : cases) {
        if (c.errorKind)
            gjf2->SetErrorFlag(c.kind, c.index, 1, c.errorKind);
        std::this_thread::sleep_for(InputSpacing);
        const auto frames = CommandAnswers(40, 0, 435, 2);
        ASSERT_EQ(frames.size(), 2u);
        const int counterA = (ByteOf(frames[0], 0) >> 4) & 3;
        const int counterB = (ByteOf(frames[1], 0) >> 4) & 3;
        EXPECT_EQ(counterA, (previousB + 1) % 4);
        EXPECT_EQ(counterB, (counterA + 1) % 4) << "frame B one above frame A";
        previousB = counterB;
        EXPECT_EQ(ByteOf(frames[static_cast<size_t>(c.frame)], c.byte) & c.mask, c.value)
            << int(c.kind) << " " << c.index << " " << int(c.errorKind);
        if (c.errorKind)
            gjf2->SetErrorFlag(c.kind, c.index, 0, c.errorKind);
    }
}

TEST_F(EngineTest, Gjf2EgasIsReportedAndFedBackIntoVoltageInput0)
{
    TVEXAExpansion* gjf2 = Add(mtGJF2, 1);
    // Current output 1 integrates, so each outputs frame ends with an integration of its -2500,
    // even when nothing changes.
    gjf2->SetIntegrating(ctCOUT, 1, true);
    Start();
    // Code 76 with 0x01 enables frames A and B, so the fed-back voltage can be read from frame A.
    Send(test::Gjf2Configuration(1, 76, {0x01, 0, 0, 0, 0}));
    // Mask 0b100001 sets digital outputs 0 and 5, values 1 and 32. Currents of ±4095 scale to
    // ±2500, and EGAS 0x1234 is reported as 4660.
    SendTaken(test::Gjf2Outputs(1, 0b100001, {4095, -4095}, 0x1234));
    DeliverQueuedEvents();
    EXPECT_EQ(recorder.events, (std::vector<TModuleEvent>{ChangeOf(ctDOUT, 0, 1), ChangeOf(ctDOUT, 5, 32),
                                                          ChangeOf(ctCOUT, 0, 2500), ChangeOf(ctCOUT, 1, -2500),
                                                          ChangeOf(ctEGAS, 0, 4660), IntegrateOf(ctCOUT, 1, -2500)}));
    // Voltage input 0 takes the low ten bits of the EGAS value: 0x1234 & 0x3FF = 0x234 = 564.
    EXPECT_EQ(gjf2->VoltageInput(0).SetValue, 564u) << "0x1234 and 1023";
    const auto frames = CommandAnswers(40, 0, 425, 2);
    ASSERT_EQ(frames.size(), 2u);
    // Frame A's lead value at bit 14 is voltage input 0, now 564.
    EXPECT_EQ(BitsValue(frames[0].data, 14, 10), 564u);

    // The panel's own value replaces it until the EGAS output changes again.
    recorder.events.clear();
    gjf2->SetInput(ctVIN, 0, 5000);
    // Resending identical outputs brings no change event, only the integration, and it leaves the
    // panel's 1023 in place.
    SendTaken(test::Gjf2Outputs(1, 0b100001, {4095, -4095}, 0x1234));
    DeliverQueuedEvents();
    EXPECT_EQ(recorder.events, (std::vector<TModuleEvent>{IntegrateOf(ctCOUT, 1, -2500)}));
    EXPECT_EQ(gjf2->VoltageInput(0).SetValue, 1023u);
}

TEST_F(EngineTest, Gjf2PwmGroupsByBit6AndEveryOutputAt0OnDisable)
{
    TVEXAExpansion* gjf2 = Add(mtGJF2, 0);
    Start();
    // The second argument picks a group of three, 0 for outputs 0 to 2 and 1 for outputs 3 to 5.
    // Odd outputs turn negative, and a duty that stays 0 gives no event.
    Send(test::Gjf2Duties(0, 0, {0xFFFF, 0xFFFF, 0}));
    SendTaken(test::Gjf2Duties(0, 1, {0, 0x8000, 0xFFFF}));
    DeliverQueuedEvents();
    EXPECT_EQ(recorder.events, (std::vector<TModuleEvent>{ChangeOf(ctPWM, 0, 100), ChangeOf(ctPWM, 1, -100),
                                                          ChangeOf(ctPWM, 4, 50), ChangeOf(ctPWM, 5, -100)}));
    recorder.events.clear();
    // Disabling reports every current, PWM and digital output and then EGAS as a change to 0,
    // including those already at 0.
    gjf2->SetEnabled(false);
    DeliverQueuedEvents();
    std::vector<TModuleEvent> expected;
    for (int i = 0; i < 2; ++i)
        expected.push_back(ChangeOf(ctCOUT, i, 0));
    for (int i = 0; i < 6; ++i)
        expected.push_back(ChangeOf(ctPWM, i, 0));
    for (int i = 0; i < 6; ++i)
        expected.push_back(ChangeOf(ctDOUT, i, 0));
    expected.push_back(ChangeOf(ctEGAS, 0, 0));
    EXPECT_EQ(recorder.events, expected);
}

TEST_F(EngineTest, TheHz2MastersGjf2AtAddress10AnswersIdentityAndReportsNothingOnDisable)
{
    // This is the master's own module at address 10, and it has no watchdog.
    TVEXAExpansion* own = Add(mtGJF2, 10);
    ASSERT_TRUE(own);
    EXPECT_FALSE(own->HasWatchdog());
    Start();
    const size_t from = master->Mark();
    master->RequestIdentity(0);
    // Its identity answer comes on 51, which is 41 plus its address.
    EXPECT_TRUE(master->AwaitAnswer(51, test::EventWaitMs, from));
    // 700 ms with no events shows that no watchdog expires.
    Settle(700);
    EXPECT_TRUE(recorder.events.empty()) << "no watchdog";
    // Neither disabling nor resetting its outputs reports anything for this module.
    own->SetEnabled(false);
    own->ResetOutputs();
    DeliverQueuedEvents();
    EXPECT_TRUE(recorder.events.empty());
}

// The first status request builds the frame, the later ones get it. The
// default diagnostic values decode from the 10-bit stream at bit 4.
TEST_F(EngineTest, TheDefaultStatusFramesDecodeToTheDiagnosticValues)
{
    struct Case {
        TSimModel model;
        uint8_t moduleType;
        uint8_t address;
        uint32_t id;
        int length;
        std::array<uint32_t, 5> values; // S, R, R/B/G, X, T as sent
        bool secondIsR;                 // the third value: R again (Nuv)
    };
    const Case cases[] = {
        {TSimModel::Nuv, mtNuv, 1, 628, 7, {0, 511, 511, 0, 311}, true},
        {TSimModel::GJA2, mtGJA2, 2, 337, 8, {0, 511, 0, 0, 309}, false},
        {TSimModel::GJF2, mtGJF2, 3, 447, 8, {0, 0, 511, 0, 309}, false},
    };
    for (const Case& c : cases)
        Add(c.moduleType, c.address);
    Start();
    for (const Case& c : cases) {
        const size_t from = master->Mark();
        SendTaken(test::StatusCommand(c.model, c.address));
        Settle(30);
        EXPECT_TRUE(master->Answers(c.id, from).empty()) << "the first request builds the frame";
        const auto frames = Answers(test::StatusCommand(c.model, c.address), c.id, 1);
        ASSERT_EQ(frames.size(), 1u) << c.id;
        ASSERT_EQ(frames[0].data.size(), c.length) << c.id;
        // Four zero bits lead, then five 10-bit values from bit 4. That is 54 bits, which fit in
        // seven bytes, and an eight-byte frame leaves byte 7 zero.
        EXPECT_EQ(BitsValue(frames[0].data, 0, 4), 0u);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(BitsValue(frames[0].data, 4 + 10 * i, 10), c.values[static_cast<size_t>(i)]) << c.id << " " << i;
        if (c.length == 8) {
            EXPECT_EQ(ByteOf(frames[0], 7), 0);
        }
        // Every module of the model is asked by the model's own node too.
        const auto again = CommandAnswers(test::ModelCommands(c.model).statusNode, test::ModelCommands(c.model).statusCode,
                                          c.id, 1);
        ASSERT_EQ(again.size(), 1u);
        // Both requests read the same built frame, byte for byte.
        EXPECT_EQ(again[0].data, frames[0].data);
    }
}

} // namespace
} // namespace vexa::sim
