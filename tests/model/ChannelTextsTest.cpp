/*
 * Checks how a channel turns its fields into the texts shown to the user: names and units chosen
 * by the global NameDisplay and the application's default language, tags and index texts, pin and
 * location texts per module type, state and message texts, formatted values and default units.
 * Most tests add their channels to a ChannelTable so each channel can reach its application. A few
 * use a loose TChannel to show what happens without one. Measured values count 256 steps per unit,
 * as the case 24 * 256 + 128 for 24.5 shows.
 */
#include "ChannelTable.h"

#include "model/Channel.h"
#include "model/ChannelPins.h"
#include "model/DigObject.h"
#include "model/ModuleTypes.h"
#include "model/NameDisplay.h"

#include <gtest/gtest.h>

using namespace vexa;

namespace {

class ChannelTextsTest : public ::testing::Test {
protected:
    // NameDisplay is global and the tests change it, so it goes back to 0 after each test;
    // otherwise the next test would start in another display mode.
    void TearDown() override { NameDisplay = 0; }
    // The channels' application: channels added here find their language and the other channels
    // through it.
    ChannelTable appl;
};

} // namespace

TEST_F(ChannelTextsTest, NamesAndUnitsFollowTheChosenLanguage)
{
    TChannel& c = appl.Add(ctVIN, mtGJA, 1, 2);
    c.Name1 = "Pressure";
    c.Name2 = "Druck";
    c.Unit1 = "bar";
    c.Unit2 = "Bar";
    // display goes to the global NameDisplay and defaultLanguage to the table; name and
    // displayName are what GetName and GetDisplayName must return.
    struct Case { uint8_t display; uint8_t defaultLanguage; const char* name; const char* displayName; };
    // Per the rows, mode 0 gives Name1 and mode 1 gives Name2 whatever the language, mode 2 gives
    // the short tag, and mode 3 follows the language. The unit always follows the language and is
    // appended in brackets, e.g. mode 2 with language 1 gives the tag plus " [Bar]".
    const Case cases[] = {
        {0, 1, "Pressure", "Pressure [bar]"},
        {1, 0, "Druck", "Druck [Bar]"},
        {2, 0, "VIN-C:GJA-A1", "VIN-C:GJA-A1 [bar]"},
        {2, 1, "VIN-C:GJA-A1", "VIN-C:GJA-A1 [Bar]"},
        {3, 0, "Pressure", "Pressure [bar]"},
        {3, 1, "Druck", "Druck [Bar]"},
    };
    for (const Case& k : cases) {
        NameDisplay = k.display;
        appl.DefaultLanguage = k.defaultLanguage;
        EXPECT_EQ(c.GetName(), k.name) << int(k.display);
        EXPECT_EQ(c.GetDisplayName(), k.displayName) << int(k.display);
    }
    // With no unit the display name is the name alone, without empty brackets.
    c.Unit1.clear();
    NameDisplay = 0;
    EXPECT_EQ(c.GetDisplayName(), "Pressure");
}

TEST_F(ChannelTextsTest, TextsAskTheChannelsOwnApplicationFirst)
{
    // A second application with the opposite language, made current below, so any text taken from
    // the current application instead of the channel's own would show up.
    ChannelTable other;
    other.DefaultLanguage = 0;
    appl.DefaultLanguage = 1;
    TChannel& c = appl.Add(ctIMSG, mtHVQ, 0, 0, "");
    c.Name1 = "one";
    c.Name2 = "two";
    // Texts[8] is the F1 key text of the first language and Texts[11] that of the second, so the
    // second language's key texts sit three slots higher.
    c.Texts[8] = "Yes";
    c.Texts[11] = "Ja";
    NameDisplay = 5;
    CurrentApplicationGuard guard(&other);
    // Name2 comes from appl's language 1, not from other's language 0, although other is current.
    EXPECT_EQ(c.GetName(), "two");
    EXPECT_EQ(c.GetMessageStateText(2), "F1: Ja");
    // Objects of the channel find their channels in the channel's application.
    appl.Add(ctVIN, mtGJA, 0, 0, "Speed");
    // An object not attached to a channel looks its operand up in the current application, other,
    // which has no VIN channel, so it reports the channel undefined; asked through c, the same
    // operand resolves in appl to the VIN channel named Speed.
    TDigObject object;
    object.Operand2 = {TOperand::okChannel, MakeChannelId(ctVIN, mtGJA, 0, 0)};
    EXPECT_EQ(object.GetDescription(), "Channel undefined");
    EXPECT_EQ(c.GetObjectDescription(object, "."), "(Speed)");

    // A channel outside any table has no application and gives Name1 even though NameDisplay is
    // still 5.
    TChannel loose(ctIMSG);
    loose.Name1 = "one";
    loose.Name2 = "two";
    EXPECT_EQ(loose.GetName(), "one");
}

TEST_F(ChannelTextsTest, Tags)
{
    // A tag is the kind, the index text, then the module type with -A and the module number. In
    // these rows HVQ shows no module number, FP counts from 1 (9 gives 10) and COUT pairs a letter
    // with 1 or 2 (3 gives B2).
    EXPECT_EQ(appl.Add(ctVIN, mtGJA, 1, 2).GetShortTag(), "VIN-C:GJA-A1");
    EXPECT_EQ(appl.Add(ctMAC, mtHVQ, 0, 0).GetTag(), "MAC-A:HVQ");
    EXPECT_EQ(appl.Add(ctFP, mtHVQ, 0, 9).GetTag(), "FP-10:HVQ");
    EXPECT_EQ(appl.Add(ctCOUT, mtGJA, 0, 3).GetTag(), "COUT-B2:GJA-A0");
    EXPECT_EQ(appl.Add(ctDAC, mtNuv, 2, 1).GetTag(), "DAC-Y:Nuv-A2");
    TChannel loose(ctVIN);
    // With no module type the tag stops after the index text.
    loose.ModuleType = mtNone;
    EXPECT_EQ(loose.GetShortTag(), "VIN-A");

    // JLIC and MDGN tags are descriptive texts chosen by number, with "?" past the known numbers;
    // MDGN appends the module after a comma, and that part is empty for an unknown module type
    // such as 40.
    EXPECT_EQ(appl.Add(ctJLIC, mtGJF2, 0, 2).GetTag(), "Amber warning");
    EXPECT_EQ(appl.Add(ctJLIC, mtGJF2, 0, 4).GetTag(), "?");
    EXPECT_EQ(appl.Add(ctMDGN, mtGJA, 1, 2).GetTag(), "Reference voltage, GJA-A1");
    EXPECT_EQ(appl.Add(ctMDGN, mtHVQ, 0, 12).GetTag(), "?, HVQ");
    TChannel strange(ctMDGN);
    strange.ModuleType = 40;
    EXPECT_EQ(strange.GetTag(), "?, ");
}

TEST(ChannelIndexTexts, ByKind)
{
    struct Case { TChannelType kind; uint8_t number; const char* text; };
    // Rules the rows show: DAC counts X, Y, Z; paired outputs use number / 2 as the letter and
    // number % 2 + 1 as the digit (PWM 5 gives C2); FP counts from 1; VIN and SSC use a single
    // letter; IDC 200 is out of range and gives "?".
    const Case cases[] = {
        {ctDAC, 0, "X"},   {ctDAC, 2, "Z"},   {ctCOUT, 0, "A1"}, {ctCOUT, 1, "A2"}, {ctDOUT, 2, "B1"},
        {ctALRM, 1, "A2"}, {ctPWM, 5, "C2"},  {ctFP, 0, "1"},    {ctFP, 63, "64"},  {ctVIN, 0, "A"},
        {ctSSC, 7, "H"},   {ctIDC, 23, "X"},  {ctIDC, 200, "?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetChannelIndexText(c.kind, c.number), c.text) << ChannelKindAbbrevs[c.kind] << int(c.number);
}

TEST(ChannelPinsAndLocations, ByModuleType)
{
    // Pin text is connector:pin, with two pins joined by a slash. The location appends "(Pin
    // C...)" only when a pin is known, so rows past the module's pin row have neither. Even
    // numbers of paired outputs are Primary and odd ones Secondary.
    struct Case { TChannelType kind; TModuleType type; uint8_t moduleNumber, number; const char* pin; const char* location; };
    const Case cases[] = {
        {ctCOUT, mtGJA, 1, 1, "1:8", "GJA-A1, Current out A2 Secondary (Pin C1:8)"},
        {ctCOUT, mtGJA, 0, 0, "1:8", "GJA-A0, Current out A1 Primary (Pin C1:8)"},
        {ctCOUT, mtGJA2, 0, 0, "1:17/31", "GJA2-A0, Current out A1 Primary (Pin C1:17/31)"},
        {ctCOUT, mtGJA2, 0, 7, "1:25/39", "GJA2-A0, Current out D2 Secondary (Pin C1:25/39)"},
        {ctCOUT, mtWYK2, 0, 2, "1:12", "WYK2, Current out B1 Primary (Pin C1:12)"},
        {ctCOUT, mtHZ2, 0, 4, "", "HZ2, Current out C1 Primary"},  // beyond the row
        {ctVIN, mtGJE, 0, 9, "1:32", "GJE-A0, Voltage in J (Pin C1:32)"},
        {ctVIN, mtGJA, 0, 8, "", "GJA-A0, Voltage in I"},          // beyond the row
        {ctVIN, mtNuv, 3, 1, "2:11", "Nuv-A3, Voltage in B (Pin C2:11)"},
        {ctVIN, mtHZ2, 0, 9, "1:39", "HZ2, Voltage in J (Pin C1:39)"},
        {ctVIN, mtHVB, 0, 0, "", "HVB, Voltage in A"},
        {ctVIN, mtGJH, 0, 0, "", "GJH, Voltage in A"},
        {ctDIN, mtGJE, 0, 15, "1:41", "GJE-A0, Digital in P (Pin C1:41)"},
        {ctDIN, mtNuv, 0, 5, "2:6", "Nuv-A0, Digital in F (Pin C2:6)"},
        {ctDIN, mtNuv, 0, 6, "", "Nuv-A0, Digital in G"},
        {ctDIN, mtWYK8, 0, 9, "1:41", "WYK8, Digital in J (Pin C1:41)"},
        {ctFIN, mtHZ2, 0, 2, "1:22", "HZ2, Frequency in C (Pin C1:22)"},
        {ctFIN, mtWYK2, 0, 0, "", "WYK2, Frequency in A"},
        {ctDOUT, mtGJF2, 0, 11, "1:7", "GJF2-A0, Digital out F2 Secondary (Pin C1:7)"},
        {ctDOUT, mtNuv, 0, 1, "2:6", "Nuv-A0, Digital out A2 Secondary (Pin C2:6)"},
        {ctPWM, mtWYK8, 0, 4, "1:23/24", "WYK8, PWM out C1 Primary (Pin C1:23/24)"},
        {ctPWM, mtGJF2, 0, 1, "1:2/3", "GJF2-A0, PWM out A2 Secondary (Pin C1:2/3)"},
        {ctPWM, mtWYK2, 0, 3, "1:12", "WYK2, PWM out B2 Secondary (Pin C1:12)"},
        {ctEGAS, mtGJF2, 0, 0, "1:8/9", "GJF2-A0, E-Gas out A (Pin C1:8/9)"},
        {ctEPOS, mtHZ2, 0, 0, "1:21", "HZ2, E-Gas position A (Pin C1:21)"},
        {ctDFIN, mtWYK8, 0, 1, "1:9/12", "WYK8, Directional frequency in B (Pin C1:9/12)"},
        {ctPCNT, mtGJA2, 0, 0, "1:3/6", "GJA2-A0, Pulse counter in A (Pin C1:3/6)"},
        {ctALRM, mtHVQ, 0, 1, "", "HVQ, Alarm out A2 Secondary"},
        {ctMAC, mtHVQ, 0, 3, "", "HVQ, Math, analog D"},
    };
    for (const Case& c : cases) {
        // The location text labels any failure of either check in this row.
        SCOPED_TRACE(c.location);
        EXPECT_EQ(GetPinNumberText(c.kind, c.type, c.number), c.pin);
        EXPECT_EQ(GetChannelLocationText(c.kind, c.type, c.moduleNumber, c.number), c.location);
    }
    // The alarm pin is known to the check, not shown.
    EXPECT_EQ(ChannelPins(ctALRM, mtHVQ, 0), (TPinPair{1002, 0}));
    // ChannelPins returns a pair for the alarm output although its pin text above is empty. A
    // module without that pin, or an unknown module type such as 200, gives an empty pair.
    EXPECT_EQ(ChannelPins(ctALRM, mtWYK8, 1), (TPinPair{1037, 0}));
    EXPECT_EQ(ChannelPins(ctALRM, mtHVB, 0), (TPinPair{}));
    EXPECT_EQ(ChannelPins(ctVIN, 200, 0), (TPinPair{}));
}

TEST(ChannelPinsAndLocations, InternalChannels)
{
    // Nuv digital input 6 is internal, which matches its empty pin text above, while input 5 and
    // voltage input 6 are not.
    EXPECT_TRUE(IsInternalChannel(ctDIN, mtNuv, 6));
    EXPECT_FALSE(IsInternalChannel(ctDIN, mtNuv, 5));
    EXPECT_FALSE(IsInternalChannel(ctVIN, mtNuv, 6));
    EXPECT_TRUE(IsInternalChannel(ctVIN, mtGJH, 0));
    EXPECT_TRUE(IsInternalChannel(ctIDC, mtHVQ, 0));
    EXPECT_TRUE(IsInternalChannel(ctJDIN, mtGJF2, 0));
    // HVB has no internal channel of any of these kinds at number 0.
    for (TChannelType kind : {ctVIN, ctDIN, ctFIN, ctCOUT, ctDOUT, ctEGAS, ctALRM, ctDFIN, ctPWM, ctEPOS, ctPCNT})
        EXPECT_FALSE(IsInternalChannel(kind, mtHVB, 0)) << ChannelKindAbbrevs[kind];

    ChannelTable appl;
    // Internal digital channels read True and False, wired ones read High and Low; IDC is
    // internal, so it gives False.
    EXPECT_EQ(appl.Add(ctDIN, mtNuv, 0, 6).GetTrueText(), "True");
    EXPECT_EQ(appl.Add(ctDIN, mtNuv, 0, 5).GetTrueText(), "High");
    EXPECT_EQ(appl.Add(ctDIN, mtNuv, 0, 5).GetFalseText(), "Low");
    EXPECT_EQ(appl.Add(ctIDC, mtHVQ, 0, 5).GetFalseText(), "False");
    TChannel& cout = appl.Add(ctCOUT, mtGJA, 1, 1);
    EXPECT_EQ(cout.GetModuleAndPinText(), "VEXA GJA-A1,  (Pin C1:8)");
    EXPECT_EQ(cout.GetLocationText(), "GJA-A1, Current out A2 Secondary (Pin C1:8)");
    EXPECT_EQ(appl.Add(ctMAC, mtHVQ, 0, 1).GetModuleAndPinText(), "VEXA HVQ,  (Pin C)");
}

TEST_F(ChannelTextsTest, StateAndMessageStateTexts)
{
    TChannel& ssc = appl.Add(ctSSC, mtHVQ, 0, 0);
    ssc.StateNames[2] = "Drive";
    // State texts count from 1 (index 2 shows 3). The flag picks the plain form or the &-prefixed
    // one, and the parentheses mark a state whose activating list is empty.
    EXPECT_EQ(ssc.GetStateText(2, false), "(3: Drive)");
    EXPECT_EQ(ssc.GetStateText(2, true), "(&3: Drive)");
    // One activating object is enough to drop the parentheses.
    ssc.List(2, oltActivating).Objects.push_back(std::make_unique<TDigObject>());
    EXPECT_EQ(ssc.GetStateText(2, true), "&3: Drive");
    EXPECT_EQ(ssc.GetStateText(0, false), "(1)");
    // Any negative index gives state 0, None; index 8 and beyond give "?", so the valid indexes
    // are 0 to 7.
    EXPECT_EQ(ssc.GetStateText(-1, false), "0: None");
    EXPECT_EQ(ssc.GetStateText(-5, true), "&0: None");
    EXPECT_EQ(ssc.GetStateText(8, false), "?");
    EXPECT_EQ(ssc.GetStateText(1000, true), "?");

    TChannel& imsg = appl.Add(ctIMSG, mtHVQ, 0, 0);
    imsg.Texts[8] = "Stop";
    imsg.Texts[10] = "Go";
    // States 0 and 1 are Inactive and Active; 2 to 4 are F1 to F3 with the key texts from Texts[8]
    // to Texts[10], and an empty slot keeps its prefix; 5 is ESC; 6 and negative states give an
    // empty text.
    const char* expected[] = {"Inactive", "Active", "F1: Stop", "F2: ", "F3: Go", "ESC", ""};
    for (int state = 0; state < 7; ++state)
        EXPECT_EQ(imsg.GetMessageStateText(state), expected[state]);
    EXPECT_EQ(imsg.GetMessageStateText(-1), "");
    EXPECT_EQ(imsg.GetFKeyText(3), "");
}

TEST_F(ChannelTextsTest, ValueTexts)
{
    TChannel& vin = appl.Add(ctVIN, mtGJA, 0, 0);
    struct Case { int32_t fixed; const char* text; };
    // Magnitudes below 100 show two decimals and those from 100 up show none. 25599 is 99.996, so
    // it takes two decimals and rounds to "100.00"; -128 is -0.5.
    for (const Case c : {Case{25599, "100.00"}, Case{25600, "100"}, Case{-25600, "-100"}, Case{25344, "99.00"},
                         Case{-128, "-0.50"}, Case{256000, "1000"}, Case{0, "0.00"}}) {
        vin.MeasuredValue = c.fixed;
        EXPECT_EQ(vin.GetValueText("."), c.text) << c.fixed;
    }
    vin.MeasuredValue = 25599;  // 99.996
    EXPECT_NEAR(vin.GetMeasuredValue(), 99.996, 0.0001);

    TChannel& din = appl.Add(ctDIN, mtGJE, 0, 0);
    // A digital input shows its level text rather than the number.
    din.MeasuredInt = 1;
    EXPECT_EQ(din.GetValueText("."), "High");
    TChannel& ecnt = appl.Add(ctECNT, mtHVQ, 0, 0);
    // ECNT reads MeasuredInt and ignores MeasuredValue, both for the text and for the number.
    ecnt.MeasuredInt = -42;
    ecnt.MeasuredValue = 999;
    EXPECT_EQ(ecnt.GetValueText("."), "-42");
    EXPECT_EQ(ecnt.GetMeasuredValue(), -42);
    TChannel& fp = appl.Add(ctFP, mtHVQ, 0, 0);
    // 640 / 256 = 2.5; with Decimals off it rounds to 3.
    fp.MeasuredValue = 640;
    EXPECT_EQ(fp.GetValueText("."), "2.50");
    fp.Decimals = false;
    EXPECT_EQ(fp.GetValueText("."), "3");
    TChannel& ssc = appl.Add(ctSSC, mtHVQ, 0, 0);
    // SSC values are one-based states: 0 is None, 2 is state index 1 (in parentheses because it
    // has no objects), and 30 is out of range.
    ssc.MeasuredInt = 0;
    EXPECT_EQ(ssc.GetValueText("."), "0: None");
    ssc.MeasuredInt = 2;
    EXPECT_EQ(ssc.GetValueText("."), "(2)");
    ssc.MeasuredInt = 30;
    EXPECT_EQ(ssc.GetValueText("."), "?");
    TChannel& msc = appl.Add(ctMSC, mtHVQ, 0, 0);
    msc.MeasuredInt = 3;
    EXPECT_EQ(msc.GetValueText("."), "Mode 3");
    TChannel& imsg = appl.Add(ctIMSG, mtHVQ, 0, 0);
    imsg.MeasuredInt = 5;
    EXPECT_EQ(imsg.GetValueText("."), "ESC");
    TChannel& mdgn = appl.Add(ctMDGN, mtHVQ, 0, 1);  // supply voltage, one decimal
    // 24 * 256 + 128 is 24.5. The number of decimals depends on the diagnostic number, so number
    // 11 shows 12.25 as 12.
    mdgn.MeasuredValue = 24 * 256 + 128;
    EXPECT_EQ(mdgn.GetValueText("."), "24.5");
    TChannel& clock = appl.Add(ctMDGN, mtHVQ, 0, 9);  // real time clock, two decimals
    clock.MeasuredValue = 12 * 256 + 64;
    EXPECT_EQ(clock.GetValueText("."), "12.25");
    TChannel& beyond = appl.Add(ctMDGN, mtHVQ, 0, 11);
    beyond.MeasuredValue = 12 * 256 + 64;
    EXPECT_EQ(beyond.GetValueText("."), "12");

    // The error value is formatted like the measured value: -640 / 256 is -2.5.
    vin.ErrorValue = -640;
    EXPECT_EQ(vin.GetErrorValueText(), "-2.50");
}

// On screen the numbers take the user's decimal separator; texts of the
// application (a message text with a point) stay as they were written.
TEST_F(ChannelTextsTest, ValueTextsWithTheUsersSeparator)
{
    TChannel& vin = appl.Add(ctVIN, mtGJA, 0, 0);
    struct Case { int32_t fixed; const char* text; };
    // The separator only replaces the point inside formatted numbers: 7168 / 256 = 28 shows
    // "28,00", and a whole value of 100 shows no separator at all.
    for (const Case c : {Case{25599, "100,00"}, Case{25600, "100"}, Case{7168, "28,00"}, Case{-128, "-0,50"}}) {
        vin.MeasuredValue = c.fixed;
        EXPECT_EQ(vin.GetValueText(","), c.text) << c.fixed;
    }
    TChannel& fp = appl.Add(ctFP, mtHVQ, 0, 0);
    fp.Decimals = true;
    fp.MeasuredValue = 640;
    EXPECT_EQ(fp.GetValueText(","), "2,50");
    TChannel& mdgn = appl.Add(ctMDGN, mtHVQ, 0, 1);
    mdgn.MeasuredValue = 24 * 256 + 128;
    EXPECT_EQ(mdgn.GetValueText(","), "24,5");
    TChannel& imsg = appl.Add(ctIMSG, mtHVQ, 0, 0);
    imsg.Texts[10] = "Go.";
    imsg.MeasuredInt = 4;
    EXPECT_EQ(imsg.GetValueText(","), "F3: Go.");
    TChannel& ecnt = appl.Add(ctECNT, mtHVQ, 0, 0);
    ecnt.MeasuredInt = -1234;
    EXPECT_EQ(ecnt.GetValueText(","), "-1234");
}

TEST(ChannelDefaultUnits, ByKind)
{
    // Every kind is checked, so a kind given a default unit must be listed in this switch; all
    // others expect an empty unit.
    for (uint8_t kind = 0; kind < ChannelKindCount; ++kind) {
        const TChannel c(kind);
        std::string expected;
        switch (kind) {
        case ctDAC: case ctIAC: case ctPID: case ctCOUT: case ctEGAS: case ctPWM: case ctEPOS: case ctJGAS: case ctELD:
            expected = "%";
            break;
        case ctTMR: expected = "s"; break;
        case ctHCNT: expected = "h"; break;
        default: break;
        }
        EXPECT_EQ(c.GetDefaultUnit(), expected) << int(kind);
    }
}
