// The edge cases of the printed rows, one small application each, read back
// from the PDF as laid-out text.

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/Identities.h"
#include "model/Module.h"

#include "PdfTestSupport.h"
#include "PrintSamples.h"
#include "TempDir.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

using namespace vexa;
using namespace printtest;

namespace {

// One printed-row scenario: name labels failure messages, setUp adds channels to an application
// that already holds an HVQ module, every present pattern must match the PDF text somewhere and no
// absent pattern may match it.
struct TRowCase {
    const char* name;
    std::function<void(TApplInfo&)> setUp;
    std::vector<const char*> present;
    std::vector<const char*> absent;
};

// Appends count new objects to the list of one state and list type; the state is a zero-based
// index, so state 2 is printed as "3" in the multi-state cases below.
void AddObjects(TChannel& channel, int state, uint8_t listType, int count)
{
    for (int i = 0; i < count; ++i)
        channel.List(state, listType).Objects.push_back(CreateObjectForList(listType));
}

// Defaults to number 0 on the HVQ module with the name "Row", which is why the expectations look
// for "Row [rpm]" and similar; a case adding two channels of one kind passes its own numbers and
// names.
TChannel* Add(TApplInfo& appl, uint8_t kind, uint8_t moduleType = mtHVQ, uint8_t number = 0,
              const std::string& name = "Row")
{
    return AddChannel(appl, kind, moduleType, number, name);
}

const std::vector<TRowCase>& Cases()
{
    // Built once on the first call and kept for the whole run; the lambdas capture nothing, so
    // each case can run against any fresh application.
    static const std::vector<TRowCase> cases = {
        {"VIN without simulation and low alarm",
         [](TApplInfo& a) {
             TChannel* c = Add(a, ctVIN);
             // Only the high alarm is switched on: the low alarm keeps its default and must print
             // "No", while 3200 prints as 12.50, that is 3200 / 256.
             c->AlarmHighOn = true;
             c->AlarmHigh = 3200;
         },
         {R"(Sim:\s+No)", R"(Al\. low:\s+No)", R"(Al\. high:\s+12\.50)"}, {}},
        {"DIN simulated low", [](TApplInfo& a) { Add(a, ctDIN)->Simulated = true; }, {R"(Sim:\s+Low)"}, {"High"}},
        {"DIN simulated high",
         [](TApplInfo& a) {
             TChannel* c = Add(a, ctDIN);
             c->Simulated = true;
             // A nonzero simulated value prints "High"; the case before, with the default value,
             // must print "Low" and no "High" at all.
             c->SimValue = 7;
         },
         {R"(Sim:\s+High)"}, {}},
        {"J1939 lamp simulated false", [](TApplInfo& a) { Add(a, ctJLIC)->Simulated = true; }, {R"(Sim:\s+False)"}, {}},
        {"FIN on HVQ has no trigger level", [](TApplInfo& a) { Add(a, ctFIN); }, {R"(Adjustable:\s+No)"},
         {"trig level"}},
        {"FIN on GJA with low trigger",
         [](TApplInfo& a) {
             // The GJA module is added so the row can find it; on the HVQ module the row has no
             // trigger level cell at all.
             a.AddModule(MakeModuleId(mtGJA, 0));
             Add(a, ctFIN, mtGJA)->HighTrigpoint = false;
         },
         {"Low trig level"}, {}},
        {"COUT with four modes",
         [](TApplInfo& a) {
             TChannel* c = Add(a, ctCOUT);
             c->MultiMode = true;
             // One flag per mode: only the second is set, so "Mode 2 +Min" and an "Adjustable"
             // cell appear while modes 1, 3 and 4 are still listed.
             c->Adjustable = {false, true, false, false};
         },
         {"Mode 1", "Mode 2 +Min", "Adjustable", "Mode 3", "Mode 4", R"(Dither freq\.:\s+92)", "Fine ctrl"}, {}},
        {"COUT on WYK2",
         [](TApplInfo& a) {
             // AddModule hands back the new module, so its PWM frequency can be set here; the row
             // prints that module value and shows neither "Fine ctrl" nor any dither cell.
             a.AddModule(MakeModuleId(mtWYK2, 0))->PwmFrequency = 250;
             Add(a, ctCOUT, mtWYK2);
         },
         {R"(PWM freq:\s+250)"}, {"Fine ctrl", "Dither"}},
        {"COUT on GJA2 shows the module's dither frequency",
         [](TApplInfo& a) {
             // The dither frequency comes from the module, not from the channel: 140 here, against
             // 92 for the HVQ row of the four-mode case.
             a.AddModule(MakeModuleId(mtGJA2, 0))->DitherFrequency = 140;
             Add(a, ctCOUT, mtGJA2);
         },
         {R"(Dither freq\.:\s+140)"}, {}},
        {"COUT of a missing module",
         [](TApplInfo& a) { Add(a, ctCOUT, mtGJA2); },
         {R"(Dither freq\.:\s+-)", "Current out, GJA2"}, {}},
        {"PWM of a missing module", [](TApplInfo& a) { Add(a, ctPWM, mtGJA2); },
         {R"(PWM freq:\s+-)", R"(Min MR \[%\] \+:)", R"(Max MR \[%\] -:)"}, {}},
        {"PID with a constant P and no channels",
         [](TApplInfo& a) { Add(a, ctPID)->RegP = {TValueRec::vkConstant, 256}; },
         {"P: 256", "Enbl: True", "Cmd: -", "Fdbk: -", "Bipolar"}, {}},
        {"PID with its enabling channel",
         [](TApplInfo& a) {
             Add(a, ctDIN, mtHVQ, 1, "Enable");
             // The reference is built from the same kind, module type and number as the "Enable"
             // channel just added, so the row resolves it to that name instead of printing "True".
             Add(a, ctPID)->ChannelRef1 = MakeChannelId(ctDIN, mtHVQ, 0, 1);
         },
         {"Enbl: Enable"}, {"Enbl: True"}},
        {"FP without decimals, not adjustable",
         [](TApplInfo& a) {
             TChannel* c = Add(a, ctFP);
             c->Decimals = false;
             // With decimals off, 3136 (12.25 in 256ths) prints as "12 ", and the absent pattern
             // makes sure "12.25" never shows.
             c->ScaledMin = 3136;
         },
         {R"(Min:\s+12 )", R"(Step small:\s+-\s)", R"(Step large:\s+-\s)", R"(Adjustable:\s+No)"}, {R"(12\.25)"}},
        {"DOUT on GJA has no soft start or peak cells", [](TApplInfo& a) { Add(a, ctDOUT, mtGJA); },
         {R"(Delay on:\s+0)"}, {"Soft start", "Peak time", "Hold value"}},
        {"DOUT on GJA2 with soft start and peak-and-hold off",
         [](TApplInfo& a) {
             // With the module present and both features off, each of the three cells must show
             // "-".
             a.AddModule(MakeModuleId(mtGJA2, 0));
             Add(a, ctDOUT, mtGJA2);
         },
         {R"(Soft start:\s+-\s)", R"(Peak time:\s+-\s)", R"(Hold value:\s+-\s)"}, {}},
        {"DOUT on GJA2 with soft start and peak-and-hold on",
         [](TApplInfo& a) {
             a.AddModule(MakeModuleId(mtGJA2, 0));
             TChannel* c = Add(a, ctDOUT, mtGJA2);
             // The chained assignment switches on both soft start and peak-and-hold; the three
             // table entries then print as the plain numbers 35, 48 and 61.
             c->SoftStartOn = c->PeakTimeOn = true;
             c->CurrentTable[CurrentTableIndex::DoutSoftStart] = 35;
             c->CurrentTable[CurrentTableIndex::DoutPeakTime] = 48;
             c->CurrentTable[CurrentTableIndex::DoutHoldValue] = 61;
         },
         {R"(Soft start:\s+35)", R"(Peak time:\s+48)", R"(Hold value:\s+61)"}, {}},
        {"IAC with three controlling objects and a missing slope channel",
         [](TApplInfo& a) {
             TChannel* c = Add(a, ctIAC);
             // The list heading shows its combine setting: here "(x)" after "Controlling objects
             // +", while the multi-state DOUT case below expects "(and)" for its activating list.
             c->List(0, oltControllingPos).Combine = 0;
             AddObjects(*c, 0, oltControllingPos, 3);
             // Channel number 9 is never added, so the stop slope cannot be resolved and prints
             // "-", whereas the constant start slope prints its value 40.
             c->RetSlopePos = {TValueRec::vkChannel, MakeChannelId(ctVIN, mtHVQ, 0, 9)};
             c->AccSlopePos = {TValueRec::vkConstant, 40};
         },
         {R"(\n\s+Controlling objects \+ \(x\))", R"(Stop\+:\s+- )", R"(Start\+:\s+40)"}, {}},
        {"multi-state DOUT with one activating object in state 3",
         [](TApplInfo& a) {
             TChannel* c = Add(a, ctDOUT);
             // Multi-state rows print a state number before each list heading; objects in index 2
             // appear under "3".
             c->MultiState = true;
             c->List(2, oltActivating).Combine = 0;
             AddObjects(*c, 2, oltActivating, 1);
         },
         {R"(\n\s*3\s+Activating objects \(and\))"}, {}},
        {"ECNT list headings",
         [](TApplInfo& a) {
             TChannel* c = Add(a, ctECNT);
             c->StoreValue = true;
             // On a counter the three list types take their own headings, so neither "Activating"
             // nor "Blocking" may appear anywhere in the text.
             for (uint8_t type : {oltActivating, oltBlocking, oltLocking})
                 AddObjects(*c, 0, type, 1);
         },
         {"Increasing objects", "Resetting objects", "Decreasing objects", "Store"}, {"Activating", "Blocking"}},
        {"name with an empty unit", [](TApplInfo& a) { Add(a, ctMDGN, mtHVQ, 0, "Supply"); }, {R"(Supply \[\])"},
         {}},
        {"MAC with its steps",
         [](TApplInfo& a) { AddObjects(*Add(a, ctMAC), 0, oltAnaMath, 5); },
         {R"(\sA:)", R"(\sB:)", R"(\sE:)"}, {R"(\sF:)"}},
        {"SSC states by number and name",
         [](TApplInfo& a) {
             TChannel* c = Add(a, ctSSC);
             // A named state prints as "1: Lift"; state index 2 has no name and prints as "(3)".
             c->StateNames[0] = "Lift";
             AddObjects(*c, 0, oltActivating, 1);
             AddObjects(*c, 2, oltBlocking, 1);
         },
         {R"(1: Lift\s+Activating objects)", R"(\(3\)\s+Blocking objects)"}, {}},
        {"MSC states by number",
         [](TApplInfo& a) {
             TChannel* c = Add(a, ctMSC);
             // The MSC row numbers states without brackets: index 3 appears as "4", and its enable
             // cell shows "True" with no channel set.
             AddObjects(*c, 3, oltLocking, 1);
         },
         {"Enbl: True", R"(\n\s*4\s+Locking objects)"}, {}},
        {"MEM without its channel", [](TApplInfo& a) { Add(a, ctMEM); }, {"Ch: None", "Action: Replace"}, {"Store"}},
        {"ILC without channels", [](TApplInfo& a) { Add(a, ctILC); }, {"Enbl: True", "Input: None"}, {}},
        {"EGAS with manual setup", [](TApplInfo& a) { Add(a, ctEGAS); }, {"Manual setup", "Eng.sp.: None"},
         {"Enbl:"}},
        {"EGAS with auto setup",
         [](TApplInfo& a) { Add(a, ctEGAS)->AutoSelect = true; },
         {"Auto setup", "Enbl: True"}, {}},
        {"ALRM times", [](TApplInfo& a) {
             TChannel* c = Add(a, ctALRM);
             // For an alarm the on and off delays print as "Active time" and "Passive time".
             c->DelayOn = 12;
             c->DelayOff = 34;
         },
         {R"(Active time:\s+12)", R"(Passive time:\s+34)"}, {}},
        {"CMSG in text-and-channel mode with its channel missing",
         [](TApplInfo& a) {
             TChannel* c = Add(a, ctCMSG);
             // In text-and-channel mode the texts at indices 0 and 3 share one line; channel 9
             // does not exist, so the line below shows "-" twice, and no second channel is set, so
             // "Dual channels" must not appear.
             c->TextOnly = false;
             c->Texts[0] = "Oil hot";
             c->Texts[3] = "Oel heiss";
             c->ChannelRef1 = MakeChannelId(ctVIN, mtHVQ, 0, 9);
         },
         {"Text and channel", R"(Oil hot\s+Oel heiss\s*\n\s*\n\s+-\s+-\s*\n)"}, {"Dual channels"}},
        {"CMSG text only with dual channels",
         [](TApplInfo& a) {
             Add(a, ctVIN, mtHVQ, 2, "Pressure");
             TChannel* c = Add(a, ctCMSG);
             // Eight texts: index i is printed beside index i + 3 (L1a with L2a, L1b with L2b, L1c
             // with L2c), and indices 6 and 7 share the last line, which is followed by the name
             // of the second channel, "Pressure", twice.
             c->Texts = {"L1a", "L1b", "L1c", "L2a", "L2b", "L2c", "RightOne", "RechtsZwei"};
             c->RightPart = c->ShowAlways = c->BoldText = true;
             c->DelayOn = 15;
             // Only the second reference is set, to the "Pressure" channel added above, and that
             // is enough for "Dual channels".
             c->ChannelRef2 = MakeChannelId(ctVIN, mtHVQ, 0, 2);
         },
         {R"(Delay on:\s+15)", "Text only", "Show always", "Bold text", "Dual channels", R"(L1a\s+L2a\s*\n)",
          R"(L1b\s+L2b\s*\n)", R"(L1c\s+L2c\s*\n)", R"(RightOne\s+RechtsZwei\s*\n\s+Pressure\s+Pressure\s*\n)"},
         {}},
        {"IMSG function keys per language",
         [](TApplInfo& a) {
             TChannel* c = Add(a, ctIMSG);
             c->TextOnly = false;
             c->BoldText = true;
             // Texts 8 to 13 become "akey" to "fkey"; the row prints them as F1 to F3 for the
             // first three and again F1 to F3 for the next three.
             for (size_t i = 0; i < 6; ++i)
                 c->Texts[8 + i] = std::string(1, static_cast<char>('a' + i)) + "key";
         },
         {"Text and channel", "Bold text", R"(F1=akey,\s+F2=bkey,\s+F3=ckey\s+F1=dkey,\s+F2=ekey,\s+F3=fkey)"}, {}},
        {"JAIN in byte form with length 3",
         [](TApplInfo& a) {
             TChannel* c = Add(a, ctJAIN);
             // Standard format prints the length in bytes: a length of 3 appears as "4 byte", and
             // source address 0x17 appears in decimal as 23.
             c->J1939StdFormat = true;
             c->DataLengthBits = 3;
             c->SetJ1939Priority(6);
             c->SetJ1939PGN(65265);
             c->SetJ1939SourceAddress(0x17);
             c->Spn = 84;
             c->TxRate = 100;
             c->DataOffsetBits = 8;
             c->MaxBits = 64255;
         },
         {R"(Data length:\s+4 byte)", R"(Prio:\s+6\s)", R"(PGN:\s+65265)", R"(SA:\s+23\s)", R"(SPN:\s+84)",
          R"(Trans\. rate:\s+100)", R"(Data offset:\s+8)", R"(Max:\s+64255)", R"(Al\. low:\s+No)"}, {}},
        {"JAIN in bit form with length 12",
         [](TApplInfo& a) {
             TChannel* c = Add(a, ctJAIN);
             c->J1939StdFormat = false;
             c->DataLengthBits = 12;
         },
         {R"(Data length:\s+12 bit)"}, {"byte"}},
        {"JAIN in byte form with length 0 or beyond 32",
         [](TApplInfo& a) {
             TChannel* zero = Add(a, ctJAIN, mtHVQ, 0, "Zero");
             zero->J1939StdFormat = true;
             zero->DataLengthBits = 0;
             // The second channel gets number 1 so the two rows do not share an id; length 0 must
             // print "0 byte", length 40 must print "?", and neither "inf" nor "nan" may come out
             // of the conversion.
             TChannel* damaged = Add(a, ctJAIN, mtHVQ, 1, "Damaged");
             damaged->J1939StdFormat = true;
             damaged->DataLengthBits = 40;
         },
         {R"(Data length:\s+0 byte)", R"(Data length:\s+\?\s)"}, {"inf", "nan"}},
        {"JAOUT with a trigger channel and a channel input",
         [](TApplInfo& a) {
             Add(a, ctDIN, mtHVQ, 1, "Start");
             Add(a, ctVIN, mtHVQ, 2, "Speed");
             TChannel* c = Add(a, ctJAOUT);
             // With a trigger channel the row names it and leaves out the transmit rate, although
             // TxRate is set.
             c->ChannelRef1 = MakeChannelId(ctDIN, mtHVQ, 0, 1);
             c->RegP = {TValueRec::vkChannel, MakeChannelId(ctVIN, mtHVQ, 0, 2)};
             c->TxRate = 250;
         },
         {"Trig: Start", "Input: Speed"}, {"Trans. rate", "Transmit continuously"}},
        {"JAOUT without a trigger and with a constant input",
         [](TApplInfo& a) {
             TChannel* c = Add(a, ctJAOUT);
             c->TxRate = 250;
             // Without a trigger the row says "Transmit continuously" and prints the rate; a
             // constant input prints its raw value 512.
             c->RegP = {TValueRec::vkConstant, 512};
         },
         {"Trig: Transmit continuously", R"(Trans\. rate:\s+250)", R"(Input: 512\s)"}, {}},
        {"JAOUT with its input channel missing",
         [](TApplInfo& a) { Add(a, ctJAOUT)->RegP = {TValueRec::vkChannel, MakeChannelId(ctVIN, mtHVQ, 0, 9)}; },
         {R"(Input: -\s)"}, {}},
        {"JDOUT in the standard format without a trigger",
         [](TApplInfo& a) {
             TChannel* c = Add(a, ctJDOUT);
             // In standard format this row expects "2 bit" with the data length left at its
             // default.
             c->J1939StdFormat = true;
             c->TxRate = 40;
         },
         {R"(Data length:\s+2 bit)", R"(Trans\. rate:\s+40)", "Transmit continuously"}, {}},
        {"JDIN simulated true in one bit",
         [](TApplInfo& a) {
             TChannel* c = Add(a, ctJDIN);
             // Bit form with simulated value 1 prints "True" and a length of "1 bit".
             c->J1939StdFormat = false;
             c->Simulated = true;
             c->SimValue = 1;
         },
         {R"(Sim:\s+True)", R"(Data length:\s+1 bit)"}, {}},
        {"JDGN SPN", [](TApplInfo& a) { Add(a, ctJDGN)->Spn = 523; }, {R"(SPN:\s+523)"}, {}},
        {"JGAS without its command channel",
         [](TApplInfo& a) {
             TChannel* c = Add(a, ctJGAS);
             // 800 × 256 prints as 800.00; Unit1 appears in brackets after the row name.
             c->ScaledMin = 800 * 256;
             c->Unit1 = "rpm";
         },
         {"Cmd: None", R"(Idle speed \[RPM\]:\s+800\.00)", R"(Row \[rpm\])"}, {}},
        {"SMSOUT without its SMS channel",
         [](TApplInfo& a) {
             TChannel* c = Add(a, ctSMSOUT);
             c->Texts[0] = "Tank empty";
             // The message is in text 0 and the phone number in text 1; the "+" is escaped in the
             // pattern because it is a regex metacharacter.
             c->Texts[1] = "+4912345";
             c->StoreValue = true;
         },
         {R"(Phone:\s+\+4912345)", "No channel", "Tank empty", "Store value"}, {}},
        {"SMSIN that allows any number",
         [](TApplInfo& a) {
             TChannel* c = Add(a, ctSMSIN);
             // No phone numbers are listed, so the row prints "Any number allowed"; 3200 and 256
             // print as 12.50 and 1.00, text 5 fills the command keyword, and no "[" may appear
             // anywhere in the output.
             c->Texts[5] = "LEVEL";
             c->SimValue = 3200;
             c->AdjValue = 256;
         },
         {"Any number allowed", R"(Value: 12\.50\s+Adjustable: 1\.00\s*\n)", "#SV#LEVEL=<Value>"}, {R"(\[)"}},
        {"SMSIN with listed numbers",
         [](TApplInfo& a) {
             TChannel* c = Add(a, ctSMSIN);
             c->CurrentCheck = true;
             // Texts 0 to 4 hold "+491" to "+495"; the patterns want the first beside its label
             // and each following number at the start of its own line.
             for (size_t i = 0; i < 5; ++i)
                 c->Texts[i] = "+49" + std::to_string(i + 1);
         },
         {R"(\+491\s)", R"(\n\s+\+492\s)", R"(\n\s+\+495\s*\n)"}, {"Any number"}},
    };
    return cases;
}

} // namespace

TEST(RowEdgeCasesPrintTest, RowsShowTheirCases)
{
    // Every case writes its own file, caseN.pdf, numbered in case order, so no case reads back
    // another case's output.
    TempDir dir;
    int n = 0;
    for (const TRowCase& test : Cases()) {
        TApplInfo appl;
        // Each case starts from a new application that already holds the HVQ module which most
        // rows refer to.
        appl.AddModule(MakeModuleId(mtHVQ, 0));
        test.setUp(appl);
        const std::string pdf = dir.File("case" + std::to_string(n++) + ".pdf");
        PrintToPdf(appl, pdf);
        const QString text = QString::fromStdString(PdfLayoutText(pdf));
        // match() searches anywhere in the whole text, so a pattern can span lines through \n; on
        // failure the whole text is printed for inspection.
        for (const char* pattern : test.present)
            EXPECT_TRUE(QRegularExpression(QString::fromUtf8(pattern)).match(text).hasMatch())
                << test.name << ": no " << pattern << "\n" << text.toStdString();
        for (const char* pattern : test.absent)
            EXPECT_FALSE(QRegularExpression(QString::fromUtf8(pattern)).match(text).hasMatch())
                << test.name << ": " << pattern << "\n" << text.toStdString();
    }
}

TEST(RowEdgeCasesPrintTest, PrintingAnOddCurrentOutputLeavesItsDither)
{
    TempDir dir;
    TApplInfo appl;
    appl.AddModule(MakeModuleId(mtHVQ, 0));
    // Numbers 0 and 1 put the two current outputs on an even and an odd channel of the same
    // module.
    TChannel* even = AddChannel(appl, ctCOUT, mtHVQ, 0, "Even");
    TChannel* odd = AddChannel(appl, ctCOUT, mtHVQ, 1, "Odd");
    even->Dither = 321;
    odd->Dither = 111;
    // Set before printing so the test can check that printing leaves the application saved.
    appl.Saved = true;
    const std::string pdf = dir.File("cout.pdf");
    PrintToPdf(appl, pdf);
    // The odd output's own value is left as it was.
    EXPECT_EQ(odd->Dither, 111);
    EXPECT_TRUE(appl.Saved);
    const std::string text = PdfLayoutText(pdf);
    // Both rows show the even output's dither.
    const QRegularExpression dither(R"(Dither ampl\.:\s+321)");
    // count() gives the number of matches, one per row: both rows print 321.
    EXPECT_EQ(QString::fromStdString(text).count(dither), 2) << text;
    // A plain substring search: "111" must not occur anywhere in the text.
    EXPECT_EQ(text.find("111"), std::string::npos);
}
