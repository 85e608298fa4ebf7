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

struct TRowCase {
    const char* name;
    std::function<void(TApplInfo&)> setUp;
    std::vector<const char*> present;
    std::vector<const char*> absent;
};

void AddObjects(TChannel& channel, int state, uint8_t listType, int count)
{
    for (int i = 0; i < count; ++i)
        channel.List(state, listType).Objects.push_back(CreateObjectForList(listType));
}

TChannel* Add(TApplInfo& appl, uint8_t kind, uint8_t moduleType = mtHVQ, uint8_t number = 0,
              const std::string& name = "Row")
{
    return AddChannel(appl, kind, moduleType, number, name);
}

const std::vector<TRowCase>& Cases()
{
    static const std::vector<TRowCase> cases = {
        {"VIN without simulation and low alarm",
         [](TApplInfo& a) {
             TChannel* c = Add(a, ctVIN);
             c->AlarmHighOn = true;
             c->AlarmHigh = 3200;
         },
         {R"(Sim:\s+No)", R"(Al\. low:\s+No)", R"(Al\. high:\s+12\.50)"}, {}},
        {"DIN simulated low", [](TApplInfo& a) { Add(a, ctDIN)->Simulated = true; }, {R"(Sim:\s+Low)"}, {"High"}},
        {"DIN simulated high",
         [](TApplInfo& a) {
             TChannel* c = Add(a, ctDIN);
             c->Simulated = true;
             c->SimValue = 7;
         },
         {R"(Sim:\s+High)"}, {}},
        {"J1939 lamp simulated false", [](TApplInfo& a) { Add(a, ctJLIC)->Simulated = true; }, {R"(Sim:\s+False)"}, {}},
        {"FIN on HVQ has no trigger level", [](TApplInfo& a) { Add(a, ctFIN); }, {R"(Adjustable:\s+No)"},
         {"trig level"}},
        {"FIN on GJA with low trigger",
         [](TApplInfo& a) {
             a.AddModule(MakeModuleId(mtGJA, 0));
             Add(a, ctFIN, mtGJA)->HighTrigpoint = false;
         },
         {"Low trig level"}, {}},
        {"COUT with four modes",
         [](TApplInfo& a) {
             TChannel* c = Add(a, ctCOUT);
             c->MultiMode = true;
             c->Adjustable = {false, true, false, false};
         },
         {"Mode 1", "Mode 2 +Min", "Adjustable", "Mode 3", "Mode 4", R"(Dither freq\.:\s+92)", "Fine ctrl"}, {}},
        {"COUT on WYK2",
         [](TApplInfo& a) {
             a.AddModule(MakeModuleId(mtWYK2, 0))->PwmFrequency = 250;
             Add(a, ctCOUT, mtWYK2);
         },
         {R"(PWM freq:\s+250)"}, {"Fine ctrl", "Dither"}},
        {"COUT on GJA2 shows the module's dither frequency",
         [](TApplInfo& a) {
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
             Add(a, ctPID)->ChannelRef1 = MakeChannelId(ctDIN, mtHVQ, 0, 1);
         },
         {"Enbl: Enable"}, {"Enbl: True"}},
        {"FP without decimals, not adjustable",
         [](TApplInfo& a) {
             TChannel* c = Add(a, ctFP);
             c->Decimals = false;
             c->ScaledMin = 3136;
         },
         {R"(Min:\s+12 )", R"(Step small:\s+-\s)", R"(Step large:\s+-\s)", R"(Adjustable:\s+No)"}, {R"(12\.25)"}},
        {"DOUT on GJA has no soft start or peak cells", [](TApplInfo& a) { Add(a, ctDOUT, mtGJA); },
         {R"(Delay on:\s+0)"}, {"Soft start", "Peak time", "Hold value"}},
        {"DOUT on GJA2 with soft start and peak-and-hold off",
         [](TApplInfo& a) {
             a.AddModule(MakeModuleId(mtGJA2, 0));
             Add(a, ctDOUT, mtGJA2);
         },
         {R"(Soft start:\s+-\s)", R"(Peak time:\s+-\s)", R"(Hold value:\s+-\s)"}, {}},
        {"DOUT on GJA2 with soft start and peak-and-hold on",
         [](TApplInfo& a) {
             a.AddModule(MakeModuleId(mtGJA2, 0));
             TChannel* c = Add(a, ctDOUT, mtGJA2);
             c->SoftStartOn = c->PeakTimeOn = true;
             c->CurrentTable[CurrentTableIndex::DoutSoftStart] = 35;
             c->CurrentTable[CurrentTableIndex::DoutPeakTime] = 48;
             c->CurrentTable[CurrentTableIndex::DoutHoldValue] = 61;
         },
         {R"(Soft start:\s+35)", R"(Peak time:\s+48)", R"(Hold value:\s+61)"}, {}},
        {"IAC with three controlling objects and a missing slope channel",
         [](TApplInfo& a) {
             TChannel* c = Add(a, ctIAC);
             c->List(0, oltControllingPos).Combine = 0;
             AddObjects(*c, 0, oltControllingPos, 3);
             c->RetSlopePos = {TValueRec::vkChannel, MakeChannelId(ctVIN, mtHVQ, 0, 9)};
             c->AccSlopePos = {TValueRec::vkConstant, 40};
         },
         {R"(\n\s+Controlling objects \+ \(x\))", R"(Stop\+:\s+- )", R"(Start\+:\s+40)"}, {}},
        {"multi-state DOUT with one activating object in state 3",
         [](TApplInfo& a) {
             TChannel* c = Add(a, ctDOUT);
             c->MultiState = true;
             c->List(2, oltActivating).Combine = 0;
             AddObjects(*c, 2, oltActivating, 1);
         },
         {R"(\n\s*3\s+Activating objects \(and\))"}, {}},
        {"ECNT list headings",
         [](TApplInfo& a) {
             TChannel* c = Add(a, ctECNT);
             c->StoreValue = true;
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
             c->StateNames[0] = "Lift";
             AddObjects(*c, 0, oltActivating, 1);
             AddObjects(*c, 2, oltBlocking, 1);
         },
         {R"(1: Lift\s+Activating objects)", R"(\(3\)\s+Blocking objects)"}, {}},
        {"MSC states by number",
         [](TApplInfo& a) {
             TChannel* c = Add(a, ctMSC);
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
             c->DelayOn = 12;
             c->DelayOff = 34;
         },
         {R"(Active time:\s+12)", R"(Passive time:\s+34)"}, {}},
    };
    return cases;
}

} // namespace

TEST(RowEdgeCasesPrintTest, RowsShowTheirCases)
{
    TempDir dir;
    int n = 0;
    for (const TRowCase& test : Cases()) {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtHVQ, 0));
        test.setUp(appl);
        const std::string pdf = dir.File("case" + std::to_string(n++) + ".pdf");
        PrintToPdf(appl, pdf);
        const QString text = QString::fromStdString(PdfLayoutText(pdf));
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
    TChannel* even = AddChannel(appl, ctCOUT, mtHVQ, 0, "Even");
    TChannel* odd = AddChannel(appl, ctCOUT, mtHVQ, 1, "Odd");
    even->Dither = 321;
    odd->Dither = 111;
    appl.Saved = true;
    const std::string pdf = dir.File("cout.pdf");
    PrintToPdf(appl, pdf);
    EXPECT_EQ(odd->Dither, 111);
    EXPECT_TRUE(appl.Saved);
    const std::string text = PdfLayoutText(pdf);
    // Both rows show the even output's dither.
    const QRegularExpression dither(R"(Dither ampl\.:\s+321)");
    EXPECT_EQ(QString::fromStdString(text).count(dither), 2) << text;
    EXPECT_EQ(text.find("111"), std::string::npos);
}
