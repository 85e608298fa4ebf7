/*
 * Checks how a channel is built for each kind, what SetDefaults and Assign keep, and how ids, sort
 * keys and module lookup are formed. Also covers the digital, sink and adjustable predicates, the
 * J1939 identifier fields and the copies between factory defaults and adjustable values. It ends
 * with dither pairing of current outputs. ChannelTable stands in for the application where a
 * channel must find its owner, its module or a partner channel.
 */
#include "ChannelTable.h"

#include "model/AnaMathObject.h"
#include "model/AnaObject.h"
#include "model/Channel.h"
#include "model/DigMathObject.h"
#include "model/DigObject.h"
#include "model/ModuleTypes.h"

#include <gtest/gtest.h>

#include <set>

using namespace vexa;

namespace {

// The properties that differ between kinds, for a table of kinds.
struct KindDefaults {
    // One row of kind defaults. Some columns feed two fields: delayOn is checked for DelayOn and
    // DelayOff, dataBits for the data offset and length, and stepSmall also gives StepLarge at ten
    // times its value.
    TChannelType kind;
    bool multiState, currentCheck, j1939StdFormat, adjustable0;
    int16_t filter, min, max, adjMax, delayOn;
    int32_t stepSmall, scaledMin, scaledMax;
    uint32_t j1939Id, txRate, dataBits, maxBits;
    const char* unit;
};

// Packs priority at bit 29, the PGN at bit 11 and the address at bit 3. For example J1939(3, 0,
// 39) is 0x60000000 | 0x138 = 0x60000138.
constexpr uint32_t J1939(uint32_t priority, uint32_t pgn, uint32_t address)
{
    return priority << 29 | pgn << 11 | address << 3;
}

// Only the kinds listed here are checked field by field; ctSMSIN is the one row with current check
// off and Adjustable[0] on.
const KindDefaults kindTable[] = {
    // kind      multi  cur    std    adj0   filt min  max   adjMax delay step scMin   scMax   j1939Id               tx  bits maxB unit
    {ctVIN,     false, true,  false, false, 0,   0,   5000, 5000,  0,    0,   0,      25600,  0,                    0,  0,   0,   ""},
    {ctFIN,     false, true,  false, false, 0,   0,   1000, 1000,  0,    0,   0,      256000, 0,                    0,  0,   0,   ""},
    {ctDFIN,    false, true,  false, false, 0,   0,   1000, 1000,  0,    0,   0,      256000, 0,                    0,  0,   0,   ""},
    {ctPCNT,    false, true,  false, false, 0,   0,   1000, 1000,  0,    0,   0,      256000, 0,                    0,  0,   0,   ""},
    {ctDAC,     false, true,  false, false, 0,   0,   5000, 5000,  0,    0,   0,      25600,  0,                    0,  0,   0,   "%"},
    {ctEGAS,    false, true,  false, false, 0,   500, 4500, 5000,  0,    0,   204800, 588800, 0,                    0,  0,   0,   "%"},
    {ctJGAS,    false, true,  false, false, 0,   0,   5000, 5000,  0,    0,   204800, 588800, J1939(3, 0, 39),      10, 0,   0,   "%"},
    {ctILC,     false, true,  false, false, 0,   0,   0,    5000,  0,    0,   0,      0,      0,                    0,  0,   0,   ""},
    {ctELD,     false, true,  false, false, 20,  0,   5000, 5000,  0,    0,   0,      25600,  0,                    0,  0,   0,   "%"},
    {ctALRM,    false, true,  false, false, 0,   0,   5000, 5000,  500,  0,   0,      25600,  0,                    0,  0,   0,   ""},
    {ctFP,      false, true,  false, false, 0,   0,   5000, 5000,  0,    256, 0,      25600,  0,                    0,  0,   0,   ""},
    {ctSSC,     true,  true,  false, false, 0,   0,   5000, 5000,  0,    0,   0,      25600,  0,                    0,  0,   0,   ""},
    {ctMSC,     true,  true,  false, false, 0,   0,   5000, 5000,  0,    0,   0,      25600,  0,                    0,  0,   0,   ""},
    {ctTMR,     false, true,  false, false, 0,   0,   5000, 5000,  0,    0,   0,      25600,  0,                    0,  0,   0,   "s"},
    {ctHCNT,    false, true,  false, false, 0,   0,   5000, 5000,  0,    0,   0,      25600,  0,                    0,  0,   0,   "h"},
    {ctJAIN,    false, true,  true,  false, 0,   0,   5000, 5000,  0,    0,   0,      25600,  0,                    50, 1,   250, ""},
    {ctJDIN,    false, true,  true,  false, 0,   0,   5000, 5000,  0,    0,   0,      25600,  0,                    50, 1,   250, ""},
    {ctJAOUT,   false, true,  true,  false, 0,   0,   5000, 5000,  0,    0,   0,      25600,  J1939(6, 0xFF00, 39), 50, 1,   250, ""},
    {ctJDOUT,   false, true,  true,  false, 0,   0,   5000, 5000,  0,    0,   0,      25600,  J1939(6, 0xFF00, 39), 50, 1,   250, ""},
    {ctJDGN,    false, true,  false, false, 0,   0,   5000, 5000,  0,    0,   0,      25600,  0,                    0,  0,   0,   ""},
    {ctSMSIN,   false, false, false, true,  0,   0,   5000, 5000,  0,    0,   0,      25600,  0,                    0,  0,   0,   ""},
    {ctPID,     false, true,  false, false, 0,   0,   5000, 5000,  0,    0,   0,      25600,  0,                    0,  0,   0,   "%"},
    {ctMDGN,    false, true,  false, false, 0,   0,   5000, 5000,  0,    0,   0,      25600,  0,                    0,  0,   0,   ""},
};

} // namespace

TEST(ChannelDefaults, EveryKindIsCreatedWithItsDefaults)
{
    for (const KindDefaults& d : kindTable) {
        const TChannel c(d.kind);
        SCOPED_TRACE(ChannelKindAbbrevs[d.kind]);
        EXPECT_EQ(c.Kind, d.kind);
        EXPECT_EQ(c.MultiState, d.multiState);
        EXPECT_EQ(c.CurrentCheck, d.currentCheck);
        EXPECT_EQ(c.J1939StdFormat, d.j1939StdFormat);
        EXPECT_EQ(c.Adjustable[0], d.adjustable0);
        EXPECT_EQ(c.Filter, d.filter);
        EXPECT_EQ(c.Min, d.min);
        EXPECT_EQ(c.Max, d.max);
        EXPECT_EQ(c.AdjMax, d.adjMax);
        EXPECT_EQ(c.DelayOn, d.delayOn);
        // Both delays come from the single delay column.
        EXPECT_EQ(c.DelayOff, d.delayOn);
        EXPECT_EQ(c.StepSmall, d.stepSmall);
        // The large step is always ten small steps, e.g. 2560 for ctFP's 256.
        EXPECT_EQ(c.StepLarge, d.stepSmall * 10);
        EXPECT_EQ(c.ScaledMin, d.scaledMin);
        EXPECT_EQ(c.ScaledMax, d.scaledMax);
        EXPECT_EQ(c.J1939Id, d.j1939Id);
        EXPECT_EQ(c.TxRate, d.txRate);
        EXPECT_EQ(c.DataOffsetBits, d.dataBits);
        // The data offset and length both start at the same value: 1 for the J1939 in and out
        // kinds, 0 otherwise.
        EXPECT_EQ(c.DataLengthBits, d.dataBits);
        EXPECT_EQ(c.MaxBits, d.maxBits);
        EXPECT_EQ(c.Unit1, d.unit);
        EXPECT_EQ(c.Unit2, d.unit);
    }
}

TEST(ChannelDefaults, PropertiesCommonToAllKinds)
{
    // The bound is inclusive, so ctNone itself is built and must carry the common defaults too.
    for (uint8_t kind = 0; kind <= ctNone; ++kind) {
        const TChannel c(kind);
        SCOPED_TRACE(int(kind));
        EXPECT_EQ(c.MultiState, kind == ctSSC || kind == ctMSC);
        EXPECT_TRUE(c.Decimals);
        EXPECT_TRUE(c.HighTrigpoint);
        EXPECT_TRUE(c.TextOnly);
        EXPECT_TRUE(c.ShowAlways);
        EXPECT_FALSE(c.Selected);
        EXPECT_EQ(c.Dither, 100);
        EXPECT_EQ(c.AdjMin, 0);
        EXPECT_EQ(c.AlarmLow, 0);
        EXPECT_EQ(c.AlarmHigh, 25600);
        EXPECT_EQ(c.LeftBarMax, 25600);
        EXPECT_EQ(c.RightBarMax, 25600);
        EXPECT_EQ(c.ChannelRef1, -1);
        EXPECT_EQ(c.ChannelRef2, -1);
        EXPECT_EQ(c.ChannelRef3, -1);
        EXPECT_EQ(c.MeasuredStatus, 0xFFFF);
        EXPECT_TRUE(c.Name1.empty());
        // Entries 90 and 95 are 1000 for every kind and 88 is zero; the rest of the table is left
        // to the current output test.
        EXPECT_EQ(c.CurrentTable[90], 1000);
        EXPECT_EQ(c.CurrentTable[95], 1000);
        EXPECT_EQ(c.CurrentTable[88], 0);
        const bool j1939Out = kind == ctJAOUT || kind == ctJDOUT;
        // J1939 outputs start RegP as {1, -1}; every other kind has {0, 0}.
        EXPECT_EQ(c.RegP, (TValueRec{uint8_t(j1939Out ? 1 : 0), j1939Out ? -1 : 0}));
        for (int state = 0; state < ChannelStateCount; ++state)
            for (int type = 0; type < ObjectListTypeCount; ++type) {
                const TObjectListEntry& list = c.List(state, type);
                EXPECT_EQ(list.ListType, type);
                // Combine starts at 1 for list types 1, 3, 4, 5 and 6, and at 0 for the others.
                EXPECT_EQ(list.Combine, (type == 1 || type == 3 || (type >= 4 && type <= 6)) ? 1 : 0);
                EXPECT_TRUE(list.Objects.empty());
            }
    }
}

// The table holds blocks of four, one entry per mode: min at 0, max at 4, min at 8, max at 12,
// slopes of 250 from 16 to 31 and zero at 32. Entries 40 to 79 repeat 0 to 39. For ctCOUT mode 2
// that gives [2]=200, [6]=500, [18]=250 and [42]=200.
TEST(ChannelDefaults, CurrentOutputTables)
{
    struct Case { TChannelType kind; int16_t min, max, limit; };
    for (const Case c : {Case{ctCOUT, 200, 500, 1500}, Case{ctPWM, 33, 85, 100}}) {
        const TChannel ch(c.kind);
        for (int mode = 0; mode < 4; ++mode) {
            EXPECT_EQ(ch.CurrentTable[0 + mode], c.min);
            EXPECT_EQ(ch.CurrentTable[4 + mode], c.max);
            EXPECT_EQ(ch.CurrentTable[8 + mode], c.min);
            EXPECT_EQ(ch.CurrentTable[12 + mode], c.max);
            for (int slope = 16; slope < 32; slope += 4)
                EXPECT_EQ(ch.CurrentTable[slope + mode], 250);
            EXPECT_EQ(ch.CurrentTable[32 + mode], 0);
            EXPECT_EQ(ch.CurrentTable[80 + mode], 0);
        }
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(ch.CurrentTable[40 + i], ch.CurrentTable[i]) << i;
        for (int i = 84; i < 88; ++i)
            EXPECT_EQ(ch.CurrentTable[i], c.limit);
        EXPECT_EQ(ch.CurrentTable[91], 1000);
        EXPECT_EQ(ch.CurrentTable[96], 0);
    }
    // A digital output gets no current table values: entry 0 stays zero.
    const TChannel dout(ctDOUT);
    EXPECT_EQ(dout.CurrentTable[0], 0);
}

TEST(ChannelDefaults, SetDefaultsLeavesIdentityTextsAndListsAlone)
{
    TChannel c(ctNone);
    c.Kind = ctFP;
    c.Number = 5;
    c.StateNames[2] = "Drive";
    c.Texts[0] = "Hello";
    c.MeasuredValue = 77;
    c.List(0, oltActivating).Objects.push_back(std::make_unique<TDigObject>());
    c.Name1 = "old";
    // SetDefaults follows Kind as changed after construction, so the ctFP step of 256 is applied.
    // Name1 is cleared, while Number, state names, texts, measured value and lists stay.
    c.SetDefaults();
    EXPECT_EQ(c.StepSmall, 256);
    EXPECT_EQ(c.Number, 5);
    EXPECT_EQ(c.StateNames[2], "Drive");
    EXPECT_EQ(c.Texts[0], "Hello");
    EXPECT_EQ(c.MeasuredValue, 77);
    EXPECT_EQ(c.List(0, oltActivating).Objects.size(), 1u);
    EXPECT_TRUE(c.Name1.empty());
}

TEST(ChannelCopy, AssignCopiesEverythingButTheOwnerAndTheUnusedMathLists)
{
    ChannelTable appl;
    TChannel& source = appl.Add(ctIAC, mtHVQ, 0, 3, "Level", "%");
    source.MultiState = true;
    source.ChannelRef2 = 0x1234;
    source.StateNames[7] = "Last";
    source.Texts[13] = "F3";
    source.MeasuredValue = 5;
    source.MeasuredInt = 6;
    source.MeasuredStatus = 64;
    source.GraphMax = 12.5f;
    source.AccSlopePos = {1, 0x20105};
    source.List(0, oltLimitingPos).Combine = 0;
    source.List(5, oltControllingNeg).Objects.push_back(std::make_unique<TAnaObject>());
    source.List(0, oltAnaMath).Objects.push_back(std::make_unique<TAnaMathObject>());
    source.List(3, oltDigMath).Objects.push_back(std::make_unique<TDigMathObject>());

    // The target starts with objects of its own, so the test shows which lists Assign replaces and
    // which it leaves.
    TChannel target(ctVIN);
    target.List(3, oltDigMath).Objects.push_back(std::make_unique<TDigMathObject>());
    target.List(3, oltDigMath).Objects.push_back(std::make_unique<TDigMathObject>());
    target.List(0, oltActivating).Objects.push_back(std::make_unique<TDigObject>());
    target.Assign(source);

    EXPECT_EQ(target.GetId(), source.GetId());
    // The source is owned by appl, but the owner is not copied, so the target stays ownerless.
    EXPECT_EQ(target.ApplInfo, nullptr);
    EXPECT_EQ(target.Name1, "Level");
    EXPECT_EQ(target.Unit2, "%");
    EXPECT_TRUE(target.MultiState);
    EXPECT_EQ(target.ChannelRef2, 0x1234);
    EXPECT_EQ(target.StateNames[7], "Last");
    EXPECT_EQ(target.Texts[13], "F3");
    EXPECT_EQ(target.MeasuredValue, 5);
    EXPECT_EQ(target.MeasuredInt, 6);
    EXPECT_EQ(target.MeasuredStatus, 64);
    EXPECT_EQ(target.GraphMax, 12.5f);
    EXPECT_EQ(target.AccSlopePos, (TValueRec{1, 0x20105}));
    EXPECT_EQ(target.List(0, oltLimitingPos).Combine, 0);
    // The target's own activating object is gone because the source list was empty.
    EXPECT_TRUE(target.List(0, oltActivating).Objects.empty());
    ASSERT_EQ(target.List(5, oltControllingNeg).Objects.size(), 1u);
    // Objects are copied deeply: the target holds a distinct object, not the source's.
    EXPECT_NE(target.List(5, oltControllingNeg).Objects[0].get(), source.List(5, oltControllingNeg).Objects[0].get());
    EXPECT_EQ(target.List(0, oltAnaMath).Objects.size(), 1u);
    // Math lists of states 1-7 are not part of a channel's function: untouched.
    EXPECT_EQ(target.List(3, oltDigMath).Objects.size(), 2u);
}

TEST(ChannelIdentity, IdSortKeyAndModule)
{
    TChannel c(ctFIN);
    c.ModuleType = mtGJA;
    c.ModuleNumber = 0x21;
    c.Number = 5;
    // The id reads kind, module type, module number and number one byte each from the top, so 0x21
    // and 5 fill the low two bytes.
    EXPECT_EQ(c.GetId(), 0x02022105);
    EXPECT_EQ(c.GetModuleId(), 0x0221);
    // The sort key is the id with the kind replaced by its display position.
    EXPECT_EQ(c.GetSortKey(), MakeChannelId(ChannelKindDisplayPos[ctFIN], mtGJA, 0x21, 5));
    const TChannel mac(ctMAC);
    EXPECT_EQ(ChannelIdKind(mac.GetSortKey()), 15);  // after the inputs and function parameters
    // SetId splits an id back into the four identity fields.
    c.SetId(MakeChannelId(ctDOUT, mtWYK8, 1, 11));
    EXPECT_EQ(c.Kind, ctDOUT);
    EXPECT_EQ(c.ModuleType, mtWYK8);
    EXPECT_EQ(c.ModuleNumber, 1);
    EXPECT_EQ(c.Number, 11);
}

TEST(ChannelIdentity, OwnApplicationBeforeTheCurrentOne)
{
    ChannelTable own;
    ChannelTable current;
    TChannel loose(ctVIN);
    EXPECT_EQ(loose.GetApplInfo(), nullptr);
    EXPECT_EQ(loose.GetModule(), nullptr);
    // The loose channel has no owner, so it reports the current application while the guard lives.
    CurrentApplicationGuard guard(&current);
    EXPECT_EQ(loose.GetApplInfo(), &current);
    loose.SetApplInfo(&own);
    EXPECT_EQ(loose.GetApplInfo(), &own);

    TChannel& onGja = own.Add(ctVIN, mtGJA, 1, 0);
    current.AddModule(MakeModuleId(mtGJA, 1));
    EXPECT_EQ(onGja.GetModule(), nullptr) << "the module is looked for in the channel's own application";
    // Once the channel's own application has the module, the lookup finds that one.
    const TModule& module = own.AddModule(MakeModuleId(mtGJA, 1));
    EXPECT_EQ(onGja.GetModule(), &module);
}

TEST(ChannelPredicates, DigitalSinkAndAdjustable)
{
    const std::set<int> digital = {ctDIN, ctMDC, ctIDC, ctDOUT, ctCMSG, ctALRM, ctJDIN, ctJLIC, ctELOG, ctJDOUT, ctSMSOUT};
    const std::set<int> sinks = {ctCOUT, ctDOUT, ctEGAS, ctCMSG, ctALRM, ctHCNT, ctPWM, ctEPOS,
                                 ctJGAS, ctIMSG, ctELOG, ctMDGN, ctJAOUT, ctJDOUT, ctSMSOUT};
    for (uint8_t kind = 0; kind < ChannelKindCount; ++kind) {
        const TChannel c(kind);
        EXPECT_EQ(c.IsDigital(), digital.count(kind) == 1) << int(kind);
        EXPECT_EQ(c.IsSink(), sinks.count(kind) == 1) << int(kind);
    }
    // For ctCOUT, Adjustable[2] counts only with MultiMode on, while Adjustable[0] counts alone.
    TChannel cout(ctCOUT);
    cout.Adjustable[2] = true;
    EXPECT_FALSE(cout.IsAdjustable());
    cout.MultiMode = true;
    EXPECT_TRUE(cout.IsAdjustable());
    cout.Adjustable[2] = false;
    cout.Adjustable[0] = true;
    cout.MultiMode = false;
    EXPECT_TRUE(cout.IsAdjustable());
}

TEST(ChannelJ1939, IdentifierFields)
{
    TChannel c(ctJAIN);
    c.SetJ1939Priority(7);
    c.SetJ1939PGN(0x3FFFF);
    EXPECT_EQ(c.GetJ1939PGN(), 0x3FFFFu);
    EXPECT_EQ(c.GetJ1939Priority(), 7);
    // The three low bits are set so that the next call can be seen clearing them.
    c.J1939Id |= 0x7;
    c.SetJ1939SourceAddress(0xAB);
    EXPECT_EQ(c.J1939Id & 0x7, 0u);
    EXPECT_EQ(c.GetJ1939SourceAddress(), 0xAB);
    EXPECT_EQ(c.GetJ1939PGN(), 0x3FFFFu);
    EXPECT_EQ(c.GetJ1939Priority(), 7);

    // A number wider than 18 bits cannot reach the priority.
    c.SetJ1939Priority(2);
    // The PGN is cut to 18 bits: 0xFFFFFFFF becomes 0x3FFFF, and priority 2 and address 0xAB stay.
    c.SetJ1939PGN(0xFFFFFFFF);
    EXPECT_EQ(c.GetJ1939Priority(), 2);
    EXPECT_EQ(c.GetJ1939PGN(), 0x3FFFFu);
    EXPECT_EQ(c.GetJ1939SourceAddress(), 0xAB);
    c.SetJ1939PGN(0x1FEF0);
    EXPECT_EQ(c.GetJ1939PGN(), 0x1FEF0u);
    EXPECT_EQ(c.GetJ1939Priority(), 2);
}

TEST(ChannelAdjustables, CopiesBetweenFactoryDefaultsAndAdjustables)
{
    TChannel vin(ctVIN);
    vin.AdjMin = 100;
    vin.AdjMax = 4000;
    vin.CopyAdjustablesToDefaults();
    // Copying adjustables into defaults needs Adjustable[0]; without it Min stays 0.
    EXPECT_EQ(vin.Min, 0);  // not adjustable
    vin.Adjustable[0] = true;
    vin.CopyAdjustablesToDefaults();
    EXPECT_EQ(vin.Min, 100);
    EXPECT_EQ(vin.Max, 4000);
    // The reverse copy happens even with Adjustable[0] off.
    vin.Min = 300;
    vin.Adjustable[0] = false;
    vin.CopyDefaultsToAdjustables();
    EXPECT_EQ(vin.AdjMin, 300);

    TChannel fin(ctFIN);
    fin.Adjustable[0] = true;
    fin.AdjMax = 700;
    fin.CopyAdjustablesToDefaults();
    EXPECT_EQ(fin.Max, 700);

    // ctFP is not adjustable, so AdjValue 512 is not copied; the reverse copy writes SimValue 0
    // back into AdjValue.
    TChannel fp(ctFP);
    fp.AdjValue = 512;
    fp.CopyAdjustablesToDefaults();
    EXPECT_EQ(fp.SimValue, 0);
    fp.CopyDefaultsToAdjustables();
    EXPECT_EQ(fp.AdjValue, 0);
    TChannel smsin(ctSMSIN);  // adjustable from the start
    smsin.AdjValue = 9;
    smsin.CopyAdjustablesToDefaults();
    EXPECT_EQ(smsin.SimValue, 9);

    // Entries 40 to 79 are the adjustable copy of 0 to 39. Mode m takes entries m, m+4 up to m+36,
    // so mode 0 copies [40] into [0] and [76] into [36].
    TChannel cout(ctCOUT);
    for (int i = 40; i < 80; ++i)
        cout.CurrentTable[i] = static_cast<int16_t>(i);
    cout.Adjustable[0] = true;
    cout.Adjustable[2] = true;
    cout.CopyAdjustablesToDefaults();
    EXPECT_EQ(cout.CurrentTable[0], 40);
    EXPECT_EQ(cout.CurrentTable[36], 76);
    EXPECT_EQ(cout.CurrentTable[2], 200) << "mode 2 needs MultiMode";
    cout.MultiMode = true;
    cout.CopyAdjustablesToDefaults();
    EXPECT_EQ(cout.CurrentTable[2], 42);
    EXPECT_EQ(cout.CurrentTable[38], 78);
    EXPECT_EQ(cout.CurrentTable[1], 200) << "mode 1 is not adjustable";

    // Defaults to adjustables copies [7] into [47] and [39] into [79] with no flag needed.
    TChannel pwm(ctPWM);
    pwm.CurrentTable[7] = 1;
    pwm.CopyDefaultsToAdjustables();
    EXPECT_EQ(pwm.CurrentTable[47], 1);
    EXPECT_EQ(pwm.CurrentTable[79], 0);
}

TEST(ChannelDither, OddCurrentOutputTakesItsPartnersDither)
{
    ChannelTable appl;
    // Channel 3 pairs with channel 2 on the same module; channel 5 finds no channel 4 in the
    // table.
    TChannel& even = appl.Add(ctCOUT, mtGJA, 0, 2);
    TChannel& odd = appl.Add(ctCOUT, mtGJA, 0, 3);
    TChannel& lone = appl.Add(ctCOUT, mtGJA, 0, 5);
    TChannel& pwmEven = appl.Add(ctPWM, mtGJA2, 0, 0);
    TChannel& pwmOdd = appl.Add(ctPWM, mtGJA2, 0, 1);
    even.Dither = 250;
    pwmEven.Dither = 250;
    // The odd channel takes the even one's dither. Setting the even one to 40 later does not push
    // 40 to its partner, and the PWM pair keeps 100.
    odd.SyncPairedDither();
    lone.SyncPairedDither();
    pwmOdd.SyncPairedDither();
    even.Dither = 40;
    even.SyncPairedDither();
    EXPECT_EQ(odd.Dither, 250);
    EXPECT_EQ(lone.Dither, 100);
    EXPECT_EQ(pwmOdd.Dither, 100);
    EXPECT_EQ(even.Dither, 40);
}
