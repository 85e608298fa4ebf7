/*
 * Tests TModule outside the wire messages: its defaults, ids and captions, Assign, and its file
 * records in both the current and the older generation. Current records are written through
 * TFileWriter into a temporary file and read back with TBufReader, or built byte by byte with
 * RecordBytes; the global ReadFormatVersion decides which optional blocks the reader expects.
 * Older records are built by OldRecord and read through TSeqReader and ReadOldFormat. The
 * ChangeableFields table gives each field a non-default value and a comparison, and CarriedFields
 * names the fields each module type's record must keep. Tests set the globals ReadFormatVersion
 * and NameDisplay, and the fixture resets both after each test.
 */
#include "model/BufReader.h"
#include "model/Exceptions.h"
#include "model/FileWriter.h"
#include "model/Module.h"
#include "model/NameDisplay.h"
#include "model/SeqReader.h"
#include "model/Version.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

using namespace vexa;

namespace {

// Restores the globals the module reads.
class ModuleTest : public ::testing::Test {
protected:
    // ReadFormatVersion and NameDisplay are globals the module reads. Putting them back to 1.0 and
    // 0 keeps one test's settings from reaching the next.
    void TearDown() override
    {
        ReadFormatVersion = TVersion(1, 0);
        NameDisplay = 0;
    }
};

std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Binary mode keeps every byte as written, including bytes that text mode could translate as
    // line ends.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> WrittenRecord(const TModule& module)
{
    // dir outlives both the writer and ReadAll, so the file still exists when it is read back.
    TempDir dir;
    const std::string file = dir.File("module.bin");
    {
        TFileWriter writer(file);
        module.WriteToFile(writer);
        writer.Commit();
    }
    return ReadAll(file);
}

// Reads a current-generation record; the whole input must be used.
TModule ReadRecord(const std::vector<uint8_t>& bytes, TVersion format)
{
    ReadFormatVersion = format;
    // Id -1 makes a module with no type (see SetIdOfNoModule), so type and number must come from
    // the record.
    TModule module(-1);
    TBufReader reader(bytes);
    module.ReadFromBuffer(reader);
    // A reader that stops before the last byte of the record fails this check.
    EXPECT_EQ(reader.Pos(), bytes.size()) << "record not read to its end";
    return module;
}

// One field of a module: how to give it a value other than its default, and
// whether two modules agree on it.
struct Field {
    const char* name;
    std::function<void(TModule&)> change;
    std::function<bool(const TModule&, const TModule&)> same;
};

// #member turns the member name into text, and CarriedFields must spell it the same way for the
// field to count as carried.
#define MODULE_FIELD(member, value) \
    Field{#member, [](TModule& m) { m.member = value; }, [](const TModule& a, const TModule& b) { return a.member == b.member; }}

const std::vector<Field>& ChangeableFields()
{
    // Every value differs from the default that CreateGivesTheDefaults checks, so a field left at
    // its default never passes as carried. Name2 holds a non-ASCII letter and PropertiesPin has a
    // NUL before its last character, so both the text encoding and all four pin bytes are
    // exercised. The static table is built on first use.
    static const std::vector<Field> fields = {
        MODULE_FIELD(SerialNumber, 0xA1B2C3D4u),
        MODULE_FIELD(HardwareVersion, TVersion(2, 5)),
        MODULE_FIELD(SoftwareVersion, TVersion(6, 3)),
        MODULE_FIELD(Name1, "Front axle"),
        MODULE_FIELD(Name2, "Vorderachse Ü"),
        MODULE_FIELD(DitherFrequency, 250),
        MODULE_FIELD(DitherFrequencyB, 333),
        MODULE_FIELD(PwmFrequency, 1000),
        MODULE_FIELD(CycleTime, 20),
        MODULE_FIELD(J1939Used, true),
        MODULE_FIELD(ErrorLogStopWhenFull, true),
        MODULE_FIELD(EventLogStopWhenFull, true),
        MODULE_FIELD(SmsEnabled, true),
        MODULE_FIELD(AllowAnswer, true),
        MODULE_FIELD(SpnConversionMethod, 3),
        MODULE_FIELD(GsmPinUsed, true),
        MODULE_FIELD(PropertiesPinUsed, true),
        MODULE_FIELD(VinDiffEnabled, true),
        MODULE_FIELD(GsmPin, (std::array<char, 4>{'1', '2', '3', '4'})),
        MODULE_FIELD(PropertiesPin, (std::array<char, 4>{'9', '8', '\0', '7'})),
        Field{"FmiTexts",
              [](TModule& m) {
                  // FMI 0 changes in both languages and FMI 31 only in the second, which covers
                  // the first and last slots and both language columns.
                  m.FmiTexts[0] = {"Zu hoch", "Too high"};
                  m.FmiTexts[31][1] = "Nicht verfügbar";
              },
              [](const TModule& a, const TModule& b) { return a.FmiTexts == b.FmiTexts; }},
        MODULE_FIELD(SenderAddress, 0x31),
        MODULE_FIELD(BamId, 0xC767F800u),
        MODULE_FIELD(DtmId, 0xC75FF800u),
        MODULE_FIELD(Dm1Id, 0xE7F65000u),
        MODULE_FIELD(VinDiff, -1234),
    };
    return fields;
}

#undef MODULE_FIELD

TModule ModuleWithEveryFieldChanged(TModuleId id)
{
    TModule module(id);
    for (const Field& field : ChangeableFields())
        field.change(module);
    return module;
}

// The fields HVQ and WYK8 records share, spelled as MODULE_FIELD names them.
const std::set<std::string> MasterBlock = {"CycleTime",     "GsmPinUsed",           "GsmPin",
                                           "PropertiesPinUsed", "PropertiesPin", "ErrorLogStopWhenFull",
                                           "EventLogStopWhenFull", "SmsEnabled"};

// a is taken by value, so the caller's set is left unchanged and the union is returned.
std::set<std::string> Join(std::set<std::string> a, const std::set<std::string>& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

// The fields a record carries beyond type and number, by module type.
std::set<std::string> CarriedFields(uint8_t type)
{
    // Serial number and versions are in every record. Any type not listed below, HZ2 among them,
    // keeps only these.
    const std::set<std::string> common = {"SerialNumber", "HardwareVersion", "SoftwareVersion", "Name1", "Name2"};
    switch (type) {
    case mtHVQ:
        return Join(Join(common, MasterBlock), {"AllowAnswer"});
    case mtGJA2:
        return Join(common, {"DitherFrequency", "PwmFrequency"});
    case mtWYK8:
        return Join(Join(common, MasterBlock), {"DitherFrequency", "PwmFrequency"});
    case mtGJF2:
        // Among all types, only GJF2 keeps SenderAddress, J1939Used and the FMI texts.
        return Join(common, {"DitherFrequency", "DitherFrequencyB", "PwmFrequency", "SpnConversionMethod", "BamId",
                             "DtmId", "Dm1Id", "SenderAddress", "J1939Used", "FmiTexts"});
    case mtWYK2:
        return Join(common, {"PwmFrequency", "DitherFrequencyB", "CycleTime", "VinDiffEnabled", "VinDiff"});
    default:
        return common;
    }
}

// Little-endian bytes of a record, built by hand.
class RecordBytes {
public:
    RecordBytes& U8(uint8_t v)
    {
        bytes_.push_back(v);
        return *this;
    }
    // Low byte first: U16(0x1234) appends 0x34, 0x12, and U32 appends its low word before its high
    // word.
    RecordBytes& U16(uint16_t v) { return U8(static_cast<uint8_t>(v)).U8(static_cast<uint8_t>(v >> 8)); }
    RecordBytes& U32(uint32_t v) { return U16(static_cast<uint16_t>(v)).U16(static_cast<uint16_t>(v >> 16)); }
    RecordBytes& Text(const std::string& ansi)
    {
        // The bytes go in unchanged, followed by a closing NUL, so callers pass text already in
        // the record's single-byte encoding.
        bytes_.insert(bytes_.end(), ansi.begin(), ansi.end());
        return U8(0);
    }
    // A fixed field of the older generation: length byte and size characters.
    RecordBytes& Short(const std::string& ansi, size_t size)
    {
        // ansi must be no longer than size. With size 15, each name takes 16 bytes in all.
        U8(static_cast<uint8_t>(ansi.size()));
        bytes_.insert(bytes_.end(), ansi.begin(), ansi.end());
        bytes_.insert(bytes_.end(), size - ansi.size(), 'x'); // bytes beyond the length are not text
        return *this;
    }
    RecordBytes& Fill(size_t count, uint8_t value)
    {
        bytes_.insert(bytes_.end(), count, value);
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// The common start of a current-generation record.
RecordBytes CurrentStart(uint8_t type, uint32_t number)
{
    RecordBytes r;
    // The start is the type byte, the number as 32 bits, serial 77, hardware version 1.2, software
    // version 3.4, and "One" and "Two", each NUL-terminated: 21 bytes, after which the type's own
    // block follows.
    r.U8(type).U32(number).U32(77).U8(1).U8(2).U8(3).U8(4).Text("One").Text("Two");
    return r;
}

} // namespace

TEST_F(ModuleTest, CreateGivesTheDefaults)
{
    // 0x0201 reads as type 2 (GJA) in the high byte and number 1 in the low byte.
    const TModule module(0x0201);
    EXPECT_EQ(module.ModuleType, mtGJA);
    EXPECT_EQ(module.ModuleNumber, 1);
    EXPECT_EQ(module.GetId(), 0x0201);
    EXPECT_EQ(module.GetCaptionFor(0), "GJA-A1");
    EXPECT_EQ(module.GetFullCaptionFor(0), "VEXA GJA-A1");
    EXPECT_EQ(module.SerialNumber, 0u);
    EXPECT_EQ(module.HardwareVersion, TVersion(0, 0));
    EXPECT_EQ(module.SoftwareVersion, TVersion(0, 0));
    EXPECT_EQ(module.FmiTexts[0][0], "Above normal, most severe");
    EXPECT_EQ(module.FmiTexts[0][1], "Above normal, most severe");
    EXPECT_EQ(module.FmiTexts[31][0], "Not available");
    EXPECT_EQ(module.FmiTexts[31][1], "Not available");
    EXPECT_EQ(module.DitherFrequency, 100);
    EXPECT_EQ(module.DitherFrequencyB, 100);
    EXPECT_EQ(module.PwmFrequency, 100);
    EXPECT_EQ(module.CycleTime, 50);
    EXPECT_EQ(module.SpnConversionMethod, 1);
    EXPECT_EQ(module.SenderAddress, 39);
    EXPECT_EQ(module.BamId, 0xE767F800u);
    EXPECT_EQ(module.DtmId, 0xE75FF800u);
    EXPECT_EQ(module.Dm1Id, 0xC7F65000u);
    EXPECT_EQ(module.GsmPin, (std::array<char, 4>{}));
    EXPECT_FALSE(module.J1939Used || module.ErrorLogStopWhenFull || module.EventLogStopWhenFull ||
                 module.SmsEnabled || module.AllowAnswer || module.GsmPinUsed || module.PropertiesPinUsed ||
                 module.VinDiffEnabled);
    EXPECT_EQ(module.VinDiff, 0);
    EXPECT_EQ(module.ApplInfo, nullptr);
}

TEST_F(ModuleTest, SetIdOfNoModule)
{
    TModule module(0x0201);
    // -1 gives no module: type mtNone and number 255, so GetId returns 0x0BFF.
    module.SetId(-1);
    EXPECT_EQ(module.ModuleType, mtNone);
    EXPECT_EQ(module.ModuleNumber, 255);
    EXPECT_EQ(module.GetId(), 11 * 256 + 255);
    // A later SetId replaces both parts: 0x0A00 is type 10, WYK2, with number 0.
    module.SetId(0x0A00);
    EXPECT_EQ(module.ModuleType, mtWYK2);
    EXPECT_EQ(module.ModuleNumber, 0);
}

TEST_F(ModuleTest, AssignCopiesEverythingButTheOwner)
{
    const TModule source = ModuleWithEveryFieldChanged(0x0823);
    TModule target(0x0000);
    // The pointer is only compared, never followed, so the target's own address serves as an owner
    // value.
    auto* const owner = reinterpret_cast<TApplInfo*>(&target); // any address stands for an owner
    target.SetApplInfo(owner);
    // Assign takes the id and every field from source but leaves ApplInfo as it was.
    target.Assign(source);
    EXPECT_EQ(target.ApplInfo, owner);
    EXPECT_EQ(target.GetId(), 0x0823);
    for (const Field& field : ChangeableFields())
        EXPECT_TRUE(field.same(target, source)) << field.name;
    // Clearing the owner matches source's null owner, so the whole-module comparison covers every
    // other field.
    target.ApplInfo = nullptr;
    EXPECT_EQ(target, source);
}

TEST_F(ModuleTest, NamesAndCaptionsFollowNameDisplay)
{
    TModule module(0x0000);
    module.Name1 = "Crane";
    module.Name2 = "Kran";
    struct Case {
        uint8_t nameDisplay;
        uint8_t defaultLanguage;
        const char* caption;
    };
    // NameDisplay 0 always shows Name1 and 1 always shows Name2. Both 2 and 7 follow the language
    // argument: 0 gives Name1 and 1 gives Name2.
    for (const Case& c : {Case{0, 0, "HVQ: Crane"}, Case{0, 1, "HVQ: Crane"}, Case{1, 0, "HVQ: Kran"},
                          Case{1, 1, "HVQ: Kran"}, Case{2, 0, "HVQ: Crane"}, Case{2, 1, "HVQ: Kran"},
                          Case{7, 0, "HVQ: Crane"}, Case{7, 1, "HVQ: Kran"}}) {
        NameDisplay = c.nameDisplay;
        EXPECT_EQ(module.GetCaptionFor(c.defaultLanguage), c.caption) << int(c.nameDisplay) << int(c.defaultLanguage);
    }
    NameDisplay = 1;
    EXPECT_EQ(module.GetFullCaptionFor(0), "VEXA HVQ: Kran");
    module.Name2.clear();
    // With NameDisplay 1 and Name2 empty, the caption is the bare type name and does not fall back
    // to Name1.
    EXPECT_EQ(module.GetCaptionFor(0), "HVQ");
    EXPECT_EQ(module.GetFullCaptionFor(0), "VEXA HVQ");
}

TEST_F(ModuleTest, RecordRoundTripPerModuleType)
{
    for (uint8_t type = 0; type < ModuleTypeCount; ++type) {
        SCOPED_TRACE(ModuleTypeNames[type]);
        // Number 0x22 travels in the 32-bit number field and must come back in the id.
        const TModule written = ModuleWithEveryFieldChanged(MakeModuleId(type, 0x22));
        // Writing and reading at WriteFormatVersion means every optional block of the current
        // format is present.
        const TModule read = ReadRecord(WrittenRecord(written), WriteFormatVersion);
        const TModule defaults(MakeModuleId(type, 0x22));
        EXPECT_EQ(read.GetId(), written.GetId());
        const std::set<std::string> carried = CarriedFields(type);
        for (const Field& field : ChangeableFields()) {
            // Fields a type's record does not keep must read back as defaults, not as the changed
            // values that were written.
            if (carried.count(field.name))
                EXPECT_TRUE(field.same(read, written)) << field.name << " was not carried";
            else
                EXPECT_TRUE(field.same(read, defaults)) << field.name << " should keep its default";
        }
    }
}

TEST_F(ModuleTest, RecordLayoutOfAGja)
{
    TModule module(0x0201);
    module.SerialNumber = 0x01020304;
    module.HardwareVersion = TVersion(1, 2);
    module.SoftwareVersion = TVersion(3, 4);
    module.Name1 = "A";
    module.Name2 = "Ö";
    // Type 0x02, then number 1 as four bytes, serial 0x01020304 low byte first, hardware 1.2 and
    // software 3.4 as one byte each, then each name NUL-terminated, with Ö as the single byte
    // 0xD6. A GJA writes nothing more.
    const std::vector<uint8_t> expected = {0x02, 0x01, 0, 0, 0, 0x04, 0x03, 0x02, 0x01, 1, 2, 3, 4, 'A', 0, 0xD6, 0};
    EXPECT_EQ(WrittenRecord(module), expected);
}

TEST_F(ModuleTest, Gjf2IdentifiersAndSenderAddressByFormat)
{
    struct Case {
        TVersion format;
        bool identifiers;
        bool senderAddress;
    };
    // TVersion(3, 10) counts as later than 3.9: the identifiers appear from 3.3 and the sender
    // address from 3.10.
    for (const Case& c : {Case{TVersion(3, 2), false, false}, Case{TVersion(3, 3), true, false},
                          Case{TVersion(3, 9), true, false}, Case{TVersion(3, 10), true, true}}) {
        SCOPED_TRACE(c.format.GetText());
        RecordBytes r = CurrentStart(mtGJF2, 1);
        // GJF2 block: dither, second dither and PWM words, then the SPN method as 32 bits, the
        // identifiers and sender address as the format allows, the J1939 byte and the 32 pairs of
        // FMI texts.
        r.U16(200).U16(300).U16(400).U32(2);
        if (c.identifiers)
            r.U32(0x11111111).U32(0x22222222).U32(0x33333333);
        if (c.senderAddress)
            r.U32(0x44);
        r.U8(1);
        for (size_t fmi = 0; fmi < FmiCount; ++fmi)
            r.Text("L1 " + std::to_string(fmi)).Text("L2 " + std::to_string(fmi));

        const TModule m = ReadRecord(r.Bytes(), c.format);
        EXPECT_EQ(m.DitherFrequency, 200);
        EXPECT_EQ(m.DitherFrequencyB, 300);
        EXPECT_EQ(m.PwmFrequency, 400);
        EXPECT_EQ(m.SpnConversionMethod, 2);
        EXPECT_EQ(m.BamId, c.identifiers ? 0x11111111u : 0xE767F800u);
        EXPECT_EQ(m.DtmId, c.identifiers ? 0x22222222u : 0xE75FF800u);
        EXPECT_EQ(m.Dm1Id, c.identifiers ? 0x33333333u : 0xC7F65000u);
        // 0x27 is the default 39 that CreateGivesTheDefaults shows.
        EXPECT_EQ(m.SenderAddress, c.senderAddress ? 0x44 : 0x27);
        EXPECT_TRUE(m.J1939Used);
        EXPECT_EQ(m.FmiTexts[0][0], "L1 0");
        EXPECT_EQ(m.FmiTexts[31][1], "L2 31");
    }
}

TEST_F(ModuleTest, MasterBlockByFormat)
{
    struct Case {
        TVersion format;
        bool logHandling;
        bool sms;
        bool answer;
    };
    // The log flags start at 3.4, the SMS byte at 3.6 and AllowAnswer at 3.12, so the rows fall on
    // each side of each step.
    for (const Case& c : {Case{TVersion(3, 0), false, false, false}, Case{TVersion(3, 3), false, false, false},
                          Case{TVersion(3, 4), true, false, false}, Case{TVersion(3, 6), true, true, false},
                          Case{TVersion(3, 11), true, true, false}, Case{TVersion(3, 12), true, true, true}}) {
        SCOPED_TRACE(c.format.GetText());
        RecordBytes r = CurrentStart(mtHVQ, 0);
        // HVQ block: cycle time word, GSM pin flag byte and four pin bytes, then the properties
        // pin flag byte and four pin bytes. The optional bytes follow.
        r.U16(25).U8(1).U8('1').U8('2').U8('3').U8('4').U8(1).U8('5').U8('6').U8('7').U8('8');
        if (c.logHandling)
            r.U8(1).U8(1);
        if (c.sms)
            r.U8(1);
        if (c.answer)
            r.U8(1);
        // Each case's bytes end where its format ends, so ReadRecord's position check fails if the
        // reader skips a byte. A reader that expects a later byte runs out of input instead.
        const TModule m = ReadRecord(r.Bytes(), c.format);
        EXPECT_EQ(m.CycleTime, 25);
        EXPECT_TRUE(m.GsmPinUsed && m.PropertiesPinUsed);
        EXPECT_EQ(m.GsmPin, (std::array<char, 4>{'1', '2', '3', '4'}));
        EXPECT_EQ(m.PropertiesPin, (std::array<char, 4>{'5', '6', '7', '8'}));
        EXPECT_EQ(m.ErrorLogStopWhenFull, c.logHandling);
        EXPECT_EQ(m.EventLogStopWhenFull, c.logHandling);
        EXPECT_EQ(m.SmsEnabled, c.sms);
        EXPECT_EQ(m.AllowAnswer, c.answer);
    }
}

TEST_F(ModuleTest, Wyk2BlockByFormat)
{
    RecordBytes old = CurrentStart(mtWYK2, 0);
    // Before 3.11 a WYK2 record holds only the PWM word, so cycle time and the second frequency
    // stay at 50 and 100.
    old.U16(500);
    TModule m = ReadRecord(old.Bytes(), TVersion(3, 10));
    EXPECT_EQ(m.PwmFrequency, 500);
    EXPECT_EQ(m.CycleTime, 50);
    EXPECT_EQ(m.DitherFrequencyB, 100);

    RecordBytes current = CurrentStart(mtWYK2, 0);
    // From 3.11 the block adds the second frequency, cycle time, the VinDiff flag byte and VinDiff
    // as 32 bits. -5 is written as 0xFFFFFFFB and must read back signed.
    current.U16(500).U16(600).U16(10).U8(1).U32(static_cast<uint32_t>(-5));
    m = ReadRecord(current.Bytes(), TVersion(3, 11));
    EXPECT_EQ(m.PwmFrequency, 500);
    EXPECT_EQ(m.DitherFrequencyB, 600);
    EXPECT_EQ(m.CycleTime, 10);
    EXPECT_TRUE(m.VinDiffEnabled);
    EXPECT_EQ(m.VinDiff, -5);
}

TEST_F(ModuleTest, Hz2KeepsNoJ1939Settings)
{
    TModule hz2(MakeModuleId(mtHZ2, 0));
    hz2.SenderAddress = 0x50;
    hz2.J1939Used = true;
    hz2.FmiTexts[3][0] = "changed";
    const TModule read = ReadRecord(WrittenRecord(hz2), WriteFormatVersion);
    const TModule defaults(MakeModuleId(mtHZ2, 0));
    // HZ2 writes none of the changed settings, so the module read back equals a fresh one in every
    // field.
    EXPECT_EQ(read, defaults);
}

TEST_F(ModuleTest, CurrentRecordOutsideTheTablesIsCorrupt)
{
    struct Case {
        uint8_t type;
        uint32_t number;
    };
    // Types 11 and 0x7F lie beyond the module types, and numbers 256 and 0xFFFFFFFF do not fit a
    // one-byte module number. Each must be rejected as a stream read error.
    for (const Case& c : {Case{11, 0}, Case{0x7F, 0}, Case{mtGJA, 256}, Case{mtGJA, 0xFFFFFFFF}}) {
        RecordBytes r = CurrentStart(c.type, c.number);
        EXPECT_THROW(ReadRecord(r.Bytes(), WriteFormatVersion), EStreamReadError) << int(c.type) << " " << c.number;
    }
}

TEST_F(ModuleTest, TruncatedCurrentRecordIsAShortRead)
{
    const std::vector<uint8_t> bytes = WrittenRecord(ModuleWithEveryFieldChanged(MakeModuleId(mtGJF2, 0)));
    // The cuts fall at the very start, inside the number, inside Name1 and one byte before the
    // end. Each must raise EStreamReadError, so ReadRecord's position check is never reached.
    for (size_t size : {size_t{0}, size_t{3}, size_t{20}, bytes.size() - 1}) {
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_THROW(ReadRecord(cut, WriteFormatVersion), EStreamReadError) << size;
    }
}

namespace {

// An older-generation record as files of the given format hold it.
std::vector<uint8_t> OldRecord(TVersion format, uint8_t type, int32_t trailingWord = 0)
{
    // atLeast compares against major × 100 + minor, so format 2.7 gives 207: at least 2.5 but not
    // 2.8.
    const auto atLeast = [&](unsigned major, unsigned minor) { return format.GetNumber() >= major * 100 + minor; };
    RecordBytes r;
    // Type byte, number as one byte (0x21), serial, two version pairs and two names as a length
    // byte plus 15 characters: 42 bytes, the whole record of format 1.15.
    r.U8(type).U8(0x21).U32(1234).U8(1).U8(5).U8(2).U8(7).Short("Name one", 15).Short("Name two", 15);
    // From 2.11 the master block comes first: cycle time word, pin flag and four pin bytes, then
    // the properties pin flag and four bytes.
    if (atLeast(2, 11))
        r.U16(40).U8(1).U8('4').U8('3').U8('2').U8('1').U8(0).U8('0').U8('0').U8('0').U8('0');
    // Dither starts at 1.18, the second dither at 2.3, PWM at 1.25 and the 32-bit SPN method at
    // 2.16, so a 2.2 record has PWM but no second dither.
    if (atLeast(1, 18))
        r.U16(210);
    if (atLeast(2, 3))
        r.U16(220);
    if (atLeast(1, 25))
        r.U16(230);
    if (atLeast(2, 16))
        r.U32(4);
    // From 2.3 a J1939 byte follows. Before 2.7 it is followed by 26 filler bytes, and from 2.5 by
    // the 32 pairs of 26-byte FMI texts, 1664 bytes in all. Before 2.8 the record ends with a
    // 32-bit word.
    if (atLeast(2, 3)) {
        r.U8(1);
        if (!atLeast(2, 7))
            r.Fill(26, 0xCC);
        if (atLeast(2, 5))
            for (size_t fmi = 0; fmi < FmiCount; ++fmi)
                r.Short("A" + std::to_string(fmi), 25).Short("B" + std::to_string(fmi), 25);
        if (!atLeast(2, 8))
            r.U32(static_cast<uint32_t>(trailingWord));
    }
    return r.Bytes();
}

TModule ReadOld(const std::vector<uint8_t>& bytes, TVersion format)
{
    ReadFormatVersion = format;
    TSeqReader reader(bytes);
    TModule module(-1);
    module.ReadOldFormat(reader);
    // The older reader must also stop exactly at the last byte.
    EXPECT_EQ(reader.Position(), bytes.size()) << "record not read to its end";
    return module;
}

} // namespace

TEST_F(ModuleTest, OlderRecordByFormat)
{
    struct Case {
        TVersion format;
        size_t size;
        bool master;
        bool dither;
        bool ditherB;
        bool pwm;
        bool spn;
        bool j1939;
        bool fmi;
    };
    // The sizes follow from OldRecord: 2.4 is 42 + 2 + 2 + 2 + 1 + 26 + 4 = 79. From there 2.5
    // adds the FMI texts, 2.7 drops the filler (53), 2.8 drops the trailing word (49), 2.11 adds
    // the 12-byte master block and 2.16 the 4-byte SPN method.
    const std::vector<Case> cases = {
        {TVersion(1, 15), 42, false, false, false, false, false, false, false},
        {TVersion(1, 18), 44, false, true, false, false, false, false, false},
        {TVersion(2, 2), 46, false, true, false, true, false, false, false},
        {TVersion(2, 4), 79, false, true, true, true, false, true, false},
        {TVersion(2, 5), 79 + 1664, false, true, true, true, false, true, true},
        {TVersion(2, 7), 53 + 1664, false, true, true, true, false, true, true},
        {TVersion(2, 8), 49 + 1664, false, true, true, true, false, true, true},
        {TVersion(2, 11), 61 + 1664, true, true, true, true, false, true, true},
        {TVersion(2, 16), 65 + 1664, true, true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format.GetText());
        const std::vector<uint8_t> bytes = OldRecord(c.format, mtGJF2);
        EXPECT_EQ(bytes.size(), c.size);
        const TModule m = ReadOld(bytes, c.format);
        // GJF2 (type 8) is in the high byte and the one-byte number 0x21 in the low byte.
        EXPECT_EQ(m.GetId(), 0x0821);
        EXPECT_EQ(m.SerialNumber, 1234u);
        EXPECT_EQ(m.HardwareVersion, TVersion(1, 5));
        EXPECT_EQ(m.SoftwareVersion, TVersion(2, 7));
        EXPECT_EQ(m.Name1, "Name one");
        EXPECT_EQ(m.Name2, "Name two");
        EXPECT_EQ(m.CycleTime, c.master ? 40 : 50);
        // The older layout keeps the master block even for a GJF2, though a current GJF2 record
        // does not carry it.
        EXPECT_EQ(m.GsmPinUsed, c.master);
        EXPECT_EQ(m.GsmPin, c.master ? (std::array<char, 4>{'4', '3', '2', '1'}) : (std::array<char, 4>{}));
        EXPECT_EQ(m.PropertiesPin, c.master ? (std::array<char, 4>{'0', '0', '0', '0'}) : (std::array<char, 4>{}));
        EXPECT_EQ(m.DitherFrequency, c.dither ? 210 : 100);
        EXPECT_EQ(m.DitherFrequencyB, c.ditherB ? 220 : 100);
        EXPECT_EQ(m.PwmFrequency, c.pwm ? 230 : 100);
        EXPECT_EQ(m.SpnConversionMethod, c.spn ? 4 : 1);
        EXPECT_EQ(m.J1939Used, c.j1939);
        EXPECT_EQ(m.FmiTexts[0][0], c.fmi ? "A0" : "Above normal, most severe");
        EXPECT_EQ(m.FmiTexts[31][1], c.fmi ? "B31" : "Not available");
        // Never set by an older record.
        EXPECT_FALSE(m.ErrorLogStopWhenFull || m.EventLogStopWhenFull || m.SmsEnabled || m.AllowAnswer);
        // Identifiers and sender address have no place in an older record, so they keep their
        // defaults.
        EXPECT_EQ(m.BamId, 0xE767F800u);
        EXPECT_EQ(m.SenderAddress, 0x27);
    }
}

TEST_F(ModuleTest, OlderRecordTrailingWordMustNotBePositive)
{
    for (TVersion format : {TVersion(2, 4), TVersion(2, 7)}) {
        // A zero or negative trailing word is accepted, while a positive one makes the read fail
        // with EReadError.
        EXPECT_NO_THROW(ReadOld(OldRecord(format, mtGJA, -7), format));
        EXPECT_THROW(ReadOld(OldRecord(format, mtGJA, 1), format), EReadError);
    }
}

TEST_F(ModuleTest, TruncatedOlderRecordIsAReadError)
{
    const TVersion format(2, 16);
    const std::vector<uint8_t> bytes = OldRecord(format, mtWYK8);
    // A cut at 1 keeps only the type byte, 10 ends after the versions and 60 ends right after the
    // PWM word. The last cut drops the final byte of the last FMI text.
    for (size_t size : {size_t{1}, size_t{10}, size_t{60}, bytes.size() - 1}) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        ReadFormatVersion = format;
        TSeqReader reader(cut);
        TModule module(-1);
        EXPECT_THROW(module.ReadOldFormat(reader), EReadError) << size;
    }
}

TEST_F(ModuleTest, OlderRecordWithTypeOutsideTheTableIsCorrupt)
{
    // Type 11 is just past the last module type and 200 is far beyond it; both count as a corrupt
    // record.
    EXPECT_THROW(ReadOld(OldRecord(TVersion(2, 16), 11), TVersion(2, 16)), EStreamReadError);
    EXPECT_THROW(ReadOld(OldRecord(TVersion(2, 16), 200), TVersion(2, 16)), EStreamReadError);
}
