/*
 * Pins the byte layouts of the three logic object classes, both in files and in master protocol
 * messages. Sample objects are written through TFileWriter into a temporary file and read back as
 * raw bytes. Those bytes are compared with expected bytes built by Put32, then read again through
 * TBufReader or TSeqReader to check where each record ends. The protocol tests write and read
 * TIDPMsg data at set offsets under a version set by ProtocolVersionGuard. FormatVersionGuard does
 * the same for the file format version, and both guards restore the global they change when they
 * leave scope.
 */
#include "TempDir.h"

#include "model/AnaMathObject.h"
#include "model/AnaObject.h"
#include "model/BufReader.h"
#include "model/DigMathObject.h"
#include "model/DigObject.h"
#include "model/Exceptions.h"
#include "model/FileWriter.h"
#include "model/IDPMsg.h"
#include "model/ObjectList.h"
#include "model/SeqReader.h"
#include "model/Version.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

using namespace vexa;

namespace {

using Bytes = std::vector<uint8_t>;

// Appends v little-endian through its unsigned bit pattern, so negative values keep their
// two's-complement bytes: -256 gives 00 FF FF FF.
void Put32(Bytes& b, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

// Every field is moved off its default except Flag, so a round trip that loses a field fails
// IsEqual; Flag stays at its default, which the records below hold as 1.
TAnaObject SampleAna()
{
    TAnaObject o;
    o.InputChannel = 0x00020105;
    o.Freeze = false;
    o.In1 = {0, 0x100};
    o.In2 = {1, 0x20106};
    o.Out1 = {0, -256};
    o.Out2 = {0, 25600};
    return o;
}

TDigObject SampleDig()
{
    TDigObject o;
    o.Operator1 = coLess;
    o.Operator2 = coGreater;
    o.Operand1 = {TOperand::okConstant, 1280};
    o.Operand2 = {TOperand::okChannel, 0x00020105};
    o.Operand3 = {TOperand::okChannel, 0x00020106};
    o.Flag = false;
    return o;
}

TAnaMathObject SampleMath()
{
    TAnaMathObject o;
    o.Operator = 7;
    o.Operand1 = {TOperand::okStepResult, 0};
    o.Operand2 = {TOperand::okChannel, 0x04000003};
    return o;
}

// Returns exactly the bytes of one WriteToFile call, so several results can be concatenated into
// one buffer of back-to-back records.
Bytes WriteRecord(const TBaseObject& object)
{
    TempDir dir;
    const std::string path = dir.File("object.bin");
    {
        // The inner scope ends the writer after Commit, so the file is complete and closed before
        // it is opened for reading.
        TFileWriter writer(path);
        object.WriteToFile(writer);
        writer.Commit();
    }
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sets a protocol version of the connected master for one test.
class ProtocolVersionGuard {
public:
    // The global is copied before it is changed, so the destructor restores it even when an ASSERT
    // ends the test early.
    ProtocolVersionGuard(unsigned major, unsigned minor) : saved_(ConnectedIdpVersion)
    {
        ConnectedIdpVersion.SetVersion(major, minor);
    }
    ~ProtocolVersionGuard() { ConnectedIdpVersion = saved_; }

private:
    TVersion saved_;
};

// Same save-and-restore for ReadFormatVersion, which decides the older record layouts read by
// ReadFixed below.
class FormatVersionGuard {
public:
    FormatVersionGuard(unsigned major, unsigned minor) : saved_(ReadFormatVersion)
    {
        ReadFormatVersion.SetVersion(major, minor);
    }
    ~FormatVersionGuard() { ReadFormatVersion = saved_; }

private:
    TVersion saved_;
};

} // namespace

TEST(LogicObjectFile, AnalogRecordLayout)
{
    // The layout is a 4-byte input channel, a Freeze byte, four values as a kind byte plus a
    // 4-byte value, then Flag: 4 + 1 + 4 × 5 + 1 = 26 bytes.
    Bytes expected;
    Put32(expected, 0x00020105);
    expected.push_back(0);  // Freeze
    expected.push_back(0);
    Put32(expected, 0x100);
    expected.push_back(1);
    Put32(expected, 0x20106);
    expected.push_back(0);
    Put32(expected, -256);
    expected.push_back(0);
    Put32(expected, 25600);
    expected.push_back(1);  // Flag
    const Bytes written = WriteRecord(SampleAna());
    ASSERT_EQ(written.size(), size_t(TAnaObject::FileRecordSize));
    EXPECT_EQ(written, expected);
}

TEST(LogicObjectFile, DigitalAndMathRecordLayouts)
{
    // The digital record has two operator bytes, three 5-byte operands and the Flag byte, 0 here:
    // 2 + 15 + 1 = 18 bytes.
    Bytes dig = {coLess, coGreater, TOperand::okConstant};
    Put32(dig, 1280);
    dig.push_back(TOperand::okChannel);
    Put32(dig, 0x00020105);
    dig.push_back(TOperand::okChannel);
    Put32(dig, 0x00020106);
    dig.push_back(0);
    EXPECT_EQ(WriteRecord(SampleDig()), dig);
    EXPECT_EQ(dig.size(), size_t(TDigObject::FileRecordSize));

    // The math record has one operator byte and two 5-byte operands, with no Flag byte: 11 bytes.
    Bytes math = {7, TOperand::okStepResult};
    Put32(math, 0);
    math.push_back(TOperand::okChannel);
    Put32(math, 0x04000003);
    EXPECT_EQ(WriteRecord(SampleMath()), math);
    EXPECT_EQ(math.size(), size_t(TMathObject::FileRecordSize));
}

TEST(LogicObjectFile, RecordsReadBackFromABuffer)
{
    const TAnaObject ana = SampleAna();
    const TDigObject dig = SampleDig();
    const TAnaMathObject math = SampleMath();
    Bytes all;
    for (const TBaseObject* o : {static_cast<const TBaseObject*>(&ana), static_cast<const TBaseObject*>(&dig),
                                 static_cast<const TBaseObject*>(&math)}) {
        const Bytes one = WriteRecord(*o);
        all.insert(all.end(), one.begin(), one.end());
    }
    // Each read must stop exactly at its record's end (26, then 26 + 18 = 44, then 44 + 11 = 55),
    // or the next object would be read from the wrong offset.
    TBufReader reader(all);
    TAnaObject ana2;
    TDigObject dig2;
    TAnaMathObject math2;
    ana2.ReadFromBuffer(reader);
    EXPECT_EQ(reader.Pos(), 26u);
    dig2.ReadFromBuffer(reader);
    EXPECT_EQ(reader.Pos(), 44u);
    math2.ReadFromBuffer(reader);
    EXPECT_EQ(reader.Pos(), 55u);
    EXPECT_TRUE(ana2.IsEqual(ana));
    // Flag is checked on its own because IsEqual does not compare it.
    EXPECT_TRUE(ana2.Flag);
    EXPECT_TRUE(dig2.IsEqual(dig));
    EXPECT_FALSE(dig2.Flag);
    EXPECT_TRUE(math2.IsEqual(math));
}

TEST(LogicObjectFile, ATruncatedRecordIsAReadError)
{
    Bytes record = WriteRecord(SampleDig());
    // Dropping the trailing Flag byte leaves the read one byte short of the 18 it needs.
    record.pop_back();
    TBufReader reader(record);
    TDigObject dig;
    EXPECT_THROW(dig.ReadFromBuffer(reader), EStreamReadError);
}

TEST(LogicObjectFile, OldAnalogRecordHasTheFreezeByteFromFormat119)
{
    // Builds the older analog record, where each value takes 8 bytes: a kind byte, three filler
    // bytes that never reach the object, and the value.
    auto oldRecord = [](bool withFreeze) {
        Bytes b;
        Put32(b, 0x00020105);
        if (withFreeze)
            b.push_back(0);
        const std::pair<uint8_t, int32_t> recs[] = {{0, 0x100}, {1, 0x20106}, {0, -256}, {0, 25600}};
        for (const auto& [kind, value] : recs) {
            b.insert(b.end(), {kind, 0xAA, 0xBB, 0xCC});
            Put32(b, value);
        }
        b.push_back(1);
        return b;
    };
    {
        // This record is 4 + 4 × 8 + 1 = 37 bytes, and without a Freeze byte the object reads
        // Freeze as true, the only field that differs from SampleAna.
        FormatVersionGuard version(1, 18);
        const Bytes b = oldRecord(false);
        ASSERT_EQ(b.size(), 37u);
        TSeqReader reader(b);
        TAnaObject ana;
        ana.ReadFixed(reader);
        EXPECT_EQ(reader.Position(), 37u);
        EXPECT_TRUE(ana.Freeze);
        TAnaObject expected = SampleAna();
        expected.Freeze = true;
        EXPECT_TRUE(ana.IsEqual(expected));
    }
    {
        // The 1.19 record adds the Freeze byte, giving 38 bytes, and its 0 yields SampleAna
        // exactly.
        FormatVersionGuard version(1, 19);
        const Bytes b = oldRecord(true);
        ASSERT_EQ(b.size(), 38u);
        TSeqReader reader(b);
        TAnaObject ana;
        ana.ReadFixed(reader);
        EXPECT_EQ(reader.Position(), 38u);
        EXPECT_TRUE(ana.IsEqual(SampleAna()));
    }
}

TEST(LogicObjectFile, OldDigitalAndMathRecords)
{
    // An old operand takes 20 bytes: a kind byte, three filler bytes, the 4-byte value and 12 more
    // filler bytes.
    auto operand = [](Bytes& b, uint8_t kind, int32_t value) {
        b.insert(b.end(), {kind, 1, 2, 3});
        Put32(b, value);
        b.insert(b.end(), 12, 0xEE);
    };
    Bytes dig = {coLess, coGreater};
    operand(dig, TOperand::okConstant, 1280);
    operand(dig, TOperand::okChannel, 0x00020105);
    operand(dig, TOperand::okChannel, 0x00020106);
    dig.push_back(0);
    // The digital record is 2 + 3 × 20 + 1 = 63 bytes, and the math record below is 1 + 2 × 20 =
    // 41.
    ASSERT_EQ(dig.size(), size_t(TDigObject::OldFileRecordSize));
    Bytes math = {7};
    operand(math, TOperand::okStepResult, 0);
    operand(math, TOperand::okChannel, 0x04000003);
    ASSERT_EQ(math.size(), size_t(TMathObject::OldFileRecordSize));

    Bytes both = dig;
    both.insert(both.end(), math.begin(), math.end());
    // One reader serves both records, so the math record lines up only if the digital read
    // consumes exactly 63 bytes.
    TSeqReader reader(both);
    TDigObject d;
    TAnaMathObject m;
    d.ReadFixed(reader);
    m.ReadFixed(reader);
    EXPECT_TRUE(d.IsEqual(SampleDig()));
    EXPECT_FALSE(d.Flag);
    EXPECT_TRUE(m.IsEqual(SampleMath()));

    // At 40 bytes the math record is one filler byte short, so the read must fail.
    math.resize(40);
    TSeqReader shortReader(math);
    EXPECT_THROW(m.ReadFixed(shortReader), EReadError);
}

TEST(LogicObjectProtocol, AnalogObjectIsAlwaysSentIn30Bytes)
{
    // Writing ignores the version: 4-byte input, Freeze as a word, and four values as a word kind
    // plus a 4-byte value, 4 + 2 + 4 × 6 = 30 bytes from offset 2.
    for (unsigned major : {3u, 4u, 6u}) {
        ProtocolVersionGuard version(major, 0);
        TIDPMsg msg(200);
        int32_t pos = 2;
        SampleAna().PutToMsg(msg, pos);
        EXPECT_EQ(pos, 32);
        EXPECT_EQ(msg.GetDataLength(), 32);
        EXPECT_EQ(msg.GetLongInt(2), 0x00020105);
        EXPECT_EQ(msg.GetWord(6), 0);       // Freeze false
        EXPECT_EQ(msg.GetWord(8), 0);       // In1 kind
        EXPECT_EQ(msg.GetLongInt(10), 0x100);
        EXPECT_EQ(msg.GetWord(14), 1);      // In2 kind
        EXPECT_EQ(msg.GetLongInt(16), 0x20106);
        EXPECT_EQ(msg.GetLongInt(22), -256);
        EXPECT_EQ(msg.GetLongInt(28), 25600);
    }
}

TEST(LogicObjectProtocol, AnalogObjectIsReadIn30BytesFrom400And28Below)
{
    // Two objects one after the other, in the layout of the master's protocol.
    auto message = [](bool withFreeze) {
        TIDPMsg msg(200);
        uint16_t p = 0;
        for (int32_t input : {0x00020105, 0x00020107}) {
            msg.SetLongInt(p, input);
            p += 4;
            if (withFreeze) {
                msg.SetByteAsWord(p, 0);
                p += 2;
            }
            for (int32_t value : {10, 20, 30, 40}) {
                msg.SetWord(p, 1);
                msg.SetLongInt(p + 2, value);
                p += 6;
            }
        }
        return msg;
    };
    struct Case { unsigned major, minor; bool withFreeze; int32_t size; };
    // Version 3.99, just below 4.00, reads 28 bytes per object, while 4.00 and 6.3 read 30.
    for (const Case c : {Case{3, 99, false, 28}, Case{4, 0, true, 30}, Case{6, 3, true, 30}}) {
        ProtocolVersionGuard version(c.major, c.minor);
        const TIDPMsg msg = message(c.withFreeze);
        int32_t pos = 0;
        TAnaObject first;
        TAnaObject second;
        // Reading the second object from where the first stopped checks the bytes consumed, not
        // only the fields.
        first.GetFromMsg(msg, pos);
        EXPECT_EQ(pos, c.size);
        second.GetFromMsg(msg, pos);
        EXPECT_EQ(pos, 2 * c.size);
        EXPECT_EQ(first.InputChannel, 0x00020105);
        EXPECT_EQ(second.InputChannel, 0x00020107);
        EXPECT_EQ(second.Out2, (TValueRec{1, 40}));
        EXPECT_EQ(first.In1, (TValueRec{1, 10}));
        // Below 4.00 the object keeps its own freeze setting.
        EXPECT_EQ(first.Freeze, !c.withFreeze);
    }
}

TEST(LogicObjectProtocol, EveryClassRoundTrips)
{
    // At 6.3 the digital object takes two operator words and three 6-byte operands (22 bytes), and
    // a math object takes one operator word and two operands (14 bytes).
    ProtocolVersionGuard version(6, 3);
    TDigObject dig = SampleDig();
    TAnaMathObject anaMath = SampleMath();
    TDigMathObject digMath;
    digMath.Operator = 1;
    digMath.Operand2 = {TOperand::okChannel, 0x05000001};
    struct Case { const TBaseObject* object; uint8_t listType; int32_t size; };
    const Case cases[] = {{&dig, oltActivating, TDigObject::MsgSize},
                          {&anaMath, oltAnaMath, TMathObject::MsgSize},
                          {&digMath, oltDigMath, TMathObject::MsgSize}};
    EXPECT_EQ(TDigObject::MsgSize, 22);
    EXPECT_EQ(TMathObject::MsgSize, 14);
    for (const Case& c : cases) {
        TIDPMsg msg(201);
        // Offset 5 shows that reads and writes start where they are told, at any offset.
        int32_t pos = 5;
        c.object->PutToMsg(msg, pos);
        EXPECT_EQ(pos, 5 + c.size);
        EXPECT_EQ(msg.GetDataLength(), 5 + c.size);
        const auto fresh = CreateObjectForList(c.listType);
        // A fresh object must differ first, or the equality after reading would prove nothing.
        EXPECT_FALSE(fresh->IsEqual(*c.object));
        int32_t readPos = 5;
        fresh->GetFromMsg(msg, readPos);
        EXPECT_EQ(readPos, 5 + c.size);
        EXPECT_TRUE(fresh->IsEqual(*c.object));
    }
    // Kinds travel as words and are read from the low byte.
    TIDPMsg msg(201);
    int32_t pos = 0;
    dig.PutToMsg(msg, pos);
    EXPECT_EQ(msg.GetWord(0), coLess);
    EXPECT_EQ(msg.GetWord(10), TOperand::okChannel);
}

TEST(LogicObjectProtocol, AShortMessageIsRefusedAndChangesNothing)
{
    ProtocolVersionGuard version(6, 3);
    TIDPMsg msg(200);
    int32_t pos = 0;
    SampleAna().PutToMsg(msg, pos);
    // Cuts the 30 written bytes to 29, one short of what version 6.3 reads.
    msg.SetDataLength(29);
    TAnaObject object;
    int32_t readPos = 0;
    EXPECT_THROW(object.GetFromMsg(msg, readPos), ECommError);
    // The refusal comes before any field is read: the position stays 0 and InputChannel keeps its
    // default of -1.
    EXPECT_EQ(readPos, 0);
    EXPECT_EQ(object.InputChannel, -1);

    // This guard is destroyed before the one above, so the versions unwind back to the original.
    ProtocolVersionGuard old(3, 0);
    readPos = 0;
    object.GetFromMsg(msg, readPos);  // 28 bytes fit
    EXPECT_EQ(readPos, 28);

    TDigObject dig;
    int32_t digPos = 10;
    // A digital object needs 22 bytes from offset 10, past the 29 available, and Operand2 keeps
    // its default.
    EXPECT_THROW(dig.GetFromMsg(msg, digPos), ECommError);
    EXPECT_EQ(dig.Operand2.Kind, TOperand::okDigitalConstant);
    TDigMathObject math;
    int32_t mathPos = -1;
    EXPECT_THROW(math.GetFromMsg(msg, mathPos), ECommError);
}

TEST(LogicObjectProtocol, AnObjectThatDoesNotFitIsRefusedBeforeAnythingIsWritten)
{
    TIDPMsg msg(200);
    // This is one byte past the last offset where a 22-byte object fits, so nothing is written and
    // the data length stays 0.
    int32_t pos = MaxDataLength - TDigObject::MsgSize + 1;
    EXPECT_THROW(SampleDig().PutToMsg(msg, pos), ECommError);
    EXPECT_EQ(msg.GetDataLength(), 0);
    pos = 65536;  // would wrap to offset 0 as a 16-bit offset
    EXPECT_THROW(SampleAna().PutToMsg(msg, pos), ECommError);
    EXPECT_EQ(msg.GetDataLength(), 0);
    // Exactly at the limit, a 14-byte object ending at MaxDataLength is accepted.
    pos = MaxDataLength - TMathObject::MsgSize;
    SampleMath().PutToMsg(msg, pos);
    EXPECT_EQ(msg.GetDataLength(), MaxDataLength);
}
