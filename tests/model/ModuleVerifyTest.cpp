// Verify of a module read back from the master: the first different field is
// named, fields the master does not keep (or that do not matter while a flag is
// off) are passed over, and neither module changes.

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/Exceptions.h"
#include "model/Module.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace vexa;

namespace {

// VerifyText runs sent.Verify(read) and turns the outcome into text: "(equal)" when no
// EVerifyError is thrown, otherwise the exception's message. The copies taken before the call let
// the two EXPECT_EQ checks catch a change Verify makes to either module. An exception of any other
// type is not caught here and fails the test.
std::string VerifyText(const TModule& sent, const TModule& read)
{
    const TModule sentBefore = sent;
    const TModule readBefore = read;
    // Each expected error in these tests starts with "Verify error, module", so this marker cannot
    // be mistaken for one.
    std::string text = "(equal)";
    try {
        sent.Verify(read);
    } catch (const EVerifyError& e) {
        text = e.Message();
    }
    EXPECT_EQ(sent, sentBefore);
    EXPECT_EQ(read, readBefore);
    return text;
}

// A Row is one table entry: the module type, the change made to the read-back copy, and the suffix
// expected after the caption.
struct Row {
    uint8_t type;
    std::function<void(TModule&)> change;
    std::string field;   // "" when the change passes
};

// WithPinsUsed builds module number 0 of the type with both PIN flags and the VIN diff flag set.
// Fields compared only under those flags are then in play, while the PIN codes and VinDiff keep
// their defaults so that a row changing one of them stands out.
TModule WithPinsUsed(uint8_t type)
{
    TModule m(MakeModuleId(type, 0));
    m.GsmPinUsed = true;
    m.PropertiesPinUsed = true;
    m.VinDiffEnabled = true;
    m.Name1 = "Kran";
    return m;
}

} // namespace

// A module compared with itself must pass for every type from 0 to ModuleTypeCount − 1; the type
// number is streamed so a failure names it.
TEST(ModuleVerifyTest, EqualModulesOfEveryTypePass)
{
    for (uint8_t type = 0; type < ModuleTypeCount; ++type) {
        const TModule m = WithPinsUsed(type);
        EXPECT_EQ(VerifyText(m, m), "(equal)") << int(type);
    }
}

// Rows with an empty field show that a field one type compares may be passed over by another. For
// example, CycleTime passes on mtGJA but is named "Cycle time" on mtHVQ, and AllowAnswer is named
// on mtHVQ but passes on mtWYK8. The same member can also carry different names per type:
// DitherFrequencyB is "PWM frequency 2" on mtWYK2 and "Dither frequency B" on mtGJF2.
TEST(ModuleVerifyTest, TheFirstDifferenceIsNamed)
{
    const std::vector<Row> rows = {
        {mtGJA, [](TModule& m) { m.SetId(MakeModuleId(mtGJA, 1)); }, ": Id"},
        {mtGJA, [](TModule& m) { m.Name1 = "kran"; }, ": Name 1"},
        {mtGJA, [](TModule& m) { m.Name2 = "x"; }, ": Name 2"},
        {mtGJA, [](TModule& m) { m.CycleTime = 7; }, ""},
        {mtHVQ, [](TModule& m) { m.SerialNumber = 5; m.SoftwareVersion = TVersion(2, 0); }, ""},
        {mtHVQ, [](TModule& m) { m.CycleTime = 7; }, ": Cycle time"},
        {mtHVQ, [](TModule& m) { m.GsmPinUsed = false; }, ": GSM PIN code used"},
        {mtHVQ, [](TModule& m) { m.GsmPin[3] = '9'; }, ": GSM PIN code"},
        {mtHVQ, [](TModule& m) { m.PropertiesPinUsed = false; }, ": Properties PIN code used"},
        {mtHVQ, [](TModule& m) { m.PropertiesPin[0] = '9'; }, ": Properties PIN code"},
        {mtHVQ, [](TModule& m) { m.ErrorLogStopWhenFull = true; }, ": Log error stop"},
        {mtHVQ, [](TModule& m) { m.EventLogStopWhenFull = true; }, ": Log event stop"},
        {mtHVQ, [](TModule& m) { m.SmsEnabled = true; }, ": SMS enabled"},
        {mtHVQ, [](TModule& m) { m.AllowAnswer = true; }, ": Allow answer"},
        {mtHVQ, [](TModule& m) { m.PwmFrequency = 1; }, ""},
        {mtWYK8, [](TModule& m) { m.DitherFrequency = 1; }, ": Dither frequency"},
        {mtWYK8, [](TModule& m) { m.PwmFrequency = 1; }, ": PWM frequency"},
        {mtWYK8, [](TModule& m) { m.CycleTime = 1; }, ": Cycle time"},
        {mtWYK8, [](TModule& m) { m.GsmPin[0] = 'x'; }, ": GSM PIN code"},
        {mtWYK8, [](TModule& m) { m.SmsEnabled = true; }, ": SMS enabled"},
        {mtWYK8, [](TModule& m) { m.AllowAnswer = true; }, ""},
        {mtWYK2, [](TModule& m) { m.PwmFrequency = 1; }, ": PWM frequency 1"},
        {mtWYK2, [](TModule& m) { m.DitherFrequencyB = 1; }, ": PWM frequency 2"},
        {mtWYK2, [](TModule& m) { m.CycleTime = 1; }, ": Cycle time"},
        {mtWYK2, [](TModule& m) { m.VinDiffEnabled = false; }, ": VIN diff enabled"},
        {mtWYK2, [](TModule& m) { m.VinDiff = 3; }, ": VIN diff"},
        {mtGJA2, [](TModule& m) { m.DitherFrequency = 1; }, ": Dither frequency"},
        {mtGJA2, [](TModule& m) { m.PwmFrequency = 1; }, ": PWM frequency"},
        {mtGJF2, [](TModule& m) { m.DitherFrequency = 1; }, ": Dither frequency A"},
        {mtGJF2, [](TModule& m) { m.DitherFrequencyB = 1; }, ": Dither frequency B"},
        {mtGJF2, [](TModule& m) { m.PwmFrequency = 1; }, ": PWM frequency"},
        {mtGJF2, [](TModule& m) { m.SpnConversionMethod = 4; }, ": SPN conversion method"},
        {mtGJF2, [](TModule& m) { m.BamId = 1; }, ": BAM"},
        {mtGJF2, [](TModule& m) { m.DtmId = 1; }, ": DTM"},
        {mtGJF2, [](TModule& m) { m.Dm1Id = 1; }, ": DM1"},
        {mtGJF2, [](TModule& m) { m.J1939Used = true; }, ": J1939 used"},
        {mtGJF2, [](TModule& m) { m.FmiTexts[17][0] = "x"; }, ": FMI text 1"},
        {mtGJF2, [](TModule& m) { m.FmiTexts[31][1] = "x"; }, ": FMI text 2"},
        {mtGJF2, [](TModule& m) { m.SenderAddress = 3; }, ""},   // no J1939 output channel
        {mtHZ2, [](TModule& m) { m.FmiTexts[0][0] = "x"; }, ""},
        // The order: the first of two differences is named.
        {mtGJF2, [](TModule& m) { m.J1939Used = true; m.BamId = 1; }, ": BAM"},
        {mtHVQ, [](TModule& m) { m.AllowAnswer = true; m.Name2 = "y"; }, ": Name 2"},
    };
    for (const Row& row : rows) {
        const TModule sent = WithPinsUsed(row.type);
        // read starts as an exact copy, so the only difference Verify can find is the one the
        // row's change makes.
        TModule read = sent;
        row.change(read);
        const std::string expected =
            row.field.empty() ? "(equal)" : "Verify error, module " + sent.GetCaption() + row.field;
        EXPECT_EQ(VerifyText(sent, read), expected) << int(row.type) << row.field;
    }
}

TEST(ModuleVerifyTest, UnusedPinCodesAndVinDiffAreNotCompared)
{
    // These modules are built without WithPinsUsed, so the PIN and VIN diff flags keep a fresh
    // module's values. The changed PIN codes and VinDiff are then expected to pass for each of the
    // three types.
    for (uint8_t type : {mtHVQ, mtWYK8, mtWYK2}) {
        TModule sent(MakeModuleId(type, 0));
        TModule read = sent;
        read.GsmPin = {'1', '1', '1', '1'};
        read.PropertiesPin = {'2', '2', '2', '2'};
        read.VinDiff = 99;
        EXPECT_EQ(VerifyText(sent, read), "(equal)") << int(type);
    }
    // The module as sent decides: a read-back with its flag set still differs in the flag.
    TModule sent(MakeModuleId(mtHVQ, 0));
    TModule read = sent;
    read.GsmPinUsed = true;
    EXPECT_EQ(VerifyText(sent, read), "Verify error, module " + sent.GetCaption() + ": GSM PIN code used");
}

TEST(ModuleVerifyTest, SenderAddressCountsOnlyWithJ1939Outputs)
{
    // A fresh TApplInfo for each kind means each of the three channel kinds alone must make the
    // sender address count. The same read copy passes before AddChannel and is named "Sender
    // address" after it.
    for (uint8_t kind : {ctJAOUT, ctJDOUT, ctJGAS}) {
        TApplInfo appl;
        TModule* master = appl.AddModule(MakeModuleId(mtHVQ, 0));
        // ASSERT_NE ends the test here if AddModule gives no module, before any null pointer could
        // be used.
        ASSERT_NE(master, nullptr);
        TModule* gjf2 = appl.AddModule(MakeModuleId(mtGJF2, 0));
        ASSERT_NE(gjf2, nullptr);
        TModule read = *gjf2;
        read.SenderAddress = 0x31;
        EXPECT_EQ(VerifyText(*gjf2, read), "(equal)");

        auto channel = std::make_unique<TChannel>(kind);
        channel->ModuleType = mtGJF2;
        channel->ModuleNumber = 0;
        appl.AddChannel(std::move(channel));
        EXPECT_EQ(VerifyText(*gjf2, read), "Verify error, module " + gjf2->GetCaption() + ": Sender address")
            << int(kind);
    }
}

TEST(ModuleVerifyTest, TextsAreComparedAsTheirSlotsCarryThem)
{
    // The sent module's texts are cut to their slots (15 and 25 characters)
    // and converted to code page 850 (an en dash travels as "?").
    TModule sent(MakeModuleId(mtGJF2, 1));
    sent.Name1 = "Motorsteuerung links";
    sent.Name2 = "Links \xE2\x80\x93 Motor";
    sent.FmiTexts[4][0] = std::string(40, 'F');
    sent.FmiTexts[9][1] = "Druck \xC3\xBC" "ber Bereich \xE2\x80\x93 hoch";
    TModule read = sent;
    // "Motorsteuerung links" is 20 characters; its first 15 are "Motorsteuerung" with the
    // following space, which is what the read copy holds.
    read.Name1 = "Motorsteuerung ";
    read.Name2 = "Links ? Motor";
    // The 40-character FMI text is cut to its 25-character slot.
    read.FmiTexts[4][0] = std::string(25, 'F');
    // Only the en dash becomes "?"; the bytes before it reach the read copy unchanged.
    read.FmiTexts[9][1] = "Druck \xC3\xBC" "ber Bereich ? hoch";
    EXPECT_EQ(VerifyText(sent, read), "(equal)");
    // What travels still has to come back.
    read.FmiTexts[4][0] = std::string(24, 'F');
    EXPECT_EQ(VerifyText(sent, read), "Verify error, module " + sent.GetCaption() + ": FMI text 1");
}
