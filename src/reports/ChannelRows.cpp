// The contents of the printed rows by channel kind. Every row opens with the
// name cell; the tables below give the cells that follow it, left to right,
// with the label and value of each line.

#include "reports/ChannelRows.h"

#include "model/Channel.h"
#include "model/ChannelOwner.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "reports/ChannelRowPrinter.h"
#include "reports/MessageRows.h"
#include "reports/ObjectListReport.h"
#include "reports/PrintCanvas.h"
#include "reports/PrintLayout.h"
#include "reports/PrintValues.h"

namespace vexa {

namespace {

namespace ct = CurrentTableIndex;

// The printed analog order differs from the text report: controlling +, limiting +, controlling -,
// limiting -, locking.
constexpr std::initializer_list<uint8_t> DigitalLists = {oltActivating, oltBlocking, oltLocking};
constexpr std::initializer_list<uint8_t> AnalogLists = {oltControllingPos, oltLimitingPos, oltControllingNeg,
                                                        oltLimitingNeg, oltLocking};

using Lines = std::vector<TCellLine>;

// The first block of a row (two lines unless told) opens with the name cell.
void FirstBlock(TRowPrinter& row, bool withUnit, int lines = 2)
{
    row.BeginBlock(lines);
    row.NameCell(withUnit);
}

const TReportLocale& LocaleOf(const TRowPrinter& row) { return row.Canvas().Locale(); }

// Gives nullptr without an owning application, and otherwise the result of FindModule.
const TModule* ModuleOf(const TChannel& channel)
{
    const TChannelOwner* appl = channel.GetApplInfo();
    return appl ? appl->FindModule(channel.GetModuleId()) : nullptr;
}

bool IsWyk2(const TChannel& channel) { return channel.ModuleType == mtWYK2; }

// A frequency of the channel's module, or "-   " without the module.
std::string ModuleFrequency(const TModule* module, uint16_t TModule::*frequency)
{
    // The pointer to member selects the frequency field, PWM or dither.
    return module ? IntValue(module->*frequency) : NoValueText;
}

// An IAC value: the name of the channel it names, or the number it holds.
std::string IacValue(const TChannel& channel, const TValueRec& value)
{
    // A referenced channel shows its first-language name plus ValueGap, unfitted. A missing
    // channel shows NoValueText.
    if (value.Kind == TValueRec::vkConstant)
        return IntValue(value.Value);
    const TChannelOwner* appl = channel.GetApplInfo();
    const TChannel* target = appl ? appl->FindChannel(value.Value) : nullptr;
    return target ? target->Name1 + ValueGap : NoValueText;
}

// Four cells take 15% each, so the alarm cell gets the remaining 20% after the 25% name cell.
void PrintVin(TRowPrinter& r, const TChannel& c)
{
    const TReportLocale& loc = LocaleOf(r);
    FirstBlock(r, true);
    r.Cell(15, {{" Error:", FixedValue(loc, c.ErrorValue)}, {" Sim:", SimulatedValue(loc, c)}});
    r.Cell(15, {{" Min:", IntValue(c.Min)}, {" Max:", IntValue(c.Max)}});
    r.Cell(15, {{" Sc. min:", FixedValue(loc, c.ScaledMin)}, {" Sc. max:", FixedValue(loc, c.ScaledMax)}});
    r.Cell(15, {{" Adjustable: ", YesNoValue(c.Adjustable[0])}, {" Filter:", IntValue(c.Filter)}});
    r.RestCell({{" Al. low:", EnabledValue(loc, c.AlarmLowOn, c.AlarmLow)},
                {" Al. high:", EnabledValue(loc, c.AlarmHighOn, c.AlarmHigh)}});
}

void PrintFin(TRowPrinter& r, const TChannel& c)
{
    const TReportLocale& loc = LocaleOf(r);
    FirstBlock(r, true);
    r.Cell(19, {{" Sim: ", SimulatedValue(loc, c)}, {" Filter:", IntValue(c.Filter)}});
    r.Cell(19, {{" Max:", IntValue(c.Max)}, {" Sc. max:", FixedValue(loc, c.ScaledMax)}});
    // The trigger line stays empty unless the module type is GJA.
    TCellLine trigger;
    if (c.ModuleType == mtGJA)
        trigger.label = c.HighTrigpoint ? " High trig level" : " Low trig level";
    r.Cell(19, {{" Adjustable: ", YesNoValue(c.Adjustable[0])}, trigger});
    r.RestCell({{" Al. low:", EnabledValue(loc, c.AlarmLowOn, c.AlarmLow)},
                {" Al. high:", EnabledValue(loc, c.AlarmHighOn, c.AlarmHigh)}});
}

// MAC and MDC: one line per step of the math list of state 1.
void PrintMath(TRowPrinter& r, const TChannel& c, bool withUnit, uint8_t listType, int lines)
{
    // rowLines comes from PrintRowLineCount, so the block is tall enough for every step. Only the
    // math list of state 0 is shown.
    FirstBlock(r, withUnit, lines);
    Lines steps;
    const TObjectListEntry& list = c.List(0, listType);
    const std::string& separator = LocaleOf(r).DecimalSeparator();
    for (size_t i = 0; i < list.Objects.size(); ++i)
        steps.push_back({" " + MathStepLetter(i) + ": " + c.GetObjectDescription(*list.Objects[i], separator), {}});
    r.RestCell(steps);
}

void PrintIac(TRowPrinter& r, const TChannel& c)
{
    FirstBlock(r, true);
    r.Cell(19, {{" Start+:", IacValue(c, c.AccSlopePos)}, {" Start-:", IacValue(c, c.AccSlopeNeg)}});
    r.Cell(19, {{" Stop+:", IacValue(c, c.RetSlopePos)}, {" Stop-:", IacValue(c, c.RetSlopeNeg)}});
    r.Cell(19, {{" BWL:", IacValue(c, c.BwlWindow)}});
    r.RestCell();
    r.EndBlock();
    // The lists come after EndBlock, so they start below the first block.
    r.ListsOverStates(AnalogLists);
}

void PrintIdc(TRowPrinter& r, const TChannel& c)
{
    FirstBlock(r, false);
    r.Cell(19, {{" Delay on:", IntValue(c.DelayOn)}, {" Delay off:", IntValue(c.DelayOff)}});
    r.Cell(19, {{" Toggle: ", YesNoValue(c.Toggle)}});
    r.RestCell();
    r.EndBlock();
    r.ListsOfFirstState(DigitalLists);
}

void PrintPid(TRowPrinter& r, const TChannel& c)
{
    FirstBlock(r, true);
    // A missing enabling channel prints as " Enbl: True". The other references print "-" when
    // missing.
    std::string enbl = r.Ref(" Enbl: ", c.ChannelRef1, " Enbl: True", 20);
    r.Cell(20, {{enbl, {}}, {r.Operand(" P: ", c.RegP, " P: -", 20), {}}});
    std::string cmd = r.Ref(" Cmd: ", c.ChannelRef2, " Cmd: -", 20);
    r.Cell(20, {{cmd, {}}, {r.Operand(" I: ", c.RegI, " I: -", 20), {}}});
    std::string fdbk = r.Ref(" Fdbk: ", c.ChannelRef3, " Fdbk: -", 20);
    r.Cell(20, {{fdbk, {}}, {r.Operand(" D: ", c.RegD, " D: -", 20), {}}});
    r.RestCell({{c.Unipolar ? " Unipolar" : " Bipolar", {}}});
}

// The mode blocks of COUT and PWM; minLabels are the labels of the minimum and
// maximum currents (+ and -).
void PrintModeBlocks(TRowPrinter& r, const TChannel& c, const std::array<const char*, 4>& minMaxLabels)
{
    // A MultiMode channel gets four blocks, and any other gets one. Mode m reads each table slot
    // at base + m; for example, m = 2 prints "Mode 3 " with MinCurrentPos + 2. WYK2 modules show
    // no fine-control values.
    const auto& t = c.CurrentTable;
    const bool fine = !IsWyk2(c);
    const int modes = c.MultiMode ? 4 : 1;
    for (int m = 0; m < modes; ++m) {
        r.BeginBlock(2);
        r.Cell(25, {{{}, "Mode " + std::to_string(m + 1) + " "}, {{}, c.Adjustable[m] ? "Adjustable " : ""}});
        r.Cell(15, {{minMaxLabels[0], IntValue(t[ct::MinCurrentPos + m])},
                    {minMaxLabels[1], IntValue(t[ct::MinCurrentNeg + m])}});
        r.Cell(15, {{minMaxLabels[2], IntValue(t[ct::MaxCurrentPos + m])},
                    {minMaxLabels[3], IntValue(t[ct::MaxCurrentNeg + m])}});
        r.Cell(15, {{" Start+:", IntValue(t[ct::StartSlopePos + m])}, {" Start-:", IntValue(t[ct::StartSlopeNeg + m])}});
        r.Cell(15, {{" Stop+:", IntValue(t[ct::StopSlopePos + m])}, {" Stop-:", IntValue(t[ct::StopSlopeNeg + m])}});
        if (fine)
            r.RestCell({{" Fine ctrl+:", IntValue(t[ct::FineControlPos + m])},
                        {" Fine ctrl-:", IntValue(t[ct::FineControlNeg + m])}});
        else
            r.RestCell();
        r.EndBlock();
    }
}

// This line is empty unless AutoMode is set. A missing channel prints " Auto mode: ?".
TCellLine AutoModeLine(TRowPrinter& r, const TChannel& c)
{
    if (!c.AutoMode)
        return {};
    return {r.Ref(" Auto mode: ", c.ChannelRef1, " Auto mode: ?", 30), {}};
}

void PrintCout(TRowPrinter& r, const TChannel& c)
{
    const TModule* module = ModuleOf(c);
    FirstBlock(r, true);
    TCellLine checkLine2;
    TCellLine autoLine2;
    // WYK2 shows the module's PWM frequency instead of dither. Other types show the paired dither,
    // with the dither frequency taken from the module for four module types and fixed otherwise.
    if (IsWyk2(c)) {
        checkLine2 = {" PWM freq:", ModuleFrequency(module, &TModule::PwmFrequency)};
    } else {
        // An odd output shows the dither it shares with its even partner.
        checkLine2 = {" Dither ampl.:", IntValue(c.GetPairedDither())};
        switch (c.ModuleType) {
        case mtGJA2: case mtWYK8: case mtGJF2: case mtHZ2:
            autoLine2 = {" Dither freq.:", ModuleFrequency(module, &TModule::DitherFrequency)};
            break;
        default:
            autoLine2 = {" Dither freq.:", "92   "};
            break;
        }
    }
    r.Cell(15, {{" Check: ", YesNoValue(c.CurrentCheck)}, checkLine2});
    r.Cell(15, {{" Auto select: ", YesNoValue(c.AutoSelect)}, autoLine2});
    const TCellLine autoMode = AutoModeLine(r, c);
    r.Cell(30, {autoMode});
    r.RestCell();
    r.EndBlock();
    PrintModeBlocks(r, c, {" Min+:", " Min-:", " Max+:", " Max-:"});
    r.ListsOverStates(AnalogLists);
}

void PrintPwm(TRowPrinter& r, const TChannel& c)
{
    FirstBlock(r, true);
    r.Cell(15, {{" PWM freq:", ModuleFrequency(ModuleOf(c), &TModule::PwmFrequency)}});
    r.Cell(15, {{" Auto select: ", YesNoValue(c.AutoSelect)}});
    const TCellLine autoMode = AutoModeLine(r, c);
    r.Cell(30, {autoMode});
    r.RestCell();
    r.EndBlock();
    PrintModeBlocks(r, c, {" Min MR [%] +:", " Min MR [%] -:", " Max MR [%] +:", " Max MR [%] -:"});
    r.ListsOverStates(AnalogLists);
}

// Soft start and peak values appear only for four module types. Each prints NoValueText when its
// flag is off, and soft stop is never printed.
void PrintDout(TRowPrinter& r, const TChannel& c)
{
    const auto& t = c.CurrentTable;
    FirstBlock(r, false);
    r.Cell(19, {{" Delay on:", IntValue(c.DelayOn)}, {" Delay off:", IntValue(c.DelayOff)}});
    switch (c.ModuleType) {
    case mtGJA2: case mtWYK8: case mtGJF2: case mtHZ2:
        r.Cell(19, {{" Soft start:", c.SoftStartOn ? IntValue(t[ct::DoutSoftStart]) : NoValueText}});
        r.Cell(19, {{" Peak time:", c.PeakTimeOn ? IntValue(t[ct::DoutPeakTime]) : NoValueText},
                    {" Hold value:", c.PeakTimeOn ? IntValue(t[ct::DoutHoldValue]) : NoValueText}});
        break;
    default:
        break;
    }
    r.RestCell();
    r.EndBlock();
    r.ListsOverStates(DigitalLists);
}

void PrintEgas(TRowPrinter& r, const TChannel& c)
{
    const TReportLocale& loc = LocaleOf(r);
    FirstBlock(r, true);
    std::string speed = r.Ref(" Eng.sp.: ", c.ChannelRef3, " Eng.sp.: None", 19);
    r.Cell(19, {{speed, {}}, {r.Operand(" P: ", c.RegP, " P: -", 19), {}}});
    r.Cell(19, {{" Min:", FixedValue(loc, c.ScaledMin)}, {r.Operand(" I: ", c.RegI, " I: -", 19), {}}});
    r.Cell(19, {{" Max:", FixedValue(loc, c.ScaledMax)}, {r.Operand(" D: ", c.RegD, " D: -", 19), {}}});
    // The enabling line stays empty in manual setup. In auto setup it is computed before RestCell,
    // so width 0 fits it to exactly the rest cell.
    TCellLine enabling;
    if (c.AutoSelect)
        enabling.label = r.Ref(" Enbl: ", c.ChannelRef1, " Enbl: True", 0);
    r.RestCell({{c.AutoSelect ? " Auto setup" : " Manual setup", {}}, enabling});
    r.EndBlock();
    r.ListsOverStates({oltControllingPos, oltLimitingPos, oltLocking});
}

void PrintEcnt(TRowPrinter& r, const TChannel& c)
{
    FirstBlock(r, false);
    r.Cell(19, {{c.StoreValue ? " Store" : "", {}}, {c.Adjustable[0] ? " Allow reset to zero" : "", {}}});
    r.RestCell();
    r.EndBlock();
    r.ListsOfFirstState(DigitalLists);
}

void PrintFp(TRowPrinter& r, const TChannel& c)
{
    const TReportLocale& loc = LocaleOf(r);
    // Decimals chooses between the two fixed-point formats for every value in the row. The step
    // sizes appear only when the channel is adjustable.
    const auto value = [&](int32_t v) { return c.Decimals ? FixedValue(loc, v) : FixedValue0(loc, v); };
    const bool adjustable = c.Adjustable[0];
    FirstBlock(r, true);
    r.Cell(19, {{" Min:", value(c.ScaledMin)}, {" Max:", value(c.ScaledMax)}});
    r.Cell(19, {{" Value:", value(c.SimValue)}, {" Adjustable: ", YesNoValue(adjustable)}});
    r.Cell(19, {{" Step small:", adjustable ? value(c.StepSmall) : NoValueText},
                {" Step large: ", adjustable ? value(c.StepLarge) : NoValueText}});
    r.RestCell();
}

// A first block with one cell before the rest, then the lists of state 1.
void PrintDigitalWithCell(TRowPrinter& r, bool withUnit, int percent, const Lines& cell)
{
    // A percent of 0 skips the middle cell, so TMR has only the name cell and the rest cell.
    FirstBlock(r, withUnit);
    if (percent > 0)
        r.Cell(percent, cell);
    r.RestCell();
    r.EndBlock();
    r.ListsOfFirstState(DigitalLists);
}

void PrintIlc(TRowPrinter& r, const TChannel& c)
{
    const TReportLocale& loc = LocaleOf(r);
    FirstBlock(r, true);
    std::string enbl = r.Ref(" Enbl: ", c.ChannelRef1, " Enbl: True", 20);
    r.Cell(20, {{enbl, {}}, {r.Ref(" Input: ", c.ChannelRef2, " Input: None", 20), {}}});
    r.Cell(20, {{" Start at:", FixedValue(loc, c.ScaledMin)}, {" Max error:", FixedValue(loc, c.ScaledMax)}});
    r.Cell(20, {{" Max inc:", IntValue(c.Min)}, {" Max dec:", IntValue(c.Max)}});
    r.RestCell();
}

void PrintSsc(TRowPrinter& r, const TChannel& c)
{
    // SSC shows every state regardless of MultiState. The labels are the state texts, which the
    // printer draws because the kind is SSC.
    FirstBlock(r, false);
    r.RestCell();
    r.EndBlock();
    for (int state = 0; state < ChannelStateCount; ++state)
        for (uint8_t listType : DigitalLists)
            r.PrintObjectList(c.List(state, listType), c.GetStateText(state, false));
}

void PrintMsc(TRowPrinter& r, const TChannel& c)
{
    FirstBlock(r, false);
    std::string enbl = r.Ref(" Enbl: ", c.ChannelRef1, " Enbl: True", 20);
    r.Cell(20, {{enbl, {}}});
    r.RestCell();
    r.EndBlock();
    // MSC lists four states, labelled 1 to 4.
    for (int state = 0; state < 4; ++state)
        for (uint8_t listType : DigitalLists)
            r.PrintObjectList(c.List(state, listType), std::to_string(state + 1));
}

void PrintMem(TRowPrinter& r, const TChannel& c)
{
    FirstBlock(r, false);
    std::string memorize = r.Ref(" Ch: ", c.ChannelRef2, " Ch: None", 20);
    r.Cell(20, {{memorize, {}}});
    r.Cell(20, {{c.ActionAdd ? " Action: Add" : " Action: Replace", {}}});
    r.RestCell({{c.StoreValue ? " Store" : "", {}}, {c.Adjustable[0] ? " Allow reset to zero" : "", {}}});
    r.EndBlock();
    r.ListsOfFirstState(DigitalLists);
}

// rowLines is used only by the math kinds. The message, J1939 and SMS kinds go to the functions
// from MessageRows.h.
void PrintKind(TRowPrinter& r, const TChannel& c, int rowLines)
{
    switch (c.Kind) {
    case ctVIN: PrintVin(r, c); break;
    case ctDIN:
    case ctJLIC:
        // DIN and JLIC print only the simulated state, without units.
        FirstBlock(r, false);
        r.Cell(19, {{" Sim: ", SimulatedStateValue(c)}});
        r.RestCell();
        break;
    case ctFIN: PrintFin(r, c); break;
    // These kinds print only the name cell with units and an empty rest cell.
    case ctDAC: case ctEPOS: case ctMDGN:
        FirstBlock(r, true);
        r.RestCell();
        break;
    case ctMAC: PrintMath(r, c, true, oltAnaMath, rowLines); break;
    case ctMDC: PrintMath(r, c, false, oltDigMath, rowLines); break;
    case ctIAC: PrintIac(r, c); break;
    case ctIDC: PrintIdc(r, c); break;
    case ctPID: PrintPid(r, c); break;
    case ctCOUT: PrintCout(r, c); break;
    case ctPWM: PrintPwm(r, c); break;
    case ctDOUT: PrintDout(r, c); break;
    case ctEGAS: PrintEgas(r, c); break;
    case ctECNT: PrintEcnt(r, c); break;
    case ctFP: PrintFp(r, c); break;
    case ctALRM:
        PrintDigitalWithCell(r, false, 19, {{" Active time:", IntValue(c.DelayOn)},
                                            {" Passive time:", IntValue(c.DelayOff)}});
        break;
    case ctTMR: PrintDigitalWithCell(r, true, 0, {}); break;
    case ctHCNT: PrintDigitalWithCell(r, true, 19, {{" Adjustable: ", YesNoValue(c.Adjustable[0])}}); break;
    case ctELD:
        FirstBlock(r, true);
        r.Cell(19, {{" Filter [%/s]: ", IntValue(c.Filter)}});
        r.RestCell();
        break;
    case ctILC: PrintIlc(r, c); break;
    case ctSSC: PrintSsc(r, c); break;
    case ctMSC: PrintMsc(r, c); break;
    case ctMEM: PrintMem(r, c); break;
    case ctELOG:
        PrintDigitalWithCell(r, false, 20, {{r.Ref(" Input: ", c.ChannelRef2, " Input: None", 20), {}}});
        break;
    case ctCMSG: PrintCmsg(r, c); break;
    case ctIMSG: PrintImsg(r, c); break;
    case ctJAIN: PrintJain(r, c); break;
    case ctJGAS: PrintJgas(r, c); break;
    case ctJDIN: PrintJdin(r, c); break;
    case ctJDGN: PrintJdgn(r, c); break;
    case ctJAOUT: PrintJaout(r, c); break;
    case ctJDOUT: PrintJdout(r, c); break;
    case ctSMSOUT: PrintSmsOut(r, c); break;
    case ctSMSIN: PrintSmsIn(r, c); break;
    default:  // DFIN and PCNT: no contents, only the closing line
        break;
    }
}

} // namespace

// This sets font 6, as TRowPrinter does, so the height matches the L() that PrintRow closes at. It
// also leaves that font selected on the canvas.
int GetPrintRowHeight(const TChannel& channel, TPrintCanvas& canvas)
{
    canvas.SetFont(6);
    return PrintRowLineCount(channel) * LineStep(canvas.TextHeight());
}

// The row is closed at the same height that GetPrintRowHeight gives: the line count times the line
// step.
void PrintRow(const TChannel& channel, TPrintCanvas& canvas, int x, int y, int width)
{
    TRowPrinter row(canvas, channel, x, y, width);
    const int lines = PrintRowLineCount(channel);
    PrintKind(row, channel, lines);
    row.CloseRow(lines * row.L());
}

} // namespace vexa
