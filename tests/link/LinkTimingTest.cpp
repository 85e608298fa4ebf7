/*
 * Checks the link's arithmetic and its stored settings: baud codes, reply time-outs that add the
 * line time of a frame, conversions to and from a timer that ticks eighteen times a second, the
 * defaults and clamping of values read through QSettings, and the mapping of old port numbers to
 * device paths. The settings tests each read an INI file in a fresh temporary directory, so
 * nothing stored by one test reaches another.
 */
#include "link/LinkSettings.h"
#include "link/LinkTiming.h"

#include "FakeLinkFixture.h"

#include <gtest/gtest.h>

using namespace vexa;

namespace {

TEST(LinkTiming, BaudCodesByHundreds)
{
    struct Case {
        int32_t rate;
        uint8_t code;
    };
    // 9650 expects the same code as 9600, and 4800, 0 and 38400 all expect one shared code, so a
    // rate that is not in the table falls to that code.
    for (const Case& c : {Case{9600, 1}, Case{9650, 1}, Case{14400, 6}, Case{19200, 2}, Case{28800, 7},
                          Case{33600, 8}, Case{57600, 4}, Case{64000, 9}, Case{115200, 5}, Case{38400, 3},
                          Case{4800, 3}, Case{0, 3}})
        EXPECT_EQ(BaudCode(c.rate), c.code) << c.rate;
}

TEST(LinkTiming, ReplyTimeoutGrowsWithTheRequest)
{
    struct Case {
        uint32_t extra;
        uint16_t length;
        int32_t port;
        bool modem;
        int32_t modemRate;
        uint32_t expected;
    };
    // Line time is length × 10 bits × 1000 ms / rate, truncated: 1495 bytes give 259 ms at 57600
    // and 1557 ms at 9600. Over a modem, the modem rate's share (100 bytes at 28800 give 34) and
    // 4500 are added, and the sum stops at 4294967295.
    for (const Case& c : {
             Case{250, 0, 57600, false, 0, 250},
             Case{250, 1495, 57600, false, 0, 250 + 1495 * 10000 / 57600},
             Case{250, 1495, 9600, false, 0, 250 + 1557},
             Case{250, 100, 57600, true, 28800, 250 + 34 + 17 + 4500},
             // A modem that is not connected reports rate 0: no division by it.
             Case{250, 100, 57600, true, 0, 250 + 17 + 4500},
             Case{250, 100, 0, false, 0, 250},
             // Long waits stay whole: beyond 16 bits.
             Case{70000, 1000, 57600, false, 0, 70000 + 173},
             Case{4294967000u, 1495, 300, true, 0, 4294967295u},
         })
        EXPECT_EQ(ReplyTimeoutFor(c.extra, c.length, c.port, c.modem, c.modemRate), c.expected)
            << c.extra << " " << c.length << " " << c.port;
}

TEST(LinkTiming, LargestFrameLineTimeCrossesEveryLine)
{
    // 1500 bytes give 15000000 / 57600, truncated to 260, and the same 260 appears in the modem
    // cases.
    EXPECT_EQ(LargestFrameLineTime(57600, false, 0), 1500u * 10000 / 57600);
    EXPECT_EQ(LargestFrameLineTime(9600, false, 0), 1562u);
    // Over a modem the frame crosses both lines, with the modem's surcharge.
    EXPECT_EQ(LargestFrameLineTime(57600, true, 9600), 260u + 1562 + 4500);
    EXPECT_EQ(LargestFrameLineTime(57600, true, 0), 260u + 4500);
}

TEST(LinkTiming, TimerRunsInEighteenthsOfASecond)
{
    // Ticks truncate (250 ms is 4.5 ticks, giving 4) but never fall below 1. Milliseconds turn
    // whole ticks back and round up: 4 ticks are 222.2 ms, so 223 is expected.
    EXPECT_EQ(TimerTicks(250), 4u);
    EXPECT_EQ(TimerTicks(112), 2u);
    EXPECT_EQ(TimerTicks(500), 9u);
    EXPECT_EQ(TimerTicks(10), 1u);
    EXPECT_EQ(TimerTicks(100000), 1800u);
    EXPECT_EQ(TimerMilliseconds(250), 223u);
    EXPECT_EQ(TimerMilliseconds(500), 500u);
    EXPECT_EQ(TimerMilliseconds(112), 112u);
}

class LinkSettingsTest : public ::testing::Test {
protected:
    // The Qt application must exist before a QSettings object is made.
    void SetUp() override
    {
        test::EnsureQtApplication();
        settings = std::make_unique<QSettings>(QString::fromStdString(dir.File("s.ini")), QSettings::IniFormat);
    }
    TempDir dir;
    std::unique_ptr<QSettings> settings;
};

TEST_F(LinkSettingsTest, DefaultsWhenNothingIsStored)
{
    TLinkSettings s = ReadLinkSettings(*settings);
    EXPECT_EQ(s.ComPort, "1");
    EXPECT_EQ(s.BaudRate, 57600);
    EXPECT_EQ(s.NormalTimeout, 250u);
    EXPECT_EQ(s.BaudTimeout, 500u);
    EXPECT_EQ(s.FlashTimeout, 10000u);
}

TEST_F(LinkSettingsTest, ValuesOutOfRangeAreClamped)
{
    // Each stored value lies outside its range and the reader clamps it instead of refusing it, so
    // both 5 and -1 rise to 112.
    settings->beginGroup("Communication");
    settings->setValue("BaudRate", 10);
    settings->setValue("NormalTimeout", 5);
    settings->setValue("BaudTimeout", -1);
    settings->setValue("FlashTimeout", 99999999);
    settings->setValue("ComPort", "/dev/ttyUSB0");
    settings->endGroup();
    TLinkSettings s = ReadLinkSettings(*settings);
    EXPECT_EQ(s.BaudRate, MinBaudRate);
    EXPECT_EQ(s.NormalTimeout, 112u);
    EXPECT_EQ(s.BaudTimeout, 112u);
    EXPECT_EQ(s.FlashTimeout, MaxTimeout);
    EXPECT_EQ(s.ComPort, "/dev/ttyUSB0");

    // A value that does not parse as a number falls back to the default, while 70000, which is
    // past 16 bits, is kept whole.
    settings->setValue("Communication/BaudRate", "not a number");
    settings->setValue("Communication/NormalTimeout", 70000);
    s = ReadLinkSettings(*settings);
    EXPECT_EQ(s.BaudRate, 57600);
    EXPECT_EQ(s.NormalTimeout, 70000u);
}

TEST(LinkSettings, OldPortNumbersMapToDevices)
{
    // A number n names /dev/ttyS(n-1). Zero, a negative number or an empty string gives ttyS0, and
    // a path is kept with its surrounding spaces trimmed.
    EXPECT_EQ(ComPortToDevice("1"), "/dev/ttyS0");
    EXPECT_EQ(ComPortToDevice("4"), "/dev/ttyS3");
    EXPECT_EQ(ComPortToDevice("0"), "/dev/ttyS0");
    EXPECT_EQ(ComPortToDevice("-3"), "/dev/ttyS0");
    EXPECT_EQ(ComPortToDevice(""), "/dev/ttyS0");
    EXPECT_EQ(ComPortToDevice("/dev/ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(ComPortToDevice(" /dev/pts/7 "), "/dev/pts/7");
}

} // namespace
