/*
 * Checks the fixed lookup tables for channel kinds, module types, channel limits, module pages,
 * diagnostics, common texts and status texts. Most checks pin entries at the ends of a table and a
 * few in between, while loops assert whole-table rules: both kind orders are permutations, display
 * position inverts display order, -1 limits appear only for HVB, filled page captions come first,
 * diagnostic names stay within 17 bytes and 99 status codes have text.
 */
#include "model/ChannelKinds.h"
#include "model/CommonTexts.h"
#include "model/MaxChannels.h"
#include "model/ModuleDiag.h"
#include "model/ModulePages.h"
#include "model/ModuleTypes.h"
#include "model/StatusTexts.h"
#include "model/Version.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

using namespace vexa;

TEST(ChannelKindsTest, BothEndsOfTheKindTable)
{
    EXPECT_EQ(ctNone, 39);
    EXPECT_STREQ(ChannelKindAbbrevs[ctVIN], "VIN");
    EXPECT_STREQ(ChannelKindNames[ctVIN], "Voltage in");
    EXPECT_STREQ(ChannelKindMenuCaptions[ctVIN], "V&oltage in");
    EXPECT_EQ(ChannelKindFormIds[ctVIN], 46);
    EXPECT_STREQ(ChannelKindAbbrevs[ctDAC], "DAC");
    EXPECT_EQ(ChannelKindFormIds[ctDAC], 60);
    EXPECT_STREQ(ChannelKindAbbrevs[ctJDGN], "JDGN");
    EXPECT_EQ(ChannelKindFormIds[ctJDGN], 79);
    // SSC and SMSIN share form id 200.
    EXPECT_EQ(ChannelKindFormIds[ctSSC], 200);
    EXPECT_STREQ(ChannelKindAbbrevs[ctSMSIN], "SMSIN");
    EXPECT_STREQ(ChannelKindNames[ctSMSIN], "SMS Input");
    EXPECT_STREQ(ChannelKindMenuCaptions[ctSMSIN], "SMS inpu&t");
    EXPECT_EQ(ChannelKindFormIds[ctSMSIN], 200);
    EXPECT_STREQ(ChannelKindNames[ctSMSOUT], "SMS output");
}

TEST(ChannelKindsTest, OrdersAreWholePermutationsAndDisplayPosInvertsDisplayOrder)
{
    // A set of the order's values with ChannelKindCount members, the largest being
    // ChannelKindCount - 1, can only hold every value from 0 up, each exactly once.
    for (const auto* order : {&ChannelKindDisplayOrder, &ChannelKindPageOrder}) {
        std::set<uint8_t> kinds(order->begin(), order->end());
        EXPECT_EQ(kinds.size(), ChannelKindCount);
        EXPECT_EQ(*kinds.rbegin(), ChannelKindCount - 1);
    }
    // DisplayPos maps a kind to its place in DisplayOrder, so looking up the kind found at place i
    // gives i back.
    for (size_t i = 0; i < ChannelKindCount; ++i)
        EXPECT_EQ(ChannelKindDisplayPos[ChannelKindDisplayOrder[i]], i);

    struct Position {
        TChannelType kind;
        int display;
        int page;
    };
    // Display and page order agree for most kinds sampled but not for IAC, PID and ILC: IAC is at
    // display position 17 but page position 19, PID the other way round.
    for (const Position& p : {Position{ctVIN, 0, 0}, Position{ctDFIN, 3, 3}, Position{ctIAC, 17, 19},
                              Position{ctPID, 19, 17}, Position{ctILC, 23, 18}, Position{ctSMSIN, 13, 13},
                              Position{ctSMSOUT, 38, 38}, Position{ctMEM, 35, 35}}) {
        EXPECT_EQ(ChannelKindDisplayPos[p.kind], p.display) << ChannelKindAbbrevs[p.kind];
        EXPECT_EQ(ChannelKindPageOrder[static_cast<size_t>(p.page)], p.kind) << ChannelKindAbbrevs[p.kind];
    }
}

TEST(ModuleTypesTest, BothEndsOfTheTypeTable)
{
    EXPECT_EQ(mtNone, 11);
    struct Row {
        TModuleType type;
        const char* name;
        bool master;
        uint32_t osId;
        uint8_t maxCount;
        uint8_t formId;
        TVersion expected;
    };
    // HVQ and WYK8 expect 6.03 and WYK2 6.02; the other rows, HVB among them, expect 0.00.
    for (const Row& r : {Row{mtHVQ, "HVQ", true, 58010, 1, 125, TVersion(6, 3)},
                         Row{mtHVB, "HVB", true, 58018, 0, 126, TVersion(0, 0)},
                         Row{mtGJA, "GJA", false, 58002, 4, 127, TVersion(0, 0)},
                         Row{mtNuv, "Nuv", false, 58012, 4, 129, TVersion(0, 0)},
                         Row{mtWYK8, "WYK8", true, 58015, 1, 132, TVersion(6, 3)},
                         Row{mtWYK2, "WYK2", true, 58019, 1, 135, TVersion(6, 2)}}) {
        SCOPED_TRACE(r.name);
        EXPECT_STREQ(ModuleTypeNames[r.type], r.name);
        EXPECT_EQ(ModuleTypeIsMaster[r.type], r.master);
        EXPECT_EQ(ModuleTypeOsIds[r.type], r.osId);
        EXPECT_EQ(ModuleTypeMaxCount[r.type], r.maxCount);
        EXPECT_EQ(ModuleTypeFormIds[r.type], r.formId);
        EXPECT_EQ(ExpectedIdpVersions[r.type], r.expected);
    }
    EXPECT_EQ(ExpectedIdpVersions[mtNone], TVersion(0, 0));
}

TEST(MaxChannelsTest, CornersAndSamples)
{
    // MaxChannels is indexed by channel kind first, then module type; HVQ allows no VIN channel
    // but 24 MAC channels.
    EXPECT_EQ(MaxChannels[ctVIN][mtHVQ], 0);
    EXPECT_EQ(MaxChannels[ctVIN][mtHVB], 8);
    EXPECT_EQ(MaxChannels[ctVIN][mtWYK2], 2);
    EXPECT_EQ(MaxChannels[ctMAC][mtHVQ], 24);
    // HVB is the one column where the loop below lets a value go under 0.
    EXPECT_EQ(MaxChannels[ctMAC][mtHVB], -1);
    EXPECT_EQ(MaxChannels[ctFP][mtHVQ], 64);
    EXPECT_EQ(MaxChannels[ctMDGN][mtHVQ], 10);
    EXPECT_EQ(MaxChannels[ctMDGN][mtWYK2], 6);
    EXPECT_EQ(MaxChannels[ctJAOUT][mtGJF2], 16);
    EXPECT_EQ(MaxChannels[ctSMSIN][mtHVQ], 8);
    EXPECT_EQ(MaxChannels[ctSMSIN][mtWYK8], 4);
    EXPECT_EQ(MaxChannels[ctSMSIN][mtWYK2], 0);
    // -1 stands only in the HVB column.
    for (size_t kind = 0; kind < ChannelKindCount; ++kind)
        for (size_t type = 0; type < ModuleTypeCount; ++type)
            if (type != mtHVB) {
                EXPECT_GE(MaxChannels[kind][type], 0) << kind << " " << type;
            }
}

TEST(ModulePagesTest, CaptionsAndKindSetsAtBothEnds)
{
    EXPECT_STREQ(ModulePageCaptions[mtHVQ][0], "F&P");
    // Page kinds are sets of channel kinds, built with KindSet and tested with InKindSet.
    EXPECT_EQ(ModulePageKinds[mtHVQ][0], KindSet({ctFP}));
    EXPECT_TRUE(InKindSet(ModulePageKinds[mtHVQ][1], ctSMSIN));
    EXPECT_FALSE(InKindSet(ModulePageKinds[mtHVQ][1], ctFP));
    // Unused page slots hold an empty caption.
    EXPECT_STREQ(ModulePageCaptions[mtHVQ][4], "");
    EXPECT_STREQ(ModulePageCaptions[mtHVB][1], "&GUI");
    // A page may hold no channel kinds, as HVB's GUI page does.
    EXPECT_EQ(ModulePageKinds[mtHVB][1], 0u);
    EXPECT_STREQ(ModulePageCaptions[mtHVB][4], "&J1939");
    EXPECT_STREQ(ModulePageCaptions[mtGJF2][0], "&Physical I/O");
    EXPECT_TRUE(InKindSet(ModulePageLeftKinds[mtHVQ], ctSMSIN));
    EXPECT_FALSE(InKindSet(ModulePageLeftKinds[mtHVQ], ctALRM));

    // HZ2 has no pages: every slot is empty, and its left kinds are empty too.
    for (size_t slot = 0; slot < ModulePageSlots; ++slot) {
        EXPECT_STREQ(ModulePageCaptions[mtHZ2][slot], "");
        EXPECT_EQ(ModulePageKinds[mtHZ2][slot], 0u);
    }
    EXPECT_EQ(ModulePageLeftKinds[mtHZ2], 0u);
    EXPECT_STREQ(ModulePageCaptions[mtWYK2][0], "All channels");
    EXPECT_EQ(ModulePageKinds[mtWYK2][0], KindSet({ctVIN, ctDIN, ctMAC, ctIDC, ctPID, ctCOUT, ctFP, ctTMR, ctPWM,
                                                   ctILC, ctMDGN}));
    EXPECT_EQ(ModulePageLeftKinds[mtWYK2], KindSet({ctVIN, ctDIN, ctIDC, ctFP, ctMDGN}));
    EXPECT_FALSE(InKindSet(ModulePageLeftKinds[mtWYK2], ctNone));
    // Index 64 is never a member, even of a set with every bit on.
    EXPECT_FALSE(InKindSet(~TChannelKindSet{0}, 64));
}

TEST(ModulePagesTest, NonEmptyCaptionsComeFirst)
{
    // Once a type shows an empty caption, any later filled one fails, so filled slots form an
    // unbroken run from slot 0.
    for (size_t type = 0; type < ModuleTypeCount; ++type) {
        bool emptySeen = false;
        for (const char* caption : ModulePageCaptions[type]) {
            if (*caption == '\0')
                emptySeen = true;
            else
                EXPECT_FALSE(emptySeen) << ModuleTypeNames[type];
        }
    }
}

TEST(ModuleDiagTest, NamesUnitsAndDecimalsAtBothEnds)
{
    // Diagnostic tables are indexed by module type and then slot; empty names mark unused slots,
    // such as GJE's after slot 0 and GJH's first.
    EXPECT_STREQ(ModuleDiagNames[mtHVQ][0], "Temperature");
    EXPECT_STREQ(ModuleDiagUnits[mtHVQ][0], "°C");
    EXPECT_EQ(ModuleDiagDecimals[mtHVQ][1], 1);
    EXPECT_STREQ(ModuleDiagNames[mtHVQ][9], "Real time clock");
    EXPECT_STREQ(ModuleDiagUnits[mtHVQ][9], "");
    EXPECT_EQ(ModuleDiagDecimals[mtHVQ][9], 2);
    EXPECT_STREQ(ModuleDiagNames[mtGJE][0], "Reference voltage");
    EXPECT_STREQ(ModuleDiagNames[mtGJE][1], "");
    EXPECT_STREQ(ModuleDiagNames[mtNuv][3], "Ref. volt. handle");
    EXPECT_STREQ(ModuleDiagNames[mtGJH][0], "");
    EXPECT_STREQ(ModuleDiagNames[mtWYK2][0], "Supply voltage");
    EXPECT_STREQ(ModuleDiagUnits[mtWYK2][0], "V");
    EXPECT_STREQ(ModuleDiagNames[mtWYK2][5], "Utilization");
    EXPECT_STREQ(ModuleDiagUnits[mtWYK2][5], "%");
    EXPECT_EQ(ModuleDiagDecimals[mtWYK2][5], 0);
    EXPECT_STREQ(ModuleDiagNames[mtWYK2][9], "");
    // Every name, empty ones included, must be at most 17 bytes long.
    for (const auto& names : ModuleDiagNames)
        for (const char* name : names)
            EXPECT_LE(std::string(name).size(), 17u) << name;
}

TEST(CommonTextsTest, EveryEntry)
{
    EXPECT_STREQ(LanguageNames[0], "English");
    EXPECT_STREQ(LanguageNames[4], "Portugese");
    EXPECT_STREQ(LanguageNames[9], "Danish");
    EXPECT_STREQ(J1939LampNames[0], "Malfunction");
    EXPECT_STREQ(J1939LampNames[3], "Protect");
    EXPECT_STREQ(FalseTrueTexts[0], "False");
    EXPECT_STREQ(FalseTrueTexts[1], "True");
    EXPECT_STREQ(LowHighNoYesTexts[0], "Low");
    EXPECT_STREQ(LowHighNoYesTexts[3], "Yes");
}

// StatusTexts is indexed by status code, and StatusCodeText returns the table's text where there
// is one; 52 and 62 bracket a run of reserved codes before 63.
TEST(StatusTextsTest, EntriesAtTheEndsOfEachGroup)
{
    struct Entry {
        int status;
        const char* text;
    };
    for (const Entry& e : {Entry{0, "Not evaluated"}, Entry{2, "Not supported"}, Entry{16, "Log cleared"},
                           Entry{32, "Above normal, most severe"}, Entry{51, "Received data in error"},
                           Entry{52, "Reserved"}, Entry{62, "Reserved"}, Entry{63, "Not available"}, Entry{64, "OK"},
                           Entry{128, "Simulated"}, Entry{131, "Halted"}, Entry{162, "Low temperature"},
                           Entry{178, "Utilization high"}, Entry{192, "Input low alarm"},
                           Entry{204, "Multiple modules with same address"}, Entry{209, "Reserved"},
                           Entry{213, "Active"}, Entry{224, "No contact"},
                           Entry{228, "CAN high, short curcuit to GND"}, Entry{234, "VREF error"},
                           Entry{242, "Internal checksum error (E2)"}}) {
        EXPECT_STREQ(StatusTexts[static_cast<size_t>(e.status)], e.text) << e.status;
        EXPECT_EQ(StatusCodeText(e.status), e.text) << e.status;
    }
    // A text counts when its first character is not NUL.
    const size_t withText =
        static_cast<size_t>(std::count_if(StatusTexts.begin(), StatusTexts.end(), [](const char* t) { return *t; }));
    EXPECT_EQ(withText, 99u);
}

TEST(StatusTextsTest, StatusWithoutTextShowsItsNumber)
{
    // Codes with an empty table text, such as 3, 65 and 243, print as "Status: " and the number.
    EXPECT_EQ(StatusCodeText(3), "Status: 3");
    EXPECT_EQ(StatusCodeText(65), "Status: 65");
    EXPECT_EQ(StatusCodeText(243), "Status: 243");
    EXPECT_EQ(StatusCodeText(255), "Status: 255");
    // Beyond the table: never read past it.
    EXPECT_EQ(StatusCodeText(256), "Status: 256");
    // -1 also lies outside the table and gets the number text.
    EXPECT_EQ(StatusCodeText(-1), "Status: -1");
}
