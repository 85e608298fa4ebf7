// The checks of the module properties dialog's OK: the fields in their order
// into the scratch copy, the first refusal ending them, and whether anything
// the dialog edits changed.

#include "tool/modprops/ModulePropCheck.h"

#include "model/Module.h"
#include "model/ModuleTypes.h"

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// The dialog as it opens on a module: the copy taken, the fields filled.
struct Opened {
    explicit Opened(TModuleId id) : module(id), copy(0)
    {
        copy.Assign(module);
        input = ModulePropInputFor(module);
    }
    void Reopen()
    {
        copy.Assign(module);
        input = ModulePropInputFor(module);
    }
    TModulePropVerdict Ok() { return CollectModuleProps(module, copy, input); }

    TModule module;
    TModule copy;
    TModulePropInput input;
};

std::string OutOfRange(const std::string& caption, int low, int high)
{
    return caption + " is out of range. Must be within the range " + std::to_string(low) + " - " +
           std::to_string(high) + ".";
}

// Each module type from 0 up to ModuleTypeCount - 1 is opened and confirmed untouched. The verdict
// must be accepted, unchanged and without a new id, so the input filled from a module passes the
// checks back unchanged for every type.
TEST(ModulePropCheck, OkWithoutAnyChangeChangesNothing)
{
    for (uint8_t type = 0; type < ModuleTypeCount; ++type) {
        Opened dialog(MakeModuleId(type, 0));
        const TModulePropVerdict verdict = dialog.Ok();
        EXPECT_TRUE(verdict.accepted) << int(type) << verdict.message;
        EXPECT_FALSE(verdict.changed) << int(type);
        EXPECT_FALSE(verdict.newId) << int(type);
    }
}

// One frequency text typed for a type. field is a member pointer to where an accepted value lands,
// which for a WYK2 is the PWM frequency. stored is the value expected there and is not read when
// the text is refused.
struct FrequencyCase {
    uint8_t type;
    std::string text;
    bool accepted;
    uint16_t TModule::*field;
    uint16_t stored;
};

class DitherFrequency : public ::testing::TestWithParam<FrequencyCase> {};

TEST_P(DitherFrequency, IsCheckedAgainstTheTypesRange)
{
    const FrequencyCase c = GetParam();
    Opened dialog(MakeModuleId(c.type, 0));
    dialog.input.ditherFreq = c.text;
    const TModulePropVerdict verdict = dialog.Ok();
    EXPECT_EQ(verdict.accepted, c.accepted);
    if (!c.accepted) {
        EXPECT_EQ(verdict.field, mpfDitherFreq);
        // The expected caption and the top of the range depend on the type: a GJF2 names COUT-A,
        // and a WYK2 allows up to 400 Hz where the others stop at 150.
        const bool wyk2 = c.type == mtWYK2;
        const std::string caption = c.type == mtGJF2 ? "Dither frequency, COUT-A [Hz]" : "Dither frequency [Hz]";
        EXPECT_EQ(verdict.message, OutOfRange(caption, 25, wyk2 ? 400 : 150));
        return;
    }
    EXPECT_TRUE(verdict.changed);
    // Reads the accepted value through the member pointer, so one check serves both
    // DitherFrequency and PwmFrequency.
    EXPECT_EQ(dialog.copy.*c.field, c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    ByType, DitherFrequency,
    ::testing::Values(FrequencyCase{mtGJA2, "151", false, &TModule::DitherFrequency, 0},
                      FrequencyCase{mtGJA2, "150", true, &TModule::DitherFrequency, 150},
                      FrequencyCase{mtWYK8, "24", false, &TModule::DitherFrequency, 0},
                      FrequencyCase{mtGJF2, "151", false, &TModule::DitherFrequency, 0},
                      FrequencyCase{mtHZ2, "25", true, &TModule::DitherFrequency, 25},
                      // A WYK2's one field is its PWM frequency 1, up to 400 Hz.
                      FrequencyCase{mtWYK2, "400", true, &TModule::PwmFrequency, 400},
                      FrequencyCase{mtWYK2, "401", false, &TModule::PwmFrequency, 0}),
    [](const ::testing::TestParamInfo<FrequencyCase>& info) {
        // Names the instances from the ModuleTypeNames entry of the type, the text and "Hz". The
        // type/text pairs in the list differ pairwise, so no two names collide.
        return std::string(ModuleTypeNames[info.param.type]) + "_" + info.param.text + "Hz";
    });

// An HZ2 shows the COUT-B dither and the PWM fields, and both typed values reach the copy as a
// change.
TEST(ModulePropCheck, Hz2FrequenciesAreStoredAsAChange)
{
    Opened dialog(MakeModuleId(mtHZ2, 0));
    dialog.input.ditherFreqB = "120";
    dialog.input.pwmFreq = "2000";
    const TModulePropVerdict verdict = dialog.Ok();
    ASSERT_TRUE(verdict.accepted);
    EXPECT_TRUE(verdict.changed);
    EXPECT_EQ(dialog.copy.DitherFrequencyB, 120);
    EXPECT_EQ(dialog.copy.PwmFrequency, 2000);
}

TEST(ModulePropCheck, RefusedFieldsNameTheirCaption)
{
    struct Case {
        uint8_t type;
        std::string TModulePropInput::*text;
        std::string value;
        TModulePropField field;
        std::string message;
    };
    // Each row edits one input field through a member pointer and expects the refusal to name that
    // field with its caption. A text that is no number ("x", "") is "not valid". A number past
    // either end, as "-1" or "256", gets the range message instead.
    const Case cases[] = {
        {mtGJA2, &TModulePropInput::pwmFreq, "2001", mpfPwmFreq, OutOfRange("PWM frequency [Hz]", 25, 2000)},
        {mtGJF2, &TModulePropInput::ditherFreqB, "x", mpfDitherFreqB, "Dither frequency, COUT-B [Hz] is not valid."},
        {mtHVQ, &TModulePropInput::cycleTime, "19", mpfCycleTime, OutOfRange("System cycle time", 20, 100)},
        {mtWYK8, &TModulePropInput::cycleTime, "101", mpfCycleTime, OutOfRange("System cycle time", 20, 100)},
        {mtWYK8, &TModulePropInput::senderAddress, "256", mpfSenderAddress, OutOfRange("Source address", 0, 255)},
        {mtGJF2, &TModulePropInput::bam, "8", mpfBam, OutOfRange("BAM priority", 0, 7)},
        {mtHZ2, &TModulePropInput::dtm, "-1", mpfDtm, OutOfRange("DTM priority", 0, 7)},
        {mtGJF2, &TModulePropInput::dm1, "", mpfDm1, "DM1 priority is not valid."},
    };
    for (const Case& c : cases) {
        // A fresh dialog for each row, so the edited field is the only one that differs from the
        // module.
        Opened dialog(MakeModuleId(c.type, 0));
        dialog.input.*c.text = c.value;
        const TModulePropVerdict verdict = dialog.Ok();
        EXPECT_FALSE(verdict.accepted) << c.message;
        EXPECT_EQ(verdict.field, c.field) << c.message;
        EXPECT_EQ(verdict.message, c.message);
    }
}

TEST(ModulePropCheck, FirstRefusalEndsTheChecks)
{
    // The frequency comes before the cycle time: its refusal leaves the cycle time unread.
    Opened dialog(MakeModuleId(mtWYK8, 0));
    dialog.input.ditherFreq = "10";
    dialog.input.cycleTime = "80";
    const TModulePropVerdict verdict = dialog.Ok();
    EXPECT_EQ(verdict.field, mpfDitherFreq);
    // The copy still holds 50, not the typed 80, because the checks stopped at the frequency
    // before the cycle time was read into the copy.
    EXPECT_EQ(dialog.copy.CycleTime, 50);
}

TEST(ModulePropCheck, PrioritiesAreTheTopThreeBitsOverFixedRests)
{
    // GJF2 number 1 opens with BAM 7 and DM1 6 in the fields, taken from the top three bits of its
    // stored ids.
    Opened dialog(MakeModuleId(mtGJF2, 1));
    EXPECT_EQ(dialog.input.bam, "7");
    EXPECT_EQ(dialog.input.dm1, "6");
    dialog.input.bam = "3";
    dialog.input.dtm = "0";
    dialog.input.dm1 = "7";
    const TModulePropVerdict verdict = dialog.Ok();
    ASSERT_TRUE(verdict.accepted);
    EXPECT_TRUE(verdict.changed);
    // The typed priorities sit in bits 31 to 29: 0x6767F800 >> 29 is 3, 0x075FF800 >> 29 is 0 and
    // 0xE7F65000 >> 29 is 7. The lower 29 bits are the fixed rest of each id.
    EXPECT_EQ(dialog.copy.BamId, 0x6767F800u);
    EXPECT_EQ(dialog.copy.DtmId, 0x075FF800u);
    EXPECT_EQ(dialog.copy.Dm1Id, 0xE7F65000u);
}

TEST(ModulePropCheck, PinCodesAreFourDigitsKeptAsTyped)
{
    struct Case {
        std::string text;
        std::string message;  // empty: accepted
    };
    // "+123", "-123" and " 123" are four characters but only three digits, and get the digit-count
    // message. "12ab" gets the not-valid message. Leading zeros, as in "0012", pass.
    const Case cases[] = {
        {"123", "PIN code must contain 4 digits."},
        {"12345", "PIN code must contain 4 digits."},
        {"", "PIN code must contain 4 digits."},
        {"+123", "PIN code must contain 4 digits."},
        {"-123", "PIN code must contain 4 digits."},
        {" 123", "PIN code must contain 4 digits."},
        {"12ab", "Properties PIN code is not valid."},
        {"0012", ""},
        {"9999", ""},
    };
    for (const Case& c : cases) {
        Opened dialog(MakeModuleId(mtHVQ, 0));
        dialog.input.pinUsed = true;
        dialog.input.pin = c.text;
        const TModulePropVerdict verdict = dialog.Ok();
        if (!c.message.empty()) {
            EXPECT_FALSE(verdict.accepted) << c.text;
            EXPECT_EQ(verdict.field, mpfPin) << c.text;
            EXPECT_EQ(verdict.message, c.message) << c.text;
            continue;
        }
        ASSERT_TRUE(verdict.accepted) << c.text;
        EXPECT_TRUE(verdict.changed);
        EXPECT_TRUE(dialog.copy.PropertiesPinUsed);
        EXPECT_EQ(PinText(dialog.copy.PropertiesPin), c.text);
        // An accepted PIN is given no write-back entry, so the field keeps the text exactly as
        // typed, zeros included.
        EXPECT_TRUE(verdict.writeBack.empty());
    }
}

TEST(ModulePropCheck, GsmPinOfAWyk8AndAnUncheckedBoxKeepsTheCode)
{
    Opened dialog(MakeModuleId(mtWYK8, 0));
    dialog.module.GsmPinUsed = true;
    dialog.module.GsmPin = PinFromText("4321");
    // The module itself is given an active GSM PIN, and reopening refills the copy and the fields
    // from it, so input.gsm shows the code.
    dialog.Reopen();
    EXPECT_EQ(dialog.input.gsm, "4321");
    dialog.input.gsmUsed = false;
    dialog.input.gsm.clear();
    // Unchecking the box with an empty text still passes: the copy turns the PIN off but keeps its
    // stored code 4321.
    TModulePropVerdict verdict = dialog.Ok();
    ASSERT_TRUE(verdict.accepted);
    EXPECT_TRUE(verdict.changed);
    EXPECT_FALSE(dialog.copy.GsmPinUsed);
    EXPECT_EQ(PinText(dialog.copy.GsmPin), "4321");

    // Ok wrote only to the copy, so the reopened module still has its box checked, and a two-digit
    // code is refused.
    dialog.Reopen();
    dialog.input.gsm = "12";
    verdict = dialog.Ok();
    EXPECT_EQ(verdict.field, mpfGsm);
    EXPECT_EQ(verdict.message, "PIN code must contain 4 digits.");
}

TEST(ModulePropCheck, OtherPageBoxesAndAllowAnswerOnAnHvqOnly)
{
    Opened hvq(MakeModuleId(mtHVQ, 0));
    // On an HVQ the three boxes of the Other page and the allow-answer box all reach the copy.
    hvq.input.errorLogStop = hvq.input.eventLogStop = hvq.input.smsEnabled = hvq.input.allowAnswer = true;
    ASSERT_TRUE(hvq.Ok().changed);
    EXPECT_TRUE(hvq.copy.ErrorLogStopWhenFull && hvq.copy.EventLogStopWhenFull && hvq.copy.SmsEnabled);
    EXPECT_TRUE(hvq.copy.AllowAnswer);

    Opened wyk8(MakeModuleId(mtWYK8, 0));
    // A WYK8 ignores allowAnswer: setting it is no change, and the copy keeps false.
    wyk8.input.allowAnswer = true;
    EXPECT_FALSE(wyk8.Ok().changed);
    EXPECT_FALSE(wyk8.copy.AllowAnswer);
}

TEST(ModulePropCheck, ConversionMethodOfAGjf2AndNotOfAWyk8)
{
    Opened gjf2(MakeModuleId(mtGJF2, 0));
    EXPECT_EQ(gjf2.input.convMethodIndex, 0);
    // The combo index is one below the stored method: index 2 stores SpnConversionMethod 3.
    gjf2.input.convMethodIndex = 2;
    ASSERT_TRUE(gjf2.Ok().changed);
    EXPECT_EQ(gjf2.copy.SpnConversionMethod, 3);

    Opened wyk8(MakeModuleId(mtWYK8, 0));
    // A WYK8's combo shows index 3 while its stored method is 1, and confirming is no change: the
    // copy keeps 1, so the combo is not read for this type.
    EXPECT_EQ(wyk8.input.convMethodIndex, 3);
    EXPECT_FALSE(wyk8.Ok().changed);
    EXPECT_EQ(wyk8.copy.SpnConversionMethod, 1);
}

TEST(ModulePropCheck, EveryEditedFieldCountsAsAChange)
{
    // An HZ2's own comparison covers only its id and names; the dialog's covers all it edits.
    Opened names(MakeModuleId(mtHZ2, 0));
    names.input.name2 = "Kran";
    EXPECT_TRUE(names.Ok().changed);
    EXPECT_EQ(names.copy.Name2, "Kran");

    Opened fmi(MakeModuleId(mtHZ2, 0));
    // The FMI texts are edited in the copy directly rather than through input. The check still
    // finds them different from the module's.
    fmi.copy.FmiTexts[5][1] = "Strom zu hoch";
    EXPECT_TRUE(fmi.Ok().changed);

    Opened sender(MakeModuleId(mtHZ2, 0));
    sender.input.senderAddress = "40";
    EXPECT_TRUE(sender.Ok().changed);
    EXPECT_EQ(sender.copy.SenderAddress, 40);
}

TEST(ModulePropCheck, OnlyFmiTextsChangedIsAChange)
{
    Opened dialog(MakeModuleId(mtGJF2, 2));
    dialog.copy.FmiTexts[0][0] = "Oil pressure high";
    const TModulePropVerdict verdict = dialog.Ok();
    ASSERT_TRUE(verdict.accepted);
    EXPECT_TRUE(verdict.changed);
    EXPECT_EQ(dialog.copy.FmiTexts[0][0], "Oil pressure high");
}

TEST(ModulePropCheck, AnOfferedAddressMovesTheModule)
{
    Opened dialog(MakeModuleId(mtGJA, 1));
    EXPECT_EQ(dialog.input.addressIndex, 1);
    // Number 1 opens on combo index 1. Choosing index 3 gives newId GJA 3 and counts as a change.
    dialog.input.addressIndex = 3;
    const TModulePropVerdict verdict = dialog.Ok();
    ASSERT_TRUE(verdict.accepted);
    EXPECT_TRUE(verdict.changed);
    ASSERT_TRUE(verdict.newId);
    EXPECT_EQ(*verdict.newId, MakeModuleId(mtGJA, 3));
    // The copy keeps its id: storing moves the module.
    EXPECT_EQ(dialog.copy.GetId(), MakeModuleId(mtGJA, 1));
}

TEST(ModulePropCheck, NoAddressWithoutAnOfferedOne)
{
    // An HZ2 and an HVB are offered no address; a module beyond the list keeps its own.
    for (TModuleId id : {MakeModuleId(mtHZ2, 0), MakeModuleId(mtHVB, 0), MakeModuleId(mtGJA, 33)}) {
        Opened dialog(id);
        EXPECT_EQ(dialog.input.addressIndex, -1);
        const TModulePropVerdict verdict = dialog.Ok();
        EXPECT_TRUE(verdict.accepted);
        EXPECT_FALSE(verdict.newId);
        EXPECT_FALSE(verdict.changed);
    }
}

TEST(ModulePropCheck, AcceptedNumbersAreWrittenBackInTheirOwnForm)
{
    Opened dialog(MakeModuleId(mtHVQ, 0));
    // "070" is accepted as 70, and writeBack pairs the cycle-time field with the text "70" to show
    // in place of what was typed.
    dialog.input.cycleTime = "070";
    const TModulePropVerdict verdict = dialog.Ok();
    ASSERT_TRUE(verdict.accepted);
    ASSERT_EQ(verdict.writeBack.size(), 1u);
    EXPECT_EQ(verdict.writeBack[0].first, mpfCycleTime);
    EXPECT_EQ(verdict.writeBack[0].second, "70");
    EXPECT_EQ(dialog.copy.CycleTime, 70);
}

TEST(ModulePropCheck, CaptionsLoseTheirAccelerator)
{
    EXPECT_EQ(CaptionWithoutAccelerator("Dither &frequency, COUT-B [Hz]"), "Dither frequency, COUT-B [Hz]");
    // "&&" is an escaped ampersand and becomes one "&". A lone "&" marks the accelerator and is
    // dropped.
    EXPECT_EQ(CaptionWithoutAccelerator("Salt && pepper"), "Salt & pepper");
    EXPECT_EQ(CaptionWithoutAccelerator("Source address"), "Source address");
}

} // namespace
