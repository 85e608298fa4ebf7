// Input frames of the GJA and GJE modules against the master: pacing, values,
// filters and error flags.
#include "EngineFixture.h"

#include <atomic>
#include <set>

namespace vexa::sim {
namespace {

using namespace std::chrono_literals;

// Identifiers the master's answers are looked up by: the input frames and the frequency frame of
// the GJA at address 0, and the input frames of the GJE at address 1.
constexpr uint32_t Gja0Inputs = 103;
constexpr uint32_t Gja0Frequencies = 104;
constexpr uint32_t Gje1Inputs = 212;


TEST_F(EngineTest, InputCommands10MsApartGiveOneFramePair25MsApartTwo)
{
    Add(mtGJA, 0);
    Start();
    // Both commands wait while the engine is paused: the second came before
    // the answer to the first went out, however busy the machine.
    size_t from = master->Mark();
    // Counted before the commands, so the later wait can tell that the engine took both commands,
    // not only that two frames arrived.
    const size_t takenFrom = TakenCount();
    thread->Pause();
    master->NetworkCommand(10, 5);
    std::this_thread::sleep_for(10ms);
    master->NetworkCommand(10, 5);
    thread->Resume();
    AwaitCount(Gja0Inputs, 2, from);
    AwaitTakenCount(takenFrom, 2);
    // The extra wait gives a second pair time to arrive, if one were sent, before the count is
    // checked.
    Settle(60);
    EXPECT_EQ(master->Answers(Gja0Inputs, from).size(), 2u) << "one pair";

    // 25 ms after the engine has answered, the next command is due.
    std::this_thread::sleep_for(InputSpacing);
    from = master->Mark();
    // The sleep before it puts this command outside the spacing of the previous answer, so it gets
    // a full pair.
    EXPECT_EQ(CommandAnswers(10, 5, Gja0Inputs, 2).size(), 2u);
    std::this_thread::sleep_for(InputSpacing);
    EXPECT_EQ(CommandAnswers(10, 5, Gja0Inputs, 2).size(), 2u);
    EXPECT_EQ(master->Answers(Gja0Inputs, from).size(), 4u) << "two pairs";

    // The frequency frame has its own pacing.
    from = master->Mark();
    // This code-5 command comes right after the last input pair, inside its spacing. The code-6
    // command after it must still get its frequency frame, and the settle then shows that code 5
    // brought no frequency frame.
    master->NetworkCommand(10, 5);
    EXPECT_EQ(CommandAnswers(10, 6, Gja0Frequencies, 1).size(), 1u);
    Settle(60);
    EXPECT_EQ(master->Answers(Gja0Frequencies, from).size(), 1u);
}

TEST_F(EngineTest, GjaVoltageInputsAreSentAsCountsInA10BitStream)
{
    TVEXAExpansion* gja = Add(mtGJA, 0);
    // mV -> counts: 2500 -> 511.5 -> 512 (halves to even), 5000 -> 1023,
    // 1 -> 0.2 -> 0, 4888 -> 1000.08 -> 1000; beyond the range: clamped.
    const int32_t millivolts[8] = {2500, 5000, 1, 4888, 6000, -20, 3, 2};
    // At 1023 counts per 5000 mV, 3 mV gives 0.61 -> 1 and 2 mV gives 0.41 -> 0.
    const uint32_t counts[8] = {512, 1023, 0, 1000, 1023, 0, 1, 0};
    for (int i = 0; i < 8; ++i)
        gja->SetInput(ctVIN, i, millivolts[i]);
    Start();
    const std::vector<TPeerFrame> frames = CommandAnswers(10, 5, Gja0Inputs, 2);
    ASSERT_EQ(frames.size(), 2u);
    // Frame A carries inputs 0-3 and frame B inputs 4-7, each as four 10-bit values packed from
    // byte 3. Byte 2 stays 0.
    for (int half = 0; half < 2; ++half) {
        ASSERT_EQ(frames[half].data.size(), 8);
        EXPECT_EQ(frames[half].data[2], 0);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(TenBitValue(frames[half].data, 3, i), counts[half * 4 + i]) << "input " << half * 4 + i;
    }
    // 512 = 10 0000 0000: the stream starts at the most significant bit of byte 3.
    EXPECT_EQ(static_cast<uint8_t>(frames[0].data[3]), 0x80);
}

TEST_F(EngineTest, GjaFrameBAlwaysHasBit5AndFrameANeverWithTheErrorFlagsInBoth)
{
    TVEXAExpansion* gja = Add(mtGJA, 0);
    Start();
    struct Case {
        uint8_t errorKind;
        TChannelType kind;
        int index;
        uint8_t byte0;
        uint8_t byte1A;
        uint8_t byte1B;
    };
    // No flag is cleared inside the loop, so each row expects the bits of every row above it. Byte
    // 0 gains 0x04, 0x08 and 0x10 for temperature, reference and supply. Current outputs 0-2 set
    // bits in byte 1 of frame A and outputs 3-5 in byte 1 of frame B: overload of 2 and of 5 gives
    // 0x01, open load of 0 and of 3 gives 0x20.
    const std::vector<Case> cases = {
        {0, ctNone, 0, 0x00, 0x00, 0x00},
        {ekTemperature, ctNone, 0, 0x04, 0x00, 0x00},
        {ekReference, ctNone, 0, 0x0C, 0x00, 0x00},
        {ekSupply, ctNone, 0, 0x1C, 0x00, 0x00},
        {ekOverload, ctCOUT, 2, 0x1C, 0x01, 0x00},
        {ekOpenLoad, ctCOUT, 0, 0x1C, 0x21, 0x00},
        {ekOverload, ctCOUT, 5, 0x1C, 0x21, 0x01},
        {ekOpenLoad, ctCOUT, 3, 0x1C, 0x21, 0x21},
        {ekOverload, ctCOUT, 1, 0x1C, 0x25, 0x21},
        {ekOpenLoad, ctCOUT, 4, 0x1C, 0x25, 0x29},
        // Flags the GJA frames do not carry.
        {ekAddress, ctNone, 0, 0x1C, 0x25, 0x29},
        {ekSoftware, ctNone, 0, 0x1C, 0x25, 0x29},
    };
    for (const Case& c : cases) {
        if (c.errorKind)
            gja->SetErrorFlag(c.kind, c.index, 1, c.errorKind);
        // Each round waits out the input spacing so that the command is answered with a fresh
        // pair.
        std::this_thread::sleep_for(InputSpacing);
        const std::vector<TPeerFrame> frames = CommandAnswers(10, 5, Gja0Inputs, 2);
        ASSERT_EQ(frames.size(), 2u) << int(c.errorKind);
        EXPECT_EQ(static_cast<uint8_t>(frames[0].data[0]), c.byte0) << int(c.errorKind) << " " << c.index;
        // Frame B has the same error bits as frame A, plus bit 5 of byte 0.
        EXPECT_EQ(static_cast<uint8_t>(frames[1].data[0]), c.byte0 | 0x20) << int(c.errorKind) << " " << c.index;
        EXPECT_EQ(static_cast<uint8_t>(frames[0].data[1]), c.byte1A) << int(c.errorKind) << " " << c.index;
        EXPECT_EQ(static_cast<uint8_t>(frames[1].data[1]), c.byte1B) << int(c.errorKind) << " " << c.index;
    }
    // Clearing the temperature flag takes 0x04 off the accumulated 0x1C, which leaves 0x18.
    gja->SetErrorFlag(ctNone, 0, 0, ekTemperature);
    std::this_thread::sleep_for(InputSpacing);
    const std::vector<TPeerFrame> frames = CommandAnswers(10, 5, Gja0Inputs, 2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(static_cast<uint8_t>(frames[0].data[0]), 0x18);
}

TEST_F(EngineTest, GjaFrequencyInputsAreSentHighByteFirstAndKeptWithin16Bits)
{
    TVEXAExpansion* gja = Add(mtGJA, 2);
    gja->SetInput(ctFIN, 0, 0x1234);
    gja->SetInput(ctFIN, 1, 70000);
    Start();
    // Identifier 124 is the frequency frame of the GJA at address 2 (104 at address 0). 0x1234
    // goes out as 12 34, and 70000, above 16 bits, goes out as ffff.
    const std::vector<TPeerFrame> frames = CommandAnswers(10, 6, 124, 1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].data, Hex("1234ffff"));
}

TEST_F(EngineTest, AFilterOf128RisesTowardsTheSetValue)
{
    TVEXAExpansion* gja = Add(mtGJA, 0);
    Start();
    // Frequency input 0 (bit 7 of byte 0 clear), coefficient in byte 6; all
    // voltage inputs from the 100 frame.
    SendTaken({101, Hex("00000000000080")});
    SendTaken({100, Hex("8080808080808080")});
    // Coefficient 128 moves each sent value half the way from the last sent value to the set one:
    // 0 -> 500 -> 750 -> 875 for a target of 1000.
    EXPECT_EQ(gja->FrequencyInput(0).FilterCoefficient, 128);
    // Input 1 keeps coefficient 0, so bytes 2-3 report 1000 at once.
    EXPECT_EQ(gja->FrequencyInput(1).FilterCoefficient, 0);
    gja->SetInput(ctFIN, 0, 1000);
    gja->SetInput(ctFIN, 1, 1000);
    gja->SetInput(ctVIN, 0, 4888); // 1000 counts
    for (uint32_t expected : {500u, 750u, 875u}) {
        std::this_thread::sleep_for(InputSpacing);
        const std::vector<TPeerFrame> frequencies = CommandAnswers(10, 6, Gja0Frequencies, 1);
        ASSERT_EQ(frequencies.size(), 1u);
        EXPECT_EQ((static_cast<uint8_t>(frequencies[0].data[0]) << 8) | static_cast<uint8_t>(frequencies[0].data[1]),
                  static_cast<int>(expected));
        EXPECT_EQ((static_cast<uint8_t>(frequencies[0].data[2]) << 8) | static_cast<uint8_t>(frequencies[0].data[3]), 1000);
        const std::vector<TPeerFrame> voltages = CommandAnswers(10, 5, Gja0Inputs, 2);
        ASSERT_EQ(voltages.size(), 2u);
        // Voltage input 0 got coefficient 0x80 from frame 100, so its counts follow the same
        // halving.
        EXPECT_EQ(TenBitValue(voltages[0].data, 3, 0), expected);
    }
    // The second frequency input's filter: bit 7 of byte 0 set.
    SendTaken({101, Hex("80000000000040")});
    EXPECT_EQ(gja->FrequencyInput(1).FilterCoefficient, 0x40);
}

TEST_F(EngineTest, GjeFramesCarryTheVoltageAndDigitalInputsAndTheReferenceError)
{
    TVEXAExpansion* gje = Add(mtGJE, 1);
    const int32_t millivolts[10] = {5000, 2500, 0, 4888, 1, 2, 3, 4888, 5000, 2500};
    const uint32_t counts[10] = {1023, 512, 0, 1000, 0, 0, 1, 1000, 1023, 512};
    for (int i = 0; i < 10; ++i)
        gje->SetInput(ctVIN, i, millivolts[i]);
    for (int i : {0, 3, 7, 8, 15})
        gje->SetInput(ctDIN, i, 1);
    // Input 4 is set to 0, so byte 7 of the first frame shows only bits 0, 3 and 7, each input at
    // its own bit.
    gje->SetInput(ctDIN, 4, 0);
    gje->SetErrorFlag(ctNone, 0, 1, ekReference);
    Start();
    const std::vector<TPeerFrame> frames = CommandAnswers(20, 4, Gje1Inputs, 2);
    ASSERT_EQ(frames.size(), 2u);
    for (int half = 0; half < 2; ++half) {
        const QByteArray& data = frames[half].data;
        ASSERT_EQ(data.size(), 8);
        const uint8_t byte0 = static_cast<uint8_t>(data[0]);
        // Bit 5 of byte 0 marks the second frame. Bit 3 carries the reference error set before the
        // start.
        EXPECT_EQ(byte0 & 0x20, half ? 0x20 : 0);
        EXPECT_EQ(byte0 & 0x08, 0x08);
        // The first value of each frame spans bits 0-1 of byte 0 and all of byte 1. The other four
        // are packed from byte 2, giving inputs 0-4 in one frame and 5-9 in the other.
        const uint32_t lead = (byte0 & 0x03u) << 8 | static_cast<uint8_t>(data[1]);
        EXPECT_EQ(lead, counts[half * 5]);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(TenBitValue(data, 2, i), counts[half * 5 + 1 + i]) << "input " << half * 5 + 1 + i;
    }
    EXPECT_EQ(static_cast<uint8_t>(frames[0].data[7]), 0x89); // inputs 0, 3, 7
    EXPECT_EQ(static_cast<uint8_t>(frames[1].data[7]), 0x81); // inputs 8, 15
}

TEST_F(EngineTest, GjeConfigurationSetsTheFiltersOfOneHalf)
{
    TVEXAExpansion* gje = Add(mtGJE, 0);
    Start();
    // Byte 0 = 1 selects inputs 5-9, and bytes 1-5 are their coefficients. Inputs 0-4 keep 0.
    SendTaken({200, Hex("011020304050")});
    const uint8_t upper[5] = {0x10, 0x20, 0x30, 0x40, 0x50};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(gje->VoltageInput(i).FilterCoefficient, i < 5 ? 0 : upper[i - 5]) << i;
    // Byte 0 = 0: inputs 0-4; a short frame reads its missing bytes as 0.
    SendTaken({200, Hex("000708")});
    const uint8_t lower[5] = {0x07, 0x08, 0, 0, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(gje->VoltageInput(i).FilterCoefficient, lower[i]) << i;
    // No date reply.
    EXPECT_TRUE(master->Answers(201).empty());
}

TEST_F(EngineTest, InputsChangedAtFullSpeedWhileTheMasterPollsAreSentAsSet)
{
    TVEXAExpansion* gja = Add(mtGJA, 0);
    Start();
    // mV values and the counts they give.
    const int32_t millivolts[6] = {0, 1000, 2000, 3000, 4000, 5000};
    // 1000 mV gives 204.6 -> 205, 2000 gives 409.2 -> 409, 3000 gives 613.8 -> 614 and 4000 gives
    // 818.4 -> 818.
    const std::set<uint32_t> allowed = {0, 205, 409, 614, 818, 1023};
    const size_t from = master->Mark();
    // The master polls every 20 ms while the loop below rewrites all eight inputs without pause.
    master->StartCycles(20ms, {test::NetworkCommandFrame(10, 5)});
    // Until ten pairs came (commands closer than the 20 ms spacing of the
    // module's input frames go unanswered: about every other one is).
    const auto until = Clock::now() + std::chrono::milliseconds(4 * test::EventWaitMs);
    int round = 0;
    while (Clock::now() < until) {
        for (int i = 0; i < 8; ++i)
            gja->SetInput(ctVIN, i, millivolts[(round + i) % 6]);
        ++round;
        // Answers are checked only every 256 rounds, so the loop spends most of its time rewriting
        // inputs.
        if (round % 256 == 0 && master->Answers(Gja0Inputs, from).size() >= 20)
            break;
    }
    master->StopCycles();
    const std::vector<TPeerFrame> frames = master->Answers(Gja0Inputs, from);
    EXPECT_GE(frames.size(), 20u);
    // More than 1000 rounds makes sure the inputs changed many times between polls.
    EXPECT_GT(round, 1000);
    for (const TPeerFrame& frame : frames) {
        ASSERT_EQ(frame.data.size(), 8);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(allowed.count(TenBitValue(frame.data, 3, i))) << TenBitValue(frame.data, 3, i);
    }
}

} // namespace
} // namespace vexa::sim
