/*
 * Checks a module's text report line by line. Every type writes nine common lines, and some types
 * add their own settings in a fixed order. Module gives each field its own value so that a line
 * can be traced back to its field. ReportLines writes the report under the US locale and splits it
 * at CR LF, while CommonLines and Joined build the expected lines. Pin digits must never reach the
 * bytes, and the gateway type adds its identifiers and 64 FMI texts.
 */
#include "reports/ModuleReport.h"

#include "model/Module.h"
#include "model/ModuleTypes.h"

#include "ReportTestSupport.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace reporttest;
using Lines = std::vector<std::string>;

namespace {

TModule Module(uint8_t type, uint8_t number)
{
    TModule module(MakeModuleId(type, number));
    // This is the largest 32-bit unsigned value, so the report must print it unsigned: 4294967295.
    module.SerialNumber = 4294967295u;
    // Minor versions print with two digits, so 3.2 appears as 3.02 in CommonLines.
    module.HardwareVersion = TVersion(3, 2);
    module.SoftwareVersion = TVersion(10, 45);
    module.Name1 = "First";
    module.Name2 = "Second";
    module.DitherFrequency = 110;
    module.DitherFrequencyB = 120;
    module.PwmFrequency = 130;
    module.CycleTime = 40;
    module.PropertiesPinUsed = true;
    module.GsmPinUsed = false;
    module.ErrorLogStopWhenFull = false;
    module.EventLogStopWhenFull = true;
    module.SmsEnabled = true;
    module.AllowAnswer = true;
    module.SpnConversionMethod = 3;
    module.SenderAddress = 0x31;
    module.VinDiffEnabled = true;
    // VinDiff counts 1/256, so 640 prints as 2.50 in the WYK2 case.
    module.VinDiff = 640;
    // These digits are the ones that PinCodesNeverAppear searches for in the report bytes.
    module.PropertiesPin = {'1', '2', '3', '4'};
    module.GsmPin = {'9', '8', '7', '6'};
    return module;
}

Lines CommonLines(const char* typeName, int number)
{
    // Each module block opens with an empty line and a line of 40 dashes, then the type name and
    // the number.
    return {"",
            "----------------------------------------",
            std::string("Module type=") + typeName,
            "Module number=" + std::to_string(number),
            "Serial number=4294967295",
            "Hardware version=3.02",
            "Software version=10.45",
            "Name1=First",
            "Name2=Second"};
}

Lines Joined(Lines first, const Lines& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace

TEST(ModuleReport, PlainModuleTypesGiveTheirNineCommonLines)
{
    // These types write nothing beyond the nine common lines.
    const std::pair<uint8_t, const char*> types[] = {{mtHVB, "HVB"}, {mtGJA, "GJA"}, {mtGJE, "GJE"},
                                                     {mtNuv, "Nuv"}, {mtGJH, "GJH"}, {mtHZ2, "HZ2"}};
    for (const auto& [type, name] : types)
        EXPECT_EQ(ReportLines(Module(type, 2)), CommonLines(name, 2)) << name;
}

TEST(ModuleReport, SettingsOfTheTypesThatHaveThem)
{
    // HVQ writes both pin flags as True/False but not the pins. The other types below write their
    // own subset of the same fields, in their own order.
    EXPECT_EQ(ReportLines(Module(mtHVQ, 0)),
              Joined(CommonLines("HVQ", 0),
                     {"Properties pin code=True", "GSM pin code=False", "System cycle time=40",
                      "Error log, stop when full=False", "Event log, stop when full=True", "SMS Enabled=True",
                      "Allow answer without user confirmation=True"}));
    EXPECT_EQ(ReportLines(Module(mtGJA2, 3)),
              Joined(CommonLines("GJA2", 3), {"Dither frequency=110", "PWM frequency=130"}));
    EXPECT_EQ(ReportLines(Module(mtWYK8, 0)),
              Joined(CommonLines("WYK8", 0),
                     {"Dither frequency=110", "PWM frequency=130", "Properties pin code=True", "GSM pin code=False",
                      "System cycle time=40", "Error log, stop when full=False", "Event log, stop when full=True",
                      "SMS Enabled=True"}));
    // WYK2 labels its PWM frequency with a 1 and writes the VIN difference pair: enabled, then 640
    // / 256 = 2.50.
    EXPECT_EQ(ReportLines(Module(mtWYK2, 0)),
              Joined(CommonLines("WYK2", 0),
                     {"PWM frequency 1=130", "System cycle time=40", "VIN diff enabled=True", "VIN diff=2.50"}));
}

TEST(ModuleReport, PinCodesNeverAppear)
{
    // The raw bytes are searched rather than the lines, so a pin would be caught in any line.
    for (uint8_t type : {mtHVQ, mtWYK8}) {
        TTextReport report(UsLocale());
        WriteReport(Module(type, 0), report);
        EXPECT_EQ(report.Bytes().find("1234"), std::string::npos);
        EXPECT_EQ(report.Bytes().find("9876"), std::string::npos);
    }
}

TEST(ModuleReport, GatewayWritesItsSettingsAndSixtyFourFmiTexts)
{
    TModule gateway = Module(mtGJF2, 1);
    gateway.BamId = 0x00ECFF00;
    gateway.DtmId = 0x00EBFF00;
    gateway.Dm1Id = 0xC7F65000;
    for (size_t fmi = 0; fmi < FmiCount; ++fmi) {
        gateway.FmiTexts[fmi][0] = "Fault " + std::to_string(fmi);
        gateway.FmiTexts[fmi][1] = "Fehler " + std::to_string(fmi);
    }
    // BAM 0x00ECFF00 is 15531776 and DTM 0x00EBFF00 is 15466240. DM1 0xC7F65000 is 3354808320,
    // which is above the int32 range, so it prints as 3354808320 - 2^32 = -940158976. The sender
    // address 0x31 prints as 49.
    Lines expected = Joined(CommonLines("GJF2", 1),
                            {"Dither frequency A=110", "Dither frequency B=120", "PWM frequency=130",
                             "J1939 Conversion method=3", "BAM=15531776", "DTM=15466240",
                             // int: the identifier as a signed 32-bit number
                             "DM1=-940158976", "Sender address=49"});
    // All 32 texts of language 1 come first, then all 32 of language 2; they are not interleaved
    // per FMI.
    for (int fmi = 0; fmi < 32; ++fmi)
        expected.push_back("FMI text " + std::to_string(fmi) + ", language 1=Fault " + std::to_string(fmi));
    for (int fmi = 0; fmi < 32; ++fmi)
        expected.push_back("FMI text " + std::to_string(fmi) + ", language 2=Fehler " + std::to_string(fmi));
    const Lines lines = ReportLines(gateway);
    EXPECT_EQ(lines, expected);
    // The lines are the nine common lines, eight gateway settings and 64 FMI texts.
    EXPECT_EQ(lines.size(), 9u + 8u + 64u);
}

TEST(ModuleReport, TypeOutsideTheTableIsAQuestionMark)
{
    TModule module(MakeModuleId(mtHVQ, 0));
    // Type 200 lies past the name table, so the type prints as ? and no type settings follow. Only
    // the nine common lines are left.
    module.ModuleType = 200;
    const Lines lines = ReportLines(module);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[2], "Module type=?");
}
