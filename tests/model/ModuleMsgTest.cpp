// The module messages: where each field lies for each module type, what a
// master of an older protocol leaves out, and replies that are too short or
// belong to another module.

#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/IDPMsg.h"
#include "model/Module.h"
#include "model/ModuleMsg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vexa;

namespace {

// A module of the type with every field away from its default.
TModule Filled(uint8_t type)
{
    // HVQ, WYK8, WYK2 and HZ2 get module number 0 and every other type gets number 2. The id built
    // here is what word 0 of each message must carry.
    TModule m(MakeModuleId(type, type == mtHVQ || type == mtWYK8 || type == mtWYK2 || type == mtHZ2 ? 0 : 2));
    m.Name1 = "Boom";
    m.Name2 = "Ausleger";
    m.DitherFrequency = 210;
    m.DitherFrequencyB = 320;
    m.PwmFrequency = 430;
    m.CycleTime = 20;
    m.J1939Used = true;
    m.ErrorLogStopWhenFull = true;
    m.EventLogStopWhenFull = true;
    m.SmsEnabled = true;
    m.AllowAnswer = true;
    m.SpnConversionMethod = 3;
    m.GsmPinUsed = true;
    m.PropertiesPinUsed = true;
    m.VinDiffEnabled = true;
    m.GsmPin = {'1', '2', '3', '4'};
    m.PropertiesPin = {'9', '8', '7', '6'};
    // The three identifiers are distinct 32-bit patterns, so a GJF2 message shows whether each
    // long lands in its own slot.
    m.BamId = 0x12345678;
    m.DtmId = 0x9ABCDEF0;
    m.Dm1Id = 0x0F0F0F0F;
    // The value is negative, so WYK2's long must keep its sign.
    m.VinDiff = -1234;
    return m;
}

TIDPMsg Put(const TModule& m)
{
    TIDPMsg msg;
    m.PutToMsg(msg);
    return msg;
}

// Runs fn and returns the message of the ECommError it raises; any other exception passes through.
// If nothing is raised, it returns a marker that no expected message equals, so the EXPECT_EQ
// fails and shows a readable value.
std::string ErrorOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const ECommError& e) {
        return e.Message();
    }
    return "(nothing raised)";
}

} // namespace

TEST(ModuleMsgTest, DataLengthOfEachType)
{
    // Every message starts with the id word at 0 and two 16-byte name slots at 2 and 18, so a type
    // that carries nothing else has 34 bytes. GJA2's 38 adds two words. WYK2's 46 adds three
    // words, a flag word and a long.
    const std::vector<std::pair<uint8_t, uint16_t>> rows = {
        {mtHVQ, 54}, {mtGJA2, 38}, {mtWYK8, 58}, {mtGJF2, 56}, {mtWYK2, 46},
        {mtHVB, 34}, {mtGJA, 34},  {mtGJE, 34},  {mtNuv, 34},  {mtGJH, 34}, {mtHZ2, 34}};
    for (auto [type, length] : rows) {
        const TIDPMsg msg = Put(Filled(type));
        EXPECT_EQ(msg.GetCommand(), cmdModule);
        EXPECT_EQ(msg.GetDataLength(), length) << int(type);
        EXPECT_EQ(msg.GetWord(0), Filled(type).GetId());
        EXPECT_EQ(msg.GetString(2), "Boom");
        EXPECT_EQ(msg.GetString(18), "Ausleger");
    }
}

TEST(ModuleMsgTest, HvqLayoutCarriesAllowAnswerInTheHighByteOfTheSmsWord)
{
    TModule m = Filled(mtHVQ);
    // With SMS on and AllowAnswer off, bytes 52 and 53 differ, so the test can tell which byte
    // holds which flag.
    m.SmsEnabled = true;
    m.AllowAnswer = false;
    TIDPMsg msg = Put(m);
    // From offset 34 HVQ has the cycle time word, the GSM pin flag word, pin bytes 38 to 41, the
    // properties pin flag word at 42 with its bytes at 44, and the log flag words at 48 and 50.
    // SMS follows at byte 52 and AllowAnswer at byte 53, for 54 bytes in all.
    EXPECT_EQ(msg.GetWord(34), 20);
    EXPECT_EQ(msg.GetWord(36), 1);          // flag word
    EXPECT_EQ(msg.GetByte(38), '1');
    EXPECT_EQ(msg.GetByte(41), '4');
    EXPECT_EQ(msg.GetWord(42), 1);
    EXPECT_EQ(msg.GetByte(44), '9');
    EXPECT_EQ(msg.GetWord(48), 1);
    EXPECT_EQ(msg.GetWord(50), 1);
    EXPECT_EQ(msg.GetByte(52), 1);
    EXPECT_EQ(msg.GetByte(53), 0);          // AllowAnswer, not the SMS word's high byte
    m.AllowAnswer = true;
    EXPECT_EQ(Put(m).GetByte(53), 1);
}

TEST(ModuleMsgTest, OffsetsOfTheOtherTypes)
{
    // WYK8 puts dither at 34 and PWM at 36 ahead of the HVQ-like block. This moves cycle time to
    // 38 and the pins to 42 and 48, and leaves the SMS flag as a word at 56; WYK8 has no
    // AllowAnswer byte.
    const TIDPMsg wyk8 = Put(Filled(mtWYK8));
    EXPECT_EQ(wyk8.GetWord(34), 210);
    EXPECT_EQ(wyk8.GetWord(36), 430);
    EXPECT_EQ(wyk8.GetWord(38), 20);
    EXPECT_EQ(wyk8.GetByte(42), '1');
    EXPECT_EQ(wyk8.GetByte(48), '9');
    EXPECT_EQ(wyk8.GetWord(56), 1);

    // After the word at 34, GJF2 holds the second dither at 36, PWM at 38, the J1939 flag word at
    // 40 and the SPN method word at 42, then the BAM, DTM and DM1 identifiers as longs at 44, 48
    // and 52.
    const TIDPMsg gjf2 = Put(Filled(mtGJF2));
    EXPECT_EQ(gjf2.GetWord(36), 320);
    EXPECT_EQ(gjf2.GetWord(38), 430);
    EXPECT_EQ(gjf2.GetWord(40), 1);
    EXPECT_EQ(gjf2.GetWord(42), 3);
    // The casts compare as unsigned, since 0x9ABCDEF0 has its top bit set and GetLongInt yields
    // signed values, as the WYK2 check of -1234 shows.
    EXPECT_EQ(uint32_t(gjf2.GetLongInt(44)), 0x12345678u);
    EXPECT_EQ(uint32_t(gjf2.GetLongInt(48)), 0x9ABCDEF0u);
    EXPECT_EQ(uint32_t(gjf2.GetLongInt(52)), 0x0F0F0F0Fu);

    const TIDPMsg wyk2 = Put(Filled(mtWYK2));
    EXPECT_EQ(wyk2.GetWord(34), 430);   // PWM frequency 1
    EXPECT_EQ(wyk2.GetWord(36), 320);   // PWM frequency 2
    EXPECT_EQ(wyk2.GetWord(38), 20);
    EXPECT_EQ(wyk2.GetWord(40), 1);
    // VinDiff travels as a signed long at 42, which brings WYK2 to its 46 bytes.
    EXPECT_EQ(wyk2.GetLongInt(42), -1234);
}

// The fields each type carries in its module message, copied from one module to another.
static void CopyCarried(uint8_t type, const TModule& from, TModule& to)
{
    to.Name1 = from.Name1;
    to.Name2 = from.Name2;
    // This is the block HVQ and WYK8 share. WYK2 copies CycleTime on its own, and types that reach
    // default carry only the two names.
    auto pinsAndLogs = [&] {
        to.CycleTime = from.CycleTime;
        to.GsmPinUsed = from.GsmPinUsed;
        to.GsmPin = from.GsmPin;
        to.PropertiesPinUsed = from.PropertiesPinUsed;
        to.PropertiesPin = from.PropertiesPin;
        to.ErrorLogStopWhenFull = from.ErrorLogStopWhenFull;
        to.EventLogStopWhenFull = from.EventLogStopWhenFull;
        to.SmsEnabled = from.SmsEnabled;
    };
    switch (type) {
    case mtHVQ:
        pinsAndLogs();
        to.AllowAnswer = from.AllowAnswer;
        break;
    case mtWYK8:
        pinsAndLogs();
        to.DitherFrequency = from.DitherFrequency;
        to.PwmFrequency = from.PwmFrequency;
        break;
    case mtGJA2:
        to.DitherFrequency = from.DitherFrequency;
        to.PwmFrequency = from.PwmFrequency;
        break;
    case mtGJF2:
        to.DitherFrequency = from.DitherFrequency;
        to.DitherFrequencyB = from.DitherFrequencyB;
        to.PwmFrequency = from.PwmFrequency;
        to.J1939Used = from.J1939Used;
        to.SpnConversionMethod = from.SpnConversionMethod;
        to.BamId = from.BamId;
        to.DtmId = from.DtmId;
        to.Dm1Id = from.Dm1Id;
        break;
    case mtWYK2:
        to.PwmFrequency = from.PwmFrequency;
        to.DitherFrequencyB = from.DitherFrequencyB;
        to.CycleTime = from.CycleTime;
        to.VinDiffEnabled = from.VinDiffEnabled;
        to.VinDiff = from.VinDiff;
        break;
    default:
        break;
    }
}

TEST(ModuleMsgTest, EveryTypeReadsBackWhatItCarries)
{
    // read and expected both start as defaults with the sent id, so any field a type does not
    // carry must stay at its default for the whole-module comparison to hold.
    for (uint8_t type = 0; type < ModuleTypeCount; ++type) {
        const TModule sent = Filled(type);
        TModule read(sent.GetId());
        read.GetFromMsg(Put(sent), TVersion(6, 2));
        TModule expected(sent.GetId());
        CopyCarried(type, sent, expected);
        EXPECT_EQ(read, expected) << int(type);
    }
}

TEST(ModuleMsgTest, WideValuesComeBackAsTheMasterKeepsThem)
{
    TModule sent = Filled(mtWYK2);
    sent.VinDiff = -5'000'000;   // fits 24 bits
    TModule read(sent.GetId());
    read.GetFromMsg(Put(sent), TVersion(6, 2));
    EXPECT_EQ(read.VinDiff, -5'000'000);

    TModule gjf2 = Filled(mtGJF2);
    gjf2.SpnConversionMethod = 0x1FFFF;   // only the low 16 bits travel
    TModule back(gjf2.GetId());
    back.GetFromMsg(Put(gjf2), TVersion(6, 2));
    // Only the low word, 0xFFFF, survives, and it reads back as 65535.
    EXPECT_EQ(back.SpnConversionMethod, 0xFFFF);
}

TEST(ModuleMsgTest, MastersBefore602LeaveTheLateFieldsAlone)
{
    struct Row {
        uint8_t type;
        uint16_t shortLength;   // what such a master sends
    };
    // Each short length ends where the late fields begin: HVQ's log flags at 48, WYK8's at 52 and
    // GJF2's BAM identifier at 44. Those fields and everything after them keep a fresh module's
    // values.
    for (Row row : {Row{mtHVQ, 48}, Row{mtWYK8, 52}, Row{mtGJF2, 44}}) {
        for (TVersion protocol : {TVersion(6, 0), TVersion(6, 1)}) {
            TIDPMsg msg = Put(Filled(row.type));
            msg.SetDataLength(row.shortLength);
            TModule read(Filled(row.type).GetId());
            read.GetFromMsg(msg, protocol);
            const TModule defaults(read.GetId());
            EXPECT_EQ(read.Name1, "Boom");
            EXPECT_EQ(read.ErrorLogStopWhenFull, defaults.ErrorLogStopWhenFull);
            EXPECT_EQ(read.EventLogStopWhenFull, defaults.EventLogStopWhenFull);
            EXPECT_EQ(read.SmsEnabled, defaults.SmsEnabled);
            EXPECT_EQ(read.AllowAnswer, defaults.AllowAnswer);
            EXPECT_EQ(read.BamId, defaults.BamId);
            EXPECT_EQ(read.DtmId, defaults.DtmId);
            EXPECT_EQ(read.Dm1Id, defaults.Dm1Id);
            // The GSM pin flag lies before the cut for HVQ and WYK8, and the J1939 flag at 40 lies
            // before it for GJF2, so each type still reads the flag it carries; GJF2 carries no
            // pin flag.
            EXPECT_EQ(read.GsmPinUsed, row.type != mtGJF2);
            EXPECT_EQ(read.J1939Used, row.type == mtGJF2);
        }
        // From 6.02 the short form is too short.
        TIDPMsg msg = Put(Filled(row.type));
        msg.SetDataLength(row.shortLength);
        TModule read(Filled(row.type).GetId());
        // At 6.02 the same short message is rejected instead of being read in part.
        EXPECT_EQ(ErrorOf([&] { read.GetFromMsg(msg, TVersion(6, 2)); }), "Invalid data");
    }
}

TEST(ModuleMsgTest, ShortRepliesAreInvalidDataAndChangeNothing)
{
    // m is a copy of original, so the final comparison shows that no rejected reply changed any
    // field.
    const TModule original = Filled(mtGJA2);
    TModule m = original;

    TIDPMsg module = Put(Filled(mtGJA2));
    // This is one byte below GJA2's 38.
    module.SetDataLength(37);
    EXPECT_EQ(ErrorOf([&] { m.GetFromMsg(module, TVersion(6, 2)); }), "Invalid data");

    TIDPMsg form(static_cast<uint16_t>(cmdFirstModuleForm + int(mtGJA2)));
    form.SetDataLength(36);
    EXPECT_EQ(ErrorOf([&] { m.GetFromFormMsg(form); }), "Invalid data");

    TIDPMsg info(cmdModuleInfo);
    // The info reply needs 12 bytes for the serial and versions alone, and 44 when the name slots
    // at 12 and 28 are read too, so 11 and 43 each fall one byte short.
    info.SetDataLength(11);
    EXPECT_EQ(ErrorOf([&] { m.GetInfoFromMsg(info, false); }), "Invalid data");
    info.SetDataLength(43);
    EXPECT_EQ(ErrorOf([&] { m.GetInfoFromMsg(info, true); }), "Invalid data");

    TIDPMsg texts;
    original.PutFmiTextsToMsg(texts, 0);
    // A full FMI text message is 836 bytes: a 4-byte header and 32 slots of 26 bytes. 835 is one
    // byte short.
    texts.SetDataLength(835);
    EXPECT_EQ(ErrorOf([&] { m.GetFmiTextsFromMsg(texts, 0); }), "Invalid data");
    EXPECT_EQ(m, original);
}

TEST(ModuleMsgTest, AReplyForAnotherModuleOrLanguageIsInvalidData)
{
    const TModule other = Filled(mtGJF2);
    // Same type as other but number 3 against Filled's 2, so the ids differ.
    TModule m(MakeModuleId(mtGJF2, 3));
    const TModule before = m;
    EXPECT_EQ(ErrorOf([&] { m.GetFromMsg(Put(other), TVersion(6, 2)); }), "Invalid data");

    TIDPMsg texts;
    // The texts carry m's own id, so only the language differs from what each read asks for.
    m.PutFmiTextsToMsg(texts, 1);
    EXPECT_EQ(ErrorOf([&] { m.GetFmiTextsFromMsg(texts, 0); }), "Invalid data");
    EXPECT_EQ(ErrorOf([&] { m.GetFmiTextsFromMsg(texts, 2); }), "Invalid data");
    EXPECT_EQ(m, before);
}

TEST(ModuleMsgTest, InfoReplyGivesSerialVersionsAndOldMastersNames)
{
    TIDPMsg info(cmdModuleInfo);
    // Info reply layout: serial as a long at 2, hardware version in bytes 6 and 7, software
    // version in bytes 10 and 11, and the names as OEM strings at 12 and 28, for 44 bytes in all.
    info.SetLongInt(2, 700123);
    info.SetByte(6, 2);
    info.SetByte(7, 5);
    info.SetByte(10, 120);   // not a version byte: reads as 0
    info.SetByte(11, 7);
    info.SetOemString(12, "Kran");
    info.SetOemString(28, "Crane");
    info.SetDataLength(44);
    TModule m(MakeModuleId(mtHVB, 0));
    // Without the names flag only the serial and versions are taken, and Name1 keeps the empty
    // name the module was built with.
    m.GetInfoFromMsg(info, false);
    EXPECT_EQ(m.SerialNumber, 700123u);
    EXPECT_EQ(m.HardwareVersion, TVersion(2, 5));
    EXPECT_EQ(m.SoftwareVersion, TVersion(0, 7));
    EXPECT_EQ(m.Name1, "");
    m.GetInfoFromMsg(info, true);
    EXPECT_EQ(m.Name1, "Kran");
    EXPECT_EQ(m.Name2, "Crane");
}

TEST(ModuleMsgTest, TextsStayInTheirSlots)
{
    TModule m = Filled(mtGJA2);
    // Nineteen characters do not fit the 16-byte slot, which keeps 15 characters and its NUL.
    m.Name1 = "Überlänge Name eins";   // 19 characters
    m.Name2 = "Zwei";
    m.FmiTexts[31][1] = std::string(30, 'x');
    const TIDPMsg msg = Put(m);
    // Code page 850 on the wire: Ü is 0x9A, ä is 0x84.
    EXPECT_EQ(msg.GetByte(2), 0x9A);
    // ä is the sixth character, so it lands at 2 + 5 = 7.
    EXPECT_EQ(msg.GetByte(7), 0x84);
    EXPECT_EQ(msg.GetByte(17), 0);            // the slot keeps its NUL
    EXPECT_EQ(msg.GetString(18), "Zwei");
    TModule read(m.GetId());
    read.GetFromMsg(msg, TVersion(6, 2));
    // The name read back is the first 15 characters, cut just after "Name ".
    EXPECT_EQ(read.Name1, "Überlänge Name ");

    TIDPMsg texts;
    m.PutFmiTextsToMsg(texts, 1);
    EXPECT_EQ(texts.GetDataLength(), 836);
    // FMI 31's slot starts at 4 + 26 × 31 = 810. Its 30 characters are cut to 25, and the last
    // byte of the 26-byte slot stays free for the NUL.
    EXPECT_EQ(texts.GetString(4 + 26 * 31), std::string(25, 'x'));
    read.GetFmiTextsFromMsg(texts, 1);
    EXPECT_EQ(read.FmiTexts[31][1], std::string(25, 'x'));
    EXPECT_EQ(read.FmiTexts[0][1], m.FmiTexts[0][1]);
}

TEST(ModuleMsgTest, ASlotWithoutItsNulDoesNotRunIntoTheNextField)
{
    TIDPMsg msg = Put(Filled(mtGJA));
    // Bytes 2 to 33 cover both 16-byte name slots, leaving a NUL in neither.
    for (uint16_t i = 2; i < 34; ++i)
        msg.SetByte(i, 'A');
    TModule m(Filled(mtGJA).GetId());
    m.GetFromMsg(msg, TVersion(6, 2));
    // Each name stops at 15 characters instead of reading on into the next slot or past byte 33.
    EXPECT_EQ(m.Name1, std::string(15, 'A'));
    EXPECT_EQ(m.Name2, std::string(15, 'A'));
}
