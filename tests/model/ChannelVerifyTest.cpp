// Comparing two channels as the transfers do: equal copies of every kind, and
// differences that count or do not count under the compared channel's flags.

#include "ChannelSamples.h"

#include "model/Channel.h"
#include "model/ChannelVerify.h"
#include "model/Exceptions.h"
#include "model/ObjectList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace vexa;
using namespace vexa::test;

namespace {

// "" when other verifies equal to channel, else the error's text.
std::string VerifyText(const TChannel& channel, const TChannel& other, bool withAdjustables)
{
    // Verify reports a difference by throwing EVerifyError; any other exception reaches the test
    // uncaught.
    try {
        channel.Verify(other, withAdjustables);
    } catch (const EVerifyError& e) {
        return e.Message();
    }
    return "";
}

// One table row: two sample channels of Kind both get Setup, then the second gets Change, and
// Verify with WithAdjustables must find them equal or not, as Equal says.
struct VerifyCase {
    const char* Name;
    uint8_t Kind;
    // Applied to both channels before the difference.
    std::function<void(TChannel&)> Setup;
    std::function<void(TChannel&)> Change;
    bool WithAdjustables;
    // True when the changed field is one that Verify skips under these flags.
    bool Equal;
};

// For rows whose difference needs no flag set first.
void NoSetup(TChannel&) {}

// Each row pairs a field with the flag that decides whether it is compared. Adjustable values
// count only with withAdjustables, COUT mode 1 values only with MultiMode, state channels only
// with MultiState, and PWM ChannelRef1 only with AutoMode. Under AutoSelect, EGAS compares its
// enabling channel but not Min. Names of 30 and 25 characters match, while 24 and 25 characters
// differ, so a name slot holds 25 characters.
const VerifyCase VerifyCases[] = {
    {"name case", ctDIN, NoSetup, [](TChannel& c) { c.Name2 = "pumpendruck"; }, false, false},
    {"simulated value", ctDIN, NoSetup, [](TChannel& c) { c.SimValue = 1; }, false, false},
    {"unit", ctVIN, NoSetup, [](TChannel& c) { c.Unit2 = "psi"; }, false, false},
    {"VIN adjustable min without adjustables", ctVIN, NoSetup, [](TChannel& c) { c.AdjMin = 1; }, false, true},
    {"VIN adjustable min with adjustables", ctVIN, NoSetup, [](TChannel& c) { c.AdjMin = 1; }, true, false},
    {"FP adjustable value with adjustables", ctFP, NoSetup, [](TChannel& c) { c.AdjValue = 1; }, true, false},
    {"COUT adjustable current without adjustables", ctCOUT, NoSetup,
     [](TChannel& c) { c.CurrentTable[CurrentTableIndex::Adjustables + 1] = 0; }, false, true},
    {"COUT adjustable current with adjustables", ctCOUT, NoSetup,
     [](TChannel& c) { c.CurrentTable[CurrentTableIndex::Adjustables + 1] = 0; }, true, false},
    {"COUT mode 1 without multi mode", ctCOUT, [](TChannel& c) { c.MultiMode = false; },
     [](TChannel& c) { c.CurrentTable[CurrentTableIndex::MaxCurrentPos + 1] = 0; }, false, true},
    {"COUT mode 1 with multi mode", ctCOUT, NoSetup,
     [](TChannel& c) { c.CurrentTable[CurrentTableIndex::MaxCurrentPos + 1] = 0; }, false, false},
    {"COUT mode 0 without multi mode", ctCOUT, [](TChannel& c) { c.MultiMode = false; },
     [](TChannel& c) { c.CurrentTable[CurrentTableIndex::MaxCurrentPos] = 0; }, false, false},
    {"PWM limit", ctPWM, NoSetup, [](TChannel& c) { c.CurrentTable[CurrentTableIndex::MaxStopSlopeNeg] = 0; },
     false, false},
    {"PWM auto mode channel without auto mode", ctPWM, [](TChannel& c) { c.AutoMode = false; },
     [](TChannel& c) { c.ChannelRef1 = 0; }, false, true},
    {"PWM auto mode channel with auto mode", ctPWM, NoSetup, [](TChannel& c) { c.ChannelRef1 = 0; }, false, false},
    {"COUT auto select when not adjustable", ctCOUT, [](TChannel& c) { c.Adjustable = {false, false, false, false}; },
     [](TChannel& c) { c.AutoSelect = false; }, false, true},
    {"COUT state channel without multi state", ctCOUT, [](TChannel& c) { c.MultiState = false; },
     [](TChannel& c) { c.ChannelRef2 = 0; }, false, true},
    {"IAC state channel with multi state", ctIAC, NoSetup, [](TChannel& c) { c.ChannelRef2 = 0; }, false, false},
    {"EGAS min with auto select", ctEGAS, NoSetup, [](TChannel& c) { c.Min = 0; }, false, true},
    {"EGAS enabling channel with auto select", ctEGAS, NoSetup, [](TChannel& c) { c.ChannelRef1 = 0; }, false, false},
    {"EGAS enabling channel without auto select", ctEGAS, [](TChannel& c) { c.AutoSelect = false; },
     [](TChannel& c) { c.ChannelRef1 = 0; }, false, true},
    {"CMSG row 2 unless text only", ctCMSG, NoSetup, [](TChannel& c) { c.Texts[1] = "x"; }, false, true},
    {"CMSG row 2 with text only and no right part", ctCMSG,
     [](TChannel& c) { c.TextOnly = true; c.RightPart = false; }, [](TChannel& c) { c.Texts[1] = "x"; }, false,
     false},
    {"CMSG right text without right part", ctCMSG, [](TChannel& c) { c.RightPart = false; },
     [](TChannel& c) { c.Texts[7] = "x"; }, false, true},
    {"CMSG right bar without right bar graph", ctCMSG, [](TChannel& c) { c.RightBarGraph = false; },
     [](TChannel& c) { c.RightBarMax = 0; }, false, true},
    {"CMSG left bar with bar graph", ctCMSG, NoSetup, [](TChannel& c) { c.LeftBarMin = 0; }, false, false},
    {"IMSG value channel with text only", ctIMSG, [](TChannel& c) { c.TextOnly = true; },
     [](TChannel& c) { c.ChannelRef1 = 0; }, false, true},
    {"IMSG key text", ctIMSG, NoSetup, [](TChannel& c) { c.Texts[13] = "x"; }, false, false},
    {"SMSIN phone without current check", ctSMSIN, NoSetup, [](TChannel& c) { c.Texts[2] = "x"; }, false, true},
    {"SMSIN phone with current check", ctSMSIN, [](TChannel& c) { c.CurrentCheck = true; },
     [](TChannel& c) { c.Texts[2] = "x"; }, false, false},
    {"JGAS source address", ctJGAS, NoSetup, [](TChannel& c) { c.SetJ1939SourceAddress(0x55); }, false, true},
    {"JDOUT PGN", ctJDOUT, NoSetup, [](TChannel& c) { c.SetJ1939PGN(0xFEF2); }, false, false},
    {"JAOUT priority", ctJAOUT, NoSetup, [](TChannel& c) { c.SetJ1939Priority(1); }, false, false},
    {"EPOS compares names only", ctEPOS, NoSetup, [](TChannel& c) { c.SimValue = 1; }, false, true},
    {"IDC list inside the channel message", ctIDC, NoSetup,
     [](TChannel& c) { c.List(0, oltBlocking).Combine ^= 1; }, false, false},
    {"DOUT state channel without multi state", ctDOUT, [](TChannel& c) { c.MultiState = false; },
     [](TChannel& c) { c.ChannelRef2 = 0; }, false, true},
    {"DOUT state channel with multi state", ctDOUT, NoSetup, [](TChannel& c) { c.ChannelRef2 = 0; }, false, false},
    {"DOUT multi state", ctDOUT, NoSetup, [](TChannel& c) { c.MultiState = false; }, false, false},
    // Texts are compared as they travel: in code page 850, cut to their slot.
    {"name longer than its slot", ctDIN, [](TChannel& c) { c.Name1 = std::string(30, 'n'); },
     [](TChannel& c) { c.Name1.resize(25); }, false, true},
    {"name within its slot", ctDIN, [](TChannel& c) { c.Name1 = std::string(24, 'n'); },
     [](TChannel& c) { c.Name1 += "x"; }, false, false},
    {"unit character outside the wire's code page", ctVIN, [](TChannel& c) { c.Unit1 = "m\xE2\x80\x93s"; },
     [](TChannel& c) { c.Unit1 = "m?s"; }, false, true},
    {"IMSG key text longer than its slot", ctIMSG, [](TChannel& c) { c.Texts[8] = "F1 key text"; },
     [](TChannel& c) { c.Texts[8] = "F1 key te"; }, false, true},
    {"DOUT function of state 8 with multi state", ctDOUT, NoSetup,
     [](TChannel& c) { c.List(7, oltLocking).Objects.clear(); }, false, false},
    {"DOUT function of state 8 without multi state", ctDOUT, [](TChannel& c) { c.MultiState = false; },
     [](TChannel& c) { c.List(7, oltLocking).Objects.clear(); }, false, true},
    {"MSC function of state 5", ctMSC, NoSetup, [](TChannel& c) { c.List(4, oltLocking).Objects.clear(); }, false,
     true},
    {"MSC object of state 4", ctMSC, NoSetup,
     [](TChannel& c) { AddSampleObject(c.List(3, oltBlocking), oltBlocking, 9); }, false, false},
    {"MAC combine of the math list does not travel", ctMAC, NoSetup,
     [](TChannel& c) { c.List(0, oltAnaMath).Combine ^= 1; }, false, true},
    {"MAC math step", ctMAC, NoSetup, [](TChannel& c) { c.List(0, oltAnaMath).Objects.clear(); }, false, false},
    {"DIN list not carried", ctDIN, NoSetup, [](TChannel& c) { c.List(0, oltLocking).Objects.clear(); }, false,
     true},
};

} // namespace

// DFIN and PCNT are skipped because Verify rejects them as unknown even when the two channels are
// equal, as the last test shows.
TEST(ChannelVerify, EqualCopiesOfEveryKnownKindVerify)
{
    for (uint8_t kind = 0; kind < ChannelKindCount; ++kind) {
        if (kind == ctDFIN || kind == ctPCNT)
            continue;
        TChannel a, b;
        FillSampleChannel(a, kind);
        FillSampleChannel(b, kind);
        // withAdjustables is true so that the widest comparison runs.
        EXPECT_EQ(VerifyText(a, b, true), "") << int(kind);
    }
}

TEST(ChannelVerify, DifferencesCountUnderTheChannelsFlags)
{
    for (const VerifyCase& c : VerifyCases) {
        TChannel a, b;
        FillSampleChannel(a, c.Kind);
        FillSampleChannel(b, c.Kind);
        // Setup goes to both channels so the flag itself is no difference; only Change makes them
        // differ.
        c.Setup(a);
        c.Setup(b);
        c.Change(b);
        // On failure the message names a, the channel Verify was called on, by its location text.
        const std::string text = VerifyText(a, b, c.WithAdjustables);
        if (c.Equal)
            EXPECT_EQ(text, "") << c.Name;
        else
            EXPECT_EQ(text, "Verify error, channel: " + a.GetLocationText()) << c.Name;
    }
}

TEST(ChannelVerify, IdKindAndUnknownKinds)
{
    TChannel a, b;
    // Same kind filled with a different last argument; that difference alone fails.
    FillSampleChannel(a, ctVIN, 3);
    FillSampleChannel(b, ctVIN, 4);
    EXPECT_EQ(VerifyText(a, b, false), "Verify error, channel: " + a.GetLocationText());

    for (uint8_t kind : {uint8_t(ctDFIN), uint8_t(ctPCNT)}) {
        TChannel x, y;
        FillSampleChannel(x, kind);
        FillSampleChannel(y, kind);
        // For these kinds, equal channels still fail as unknown, while a name difference gives the
        // channel error instead, so names are compared before the kind is rejected.
        EXPECT_EQ(VerifyText(x, y, false), "Verify error, unknown channel type");
        y.Name1 = "Other";
        EXPECT_EQ(VerifyText(x, y, false), "Verify error, channel: " + x.GetLocationText());
    }
}

TEST(ChannelVerify, ObjectListsDifferInCombineCountOrObject)
{
    TChannel owner;
    FillSampleChannel(owner, ctIDC);
    // The reference list; owner is passed along with it to VerifyObjectList.
    const TObjectListEntry& list = owner.List(0, oltActivating);
    // Builds a fresh entry that should match list: the same type and combine, plus sample objects
    // 0 and 1. The first check expects FillSampleChannel to have put those same two samples in
    // list.
    auto copy = [&] {
        TObjectListEntry other;
        other.ListType = list.ListType;
        other.Combine = list.Combine;
        AddSampleObject(other, oltActivating, 0);
        AddSampleObject(other, oltActivating, 1);
        return other;
    };
    TObjectListEntry same = copy();
    EXPECT_NO_THROW(VerifyObjectList(owner, list, same));
    TObjectListEntry combine = copy();
    // Each variant changes one thing only: the combine flag, the object count, or the object
    // order.
    combine.Combine ^= 1;
    EXPECT_THROW(VerifyObjectList(owner, list, combine), EVerifyError);
    TObjectListEntry shorter = copy();
    shorter.Objects.pop_back();
    EXPECT_THROW(VerifyObjectList(owner, list, shorter), EVerifyError);
    TObjectListEntry swapped = copy();
    // The same objects in the other order still fail, so objects are compared position by
    // position.
    std::swap(swapped.Objects[0], swapped.Objects[1]);
    EXPECT_THROW(VerifyObjectList(owner, list, swapped), EVerifyError);
}
