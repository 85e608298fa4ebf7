// The sensor's stored values, its export text and the rules of its name.

#include "editors/sensors/Sensor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>

using namespace vexa;

namespace {

using Values = std::vector<std::pair<std::string, std::string>>;

// Turns a map into the lookup SensorFromValueTexts asks for: a value name the map lacks yields
// nullopt, which is how these tests stand for a value missing from the store.
TSensor FromValues(const std::string& name, const std::map<std::string, std::string>& values)
{
    return SensorFromValueTexts(name, [&](const std::string& value) -> std::optional<std::string> {
        const auto found = values.find(value);
        return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
    });
}

} // namespace

TEST(Sensor, NewSensorStoresItsDefaults)
{
    const TSensor sensor("New sensor");
    // The value texts come in a fixed order, the two units, Min, Max, then ScaledMin and ScaledMax
    // each followed by its Dec part; the tests below index into this order.
    EXPECT_EQ(SensorValueTexts(sensor), (Values{{"Unit1", "%"},
                                                {"Unit2", "%"},
                                                {"Min", "0"},
                                                {"Max", "5000"},
                                                {"ScaledMin", "0"},
                                                {"ScaledMinDec", "0"},
                                                {"ScaledMax", "100"},
                                                {"ScaledMaxDec", "0"}}));
}

TEST(Sensor, ScaledValuesSplitIntoWholePartAndSignedHundredths)
{
    struct Case {
        int32_t scaled;
        const char* whole;
        const char* hundredths;
    };
    // The whole part is the scaled value divided by 100 toward zero and the hundredths keep the
    // sign: -1234 gives "-12" and "-34", -50 gives "0" and "-50", 3200000 gives "32000" and "0".
    for (const Case& c : {Case{-50, "0", "-50"}, Case{-1234, "-12", "-34"}, Case{1234, "12", "34"},
                          Case{3200000, "32000", "0"}, Case{-3200000, "-32000", "0"}, Case{7, "0", "7"}}) {
        TSensor sensor("S");
        sensor.ScaledMin = c.scaled;
        sensor.ScaledMax = c.scaled;
        const Values values = SensorValueTexts(sensor);
        // Indexes 4 and 5 are ScaledMin and ScaledMinDec, 6 and 7 are ScaledMax and ScaledMaxDec.
        EXPECT_EQ(values[4].second, c.whole) << c.scaled;
        EXPECT_EQ(values[5].second, c.hundredths) << c.scaled;
        EXPECT_EQ(values[6].second, c.whole) << c.scaled;
        EXPECT_EQ(values[7].second, c.hundredths) << c.scaled;
        // Feeding the texts back through a map must give the same scaled values, so the split
        // loses nothing.
        std::map<std::string, std::string> stored(values.begin(), values.end());
        const TSensor back = FromValues("S", stored);
        EXPECT_EQ(back.ScaledMin, c.scaled);
        EXPECT_EQ(back.ScaledMax, c.scaled);
    }
}

TEST(Sensor, ImportedScaledValuesBeyondTheRangeReadAsTheNearestItHolds)
{
    // An imported file may hold any number; the sensor keeps the nearest value
    // it can hold, which stores and reads back as itself.
    struct Case {
        const char* whole;
        const char* hundredths;
        int32_t scaled;
    };
    // Whole times 100 plus hundredths is held to the int32 range: "21474836" and "47" make exactly
    // 2147483647 and stay, "21474836" and "99" make 2147483699 and become INT32_MAX, "-21474836"
    // and "-48" make exactly INT32_MIN, and "0" with "2147483647" fills the range from the
    // hundredths alone.
    for (const Case& c : {Case{"250450500", "0", INT32_MAX}, Case{"-250450500", "-99", INT32_MIN},
                          Case{"21474836", "47", INT32_MAX}, Case{"21474836", "99", INT32_MAX},
                          Case{"0", "2147483647", INT32_MAX}, Case{"-21474836", "-48", INT32_MIN}}) {
        // The same texts go into both the minimum and the maximum, so both are read the same way.
        const TSensor sensor = FromValues("S", {{"ScaledMin", c.whole}, {"ScaledMinDec", c.hundredths},
                                                {"ScaledMax", c.whole}, {"ScaledMaxDec", c.hundredths}});
        EXPECT_EQ(sensor.ScaledMin, c.scaled) << c.whole << " " << c.hundredths;
        EXPECT_EQ(sensor.ScaledMax, c.scaled) << c.whole << " " << c.hundredths;
        // The held value must split and read back as itself, so storing it again keeps it.
        const Values values = SensorValueTexts(sensor);
        const TSensor back = FromValues("S", std::map<std::string, std::string>(values.begin(), values.end()));
        EXPECT_EQ(back.ScaledMin, c.scaled);
        EXPECT_EQ(back.ScaledMax, c.scaled);
    }
}

TEST(Sensor, MissingValuesReadAsZeroAndEmptyUnits)
{
    // The units are absent, Min is not a number, and ScaledMaxDec comes without its whole part.
    const TSensor sensor = FromValues("Bare", {{"Max", "4500"}, {"ScaledMaxDec", "-5"}, {"Min", "oops"}});
    EXPECT_EQ(sensor.Name, "Bare");
    // Missing texts read as empty units.
    EXPECT_EQ(sensor.Unit1, "");
    EXPECT_EQ(sensor.Unit2, "");
    // "oops" reads as 0, the same as a missing Min.
    EXPECT_EQ(sensor.Min, 0);
    EXPECT_EQ(sensor.Max, 4500);
    EXPECT_EQ(sensor.ScaledMin, 0);
    // A lone hundredths text of "-5", with the missing whole part read as 0, gives -5.
    EXPECT_EQ(sensor.ScaledMax, -5);
}

TEST(Sensor, ExportTextIsRegedit4WithCarriageReturns)
{
    TSensor sensor("Pressure");
    sensor.Unit1 = "bar";
    sensor.Unit2 = "kPa";
    sensor.Min = 500;
    sensor.Max = 4500;
    sensor.ScaledMin = -1234;
    sensor.ScaledMax = 25000;
    // ScaledMax 25000 exports as whole "250" and hundredths "0"; each line ends in CR LF and the
    // text ends in an empty line.
    EXPECT_EQ(SensorExportText(sensor), "REGEDIT4\r\n"
                                        "\r\n"
                                        "[HKEY_CURRENT_USER\\Software\\VEXAdevelop\\Sensors\\Pressure]\r\n"
                                        "\"Unit1\"=\"bar\"\r\n"
                                        "\"Unit2\"=\"kPa\"\r\n"
                                        "\"Min\"=\"500\"\r\n"
                                        "\"Max\"=\"4500\"\r\n"
                                        "\"ScaledMin\"=\"-12\"\r\n"
                                        "\"ScaledMinDec\"=\"-34\"\r\n"
                                        "\"ScaledMax\"=\"250\"\r\n"
                                        "\"ScaledMaxDec\"=\"0\"\r\n"
                                        "\r\n");
}

TEST(Sensor, ExportEscapesBackslashAndQuoteInValues)
{
    TSensor sensor("Odd");
    sensor.Unit1 = "a\\b";
    sensor.Unit2 = "\"in\"";
    const std::string text = SensorExportText(sensor);
    // A backslash is written doubled, so a\b appears as a\\b inside the quotes.
    EXPECT_NE(text.find("\"Unit1\"=\"a\\\\b\"\r\n"), std::string::npos);
    // A quote is written with a backslash before it.
    EXPECT_NE(text.find("\"Unit2\"=\"\\\"in\\\"\"\r\n"), std::string::npos);
}

TEST(Sensor, HundredthsShowWithTwoDecimals)
{
    // The sign goes before the whole part even when that part is zero, as in "-0.50", two digits
    // follow the separator in each case here, and the caller chooses the separator, "." or ",".
    EXPECT_EQ(HundredthsText(1234, "."), "12.34");
    EXPECT_EQ(HundredthsText(-50, "."), "-0.50");
    EXPECT_EQ(HundredthsText(0, "."), "0.00");
    EXPECT_EQ(HundredthsText(10000, "."), "100.00");
    EXPECT_EQ(HundredthsText(-3200000, "."), "-32000.00");
    EXPECT_EQ(HundredthsText(5, "."), "0.05");
    EXPECT_EQ(HundredthsText(-250, ","), "-2,50");
}

TEST(Sensor, NamesThatWouldBreakTheSettingsKeyAreRefused)
{
    // An empty or blank name, or one holding a backslash or a slash, gets a non-empty problem
    // text.
    for (const char* bad : {"", "   ", "Oil\\Water", "in/out", "/"})
        EXPECT_FALSE(SensorNameProblem(bad).empty()) << bad;
    // Spaces, dots and brackets inside a name are accepted.
    for (const char* good : {"Pressure", "New sensor", "Temp. [C]", "x"})
        EXPECT_TRUE(SensorNameProblem(good).empty()) << good;
}

TEST(Sensor, CopyNamesAreFreeAndFit)
{
    // The copy is named "Copy of " plus the name; when that is taken, " (2)", " (3)" and so on are
    // tried.
    EXPECT_EQ(FreeCopyName("Pressure", {"Pressure"}), "Copy of Pressure");
    EXPECT_EQ(FreeCopyName("Pressure", {"Pressure", "Copy of Pressure"}), "Copy of Pressure (2)");
    // "copy of pressure" blocks "Copy of Pressure" because names compare without letter case, and
    // (2) is taken, so (3) comes next.
    EXPECT_EQ(FreeCopyName("Pressure", {"Pressure", "copy of pressure", "Copy of Pressure (2)"}),
              "Copy of Pressure (3)");
    // 25 characters at most, the number kept whole.
    const std::string longName = "Hydraulic oil temperature"; // 25 characters
    // "Copy of " is 8 characters, so 17 of the name remain: "Hydraulic oil tem".
    EXPECT_EQ(FreeCopyName(longName, {longName}), "Copy of Hydraulic oil tem");
    // With " (2)" taking 4 more, the name is cut to 13 characters, "Hydraulic oil", for 8 + 13 + 4
    // = 25.
    EXPECT_EQ(FreeCopyName(longName, {longName, "Copy of Hydraulic oil tem"}), "Copy of Hydraulic oil (2)");
}

TEST(Sensor, SameNameIgnoresLetterCase)
{
    EXPECT_TRUE(SameSensorName("Pressure", "PRESSURE"));
    EXPECT_FALSE(SameSensorName("Pressure", "Pressure 2"));
}
