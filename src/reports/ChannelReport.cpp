/*
 * Writes the text-report lines of one channel, reading it without changing it. WriteReport first
 * calls WriteCommonLines for the part every channel shares, then WriteKindLines, which switches on
 * the channel's kind. The small helpers write groups that several kinds repeat: units, alarms, the
 * simulated value and the "Function:" block of the first state. Lines that name another channel or
 * an operand go through Ref and Operand of TTextReport, together with the channel's owning
 * application. The object lists go to WriteStateLists, WriteFunctionBlock and
 * WriteObjectListReport, declared in the included report headers.
 */
#include "reports/ChannelReport.h"

#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/CommonTexts.h"
#include "model/Identities.h"
#include "model/ModuleTypes.h"
#include "reports/ChannelReportParts.h"
#include "reports/ModuleReport.h"
#include "reports/ObjectListReport.h"
#include "reports/TextReport.h"

#include <string>

namespace vexa {

namespace {

// The list types of a digital function, written in this order: activating, blocking, locking.
// WriteDigitalFunction, DOUT, SSC and MSC use them.
constexpr std::initializer_list<uint8_t> DigitalLists = {oltActivating, oltBlocking, oltLocking};
// The analog list types of IAC, COUT and PWM, written in this order: controlling +, controlling -,
// locking, limiting +, limiting -. EGAS passes its own shorter list instead.
constexpr std::initializer_list<uint8_t> AnalogLists = {oltControllingPos, oltControllingNeg, oltLocking,
                                                        oltLimitingPos, oltLimitingNeg};

// The empty line and the rule set each channel apart from the text before it. The type line joins
// the kind's name and its abbreviation from the two tables, as "name (abbrev)".
void WriteCommonLines(const TChannel& channel, TTextReport& report)
{
    report.Line("");
    report.Line(ReportRule);
    const char* name = TableText(ChannelKindNames, channel.Kind);
    const char* abbrev = TableText(ChannelKindAbbrevs, channel.Kind);
    report.Text("Channel type=", std::string(name) + " (" + abbrev + ")");
    report.Int("Channel number=", channel.Number);
    report.Text("Module=", ModuleDesignation(channel.GetModuleId()));
    // An internal channel has no pin, so it gets no "Pin=" line at all. Any other channel gets its
    // pin text after the literal "C".
    if (!channel.IsInternal())
        report.Text("Pin=C", channel.GetPinText());
    // Every kind's own lines in WriteKindLines follow under this heading, so they must come after
    // this function.
    report.Line("Properties:");
    report.Text("  Name, language 1=", channel.Name1);
    report.Text("  Name, language 2=", channel.Name2);
}

void WriteUnits(const TChannel& c, TTextReport& report)
{
    report.Text("  Unit, language 1=", c.Unit1);
    report.Text("  Unit, language 2=", c.Unit2);
}

// Each alarm is written only when its own flag is set. A disabled alarm leaves no line rather than
// a zero value.
void WriteAlarms(const TChannel& c, TTextReport& report)
{
    if (c.AlarmLowOn)
        report.Fixed("  Alarm low=", c.AlarmLow);
    if (c.AlarmHighOn)
        report.Fixed("  Alarm high=", c.AlarmHigh);
}

// A channel that is not simulated writes nothing here. The value is written in fixed-point form.
void WriteSimulatedFixed(const TChannel& c, TTextReport& report)
{
    if (c.Simulated)
        report.Fixed("  Simulated value=", c.SimValue);
}

// "Function:" and the activating, blocking and locking lists of the first state.
void WriteDigitalFunction(const TChannel& c, TTextReport& report)
{
    // Only state 0 is written, even for a channel with several states. SSC and MSC loop over their
    // states themselves.
    report.Line("Function:");
    WriteStateLists(c, 0, DigitalLists, report);
}

// The owning application is fetched once and handed to every Ref and Operand line of the kind.
// Kinds with no case of their own write nothing beyond the common lines.
void WriteKindLines(const TChannel& c, TTextReport& report)
{
    const TChannelOwner* appl = c.GetApplInfo();
    switch (c.Kind) {
    case ctVIN:
        WriteUnits(c, report);
        report.Int("  Min=", c.Min);
        report.Int("  Max=", c.Max);
        // VIN reads only element 0 of Adjustable. The adjustable limits appear only when it is
        // set.
        if (c.Adjustable[0]) {
            report.Int("  Adjustable min=", c.AdjMin);
            report.Int("  Adjustable max=", c.AdjMax);
        }
        report.Fixed("  Scaled min=", c.ScaledMin);
        report.Fixed("  Scaled max=", c.ScaledMax);
        report.Fixed("  Error value=", c.ErrorValue);
        WriteAlarms(c, report);
        WriteSimulatedFixed(c, report);
        report.Int("  Filter=", c.Filter);
        break;
    // DIN and JLIC share one form. Any nonzero simulated value selects entry 1 of
    // LowHighNoYesTexts, and 0 selects entry 0; for example, SimValue 5 selects entry 1.
    case ctDIN:
    case ctJLIC:
        // Low for 0, High for any other value.
        if (c.Simulated)
            report.Text("  Simulated value=", LowHighNoYesTexts[c.SimValue == 0 ? 0 : 1]);
        break;
    case ctFIN:
        WriteUnits(c, report);
        report.Int("  Max=", c.Max);
        if (c.Adjustable[0])
            report.Int("  Adjustable max=", c.AdjMax);
        report.Fixed("  Scaled max=", c.ScaledMax);
        // Only the GJA module type reports a trigpoint.
        if (c.ModuleType == mtGJA)
            report.Bool("  High trigpoint=", c.HighTrigpoint);
        WriteAlarms(c, report);
        WriteSimulatedFixed(c, report);
        report.Int("  Filter=", c.Filter);
        break;
    case ctDAC:
        report.Fixed("  Error value=", c.ErrorValue);
        WriteSimulatedFixed(c, report);
        break;
    // MAC writes units and then the analog math list of state 0. MDC below writes no units and
    // uses the digital math list.
    case ctMAC:
        WriteUnits(c, report);
        report.Line("Function:");
        WriteObjectListReport(c, c.List(0, oltAnaMath), report);
        break;
    case ctMDC:
        report.Line("Function:");
        WriteObjectListReport(c, c.List(0, oltDigMath), report);
        break;
    // Each slope and the window is an operand record, which Operand writes either as a constant or
    // as a channel reference.
    case ctIAC:
        report.Operand("  Acc slope (+)=", appl, c.AccSlopePos);
        report.Operand("  Ret slope (+)=", appl, c.RetSlopePos);
        report.Operand("  Acc slope (-)=", appl, c.AccSlopeNeg);
        report.Operand("  Ret slope (-)=", appl, c.RetSlopeNeg);
        report.Operand("  BWL window=", appl, c.BwlWindow);
        WriteFunctionBlock(c, AnalogLists, report);
        break;
    case ctIDC:
        report.Int("  Delay on=", c.DelayOn);
        report.Int("  Delay off=", c.DelayOff);
        report.Bool("  Toggle=", c.Toggle);
        WriteDigitalFunction(c, report);
        break;
    case ctPID:
        report.Ref("  Enabling channel=", appl, c.ChannelRef1);
        report.Ref("  Command channel=", appl, c.ChannelRef2);
        report.Ref("  Feedback channel=", appl, c.ChannelRef3);
        report.Operand("  P-regulator=", appl, c.RegP);
        report.Operand("  I-regulator=", appl, c.RegI);
        report.Operand("  D-regulator=", appl, c.RegD);
        report.Bool("  Unipolar=", c.Unipolar);
        break;
    case ctCOUT:
    case ctPWM:
        WriteCurrentOutputLines(c, report);
        WriteFunctionBlock(c, AnalogLists, report);
        break;
    // The braces keep the ct namespace alias local to this case. Soft start and soft stop each
    // depend on their own flag. Peak time and hold value appear together under PeakTimeOn, read
    // from fixed CurrentTable slots.
    case ctDOUT: {
        namespace ct = CurrentTableIndex;
        report.Int("  Delay on=", c.DelayOn);
        report.Int("  Delay off=", c.DelayOff);
        if (c.SoftStartOn)
            report.Int("  Soft start=", c.CurrentTable[ct::DoutSoftStart]);
        if (c.SoftStopOn)
            report.Int("  Soft stop=", c.CurrentTable[ct::DoutSoftStop]);
        if (c.PeakTimeOn) {
            report.Int("  Peak time=", c.CurrentTable[ct::DoutPeakTime]);
            report.Int("  Hold value=", c.CurrentTable[ct::DoutHoldValue]);
        }
        WriteFunctionBlock(c, DigitalLists, report);
        break;
    }
    // EGAS reads ScaledMin and ScaledMax as RPM, but reads Min and Max as millivolts, and those
    // appear only in manual setup. AutoSelect chooses between the enabling channel and the
    // millivolt range.
    case ctEGAS:
        report.Operand("  P-regulator=", appl, c.RegP);
        report.Operand("  I-regulator=", appl, c.RegI);
        report.Operand("  D-regulator=", appl, c.RegD);
        report.Ref("  Engine speed channel=", appl, c.ChannelRef3);
        report.Fixed("  Min [RPM]=", c.ScaledMin);
        report.Fixed("  Max [RPM]=", c.ScaledMax);
        if (c.AutoSelect) {
            report.Line("  Auto setup:");
            report.Ref("    Enabling channel=", appl, c.ChannelRef1);
        } else {
            report.Line("  Manual setup:");
            report.Int("    Min [mV]=", c.Min);
            report.Int("    Max [mV]=", c.Max);
        }
        // EGAS writes only three list types: controlling +, locking and limiting +.
        WriteFunctionBlock(c, {oltControllingPos, oltLocking, oltLimitingPos}, report);
        break;
    // ECNT reads Adjustable[0] as the allow-reset-to-zero flag. HCNT and MEM below do the same.
    case ctECNT:
        report.Bool("  Store value=", c.StoreValue);
        report.Bool("  Allow reset to zero=", c.Adjustable[0]);
        WriteDigitalFunction(c, report);
        break;
    case ctCMSG:
        report.Bool("  Show always=", c.ShowAlways);
        report.Bool("  Bold text=", c.BoldText);
        report.Int("  Delay on=", c.DelayOn);
        report.Int("  Delay off=", c.DelayOff);
        WriteLeftRightMessageLines(c, report);
        WriteDigitalFunction(c, report);
        break;
    // FP reads SimValue as its value and prints the Decimals flag as a boolean line.
    case ctFP:
        WriteUnits(c, report);
        report.Fixed("  Min=", c.ScaledMin);
        report.Fixed("  Max=", c.ScaledMax);
        report.Fixed("  Value=", c.SimValue);
        if (c.Adjustable[0])
            report.Fixed("  Adjustable value=", c.AdjValue);
        report.Fixed("  Step size, small=", c.StepSmall);
        report.Fixed("  Step size, large=", c.StepLarge);
        report.Bool("  Decimals=", c.Decimals);
        break;
    case ctALRM:
        report.Int("  Delay on=", c.DelayOn);
        report.Int("  Delay off=", c.DelayOff);
        WriteDigitalFunction(c, report);
        break;
    case ctTMR:
        WriteDigitalFunction(c, report);
        break;
    case ctHCNT:
        report.Bool("  Allow reset to zero=", c.Adjustable[0]);
        WriteDigitalFunction(c, report);
        break;
    // JAIN passes true for withSpn, so its J1939 block ends with the SPN. JAOUT passes false and
    // gets no SPN line.
    case ctJAIN:
        WriteUnits(c, report);
        report.Fixed("  Error value=", c.ErrorValue);
        WriteSimulatedFixed(c, report);
        report.Unsigned("  Min [bit]=", c.MinBits);
        report.Unsigned("  Max [bit]=", c.MaxBits);
        report.Fixed("  Scaled min=", c.ScaledMin);
        report.Fixed("  Scaled max=", c.ScaledMax);
        WriteAlarms(c, report);
        WriteJ1939Lines(c, TJ1939DataLines::OffsetAndLength, true, report);
        break;
    // JGAS writes its own J1939 lines instead of calling WriteJ1939Lines. It therefore has no
    // formatting or data lines. The two control fields are cast to int32_t so that Int writes them
    // as numbers.
    case ctJGAS:
        report.Fixed("  Idle speed [RPM]=", c.ScaledMin);
        report.Fixed("  Max speed [RPM]=", c.ScaledMax);
        report.Ref("  Command channel=", appl, c.ChannelRef2);
        report.Line("J1939:");
        report.Int("  Prio=", c.GetJ1939Priority());
        report.Unsigned("  PGN=", c.GetJ1939PGN());
        report.Int("  SA=", c.GetJ1939SourceAddress());
        report.Int("  Speed control condition=", static_cast<int32_t>(c.SpeedCondition));
        report.Int("  Override control mode priority=", static_cast<int32_t>(c.OverridePriority));
        report.Unsigned("  Transmission rate [ms]=", c.TxRate);
        break;
    case ctELD:
        report.Int("  Filter [%/s]=", c.Filter);
        break;
    // ILC reads ScaledMin and ScaledMax as the reduction start and the maximum error, and reads
    // Min and Max as the %/s rates.
    case ctILC:
        report.Ref("  Input channel=", appl, c.ChannelRef2);
        report.Ref("  Enabling channel=", appl, c.ChannelRef1);
        report.Fixed("  Start reduction at=", c.ScaledMin);
        report.Fixed("  Max error=", c.ScaledMax);
        report.Int("  Max increase speed [%/s]=", c.Min);
        report.Int("  Max decrease speed [%/s]=", c.Max);
        break;
    // JDIN writes its simulated value as False or True rather than Low or High. It uses only a bit
    // offset and no SPN.
    case ctJDIN:
        if (c.Simulated)
            report.FalseTrue("  Simulated value=", c.SimValue != 0);
        WriteJ1939Lines(c, TJ1939DataLines::BitOffsetOnly, false, report);
        break;
    case ctJDGN:
        report.Unsigned("  SPN=", c.Spn);
        break;
    // SSC always writes all ChannelStateCount states, each headed by its state text, with the
    // three digital lists.
    case ctSSC:
        for (int state = 0; state < ChannelStateCount; ++state) {
            report.Line("Function - " + c.GetStateText(state, false) + ":");
            WriteStateLists(c, state, DigitalLists, report);
        }
        break;
    // MSC writes a fixed four modes, headed "Mode 1" to "Mode 4". Each mode index doubles as the
    // state index of its lists.
    case ctMSC:
        report.Ref("  Enabling channel=", appl, c.ChannelRef1);
        for (int mode = 0; mode < 4; ++mode) {
            report.Line("Function - Mode " + std::to_string(mode + 1) + ":");
            WriteStateLists(c, mode, DigitalLists, report);
        }
        break;
    // Texts 8 to 13 hold the function-key texts: language 1 in 8 to 10 and language 2 in 11 to 13.
    // For example, language index 1 and key index 2 give 8 + 3 + 2 = 13, written as "F3, language
    // 2".
    case ctIMSG:
        report.Bool("  Bold text=", c.BoldText);
        report.Bool("  Bar graph=", c.BarGraph);
        WriteSingleMessageLines(c, report);
        for (int language = 0; language < 2; ++language)
            for (int key = 0; key < 3; ++key)
                report.Text("  F" + std::to_string(key + 1) + ", language " + std::to_string(language + 1) + "=",
                            c.Texts[static_cast<size_t>(8 + language * 3 + key)]);
        WriteDigitalFunction(c, report);
        break;
    case ctMEM:
        report.Ref("  Memorize channel=", appl, c.ChannelRef2);
        // The action is a literal line, not a Bool line.
        report.Line(c.ActionAdd ? "  Action=Add" : "  Action=Replace");
        report.Bool("  Store value=", c.StoreValue);
        report.Bool("  Allow reset to zero=", c.Adjustable[0]);
        WriteDigitalFunction(c, report);
        break;
    case ctELOG:
        report.Ref("  Input channel=", appl, c.ChannelRef2);
        WriteDigitalFunction(c, report);
        break;
    case ctMDGN:
        WriteUnits(c, report);
        break;
    case ctJAOUT:
        report.Ref("  Trigger channel=", appl, c.ChannelRef1);
        report.Operand("  Input=", appl, c.RegP);
        report.Unsigned("  Min [bit]=", c.MinBits);
        report.Unsigned("  Max [bit]=", c.MaxBits);
        report.Fixed("  Scaled min=", c.ScaledMin);
        report.Fixed("  Scaled max=", c.ScaledMax);
        WriteJ1939Lines(c, TJ1939DataLines::OffsetAndLength, false, report);
        break;
    case ctJDOUT:
        report.Ref("  Trigger channel=", appl, c.ChannelRef1);
        report.Operand("  Input=", appl, c.RegP);
        WriteJ1939Lines(c, TJ1939DataLines::BitOffsetOnly, false, report);
        break;
    // SMSOUT keeps the phone number in Texts[1] and the outgoing message in Texts[0].
    case ctSMSOUT:
        report.Bool("  Store value=", c.StoreValue);
        report.Text("  Phone number=", c.Texts[1]);
        report.Text("  Outgoing SMS=", c.Texts[0]);
        report.Ref("  SMS channel=", appl, c.ChannelRef2);
        WriteDigitalFunction(c, report);
        break;
    // SMSIN keeps up to five phone numbers in Texts 0 to 4, listed only when CurrentCheck is set,
    // and the incoming message in Texts 5. AdjValue and SimValue are the adjustable and
    // factory-default values.
    case ctSMSIN:
        WriteUnits(c, report);
        // For SMSIN the current-check flag means only the specified numbers may send.
        report.Bool("  Only allow specified numbers=", c.CurrentCheck);
        if (c.CurrentCheck)
            for (int n = 0; n < 5; ++n)
                report.Text("  Phone number " + std::to_string(n + 1) + "=", c.Texts[static_cast<size_t>(n)]);
        report.Text("  Incoming SMS=", c.Texts[5]);
        report.Fixed("  Adjustable value=", c.AdjValue);
        report.Fixed("  Factory default value=", c.SimValue);
        report.Fixed("  Min=", c.ScaledMin);
        report.Fixed("  Max=", c.ScaledMax);
        break;
    default:  // DFIN, EPOS and PCNT have no lines of their own
        break;
    }
}

} // namespace

// The common lines must come first, because the kind lines sit under the "Properties:" heading
// that they end with.
void WriteReport(const TChannel& channel, TTextReport& report)
{
    WriteCommonLines(channel, report);
    WriteKindLines(channel, report);
}

} // namespace vexa
