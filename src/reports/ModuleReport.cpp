/*
 * Writes one module's section of the text report. It opens with a blank line and the rule, then
 * the identity and name lines that every module has. A switch on the module type then appends that
 * type's settings. Two helpers hold lines shared between types: the pin-code and log flags, used
 * by HVQ and WYK8, and the FMI texts, used by GJF2. Types the switch does not name get only the
 * common lines.
 */
#include "reports/ModuleReport.h"

#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "reports/TextReport.h"

#include <string>

namespace vexa {

namespace {

// Writes only whether each pin code is used, never the code itself, followed by the cycle time and
// the log and SMS flags.
void WritePinCodesAndLogs(const TModule& module, TTextReport& report)
{
    report.FalseTrue("Properties pin code=", module.PropertiesPinUsed);
    report.FalseTrue("GSM pin code=", module.GsmPinUsed);
    report.Int("System cycle time=", module.CycleTime);
    report.FalseTrue("Error log, stop when full=", module.ErrorLogStopWhenFull);
    report.FalseTrue("Event log, stop when full=", module.EventLogStopWhenFull);
    report.FalseTrue("SMS Enabled=", module.SmsEnabled);
}

void WriteFmiTexts(const TModule& module, TTextReport& report)
{
    // Language is the outer loop, so all texts of language 1 come before those of language 2. FMI
    // numbers start at 0 and languages at 1, as in "FMI text 3, language 2=".
    for (size_t language = 0; language < 2; ++language)
        for (size_t fmi = 0; fmi < FmiCount; ++fmi)
            report.Text("FMI text " + std::to_string(fmi) + ", language " + std::to_string(language + 1) + "=",
                        module.FmiTexts[fmi][language]);
}

} // namespace

void WriteReport(const TModule& module, TTextReport& report)
{
    report.Line("");
    report.Line(ReportRule);
    report.Text("Module type=", TableText(ModuleTypeNames, module.ModuleType));
    report.Int("Module number=", module.ModuleNumber);
    report.Unsigned("Serial number=", module.SerialNumber);
    report.Text("Hardware version=", module.HardwareVersion.GetText());
    report.Text("Software version=", module.SoftwareVersion.GetText());
    report.Text("Name1=", module.Name1);
    report.Text("Name2=", module.Name2);

    switch (module.ModuleType) {
    case mtHVQ:
        WritePinCodesAndLogs(module, report);
        report.FalseTrue("Allow answer without user confirmation=", module.AllowAnswer);
        break;
    case mtGJA2:
        report.Int("Dither frequency=", module.DitherFrequency);
        report.Int("PWM frequency=", module.PwmFrequency);
        break;
    case mtWYK8:
        report.Int("Dither frequency=", module.DitherFrequency);
        report.Int("PWM frequency=", module.PwmFrequency);
        WritePinCodesAndLogs(module, report);
        break;
    case mtGJF2:
        // GJF2 has a second dither frequency, so both lines are labelled A and B, unlike GJA2 and
        // WYK8.
        report.Int("Dither frequency A=", module.DitherFrequency);
        report.Int("Dither frequency B=", module.DitherFrequencyB);
        report.Int("PWM frequency=", module.PwmFrequency);
        report.Int("J1939 Conversion method=", module.SpnConversionMethod);
        // The identifiers are written as the signed numbers they were always shown as.
        report.Int("BAM=", static_cast<int32_t>(module.BamId));
        report.Int("DTM=", static_cast<int32_t>(module.DtmId));
        report.Int("DM1=", static_cast<int32_t>(module.Dm1Id));
        report.Int("Sender address=", module.SenderAddress);
        WriteFmiTexts(module, report);
        break;
    case mtWYK2:
        report.Int("PWM frequency 1=", module.PwmFrequency);
        // WYK2 writes the cycle time itself, without the pin-code and log flags that come with it
        // in WritePinCodesAndLogs.
        report.Int("System cycle time=", module.CycleTime);
        report.FalseTrue("VIN diff enabled=", module.VinDiffEnabled);
        report.Fixed("VIN diff=", module.VinDiff);
        break;
    default:
        break;
    }
}

} // namespace vexa
