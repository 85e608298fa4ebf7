// The channel-to-cell link record, cell references and the link list.
#include "TempDir.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/Exceptions.h"
#include "model/FileWriter.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/SeqReader.h"
#include "simulator/links/CellReference.h"
#include "simulator/links/ExcelCell.h"
#include "simulator/links/ExcelLinkList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

using namespace vexa;
using namespace vexa::sim;

namespace {

// Packs the channel kind into the top byte, then the module type, the module and the channel
// number down to the low byte, and returns the result as a signed id.
TChannelId IdOf(TChannelType kind, uint8_t type, uint8_t module, uint8_t number)
{
    return int32_t(uint32_t(kind) << 24 | uint32_t(type) << 16 | uint32_t(module) << 8 | number);
}

// Runs write against a writer on a file in a temporary directory and returns that file's bytes.
// The inner block ends the writer's lifetime after Commit, before the file is opened again for
// reading.
std::vector<uint8_t> Written(const std::function<void(TFileWriter&)>& write)
{
    TempDir dir;
    {
        TFileWriter writer(dir.File("block"));
        write(writer);
        writer.Commit();
    }
    std::ifstream in(dir.File("block"), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// Columns count in base 26 with letters worth 1 to 26: 28 is A (26) plus B (2), giving AB; 53 is 2
// × 26 + 1, giving BA; and 702 is 26 × 26 + 26, giving ZZ, the last two-letter column.
TEST(CellReference, LettersAndParsing)
{
    EXPECT_EQ(CellReferenceText(4, 26), "Z4");
    EXPECT_EQ(CellReferenceText(1, 28), "AB1");
    EXPECT_EQ(CellReferenceText(2, 52), "AZ2");
    EXPECT_EQ(CellReferenceText(10, 53), "BA10");
    EXPECT_EQ(CellReferenceText(3, 702), "ZZ3");
    struct Case {
        const char* text;
        int row, column;
    };
    // Parsing ignores letter case, and it accepts row 65536 in column ZZ.
    for (const Case& c : {Case{"A1", 1, 1}, Case{"az7", 7, 52}, Case{"BA3", 3, 53}, Case{"zz65536", 65536, 702},
                          Case{"c10", 10, 3}}) {
        const auto parsed = ParseCellReference(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->Row, c.row) << c.text;
        EXPECT_EQ(parsed->Column, c.column) << c.text;
    }
    // These are refused: digits before letters, a missing row or missing letters, row 0, three
    // letters, trailing text, a sign, a row that is too large, and a bare number.
    for (const char* bad : {"7A", "", "A", "A0", "AAA1", "A1x", "A-1", "A99999999999", "1"})
        EXPECT_FALSE(ParseCellReference(bad)) << bad;
}

TEST(ExcelCell, DefaultsAndIndexOfPairs)
{
    const TExcelCell plain;
    EXPECT_EQ(plain.ChannelId, 0);
    EXPECT_FLOAT_EQ(plain.TimeToMax, 10.0f);
    EXPECT_EQ(plain.Row, -1);
    EXPECT_EQ(plain.Column, -1);
    EXPECT_EQ(plain.UpMax, 1500);
    EXPECT_EQ(plain.DownMax, -1500);

    // A ctCOUT link's Index is its number halved, so 5 gives 2. It takes its current limits from
    // both channels of that pair (4 and 5). With no application, every limit reads 0.
    const TExcelCell cout(IdOf(ctCOUT, mtGJA, 0, 5), nullptr);
    EXPECT_EQ(cout.Kind, ctCOUT);
    EXPECT_EQ(cout.Index, 2);
    // Neither channel of the pair exists: no limits.
    EXPECT_EQ(cout.UpMax, 0);
    EXPECT_EQ(cout.DownMin, 0);

    // A ctDOUT link also halves its number (3 gives 1), but its limits of ±1 need no application.
    const TExcelCell dout(IdOf(ctDOUT, mtGJA, 0, 3), nullptr);
    EXPECT_EQ(dout.Index, 1);
    EXPECT_EQ(dout.UpMax, 1);
    EXPECT_EQ(dout.DownMax, -1);
    // A voltage input keeps its channel number as its Index.
    const TExcelCell vin(IdOf(ctVIN, mtGJA, 0, 5), nullptr);
    EXPECT_EQ(vin.Index, 5);
}

TEST(ExcelCell, CurrentLimitsOfThePair)
{
    TApplInfo appl;
    appl.AddModule(MakeModuleId(mtGJA, 0));
    auto add = [&](unsigned number, int16_t minPos, int16_t maxPos, int16_t minNeg, int16_t maxNeg) {
        auto channel = std::make_unique<TChannel>(ctCOUT);
        channel->ModuleType = mtGJA;
        channel->Number = uint8_t(number);
        channel->CurrentTable[CurrentTableIndex::MinCurrentPos] = minPos;
        channel->CurrentTable[CurrentTableIndex::MaxCurrentPos] = maxPos;
        channel->CurrentTable[CurrentTableIndex::MinCurrentNeg] = minNeg;
        channel->CurrentTable[CurrentTableIndex::MaxCurrentNeg] = maxNeg;
        appl.AddChannel(std::move(channel));
    };
    add(2, 200, 800, 0, 0);
    add(3, 150, 900, 0, 0);
    add(4, 300, 600, 100, 500);
    // Channels 2 and 3 form the pair of number 3. The link takes the larger maximum (900 over 800)
    // and the smaller minimum (150 over 200).
    const TExcelCell both(IdOf(ctCOUT, mtGJA, 0, 3), &appl);
    EXPECT_EQ(both.UpMax, 900);
    EXPECT_EQ(both.UpMin, 150);
    // Number 4 pairs with 5, which is absent, so channel 4's own limits apply. The negative limits
    // come back negated: 500 gives DownMax -500 and 100 gives DownMin -100.
    const TExcelCell one(IdOf(ctCOUT, mtGJA, 0, 4), &appl);
    EXPECT_EQ(one.UpMax, 600);
    EXPECT_EQ(one.UpMin, 300);
    EXPECT_EQ(one.DownMax, -500);
    EXPECT_EQ(one.DownMin, -100);
}

TEST(ExcelCell, IntegrationTimeAndCycle)
{
    TApplInfo appl;
    // The cycle falls back to 50 ms when there is no application, when the application has no
    // modules, or when the HVQ module's CycleTime is 0. Only a nonzero CycleTime replaces it.
    EXPECT_EQ(MasterCycleMs(&appl), 50);
    EXPECT_EQ(MasterCycleMs(nullptr), 50);
    TModule* master = appl.AddModule(MakeModuleId(mtHVQ, 0));
    master->CycleTime = 0;
    EXPECT_EQ(MasterCycleMs(&appl), 50);
    master->CycleTime = 20;
    EXPECT_EQ(MasterCycleMs(&appl), 20);

    TExcelCell link(IdOf(ctDOUT, mtGJA, 0, 0), nullptr);
    // SetIntegrationTime changes nothing unless Integrating is set.
    link.SetIntegrationTime(0, 50);
    EXPECT_FLOAT_EQ(link.TimeToMax, 10.0f) << "a link that does not integrate keeps its time";
    link.Integrating = 1;
    // Both 0 and NaN become 0.01, the smallest time kept.
    link.SetIntegrationTime(0, 50);
    EXPECT_FLOAT_EQ(link.TimeToMax, 0.01f);
    link.SetIntegrationTime(std::numeric_limits<float>::quiet_NaN(), 50);
    EXPECT_FLOAT_EQ(link.TimeToMax, 0.01f);
    // Only the pair 10 s at 50 ms fixes UpScale, at 2.0. The same pair gives 0.5 % per cycle in
    // the integration tests below.
    link.SetIntegrationTime(10, 50);
    EXPECT_FLOAT_EQ(link.UpScale, 2.0f);
}

TEST(ExcelCell, DigitalIntegrationHalfAPercentPerCycle)
{
    TExcelCell link(IdOf(ctDOUT, mtGJA, 0, 0), nullptr);
    link.Integrating = 1;
    link.SetIntegrationTime(10, 50);
    // 10 s is 200 cycles of 50 ms, so each true step adds 100 / 200 = 0.5 %, and 200 steps take
    // Position from 0 to 100.
    const auto first = link.IntegrateDigital(true);
    ASSERT_TRUE(first);
    EXPECT_NEAR(*first, 0.5f, 1e-4);
    // cycles starts at 1 to count the call above. The cap of 1000 ends the loop if Position never
    // reaches its limit.
    int cycles = 1;
    while (link.Position < 100.0f && cycles < 1000) {
        link.IntegrateDigital(true);
        ++cycles;
    }
    EXPECT_EQ(cycles, 200);
    // At the limit the call returns no value, because Position cannot move.
    EXPECT_FALSE(link.IntegrateDigital(true)) << "at 100 % nothing moves";
    cycles = 0;
    while (link.Position > 0.0f && cycles < 1000) {
        link.IntegrateDigital(false);
        ++cycles;
    }
    EXPECT_EQ(cycles, 200);
    // A link marked as an input returns no value, even though Position is at 0 and could rise.
    link.IsInput = 1;
    EXPECT_FALSE(link.IntegrateDigital(true));
}

TEST(ExcelCell, CurrentIntegrationMovesOutsideTheDeadBand)
{
    TExcelCell link(IdOf(ctCOUT, mtGJA, 0, 0), nullptr);
    // Currents between -200 and 200 lie in the dead band. 1000 is full current upward.
    link.UpMax = 1000, link.UpMin = 200, link.DownMax = -1000, link.DownMin = -200;
    link.Integrating = 1;
    link.SetIntegrationTime(10, 50);
    // Full current: 50 / (10 * 10) = 0.5 % per cycle.
    EXPECT_NEAR(*link.IntegrateCurrent(1000), 0.5f, 1e-4);
    EXPECT_FALSE(link.IntegrateCurrent(100)) << "inside the dead band";
    // The first -1000 takes Position from 0.5 back to 0. The second step is held at 0 but still
    // returns a value, unlike the digital link at 100 %.
    EXPECT_NEAR(*link.IntegrateCurrent(-1000), 0.0f, 1e-4);
    EXPECT_NEAR(*link.IntegrateCurrent(-1000), 0.0f, 1e-4) << "never below 0";
}

TEST(ExcelCell, RecordRoundTripAndOlderFormat)
{
    TExcelCell link(IdOf(ctCOUT, mtGJA, 1, 4), nullptr);
    link.IsInput = 0;
    link.Row = 7;
    link.Column = 52;
    link.Integrating = 1;
    link.SetIntegrationTime(2.5f, 50);
    link.Position = 42.0f;
    link.AsPercent = 1;
    // The 23-byte record as checked here: bytes 0-3 hold the channel id and byte 4 IsInput. Bytes
    // 5-8 hold Row and bytes 9-12 Column, each low byte first. Byte 13 holds Integrating, bytes
    // 14-21 the floats TimeToMax and Position, and byte 22 AsPercent.
    const std::vector<uint8_t> bytes = Written([&](TFileWriter& w) { link.WriteToFile(w); });
    ASSERT_EQ(bytes.size(), 23u);
    EXPECT_EQ(bytes[4], 0);
    EXPECT_EQ(bytes[5], 7);
    EXPECT_EQ(bytes[9], 52);
    EXPECT_EQ(bytes[13], 1);
    EXPECT_EQ(bytes[22], 1);

    TSeqReader reader(bytes);
    TExcelCell back;
    // 104 is the record format handed to the reader. Index is rebuilt from the id (ctCOUT number 4
    // gives 2), and GetCell turns row 7, column 52 into AZ7.
    back.ReadFromFile(reader, 104, nullptr);
    EXPECT_EQ(back.ChannelId, link.ChannelId);
    EXPECT_EQ(back.Index, 2);
    EXPECT_EQ(back.GetCell(), "AZ7");
    EXPECT_FLOAT_EQ(back.TimeToMax, 2.5f);
    EXPECT_FLOAT_EQ(back.Position, 42.0f);
    EXPECT_EQ(back.AsPercent, 1);

    // Format 1.02: 22 bytes, no percent byte.
    TSeqReader older(std::span<const uint8_t>(bytes.data(), 22));
    TExcelCell old;
    // Format 102 stops after Position, leaves AsPercent at 0 and consumes exactly 22 bytes.
    old.ReadFromFile(older, 102, nullptr);
    EXPECT_EQ(old.AsPercent, 0);
    EXPECT_TRUE(older.AtEnd());

    // A 20-byte record ends inside Position, so reading it as format 104 throws EReadError.
    TSeqReader shortRecord(std::span<const uint8_t>(bytes.data(), 20));
    EXPECT_THROW(old.ReadFromFile(shortRecord, 104, nullptr), EReadError);
}

TEST(ExcelCell, StoredNonsenseIsBroughtIntoRange)
{
    // Builds a raw record with Integrating set, a NaN time and a position of 250. Reading it
    // clamps the time to 0.01 and the position to 100.
    std::vector<uint8_t> bytes(23, 0);
    const TChannelId id = IdOf(ctDOUT, mtGJA, 0, 0);
    std::memcpy(bytes.data(), &id, 4);
    bytes[13] = 1;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float big = 250.0f;
    std::memcpy(bytes.data() + 14, &nan, 4);
    std::memcpy(bytes.data() + 18, &big, 4);
    TSeqReader reader(bytes);
    TExcelCell link;
    link.ReadFromFile(reader, 104, nullptr);
    EXPECT_FLOAT_EQ(link.TimeToMax, 0.01f);
    EXPECT_FLOAT_EQ(link.Position, 100.0f);
}

namespace {

// Two panels' marks; the GJE panel is missing.
struct ListFixture {
    TPanelLinks gja, gja1;
    std::vector<std::pair<TChannelId, bool>> changes;
    // The first hook finds a link's panel: GJA module 0 maps to gja, any other GJA module to gja1,
    // and every other type to none, which Add reports as NoPanel. The second hook visits both
    // panels. The third logs each attach (true) or detach (false) in changes.
    TExcelLinkList list{TExcelLinkList::THooks{
        [this](const TExcelCell& link) -> TPanelLinks* {
            const TModuleId module = ChannelIdModuleId(link.ChannelId);
            if (ModuleIdType(module) != mtGJA)
                return nullptr;
            return ModuleIdNumber(module) == 0 ? &gja : &gja1;
        },
        [this](const std::function<void(TPanelLinks&)>& each) {
            each(gja);
            each(gja1);
        },
        [this](const TExcelCell& link, bool attached) { changes.emplace_back(link.ChannelId, attached); }}};

    TExcelCell* AddInput(uint8_t module, uint8_t number)
    {
        auto link = std::make_unique<TExcelCell>(IdOf(ctVIN, mtGJA, module, number), nullptr);
        link->IsInput = 1;
        // The pointer is taken before the move, because the unique_ptr is empty afterwards. It is
        // returned only when the list accepted the link.
        TExcelCell* raw = link.get();
        return list.Add(std::move(link)) == TExcelLinkList::TAddResult::Added ? raw : nullptr;
    }
};

} // namespace

TEST(ExcelLinkList, TwentyInputsAtMostAndNoTraceOfTheRefused)
{
    ListFixture f;
    // i / 10 and i % 10 spread the twenty inputs over modules 0 and 1, numbers 0 to 9.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(f.AddInput(uint8_t(i / 10), uint8_t(i % 10)));
    auto extra = std::make_unique<TExcelCell>(IdOf(ctVIN, mtGJA, 1, 11), nullptr);
    extra->IsInput = 1;
    // The twenty-first input is refused and leaves no mark on its panel, while the count stays at
    // 20.
    EXPECT_EQ(f.list.Add(std::move(extra)), TExcelLinkList::TAddResult::NoSlot);
    EXPECT_EQ(f.list.Count(), 20);
    EXPECT_EQ(f.gja1.Find(ctVIN, 11), -1);
    // An output link still fits.
    auto output = std::make_unique<TExcelCell>(IdOf(ctDOUT, mtGJA, 1, 2), nullptr);
    EXPECT_EQ(f.list.Add(std::move(output)), TExcelLinkList::TAddResult::Added);
    // Find takes the kind and the Index (2 / 2 = 1 for this ctDOUT) and returns the link's
    // position in the list: 20, right after the twenty inputs.
    EXPECT_EQ(f.gja1.Find(ctDOUT, 1), 20);
    auto missing = std::make_unique<TExcelCell>(IdOf(ctVIN, mtGJE, 0, 0), nullptr);
    EXPECT_EQ(f.list.Add(std::move(missing)), TExcelLinkList::TAddResult::NoPanel);
}

TEST(ExcelLinkList, RemovingTheFirstOfThreeInputsCompactsSlotsAndPositions)
{
    ListFixture f;
    TExcelCell* a = f.AddInput(0, 0);
    TExcelCell* b = f.AddInput(0, 1);
    TExcelCell* c = f.AddInput(1, 2);
    // Removing a moves b and c down. Their input slots become 0 and 1, slot 2 empties to -1, and
    // their panel marks follow to positions 0 and 1.
    f.list.Remove(a);
    EXPECT_EQ(f.list.InputSlots()[0], 0);
    EXPECT_EQ(f.list.InputSlots()[1], 1);
    EXPECT_EQ(f.list.InputSlots()[2], -1);
    EXPECT_EQ(f.gja.Find(ctVIN, 0), -1);
    EXPECT_EQ(f.gja.Find(ctVIN, 1), 0);
    EXPECT_EQ(f.gja1.Find(ctVIN, 2), 1);
    EXPECT_EQ(f.list.InputLinks(), (std::vector<TExcelCell*>{b, c}));
    // The last notice is a's detach.
    EXPECT_EQ(f.changes.back(), std::make_pair(IdOf(ctVIN, mtGJA, 0, 0), false));
}

TEST(ExcelLinkList, AnInputTurnedOutputFreesItsSlot)
{
    ListFixture f;
    TExcelCell* a = f.AddInput(0, 0);
    TExcelCell* b = f.AddInput(0, 1);
    // The test clears IsInput, frees a's input slot and then updates the link. Afterwards only b
    // is an input, while a keeps its panel mark at position 0.
    a->IsInput = 0;
    f.list.FreeInputSlot(a);
    EXPECT_EQ(f.list.Update(a), TExcelLinkList::TAddResult::Added);
    EXPECT_EQ(f.list.InputLinks(), (std::vector<TExcelCell*>{b}));
    EXPECT_EQ(f.gja.Find(ctVIN, 0), 0);
    // Reset empties the list and clears the panel marks as well.
    f.list.Reset();
    EXPECT_EQ(f.list.Count(), 0);
    EXPECT_FALSE(f.list.HasLinks());
    EXPECT_EQ(f.gja.Find(ctVIN, 1), -1);
}
