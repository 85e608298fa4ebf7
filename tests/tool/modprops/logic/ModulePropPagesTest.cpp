// Which pages and fields the module properties dialog shows for each module
// type, and the hints of its pages.

#include "tool/modprops/ModulePropPages.h"

#include "model/ModuleTypes.h"

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// One row per type: which of the five pages the dialog shows, and how many CAN addresses its
// address combo offers.
struct PagesCase {
    uint8_t type;
    bool address, frequency, pin, j1939, other;
    int addressCount;
};

class ModulePropPagesByType : public ::testing::TestWithParam<PagesCase> {};

TEST_P(ModulePropPagesByType, ShowsThePagesOfTheType)
{
    const PagesCase c = GetParam();
    const TModulePropPages pages = ModulePropPagesFor(c.type);
    EXPECT_EQ(pages.address, c.address);
    EXPECT_EQ(pages.frequency, c.frequency);
    EXPECT_EQ(pages.pin, c.pin);
    EXPECT_EQ(pages.j1939, c.j1939);
    EXPECT_EQ(pages.other, c.other);
    EXPECT_EQ(pages.addressCount, c.addressCount);
}

// Only GJA, GJE, Nuv, GJA2 and GJF2 show the address page, each with 4 addresses. HVB and GJH show
// none of the five pages. HVB and HZ2 offer no address at all.
INSTANTIATE_TEST_SUITE_P(
    EveryType, ModulePropPagesByType,
    ::testing::Values(
        // type         addr   freq   pin    j1939  other  count
        PagesCase{mtHVQ, false, false, true, false, true, 1}, PagesCase{mtHVB, false, false, false, false, false, 0},
        PagesCase{mtGJA, true, false, false, false, false, 4}, PagesCase{mtGJE, true, false, false, false, false, 4},
        PagesCase{mtNuv, true, false, false, false, false, 4}, PagesCase{mtGJA2, true, true, false, false, false, 4},
        PagesCase{mtGJH, false, false, false, false, false, 1}, PagesCase{mtWYK8, false, true, true, true, true, 1},
        PagesCase{mtGJF2, true, true, false, true, false, 4}, PagesCase{mtHZ2, false, true, false, true, false, 0},
        PagesCase{mtWYK2, false, true, false, false, false, 1}),
    [](const ::testing::TestParamInfo<PagesCase>& info) { return std::string(ModuleTypeNames[info.param.type]); });

TEST(ModulePropPages, FrequencyFieldsAndLabelsFollowTheType)
{
    const TModulePropPages gja2 = ModulePropPagesFor(mtGJA2);
    EXPECT_TRUE(gja2.ditherShown && gja2.pwmShown);
    // A GJA2 has one dither field, and it edits the dither frequency itself, not the PWM
    // frequency.
    EXPECT_FALSE(gja2.ditherBShown || gja2.ditherEditsPwm);
    EXPECT_EQ(gja2.ditherLabel, "&Dither frequency [Hz]");

    for (uint8_t type : {uint8_t{mtGJF2}, uint8_t{mtHZ2}}) {
        const TModulePropPages pages = ModulePropPagesFor(type);
        EXPECT_TRUE(pages.ditherShown && pages.ditherBShown && pages.pwmShown);
        // The "&" sits on a different letter in each label ("D" for COUT-A, "f" for COUT-B), so
        // the two fields get different accelerators.
        EXPECT_EQ(pages.ditherLabel, "&Dither frequency, COUT-A [Hz]");
        EXPECT_EQ(pages.ditherBLabel, "Dither &frequency, COUT-B [Hz]");
        // The whole J1939 page.
        EXPECT_TRUE(pages.fmiButton && pages.convMethodEditable && pages.priorities);
    }

    // A WYK2's one field is its PWM frequency under the dither label.
    const TModulePropPages wyk2 = ModulePropPagesFor(mtWYK2);
    // For a WYK2 the dither field is the only frequency field, and it edits the PWM frequency.
    // This matches the WYK2 cases of the check test, where the value lands in PwmFrequency with a
    // limit of 400.
    EXPECT_TRUE(wyk2.ditherShown && wyk2.ditherEditsPwm);
    EXPECT_FALSE(wyk2.ditherBShown || wyk2.pwmShown);
    EXPECT_EQ(wyk2.ditherLabel, "&Dither frequency [Hz]");
}

TEST(ModulePropPages, Wyk8HasTheReducedJ1939PageAndHvqAloneAllowsAnswers)
{
    // A WYK8 has the J1939 page but without the FMI button, an editable conversion method or the
    // priorities, and it has no allow-answer box.
    const TModulePropPages wyk8 = ModulePropPagesFor(mtWYK8);
    EXPECT_FALSE(wyk8.fmiButton);
    EXPECT_FALSE(wyk8.convMethodEditable);
    EXPECT_FALSE(wyk8.priorities);
    EXPECT_FALSE(wyk8.allowAnswer);
    EXPECT_TRUE(ModulePropPagesFor(mtHVQ).allowAnswer);
}

TEST(ModulePropPages, HintsByPageAndType)
{
    // Hint lines are separated by "\r"; "\r\r" leaves a blank line.
    EXPECT_EQ(ModulePropPageHint(mppNames, mtGJA),
              "Enter module name (two languages). This name is shown in block\r"
              "diagrams and also on the VEXA display when applicable.");
    EXPECT_EQ(ModulePropPageHint(mppFrequency, mtWYK2), "Enter PWM frequency.\rValid range: 25-400 Hz.");
    EXPECT_EQ(ModulePropPageHint(mppFrequency, mtGJF2),
              "Enter dither frequency for COUT-A and COUT-B.\rValid range: 25-150 Hz.\r"
              "Enter PWM frequency. All PWM outputs on this module\ruses this frequency.\r"
              "Valid range: 25-2000 Hz.\rThis frequency is also used for digital outputs\r"
              "using soft start/peak and hold.");
    // An HZ2 has the general text, as a GJA2 and a WYK8.
    const std::string general = "Enter dither frequency. All current outputs on this module\ruses this frequency.\r"
                                "Valid range: 25-150 Hz.\rEnter PWM frequency. All PWM outputs on this module\r"
                                "uses this frequency.\rValid range: 25-2000 Hz.\r"
                                "This frequency is also used for digital outputs\rusing soft start/peak and hold.";
    EXPECT_EQ(ModulePropPageHint(mppFrequency, mtHZ2), general);
    EXPECT_EQ(ModulePropPageHint(mppFrequency, mtGJA2), general);
    EXPECT_EQ(ModulePropPageHint(mppJ1939, mtWYK8),
              "Enter the sender address that VEXA will use when sending\rout messages on the CAN bus. This is for "
              "instance used for\rall J1939 outputs.\r\rSPN conversion method 4 is the only available method.");
    // rfind with position 0 returns 0 only for a prefix, so only the start of the GJF2 J1939 hint
    // is fixed here.
    EXPECT_EQ(ModulePropPageHint(mppJ1939, mtGJF2).rfind("Click FMI texts to change the texts for J1939 diagnostic.\r\r", 0),
              0u);
    // Only checks that the HVQ's Other hint names the quoted box caption somewhere in it.
    EXPECT_NE(ModulePropPageHint(mppOther, mtHVQ).find("\"Enable vSMS commands\""), std::string::npos);
}

} // namespace
