// Every channel kind with distinct values in every field, once with every
// bracketed flag set and once with every one clear: the lines after the names
// must be the labels of the kind in their order, each with the value of the
// field it names, so a swapped, misscaled or missing field shows.

#include "reports/ChannelReport.h"

#include "reports/ApplTextReport.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/Module.h"
#include "model/NameDisplay.h"

#include "ReportTestSupport.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

using namespace vexa;
using namespace reporttest;
using Lines = std::vector<std::string>;

namespace {

// Three FP channels, numbered 10 to 12 on the HVQ module, that the fixture adds as targets for
// every reference field.
const TChannelId RefOne = MakeChannelId(ctFP, mtHVQ, 0, 10);
const TChannelId RefTwo = MakeChannelId(ctFP, mtHVQ, 0, 11);
const TChannelId RefThree = MakeChannelId(ctFP, mtHVQ, 0, 12);
// How the report names a referenced channel: its name, then its unit in brackets. "Ref two" has an
// empty unit and no brackets.
const std::map<TChannelId, std::string> RefNames = {
    {RefOne, "Ref one [u1]"}, {RefTwo, "Ref two"}, {RefThree, "Ref three [u3]"}};

// The expected lines, built from the kinds' table of lines.
struct Expected {
    Lines lines;
    void Line(const std::string& text) { lines.push_back(text); }
    void Text(const std::string& label, const std::string& value) { lines.push_back(label + value); }
    void Int(const std::string& label, int64_t value) { Text(label, std::to_string(value)); }
    void Unsigned(const std::string& label, uint32_t value) { Text(label, std::to_string(value)); }
    // Two spellings of flags. Bool writes TRUE/FALSE, and FalseTrue writes True/False, which the
    // J1939 lines use.
    void Bool(const std::string& label, bool value) { Text(label, value ? "TRUE" : "FALSE"); }
    void FalseTrue(const std::string& label, bool value) { Text(label, value ? "True" : "False"); }
    // Prints a value in 1/256 steps with two decimals and a point. For example, -3200 gives -12.50
    // and 64064 gives 250.25.
    void Fixed(const std::string& label, int32_t value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", value / 256.0);
        Text(label, text);
    }
    // at() throws for an id outside RefNames, so every reference field filled here must be one of
    // the three ids.
    void Ref(const std::string& label, TChannelId id) { Text(label, RefNames.at(id)); }
    // A constant prints its raw integer, such as 700 or -33. A channel prints its reference name.
    void Operand(const std::string& label, const TValueRec& value)
    {
        if (value.Kind == TValueRec::vkConstant)
            Int(label, value.Value);
        else
            Ref(label, value.Value);
    }

    void Units(const TChannel& c)
    {
        Text("  Unit, language 1=", c.Unit1);
        Text("  Unit, language 2=", c.Unit2);
    }
    // Writes only the heading of one object list, because Fill puts no objects into the lists. The
    // bracket depends on whether the list's Combine is nonzero. Types 0 to 3 show MaxOf/MinOf or
    // (x), and types 4 to 6 show (or) or (and).
    void Heading(const TChannel& c, int state, int type)
    {
        const bool set = c.List(state, type).Combine != 0;
        switch (type) {
        case 0: Line(std::string("  Controlling objects (+)") + (set ? " (MaxOf)" : " (x)")); break;
        case 1: Line(std::string("  Limiting objects (+)") + (set ? " (MinOf)" : " (x)")); break;
        case 2: Line(std::string("  Controlling objects (-)") + (set ? " (MaxOf)" : " (x)")); break;
        case 3: Line(std::string("  Limiting objects (-)") + (set ? " (MinOf)" : " (x)")); break;
        case 4:
            Line(std::string(c.Kind == ctECNT ? "  Increasing objects" : "  Activating objects") +
                 (set ? " (or)" : " (and)"));
            break;
        // ECNT, TMR, HCNT and MEM call type 5 resetting objects. The other kinds call it blocking
        // objects.
        case 5: {
            const bool resetting = c.Kind == ctECNT || c.Kind == ctTMR || c.Kind == ctHCNT || c.Kind == ctMEM;
            Line(std::string(resetting ? "  Resetting objects" : "  Blocking objects") + (set ? " (or)" : " (and)"));
            break;
        }
        case 6:
            Line(std::string(c.Kind == ctECNT ? "  Decreasing objects" : "  Locking objects") +
                 (set ? " (or)" : " (and)"));
            break;
        }
    }
    // Lists follow in the order given, which is not the numeric order for every kind. IAC, for
    // example, uses 0, 2, 6, 1, 3.
    void Lists(const TChannel& c, int state, std::initializer_list<int> types)
    {
        for (int type : types)
            Heading(c, state, type);
    }
    void DigitalFunction(const TChannel& c)
    {
        Line("Function:");
        Lists(c, 0, {4, 5, 6});
    }
    // Without MultiState there is one "Function:" block for state 0. With it, the state selection
    // channel comes first, then eight blocks for states 0 to 7.
    void FunctionBlock(const TChannel& c, std::initializer_list<int> types)
    {
        if (!c.MultiState) {
            Line("Function:");
            Lists(c, 0, types);
            return;
        }
        Ref("  State selection channel=", c.ChannelRef2);
        for (int n = 0; n < 8; ++n) {
            Line("Function " + std::to_string(n) + ":");
            Lists(c, n, types);
        }
    }
    // Prio 6, PGN 65280 and SA 39 match what Fill sets through the J1939 setters.
    void J1939(const TChannel& c, bool bothDataLines, bool withSpn)
    {
        Line("J1939:");
        Int("  Prio=", 6);
        Unsigned("  PGN=", 65280);
        Int("  SA=", 39);
        FalseTrue("  J1939 standard formatting=", c.J1939StdFormat);
        // Kinds with one data line always print the offset in bits. With both lines, standard
        // formatting prints the offset as bytes with a fixed length of 4, and otherwise offset and
        // length in bits.
        if (!bothDataLines) {
            Unsigned("  Data offset [bit]=", c.DataOffsetBits);
        } else if (c.J1939StdFormat) {
            Unsigned("  Data offset [Byte]=", c.DataOffsetBits);
            Int("  Data length [Byte]=", 4);  // length code 3
        } else {
            Unsigned("  Data offset [bit]=", c.DataOffsetBits);
            Unsigned("  Data length [bit]=", c.DataLengthBits);
        }
        Unsigned("  Transmission rate [ms]=", c.TxRate);
        if (withSpn)
            Unsigned("  SPN=", c.Spn);
    }
    // Fill stores 1000 + 7 * i at CurrentTable index i, so a wrong index shows as a wrong number.
    // For example, mode 2's "Max current (-)" reads index 12 + 1, which is 1091.
    void CurrentOutput(const TChannel& c)
    {
        const auto& t = c.CurrentTable;
        // The channel has no even partner: its own dither.
        Int("  Dither=", c.Dither);
        Bool("  Current check=", c.CurrentCheck);
        Operand("  BWL window=", c.BwlWindow);
        if (c.AutoMode)
            Ref("  Auto mode channel=", c.ChannelRef1);
        Bool("  Auto select=", c.AutoSelect);
        const char* names[] = {"Min current (+)=", "Max current (+)=", "Start slope (+)=", "Stop slope (+)=",
                               "Fine control (+)=", "Min current (-)=", "Max current (-)=", "Start slope (-)=",
                               "Stop slope (-)=", "Fine control (-)="};
        // Base index of each of the ten values. The mode number is added to it, so the four modes
        // of one value sit next to each other.
        const int base[] = {0, 4, 16, 20, 32, 8, 12, 24, 28, 36};
        // Four modes with MultiMode, otherwise mode 1 alone.
        for (int m = 0; m < (c.MultiMode ? 4 : 1); ++m) {
            Line("  Mode " + std::to_string(m + 1) + ":");
            for (int v = 0; v < 10; ++v)
                Int(std::string("    ") + names[v], t[base[v] + m]);
            // Slope damping lies at indexes 80 to 83, one per mode.
            Int("    Slope damping=", t[80 + m]);
            Bool("    Adjustable=", c.Adjustable[m]);
            // Adjustable values sit 40 above their plain ones. Fill clears Adjustable[1], so mode
            // 2 has no adjustable lines when the flags are on.
            if (c.Adjustable[m])
                for (int v = 0; v < 10; ++v)
                    Int(std::string("    Adjustable, ") + names[v], t[40 + base[v] + m]);
        }
        Line("  Limits:");
        const char* limits[] = {"Max min current (+)=", "Max max current (+)=", "Min start slope (+)=",
                                "Min stop slope (+)=",  "Max start slope (+)=", "Max stop slope (+)=",
                                "Max min current (-)=", "Max max current (-)=", "Min start slope (-)=",
                                "Min stop slope (-)=",  "Max start slope (-)=", "Max stop slope (-)="};
        // Limits are listed plus side first, but stored as pairs: 84 and 85 for plus, 86 and 87
        // for minus, then the slopes at 88 to 95.
        const int index[] = {84, 85, 88, 89, 90, 91, 86, 87, 92, 93, 94, 95};
        for (int i = 0; i < 12; ++i)
            Int(std::string("    ") + limits[i], t[index[i]]);
    }
};

// Builds the lines expected after "Name, language 2" for one channel. Each branch lists the kind's
// labels in report order, with lines that depend on a flag added only when it is set.
Lines ExpectedKindLines(const TChannel& c)
{
    Expected e;
    switch (c.Kind) {
    case ctVIN:
        e.Units(c);
        e.Int("  Min=", c.Min);
        e.Int("  Max=", c.Max);
        if (c.Adjustable[0]) {
            e.Int("  Adjustable min=", c.AdjMin);
            e.Int("  Adjustable max=", c.AdjMax);
        }
        e.Fixed("  Scaled min=", c.ScaledMin);
        e.Fixed("  Scaled max=", c.ScaledMax);
        e.Fixed("  Error value=", c.ErrorValue);
        if (c.AlarmLowOn) e.Fixed("  Alarm low=", c.AlarmLow);
        if (c.AlarmHighOn) e.Fixed("  Alarm high=", c.AlarmHigh);
        if (c.Simulated) e.Fixed("  Simulated value=", c.SimValue);
        e.Int("  Filter=", c.Filter);
        break;
    // The simulated value of these kinds prints as "High" whatever SimValue holds.
    case ctDIN:
    case ctJLIC:
        if (c.Simulated) e.Text("  Simulated value=", "High");
        break;
    case ctFIN:
        e.Units(c);
        e.Int("  Max=", c.Max);
        if (c.Adjustable[0]) e.Int("  Adjustable max=", c.AdjMax);
        e.Fixed("  Scaled max=", c.ScaledMax);
        // Only a channel on a GJA module has this line. Fill puts FIN on GJA only when the flags
        // are on, so both cases are covered.
        if (c.ModuleType == mtGJA) e.Bool("  High trigpoint=", c.HighTrigpoint);
        if (c.AlarmLowOn) e.Fixed("  Alarm low=", c.AlarmLow);
        if (c.AlarmHighOn) e.Fixed("  Alarm high=", c.AlarmHigh);
        if (c.Simulated) e.Fixed("  Simulated value=", c.SimValue);
        e.Int("  Filter=", c.Filter);
        break;
    case ctDAC:
        e.Fixed("  Error value=", c.ErrorValue);
        if (c.Simulated) e.Fixed("  Simulated value=", c.SimValue);
        break;
    case ctMAC:
        e.Units(c);
        e.Line("Function:");
        break;
    case ctMDC:
        e.Line("Function:");
        break;
    case ctIAC:
        e.Operand("  Acc slope (+)=", c.AccSlopePos);
        e.Operand("  Ret slope (+)=", c.RetSlopePos);
        e.Operand("  Acc slope (-)=", c.AccSlopeNeg);
        e.Operand("  Ret slope (-)=", c.RetSlopeNeg);
        e.Operand("  BWL window=", c.BwlWindow);
        e.FunctionBlock(c, {0, 2, 6, 1, 3});
        break;
    case ctIDC:
        e.Int("  Delay on=", c.DelayOn);
        e.Int("  Delay off=", c.DelayOff);
        e.Bool("  Toggle=", c.Toggle);
        e.DigitalFunction(c);
        break;
    case ctPID:
        e.Ref("  Enabling channel=", c.ChannelRef1);
        e.Ref("  Command channel=", c.ChannelRef2);
        e.Ref("  Feedback channel=", c.ChannelRef3);
        e.Operand("  P-regulator=", c.RegP);
        e.Operand("  I-regulator=", c.RegI);
        e.Operand("  D-regulator=", c.RegD);
        e.Bool("  Unipolar=", c.Unipolar);
        break;
    case ctCOUT:
    case ctPWM:
        e.CurrentOutput(c);
        e.FunctionBlock(c, {0, 2, 6, 1, 3});
        break;
    case ctDOUT:
        e.Int("  Delay on=", c.DelayOn);
        e.Int("  Delay off=", c.DelayOff);
        // Soft start, soft stop, peak time and hold value come from CurrentTable indexes 96 to 99,
        // giving 1672 to 1693.
        if (c.SoftStartOn) e.Int("  Soft start=", c.CurrentTable[96]);
        if (c.SoftStopOn) e.Int("  Soft stop=", c.CurrentTable[97]);
        if (c.PeakTimeOn) {
            e.Int("  Peak time=", c.CurrentTable[98]);
            e.Int("  Hold value=", c.CurrentTable[99]);
        }
        e.FunctionBlock(c, {4, 5, 6});
        break;
    case ctEGAS:
        e.Operand("  P-regulator=", c.RegP);
        e.Operand("  I-regulator=", c.RegI);
        e.Operand("  D-regulator=", c.RegD);
        e.Ref("  Engine speed channel=", c.ChannelRef3);
        e.Fixed("  Min [RPM]=", c.ScaledMin);
        e.Fixed("  Max [RPM]=", c.ScaledMax);
        // AutoSelect picks the auto setup, with its enabling channel, or the manual setup, with
        // Min and Max in mV.
        if (c.AutoSelect) {
            e.Line("  Auto setup:");
            e.Ref("    Enabling channel=", c.ChannelRef1);
        } else {
            e.Line("  Manual setup:");
            e.Int("    Min [mV]=", c.Min);
            e.Int("    Max [mV]=", c.Max);
        }
        e.FunctionBlock(c, {0, 6, 1});
        break;
    case ctECNT:
        e.Bool("  Store value=", c.StoreValue);
        e.Bool("  Allow reset to zero=", c.Adjustable[0]);
        e.DigitalFunction(c);
        break;
    case ctCMSG:
        e.Bool("  Show always=", c.ShowAlways);
        e.Bool("  Bold text=", c.BoldText);
        e.Int("  Delay on=", c.DelayOn);
        e.Int("  Delay off=", c.DelayOff);
        // Text only shows three rows per language, Texts 0 to 2 and 3 to 5. Otherwise only row 1
        // of each language (Texts 0 and 3) appears, and the right part adds Texts 6 and 7.
        if (c.TextOnly) {
            e.Line("  Text only");
            e.Text("  Left text row 1, language 1=", "T0");
            e.Text("  Left text row 2, language 1=", "T1");
            e.Text("  Left text row 3, language 1=", "T2");
            e.Text("  Left text row 1, language 2=", "T3");
            e.Text("  Left text row 2, language 2=", "T4");
            e.Text("  Left text row 3, language 2=", "T5");
        } else {
            e.Line("  Text and channel");
            e.Text("  Left text row 1, language 1=", "T0");
            e.Text("  Left text row 1, language 2=", "T3");
            if (c.BarGraph) {
                e.Fixed("  Left bar graph min=", c.LeftBarMin);
                e.Fixed("  Left bar graph max=", c.LeftBarMax);
            }
            e.Ref("  Left channel=", c.ChannelRef1);
            if (c.RightPart) {
                e.Text("  Right text row 1, language 1=", "T6");
                e.Text("  Right text row 1, language 2=", "T7");
                if (c.RightBarGraph) {
                    e.Fixed("  Right bar graph min=", c.RightBarMin);
                    e.Fixed("  Right bar graph max=", c.RightBarMax);
                }
                e.Ref("  Right channel=", c.ChannelRef2);
            }
        }
        e.DigitalFunction(c);
        break;
    case ctFP:
        e.Units(c);
        e.Fixed("  Min=", c.ScaledMin);
        e.Fixed("  Max=", c.ScaledMax);
        // An FP's value is read from SimValue.
        e.Fixed("  Value=", c.SimValue);
        if (c.Adjustable[0]) e.Fixed("  Adjustable value=", c.AdjValue);
        e.Fixed("  Step size, small=", c.StepSmall);
        e.Fixed("  Step size, large=", c.StepLarge);
        e.Bool("  Decimals=", c.Decimals);
        break;
    case ctALRM:
        e.Int("  Delay on=", c.DelayOn);
        e.Int("  Delay off=", c.DelayOff);
        e.DigitalFunction(c);
        break;
    case ctTMR:
        e.DigitalFunction(c);
        break;
    case ctHCNT:
        e.Bool("  Allow reset to zero=", c.Adjustable[0]);
        e.DigitalFunction(c);
        break;
    case ctJAIN:
        e.Units(c);
        e.Fixed("  Error value=", c.ErrorValue);
        if (c.Simulated) e.Fixed("  Simulated value=", c.SimValue);
        e.Unsigned("  Min [bit]=", c.MinBits);
        e.Unsigned("  Max [bit]=", c.MaxBits);
        e.Fixed("  Scaled min=", c.ScaledMin);
        e.Fixed("  Scaled max=", c.ScaledMax);
        if (c.AlarmLowOn) e.Fixed("  Alarm low=", c.AlarmLow);
        if (c.AlarmHighOn) e.Fixed("  Alarm high=", c.AlarmHigh);
        e.J1939(c, true, true);
        break;
    case ctJGAS:
        // JGAS writes its own J1939 lines, without formatting, data or SPN lines.
        e.Fixed("  Idle speed [RPM]=", c.ScaledMin);
        e.Fixed("  Max speed [RPM]=", c.ScaledMax);
        e.Ref("  Command channel=", c.ChannelRef2);
        e.Line("J1939:");
        e.Int("  Prio=", 6);
        e.Unsigned("  PGN=", 65280);
        e.Int("  SA=", 39);
        e.Int("  Speed control condition=", c.SpeedCondition);
        e.Int("  Override control mode priority=", c.OverridePriority);
        e.Unsigned("  Transmission rate [ms]=", c.TxRate);
        break;
    case ctELD:
        e.Int("  Filter [%/s]=", c.Filter);
        break;
    case ctILC:
        e.Ref("  Input channel=", c.ChannelRef2);
        e.Ref("  Enabling channel=", c.ChannelRef1);
        e.Fixed("  Start reduction at=", c.ScaledMin);
        e.Fixed("  Max error=", c.ScaledMax);
        e.Int("  Max increase speed [%/s]=", c.Min);
        e.Int("  Max decrease speed [%/s]=", c.Max);
        break;
    case ctJDIN:
        // Simulated prints True here, not the TRUE that Bool writes.
        if (c.Simulated) e.FalseTrue("  Simulated value=", true);
        e.J1939(c, false, false);
        break;
    case ctJDGN:
        e.Unsigned("  SPN=", c.Spn);
        break;
    // Eight blocks headed "Function - (n: State n-1):", using the state names that Fill sets.
    case ctSSC:
        for (int s = 0; s < 8; ++s) {
            e.Line("Function - (" + std::to_string(s + 1) + ": State " + std::to_string(s) + "):");
            e.Lists(c, s, {4, 5, 6});
        }
        break;
    case ctMSC:
        e.Ref("  Enabling channel=", c.ChannelRef1);
        for (int m = 0; m < 4; ++m) {
            e.Line("Function - Mode " + std::to_string(m + 1) + ":");
            e.Lists(c, m, {4, 5, 6});
        }
        break;
    case ctIMSG:
        e.Bool("  Bold text=", c.BoldText);
        e.Bool("  Bar graph=", c.BarGraph);
        if (c.TextOnly) {
            e.Line("  Text only");
            e.Text("  Text row 1, language 1=", "T0");
            e.Text("  Text row 2, language 1=", "T1");
            e.Text("  Text row 3, language 1=", "T2");
            e.Text("  Text row 1, language 2=", "T3");
            e.Text("  Text row 2, language 2=", "T4");
            e.Text("  Text row 3, language 2=", "T5");
        } else {
            e.Line("  Text and channel");
            e.Text("  Text row 1, language 1=", "T0");
            e.Text("  Text row 1, language 2=", "T3");
            e.Ref("  Channel=", c.ChannelRef1);
        }
        e.Text("  F1, language 1=", "T8");
        e.Text("  F2, language 1=", "T9");
        e.Text("  F3, language 1=", "T10");
        e.Text("  F1, language 2=", "T11");
        e.Text("  F2, language 2=", "T12");
        e.Text("  F3, language 2=", "T13");
        e.DigitalFunction(c);
        break;
    case ctMEM:
        e.Ref("  Memorize channel=", c.ChannelRef2);
        // The action prints Add or Replace from ActionAdd.
        e.Line(c.ActionAdd ? "  Action=Add" : "  Action=Replace");
        e.Bool("  Store value=", c.StoreValue);
        e.Bool("  Allow reset to zero=", c.Adjustable[0]);
        e.DigitalFunction(c);
        break;
    case ctELOG:
        e.Ref("  Input channel=", c.ChannelRef2);
        e.DigitalFunction(c);
        break;
    case ctMDGN:
        e.Units(c);
        break;
    case ctJAOUT:
        e.Ref("  Trigger channel=", c.ChannelRef1);
        e.Operand("  Input=", c.RegP);
        e.Unsigned("  Min [bit]=", c.MinBits);
        e.Unsigned("  Max [bit]=", c.MaxBits);
        e.Fixed("  Scaled min=", c.ScaledMin);
        e.Fixed("  Scaled max=", c.ScaledMax);
        e.J1939(c, true, false);
        break;
    case ctJDOUT:
        e.Ref("  Trigger channel=", c.ChannelRef1);
        e.Operand("  Input=", c.RegP);
        e.J1939(c, false, false);
        break;
    case ctSMSOUT:
        e.Bool("  Store value=", c.StoreValue);
        // The phone number comes from Texts 1 and is written before the SMS text from Texts 0.
        e.Text("  Phone number=", "T1");
        e.Text("  Outgoing SMS=", "T0");
        e.Ref("  SMS channel=", c.ChannelRef2);
        e.DigitalFunction(c);
        break;
    case ctSMSIN:
        e.Units(c);
        // CurrentCheck decides whether five phone numbers follow, taken from Texts 0 to 4.
        e.Bool("  Only allow specified numbers=", c.CurrentCheck);
        if (c.CurrentCheck)
            for (int n = 0; n < 5; ++n)
                e.Text("  Phone number " + std::to_string(n + 1) + "=", "T" + std::to_string(n));
        e.Text("  Incoming SMS=", "T5");
        e.Fixed("  Adjustable value=", c.AdjValue);
        e.Fixed("  Factory default value=", c.SimValue);
        e.Fixed("  Min=", c.ScaledMin);
        e.Fixed("  Max=", c.ScaledMax);
        break;
    // These kinds write no lines of their own after the names.
    default:  // DFIN, EPOS, PCNT
        break;
    }
    return e.lines;
}

// Distinct values in every field; on sets every bracketed flag (and flips
// every plain flag and combine flag against the other setting).
void Fill(TChannel& c, bool on)
{
    // FIN is placed on GJA only in the "on" round, which decides whether the High trigpoint line
    // appears.
    c.ModuleType = (c.Kind == ctFIN && on) ? mtGJA : mtHVQ;
    c.Number = 1;
    c.Name1 = "Name one";
    c.Name2 = "Name two";
    c.Unit1 = "unit \xC3\xA4";
    c.Unit2 = "unit two";
    c.Simulated = c.AlarmLowOn = c.AlarmHighOn = c.SoftStartOn = c.SoftStopOn = c.PeakTimeOn = on;
    c.AutoSelect = c.AutoMode = c.MultiState = c.MultiMode = c.BarGraph = c.RightPart = c.RightBarGraph = on;
    c.CurrentCheck = c.J1939StdFormat = on;
    // TextOnly, and the flags set to !on below, are inverted against on, so each round takes the
    // other branch of those lines.
    c.TextOnly = !on;
    // Mode 2 stays not adjustable even in the "on" round, so the per-mode check covers both
    // branches.
    c.Adjustable = on ? std::array<bool, 4>{true, false, true, true} : std::array<bool, 4>{};
    c.HighTrigpoint = c.Toggle = c.Unipolar = c.ActionAdd = on;
    c.StoreValue = c.ShowAlways = c.BoldText = c.Decimals = !on;
    c.Filter = 7;
    c.Min = -121;
    c.Max = 4322;
    c.AdjMin = 201;
    c.AdjMax = 3901;
    c.Dither = 251;
    c.DelayOn = 11;
    c.DelayOff = 13;
    // A distinct value at every index, 1000 + 7 * i, so a swapped index shows in the output.
    for (size_t i = 0; i < c.CurrentTable.size(); ++i)
        c.CurrentTable[i] = static_cast<int16_t>(1000 + 7 * i);
    // Every 1/256 value ends in .25 or .50 after scaling, and each one differs. For example,
    // ErrorValue 1152 is 4.50 and AdjValue 7744 is 30.25.
    c.ScaledMin = -3200;
    c.ScaledMax = 64064;
    c.ErrorValue = 1152;
    c.AlarmLow = 2624;
    c.AlarmHigh = 51264;
    c.SimValue = 6464;
    c.AdjValue = 7744;
    c.StepSmall = 64;
    c.StepLarge = 640;
    c.LeftBarMin = 128;
    c.LeftBarMax = 25664;
    c.RightBarMin = 384;
    c.RightBarMax = 12864;
    c.MinBits = 3;
    // 4000000000 exceeds the signed 32-bit range, so it must print through the unsigned path.
    c.MaxBits = 4000000000u;
    c.TxRate = 100;
    c.Spn = 524287;
    c.DataOffsetBits = 17;
    c.DataLengthBits = 3;
    c.SpeedCondition = 2;
    c.OverridePriority = 1;
    c.SetJ1939Priority(6);
    c.SetJ1939PGN(65280);
    c.SetJ1939SourceAddress(39);
    c.ChannelRef1 = RefOne;
    c.ChannelRef2 = RefTwo;
    c.ChannelRef3 = RefThree;
    c.RegP = {TValueRec::vkConstant, 700};
    c.RegI = {TValueRec::vkChannel, RefOne};
    c.RegD = {TValueRec::vkConstant, -33};
    c.AccSlopePos = {TValueRec::vkConstant, 3};
    c.RetSlopePos = {TValueRec::vkChannel, RefTwo};
    c.AccSlopeNeg = {TValueRec::vkConstant, -4};
    c.RetSlopeNeg = {TValueRec::vkConstant, 12};
    c.BwlWindow = {TValueRec::vkChannel, RefThree};
    // Text i holds "T" followed by i, so each text line shows which slot the report read.
    for (size_t i = 0; i < c.Texts.size(); ++i)
        c.Texts[i] = "T" + std::to_string(i);
    for (int s = 0; s < ChannelStateCount; ++s) {
        c.StateNames[s] = "State " + std::to_string(s);
        for (int type = 0; type < ObjectListTypeCount; ++type) {
            const uint8_t standard = DefaultCombine(static_cast<uint8_t>(type));
            // "On" keeps each list type's default Combine, and "off" flips it, with 0 becoming 1
            // and any nonzero value becoming 0. This way every heading is seen with both brackets.
            c.List(s, type).Combine = on ? standard : static_cast<uint8_t>(standard ? 0 : 1);
        }
    }
}

class ChannelKindLinesTest : public ::testing::Test {
protected:
    // Both an HVQ and a GJA module exist before any channel is added, since Fill places channels
    // on one or the other.
    void SetUp() override
    {
        NameDisplay = 0;
        appl.AddModule(MakeModuleId(mtHVQ, 0));
        appl.AddModule(MakeModuleId(mtGJA, 0));
        // The references are real channels in the application, so the report can resolve them to
        // the names in RefNames.
        AddReference(RefOne, "Ref one", "u1");
        AddReference(RefTwo, "Ref two", "");
        AddReference(RefThree, "Ref three", "u3");
    }
    void AddReference(TChannelId id, const std::string& name, const std::string& unit)
    {
        auto channel = std::make_unique<TChannel>(ctFP);
        channel->SetId(id);
        channel->Name1 = name;
        channel->Unit1 = unit;
        appl.AddChannel(std::move(channel));
    }

    TApplInfo appl;
};

} // namespace

// Each kind is filled twice, once per flag setting, and added to the application so its references
// resolve. Only the lines after the second name line are compared, because the common lines are
// checked below.
TEST_F(ChannelKindLinesTest, EveryKindWritesItsLabelsInOrderWithItsFieldsValues)
{
    for (uint8_t kind = 0; kind < ChannelKindCount; ++kind) {
        for (bool on : {true, false}) {
            auto owned = std::make_unique<TChannel>(kind);
            Fill(*owned, on);
            TChannel* channel = appl.AddChannel(std::move(owned));
            const Lines lines = ReportLines(*channel);
            const auto names = std::find(lines.begin(), lines.end(), "  Name, language 2=Name two");
            ASSERT_NE(names, lines.end()) << ChannelKindAbbrevs[kind];
            const Lines kindLines(names + 1, lines.end());
            // Unit1 is UTF-8 in the channel but written as Windows-1252, so the expected line gets
            // the single byte E4.
            const std::string unit = "  Unit, language 1=unit \xE4";  // Windows-1252
            Lines expected = ExpectedKindLines(*channel);
            for (std::string& line : expected)
                if (line == "  Unit, language 1=unit \xC3\xA4")
                    line = unit;
            EXPECT_EQ(kindLines, expected) << ChannelKindAbbrevs[kind] << (on ? " with" : " without") << " flags";
            // Removing the channel returns the application to its modules and three references
            // before the next round.
            appl.RemoveChannel(channel);
        }
    }
}

TEST_F(ChannelKindLinesTest, CommonLinesComeFirst)
{
    struct Case {
        uint8_t kind;
        uint8_t moduleType;
        uint8_t moduleNumber;
        uint8_t number;
        Lines expected;
    };
    // A pin line appears for the GJA channel and not for the FP or GJH ones.
    const Case cases[] = {
        {ctVIN, mtGJA, 1, 0,
         {"", "----------------------------------------", "Channel type=Voltage in (VIN)", "Channel number=0",
          "Module=GJA-A1", "Pin=C1:2", "Properties:"}},
        // Internal channels have no pin line.
        {ctFP, mtHVQ, 0, 5,
         {"", "----------------------------------------", "Channel type=Function parameter (FP)",
          "Channel number=5", "Module=HVQ", "Properties:"}},
        {ctDIN, mtGJH, 0, 2,
         {"", "----------------------------------------", "Channel type=Digital in (DIN)", "Channel number=2",
          "Module=GJH", "Properties:"}},
    };
    for (const Case& c : cases) {
        // The channel is not added to the application. Its common lines need no lookup of
        // references.
        TChannel channel(c.kind);
        channel.ModuleType = c.moduleType;
        channel.ModuleNumber = c.moduleNumber;
        channel.Number = c.number;
        const Lines lines = ReportLines(channel);
        // At least two lines must follow the common ones: the two name lines.
        ASSERT_GE(lines.size(), c.expected.size() + 2);
        EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(c.expected.size())), c.expected);
    }
}

TEST_F(ChannelKindLinesTest, EveryKindSavedLoadedAndExportedAgainGivesTheSameBytes)
{
    for (uint8_t kind = 0; kind < ChannelKindCount; ++kind) {
        for (bool on : {true, false}) {
            auto channel = std::make_unique<TChannel>(kind);
            Fill(*channel, on);
            // Numbers 1 and 2 keep the two channels of one kind distinct in the same application.
            channel->Number = on ? 1 : 2;
            // The application file has no place for the slope damping.
            for (int mode = 0; mode < 4; ++mode)
                channel->CurrentTable[CurrentTableIndex::SlopeDamping + mode] = 0;
            appl.AddChannel(std::move(channel));
        }
    }
    TempDir dir;
    appl.SaveToFile(dir.File("every-kind.idt"));
    ExportText(appl, dir.File("first.txt"), UsLocale());

    TApplInfo loaded;
    loaded.LoadFromFile(dir.File("every-kind.idt"), false);
    // Every channel, of each kind and each setting, must survive the save and load.
    ASSERT_EQ(loaded.GetChannelCount(), appl.GetChannelCount());
    ExportText(loaded, dir.File("second.txt"), UsLocale());
    const std::string first = ReadBytes(dir.File("first.txt"));
    // The report of all kinds must be large, so an export that stopped early fails here.
    EXPECT_GT(first.size(), 10000u);
    const std::vector<std::string> again = SplitLines(ReadBytes(dir.File("second.txt")));
    const std::vector<std::string> before = SplitLines(first);
    ASSERT_EQ(again.size(), before.size());
    // Line by line, so a failure points at the first field that changed on the way through the
    // file.
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(again[i], before[i]) << "line " << i + 1;
}
