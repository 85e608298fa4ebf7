// Output frames of the master to the GJA and GJE modules: the events the
// window gets, integrating outputs and the watchdog.
#include "EngineFixture.h"

namespace vexa::sim {
namespace {

using namespace std::chrono_literals;

// A GJA output frame: group, four digital states and three 13-bit currents.
QByteArray GjaOutputs(int group, uint8_t states, uint32_t c0, uint32_t c1, uint32_t c2)
{
    // Byte 0: bit 4 group, bits 0-3 states; then the currents from bit 9 on.
    uint64_t bits = 0;
    bits |= static_cast<uint64_t>((group ? 0x10 : 0) | (states & 0x0F)) << 56;
    bits |= static_cast<uint64_t>(c0 & 0x1FFF) << (64 - 9 - 13);
    bits |= static_cast<uint64_t>(c1 & 0x1FFF) << (64 - 9 - 26);
    bits |= static_cast<uint64_t>(c2 & 0x1FFF) << (64 - 9 - 39);
    QByteArray data(8, 0);
    for (int i = 0; i < 8; ++i)
        data[i] = static_cast<char>(bits >> (56 - 8 * i));
    return data;
}

TEST_F(EngineTest, AGroup0FrameReportsOnlyDigitalOutputsTheCurrentsComeWithGroup1)
{
    Add(mtGJA, 0);
    Start();
    SendTaken({102, GjaOutputs(0, 0b0101, 100, 200, 300)});
    DeliverQueuedEvents();
    EXPECT_EQ(recorder.events, (std::vector<TModuleEvent>{ChangeOf(ctDOUT, 0, 1), ChangeOf(ctDOUT, 2, 4)}));

    recorder.events.clear();
    // Group 1: 0x0FFF (4095) is 1500 mA, 0x1FFF (-1) is reported as 0 (it
    // differs from the 0 reported before), 0 is no change.
    SendTaken({102, GjaOutputs(1, 0b1001, 0x0FFF, 0x1FFF, 0)});
    DeliverQueuedEvents();
    // 100, 200, 300 of group 0 scaled: x 1500 / 4095, to nearest.
    EXPECT_EQ(recorder.events, (std::vector<TModuleEvent>{ChangeOf(ctCOUT, 0, 37), ChangeOf(ctCOUT, 1, 73),
                                                          ChangeOf(ctCOUT, 2, 110), ChangeOf(ctCOUT, 3, 1500),
                                                          ChangeOf(ctCOUT, 4, 0), ChangeOf(ctDOUT, 4, 16),
                                                          ChangeOf(ctDOUT, 7, 128)}));
    EXPECT_EQ(engine->Expansion(mtGJA, 0)->CurrentOutput(4).Received, -1);

    // The same frame again changes nothing; digital output 0 off.
    recorder.events.clear();
    SendTaken({102, GjaOutputs(1, 0b1001, 0x0FFF, 0x1FFF, 0)});
    SendTaken({102, GjaOutputs(0, 0b0100, 100, 200, 300)});
    DeliverQueuedEvents();
    EXPECT_EQ(recorder.events, (std::vector<TModuleEvent>{ChangeOf(ctDOUT, 0, 0)}));
}

TEST_F(EngineTest, IntegratingOutputsAreReportedWithEveryGroup1Frame)
{
    TVEXAExpansion* gja = Add(mtGJA, 1);
    gja->SetIntegrating(ctCOUT, 3, true);
    gja->SetIntegrating(ctDOUT, 5, true);
    Start();
    SendTaken({112, GjaOutputs(1, 0b0010, 0x0FFF, 0, 0)});
    SendTaken({112, GjaOutputs(1, 0b0010, 0x0FFF, 0, 0)});
    SendTaken({112, GjaOutputs(0, 0, 0, 0, 0)});
    DeliverQueuedEvents();
    EXPECT_EQ(recorder.events, (std::vector<TModuleEvent>{ChangeOf(ctCOUT, 3, 1500), ChangeOf(ctDOUT, 5, 32),
                                                          IntegrateOf(ctCOUT, 3, 1500), IntegrateOf(ctDOUT, 5, 32),
                                                          IntegrateOf(ctCOUT, 3, 1500), IntegrateOf(ctDOUT, 5, 32)}));
}

TEST_F(EngineTest, GjeOutputBitsAndTheirIntegratingMarks)
{
    TVEXAExpansion* gje = Add(mtGJE, 2);
    gje->SetIntegrating(ctDOUT, 3, true);
    Start();
    // Output 0: byte 0 bit 4; 1: byte 0 bit 0; 2: byte 1 bit 4; 3: byte 1 bit 0.
    SendTaken({221, Hex("1101")});
    DeliverQueuedEvents();
    EXPECT_EQ(recorder.events, (std::vector<TModuleEvent>{ChangeOf(ctDOUT, 0, 1), ChangeOf(ctDOUT, 1, 2),
                                                          ChangeOf(ctDOUT, 3, 8), IntegrateOf(ctDOUT, 3, 8)}));
    recorder.events.clear();
    // A one-byte frame: the missing byte reads as 0 (outputs 2 and 3 off).
    SendTaken({221, Hex("10")});
    DeliverQueuedEvents();
    EXPECT_EQ(recorder.events, (std::vector<TModuleEvent>{ChangeOf(ctDOUT, 1, 0), ChangeOf(ctDOUT, 3, 0),
                                                          IntegrateOf(ctDOUT, 3, 0)}));
}

TEST_F(EngineTest, ASilentMasterGivesOneTimeoutAndEveryOutputAt0TheNextFrameTheLinkFirst)
{
    TVEXAExpansion* gje = Add(mtGJE, 0);
    Start();
    const size_t takenFrom = TakenCount();
    const auto silentFrom = master->SendFrame(201, Hex("1000"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return !recorder.events.empty(); }));
    EXPECT_EQ(recorder.events, (std::vector<TModuleEvent>{ChangeOf(ctDOUT, 0, 1)}));
    recorder.events.clear();

    ASSERT_TRUE(ProcessEventsUntil([&] { return !recorder.events.empty(); }));
    // Not before 500 ms after the frame was sent, and soon after 500 ms
    // after the engine took it.
    const auto now = Clock::now();
    EXPECT_GE(now - silentFrom, 500ms);
    ASSERT_FALSE(TakenTimes(takenFrom).empty());
    EXPECT_LT(now - TakenTimes(takenFrom).front(), 1000ms);
    Settle(700);
    EXPECT_EQ(recorder.events, (std::vector<TModuleEvent>{TimeoutOf(true), ChangeOf(ctDOUT, 0, 0), ChangeOf(ctDOUT, 1, 0),
                                                          ChangeOf(ctDOUT, 2, 0), ChangeOf(ctDOUT, 3, 0)}))
        << "one time-out only";
    EXPECT_EQ(gje->DigitalOutputs()[0], 0);

    recorder.events.clear();
    SendTaken({201, Hex("1010")});
    DeliverQueuedEvents();
    EXPECT_EQ(recorder.events, (std::vector<TModuleEvent>{TimeoutOf(false), ChangeOf(ctDOUT, 0, 1), ChangeOf(ctDOUT, 2, 4)}));
}

TEST_F(EngineTest, AGjaWithoutOutputFramesTimesOutWithEveryOutputAt0)
{
    Add(mtGJA, 3);
    Start();
    ASSERT_TRUE(ProcessEventsUntil([&] { return recorder.events.size() >= 15; }));
    Settle(30);
    std::vector<TModuleEvent> expected = {TimeoutOf(true)};
    for (int i = 0; i < 6; ++i)
        expected.push_back(ChangeOf(ctCOUT, i, 0));
    for (int i = 0; i < 8; ++i)
        expected.push_back(ChangeOf(ctDOUT, i, 0));
    EXPECT_EQ(recorder.events, expected);
}

TEST_F(EngineTest, ADisabledModuleReportsItsOutputsAt0AndIgnoresOutputFrames)
{
    TVEXAExpansion* gje = Add(mtGJE, 1);
    Start();
    SendTaken({211, Hex("1111")});
    DeliverQueuedEvents();
    recorder.events.clear();
    gje->SetEnabled(false);
    DeliverQueuedEvents();
    EXPECT_EQ(recorder.events, (std::vector<TModuleEvent>{ChangeOf(ctDOUT, 0, 0), ChangeOf(ctDOUT, 1, 0),
                                                          ChangeOf(ctDOUT, 2, 0), ChangeOf(ctDOUT, 3, 0)}));
    recorder.events.clear();
    SendTaken({211, Hex("1111")});
    Settle(700);
    EXPECT_TRUE(recorder.events.empty()) << "no outputs and no watchdog while disabled";
}

} // namespace
} // namespace vexa::sim
