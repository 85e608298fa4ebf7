// The GJF2's J1939 gateway against the master: the messages it sends after
// its input frames, the inputs written into them, the forwarded messages
// reported as channel values, the engine-gas value and the master restart
// for an entry that was activated but never defined.
#include "EngineFixture.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "simulator/engine/GJF2expansion.h"

namespace vexa::sim {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t J1939Pgn = 0x18FEF100;

// A frame from its bytes in hexadecimal (configuration code 82 is 0x52, 83 0x53, 84 0x54).
test::TMasterFrame Frame(uint32_t id, const char* hex) { return {id, Hex(hex)}; }

TChannel* AddJ1939Channel(TApplInfo& appl, TChannelType kind, uint8_t address, unsigned number, uint32_t j1939Id,
                          bool standard, uint32_t offset, uint32_t length)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->ModuleType = mtGJF2;
    channel->ModuleNumber = address;
    channel->Number = uint8_t(number);
    channel->J1939Id = j1939Id << 3;
    channel->J1939StdFormat = standard;
    channel->DataOffsetBits = offset;
    channel->DataLengthBits = length;
    return appl.AddChannel(std::move(channel));
}

class GatewayTest : public EngineTest {
protected:
    TGJF2expansion* AddGateway(uint8_t address)
    {
        auto* gjf2 = static_cast<TGJF2expansion*>(Add(mtGJF2, address));
        gjf2->SetApplication(&appl);
        return gjf2;
    }
    // Configuration 84 (transmit) or 85 (receive) for entry n with the J1939 identifier and CAN identifier.
    void Define(uint8_t address, uint8_t code, int n, uint32_t canId, uint32_t j1939Id)
    {
        SendTaken(test::Gjf2J1939Entry(address, code, n, canId, j1939Id));
    }
    TApplInfo appl;
};

TEST_F(GatewayTest, Code82WithByte01SendsTransmitEntry0AloneAfterTheInputs)
{
    TGJF2expansion* gjf2 = AddGateway(0);
    Start();
    Define(0, 84, 0, 0x601, J1939Pgn);
    Define(0, 84, 1, 0x602, J1939Pgn + 1);
    SendTaken(Frame(410, "5211"));
    EXPECT_EQ(gjf2->TransmitEntry(0).Active, 1);
    EXPECT_EQ(gjf2->TransmitEntry(1).Active, 1);
    SendTaken(Frame(410, "5201"));
    EXPECT_EQ(gjf2->TransmitEntry(1).Active, 0);
    const size_t from = master->Mark();
    Answers(test::InputCommand(test::TSimModel::GJF2), 0x601, 1);
    Settle(60);
    EXPECT_EQ(master->Answers(0x601, from).size(), 1u);
    EXPECT_EQ(master->Answers(0x602, from).size(), 0u) << "a nibble other than 1 deactivates";
}

TEST_F(GatewayTest, Code84DefinesEntry3OnIdentifier145)
{
    TGJF2expansion* gjf2 = AddGateway(0);
    Start();
    Send(Frame(410, "5430123456789A00"));
    SendTaken(Frame(410, "5200100000"));
    const TJ1939TransmitEntry entry = gjf2->TransmitEntry(3);
    EXPECT_EQ(entry.Frame.ArbitrationId, 145u);
    EXPECT_EQ(entry.J1939Id, 0x1456789Au);
    const auto frames = CommandAnswers(40, 0, 145, 1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].data, Hex("0000000000000000"));
}

TEST_F(GatewayTest, InputValuesGoOutInTheirEntrysFrameWithTheNextInputCommand)
{
    struct Case {
        TChannelType kind;
        bool standard;
        uint32_t offset;
        uint32_t length;
        int32_t value;
        const char* data;
    };
    const Case cases[] = {
        {ctJAIN, true, 2, 1, 0x1234, "0034000000000000"},
        {ctJAIN, true, 3, 2, 0x1234, "0000341200000000"},
        {ctJAIN, true, 5, 3, 0x12345678, "0000000078563412"},
        {ctJAIN, false, 5, 12, 0xABC, "C0AB000000000000"},
        {ctJDIN, true, 10, 1, 1, "0002000000000000"},
        {ctJDIN, false, 63, 2, 3, "00000000000000C0"},
    };
    TGJF2expansion* gjf2 = AddGateway(1);
    Start();
    Define(1, 84, 2, 0x611, J1939Pgn);
    Send(Frame(420, "5200010000"));
    int number = 0;
    for (const Case& c : cases) {
        // Each case a message of its own: the entry starts at 0 and holds its channel alone.
        const uint32_t pgn = J1939Pgn + uint32_t(number);
        Define(1, 84, 2, 0x611, pgn);
        AddJ1939Channel(appl, c.kind, 1, unsigned(number), pgn, c.standard, c.offset, c.length);
        gjf2->SetInput(c.kind, number, c.value, pgn << 3);
        ++number;
        std::this_thread::sleep_for(InputSpacing);
        const auto frames = CommandAnswers(40, 0, 0x611, 1);
        ASSERT_EQ(frames.size(), 1u) << c.data;
        EXPECT_EQ(frames[0].data, Hex(c.data)) << c.data;
    }
    // A value for an identifier no entry has changes nothing.
    const auto before = gjf2->TransmitEntry(2).Frame;
    gjf2->SetInput(ctJAIN, 0, 0x77, (J1939Pgn + 9) << 3);
    EXPECT_TRUE(std::equal(before.Data, before.Data + 8, gjf2->TransmitEntry(2).Frame.Data));
}

// The panel sets its values before the master has defined its messages, and
// the master defines them again after every start of its own: each definition
// starts the data at 0 and the entry takes the values of its inputs again.
TEST_F(GatewayTest, EachDefinitionCarriesTheValuesSetBefore)
{
    AddJ1939Channel(appl, ctJAIN, 1, 0, J1939Pgn, true, 1, 2);
    AddJ1939Channel(appl, ctJDIN, 1, 2, J1939Pgn, true, 20, 1);
    AddJ1939Channel(appl, ctJAIN, 1, 1, J1939Pgn + 1, false, 25, 12);
    TGJF2expansion* gjf2 = AddGateway(1);
    Start();
    gjf2->SetInput(ctJAIN, 0, 0x1234, J1939Pgn << 3);
    gjf2->SetInput(ctJDIN, 2, 1, J1939Pgn << 3);
    gjf2->SetInput(ctJAIN, 1, 0xABC, (J1939Pgn + 1) << 3);
    gjf2->SetInput(ctJAIN, 1, 0x789, (J1939Pgn + 1) << 3); // the last value counts
    const char* expected = "3412080000000000";
    for (const bool restart : {false, true}) {
        const char* start = restart ? "its restart" : "the master's start";
        if (restart) {
            // A value set while the master runs goes out at once, and again after the restart.
            gjf2->SetInput(ctJAIN, 0, 0x4321, J1939Pgn << 3);
            expected = "2143080000000000";
        }
        Define(1, 84, 0, 0x611, J1939Pgn);
        Define(1, 84, 1, 0x612, J1939Pgn + 1);
        SendTaken(Frame(420, "5211"));
        std::this_thread::sleep_for(InputSpacing);
        const size_t from = master->Mark();
        Answers(test::NetworkCommandFrame(40, 0), 0x612, 1);
        const auto first = master->Answers(0x611, from);
        const auto second = master->Answers(0x612, from);
        ASSERT_EQ(first.size(), 1u) << start;
        ASSERT_EQ(second.size(), 1u) << start;
        EXPECT_EQ(first[0].data, Hex(expected)) << start << ": bytes 1-2 and bit 20";
        EXPECT_EQ(second[0].data, Hex("0000008907000000")) << start << ": bits 25-36";
    }
}

TEST_F(GatewayTest, ForwardedMessagesReportTheirChannelsOnceAndFeedEntriesInReverse)
{
    AddJ1939Channel(appl, ctJAOUT, 3, 4, J1939Pgn, true, 3, 2);
    AddJ1939Channel(appl, ctJDOUT, 3, 1, J1939Pgn, true, 9, 1);
    AddGateway(3);
    Start();
    Send(Frame(440, "5301"));
    Define(3, 85, 0, 0, J1939Pgn);
    // 1964 is the last identifier of the block of address 3: entry 0.
    Send(Frame(1964, "0102AB03000000FF"));
    SendTaken(Frame(1964, "0102AB03000000FF"));
    DeliverQueuedEvents();
    EXPECT_EQ(recorder.events, (std::vector<TModuleEvent>{ChangeOf(ctJAOUT, 4, 0x03AB), ChangeOf(ctJDOUT, 1, 2)}))
        << "in application order; bytes 2-3 little-endian; the repeated message reports nothing";
    // Another identifier of the block feeds an inactive entry.
    recorder.events.clear();
    SendTaken(Frame(1963, "FFFFFFFFFFFFFFFF"));
    DeliverQueuedEvents();
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(GatewayTest, TheGasValueOnlyForAGatewayAtItsAddress)
{
    AddGateway(2);
    Start();
    Send(Frame(2017, "00F8FF"));
    SendTaken(Frame(2007, "0010270000"));
    DeliverQueuedEvents();
    EXPECT_EQ(recorder.events, (std::vector<TModuleEvent>{ChangeOf(ctJGAS, 0, (0x10 + 256 * 0x27) >> 3)}))
        << "2017 is the GJF2 at 1, which is not there";
}

TEST_F(GatewayTest, AnActivatedUndefinedEntryRestartsTheMaster)
{
    TGJF2expansion* gjf2 = AddGateway(0);
    int restarts = 0;
    QObject::connect(gjf2, &TGJF2expansion::MasterRestartNeeded, &recorder.context, [&] { ++restarts; });
    Start();
    SendTaken(Frame(410, "5310"));
    const size_t from = master->Mark();
    Send(Frame(1993, "0102030405060708")); // entry 1 of the GJF2 at 0
    const auto reset = master->AwaitAnswer(0, test::EventWaitMs, from);
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->data, Hex("5E0003"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return restarts == 1; }));
    EXPECT_TRUE(recorder.events.empty());
}

} // namespace
} // namespace vexa::sim
