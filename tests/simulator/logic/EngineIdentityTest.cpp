// Identity, status and system frames of the engine against the master.
#include "EngineFixture.h"

#include "simulator/KeepAlive.h"

#include <QPointer>

namespace vexa::sim {
namespace {

TEST_F(EngineTest, TheIdentityBroadcastIsAnsweredByEveryEnabledModuleThenOneKeepAlive)
{
    Add(mtGJA, 0);
    Add(mtGJE, 1);
    Add(mtGJE, 2, false);
    Start();
    const size_t from = master->Mark();
    master->RequestIdentity(0);
    // The keep-alive is awaited as the end of the burst, and then every frame since the mark is
    // compared in order.
    AwaitCount(KeepAliveId, 1, from);
    Settle(50);

    std::vector<std::pair<uint32_t, QByteArray>> since;
    const std::vector<TPeerFrame> received = master->Peer().Received();
    for (size_t i = from; i < received.size(); ++i)
        since.emplace_back(received[i].id, received[i].data);
    // GJA object 0 = 10004, GJE 10003, little-endian; the disabled GJE at 2 is silent.
    const std::vector<std::pair<uint32_t, QByteArray>> expected = {
        {11, Hex("00001427")}, {22, Hex("00001327")}, {KeepAliveId, Hex("c40a")}};
    ASSERT_GE(since.size(), 3u);
    // The answers come in module order, the GJA at 0 on 11 and then the GJE at 1 on 22, before the
    // keep-alive.
    EXPECT_EQ(std::vector(since.begin(), since.begin() + 3), expected);
    for (size_t i = 3; i < since.size(); ++i)
        EXPECT_EQ(since[i].first, KeepAliveId) << "only the silent bus's keep-alive may follow";
}

TEST_F(EngineTest, IdentityObjectsAnswerTheirBytes)
{
    TVEXAExpansion* gja = Add(mtGJA, 2);
    Add(mtGJE, 3);
    Start();
    struct Case {
        uint8_t object;
        uint32_t id;
        QByteArray bytes;
    };
    // The serial is the module's drawn base plus its address 2, written low byte first after the
    // 00 01 lead.
    const uint32_t serial = static_cast<uint32_t>(gja->SerialBase()) + 2;
    QByteArray serialBytes(4, 0);
    for (int i = 0; i < 4; ++i)
        serialBytes[i] = static_cast<char>(serial >> (8 * i));
    // Each answer is 00, then the object, then its bytes. An object the modules do not know still
    // gets an answer, with zeros.
    const std::vector<Case> cases = {
        {1, 13, Hex("0001") + serialBytes},
        {128, 13, Hex("008092e2")},  // 58002 = 0xE292
        {129, 13, Hex("00810144")},  // 1, 68
        {134, 13, Hex("00860400")},  // 4, 0
        {128, 24, Hex("008093e2")},  // GJE: 58003 = 0xE293
        {129, 24, Hex("0081012b")},  // 1, 43
        {7, 13, Hex("00070000")},    // an object the modules do not know
    };
    for (const Case& c : cases) {
        const size_t from = master->Mark();
        master->RequestIdentity(c.object);
        // Both modules answer every request: the answer to this one names its object.
        const auto answer = master->Peer().AwaitFrame(
            [&](const TPeerFrame& frame) { return frame.id == c.id && frame.data.size() > 1 && uint8_t(frame.data[1]) == c.object; },
            test::EventWaitMs, from);
        ASSERT_TRUE(answer.has_value()) << int(c.object);
        EXPECT_EQ(answer->data.toHex().toStdString(), c.bytes.toHex().toStdString()) << int(c.object);
    }
    // The serial number's base is drawn per module.
    EXPECT_LT(gja->SerialBase(), 65535);
}

TEST_F(EngineTest, TheNewerModelsAnswerTheirIdentityObjects)
{
    TVEXAExpansion* gja2 = Add(mtGJA2, 2);
    Add(mtNuv, 1);
    Add(mtGJF2, 3);
    Add(mtWYK8, 0);
    Add(mtGJH, 0);
    Start();
    struct Case {
        uint8_t object;
        uint32_t id;
        const char* bytes;
    };
    // For the GJA2 and the Nuv, object 0 is four zero bytes.
    const std::vector<Case> cases = {
        {0, 33, "00000000"},   {128, 33, "00809de2"}, {129, 33, "0081010d"}, {134, 33, "00860100"}, // GJA2 58013
        {0, 62, "00000000"},   {128, 62, "00809ce2"}, {129, 62, "00810105"}, {134, 62, "00860100"}, // Nuv 58012
        {128, 44, "0080a0e2"}, {129, 44, "00810116"}, {134, 44, "00860100"},                      // GJF2 58016
        {128, 181, "00809fe2"}, {129, 181, "00810100"}, {134, 181, "00860100"},                   // WYK8 58015
        {128, 1011, "008096e2"}, {129, 1011, "00810100"}, {134, 1011, "00860100"},                // GJH 58006
    };
    for (const Case& c : cases) {
        const size_t from = master->Mark();
        master->RequestIdentity(c.object);
        const auto answer = master->Peer().AwaitFrame(
            [&](const TPeerFrame& frame) { return frame.id == c.id && frame.data.size() > 1 && uint8_t(frame.data[1]) == c.object; },
            test::EventWaitMs, from);
        ASSERT_TRUE(answer.has_value()) << c.id << " " << int(c.object);
        EXPECT_EQ(answer->data.toHex().toStdString(), std::string(c.bytes)) << c.id << " " << int(c.object);
    }
    // Object 1 of the GJA2 at address 2: on 33, six bytes 0, 1, SerialBase + 2.
    const uint32_t serial = static_cast<uint32_t>(gja2->SerialBase()) + 2;
    QByteArray expected = Hex("0001");
    for (int i = 0; i < 4; ++i)
        expected.append(static_cast<char>(serial >> (8 * i)));
    const size_t from = master->Mark();
    master->RequestIdentity(1);
    const auto answer = master->Peer().AwaitFrame(
        [](const TPeerFrame& frame) { return frame.id == 33 && frame.data.size() > 1 && uint8_t(frame.data[1]) == 1; }, test::EventWaitMs,
        from);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->data, expected);
}

TEST_F(EngineTest, AnIdentityRequestToAnotherNodeIsNotAnsweredByTheModules)
{
    Add(mtGJA, 0);
    Start();
    const size_t from = master->Mark();
    // The request goes to node 10 rather than to every node, so the GJA stays silent while the
    // keep-alive still goes out.
    master->RequestIdentity(0, 10);
    AwaitCount(KeepAliveId, 1, from);
    Settle(30);
    EXPECT_TRUE(master->Answers(11, from).empty());
    EXPECT_FALSE(master->Answers(KeepAliveId, from).empty());
}

TEST_F(EngineTest, AnExtendedFrameIsNoCommandOfTheMaster)
{
    // J1939 frames are 29-bit: one to address 0 (a TSC1, say) can carry an
    // identifier below 0x800 and the bytes of a network command or a module's
    // configuration request; the modules must not take them for the master's.
    Add(mtGJA, 0);
    Add(mtGJA2, 1);
    Start();
    const size_t from = master->Mark();
    const std::vector<std::pair<uint32_t, QByteArray>> extended = {
        {0, Hex("000100")},      // identity request to every node
        {0, Hex("0a0005")},      // GJA input frame 1
        {100, Hex("0010")},      // GJA configuration: date request
        {320, Hex("00100000")},  // GJA2 at 1 configuration: date request
    };
    // Each frame is sent with the extended flag set.
    for (const auto& [id, data] : extended)
        master->Peer().Send(id, data, true);
    // Once the thread has read them all and the bus has been silent since.
    EXPECT_TRUE(WaitUntil([&] { return thread->IgnoredExtendedFrames() == extended.size(); }));
    const size_t read = master->Mark();
    AwaitCount(KeepAliveId, 1, read);
    // Only the silent bus's keep-alive goes out.
    const std::vector<TPeerFrame> received = master->Peer().Received();
    for (size_t i = from; i < received.size(); ++i)
        EXPECT_EQ(received[i].id, KeepAliveId) << "an answer on " << received[i].id;
    EXPECT_EQ(thread->IgnoredExtendedFrames(), extended.size());

    // The same identity request as a standard frame is answered.
    master->Peer().Send(0, Hex("000100"));
    // Counting from the first mark, exactly one identity answer arrives, so none of the extended
    // frames drew one.
    AwaitCount(11, 1, from);
    EXPECT_EQ(master->Answers(11, from).size(), size_t(1));
}

TEST_F(EngineTest, TheFirstStatusRequestIsUnansweredThenTheStatusFrameComes)
{
    Add(mtGJA, 1);
    Add(mtGJE, 3);
    Start();
    // The first status request to each module draws nothing within 150 ms.
    EXPECT_TRUE(CommandAnswers(10, 7, 115, 1, 150).empty());
    EXPECT_TRUE(CommandAnswers(24, 5, 233, 1, 150).empty());
    for (int i = 0; i < 2; ++i) {
        // Nodes 10 and 12 both reach the GJA at 1, and nodes 20 and 24 the GJE at 3, each time
        // with the same bytes.
        auto gja = CommandAnswers(i == 0 ? 10 : 12, 7, 115, 1);
        ASSERT_EQ(gja.size(), 1u);
        EXPECT_EQ(gja[0].data, Hex("0801364dc0"));
        auto gje = CommandAnswers(i == 0 ? 20 : 24, 5, 233, 1);
        ASSERT_EQ(gje.size(), 1u);
        EXPECT_EQ(gje[0].data, Hex("07fc000000"));
    }
    // A node of another address asks another module.
    EXPECT_TRUE(CommandAnswers(11, 7, 115, 1, 100).empty());
}

TEST_F(EngineTest, ADisabledModuleIsSilentEvenForIdentity)
{
    TVEXAExpansion* gja = Add(mtGJA, 0);
    gja->SetEnabled(false);
    Start();
    const size_t from = master->Mark();
    master->RequestIdentity(0);
    // Repeated and varied network commands, including a second status request, must draw nothing
    // either.
    master->NetworkCommand(10, 7);
    master->NetworkCommand(10, 7);
    master->NetworkCommand(10, 5);
    master->NetworkCommand(10, 6);
    AwaitCount(KeepAliveId, 1, from);
    Settle(50);
    // Only the keep-alive and the peer's own join probe may be on the bus.
    for (const TPeerFrame& frame : master->Peer().Received())
        EXPECT_TRUE(frame.id == KeepAliveId || frame.id == test::TCanBusPeer::JoinProbeId) << frame.id;
}

TEST_F(EngineTest, ResetAndSimulateModeFrames)
{
    Start();
    const size_t from = master->Mark();
    // Both calls report Ok and put one frame each on the bus: the reset on 0 and the simulate-mode
    // frame on 1810.
    EXPECT_EQ(engine->ResetHVQ(), TCanStatus::Ok);
    EXPECT_EQ(engine->ReacquireWYK(), TCanStatus::Ok);
    const auto reset = master->AwaitAnswer(0, test::EventWaitMs, from);
    const auto simulate = master->AwaitAnswer(1810, test::EventWaitMs, from);
    ASSERT_TRUE(reset && simulate);
    EXPECT_EQ(reset->data, Hex("5e0003"));
    EXPECT_EQ(simulate->data, Hex("c102"));
}

TEST_F(EngineTest, ACreateOverAUsedPlaceFreesTheModuleThatHeldIt)
{
    // The QPointer turns null once its module is deleted, which shows that the second Add freed
    // the first.
    QPointer<TVEXAExpansion> first = Add(mtGJA, 1);
    TVEXAExpansion* second = Add(mtGJA, 1);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(engine->Expansion(mtGJA, 1), second);
    // A type that is not simulated leaves the place empty.
    EXPECT_EQ(engine->CreateExpansion(MakeModuleId(mtHVQ, 1)), nullptr);
    engine->DestroyExpansion(MakeModuleId(mtGJA, 1));
    EXPECT_EQ(engine->Expansion(mtGJA, 1), nullptr);
}

TEST_F(EngineTest, AModuleBeyondAddress3AnswersTheIdentityBroadcastAndIsFreedWithTheRest)
{
    // A GJE at address 10 lies outside the four-address table, so every table lookup stays empty,
    // and it has no watchdog.
    QPointer<TVEXAExpansion> far = Add(mtGJE, 10);
    ASSERT_FALSE(far.isNull());
    EXPECT_FALSE(far->HasWatchdog());
    for (uint8_t type = 0; type < ModuleTypeCount; ++type)
        for (uint8_t a = 0; a < 4; ++a)
            EXPECT_EQ(engine->Expansion(type, a), nullptr);
    Start();
    size_t from = master->Mark();
    master->RequestIdentity(0);
    // It answers on 31, that is 21 plus its address, with the same bytes as the GJE at 1.
    const auto answer = master->AwaitAnswer(21 + 10, test::EventWaitMs, from);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->data, Hex("00001327"));

    // The modules are destroyed while the bus thread is paused, and the thread is resumed before
    // the next request.
    thread->Pause();
    engine->DestroyAllExpansions();
    thread->Resume();
    EXPECT_TRUE(far.isNull());
    from = master->Mark();
    master->RequestIdentity(0);
    AwaitCount(KeepAliveId, 1, from);
    Settle(30);
    // The module at 10 went with the rest, so nothing answers on 31.
    EXPECT_TRUE(master->Answers(31, from).empty());
}

TEST_F(EngineTest, DestroyingAModuleBeyondAddress3TakesItOffTheBus)
{
    QPointer<TVEXAExpansion> far = Add(mtGJA, 10);
    thread->Pause();
    engine->DestroyExpansion(MakeModuleId(mtGJA, 10));
    thread->Resume();
    EXPECT_TRUE(far.isNull());
    // The lookup for addresses beyond the table now finds nothing either.
    EXPECT_EQ(engine->ExpansionBeyondTable(MakeModuleId(mtGJA, 10)), nullptr);
}

} // namespace
} // namespace vexa::sim
