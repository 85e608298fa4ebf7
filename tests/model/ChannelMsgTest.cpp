// The channel messages: cmdChannel of every kind under the protocol versions
// whose layouts differ, the per-kind forms of older masters, exact bytes of a
// few layouts, the checks on received values and messages that are too short.

#include "ChannelSamples.h"
#include "ChannelTable.h"
#include "ScriptedUserInteraction.h"

#include "model/AnaObject.h"
#include "model/Channel.h"
#include "model/ChannelMsg.h"
#include "model/ChannelMsgLayouts.h"
#include "model/DigObject.h"
#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/IDPMsg.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/ObjectListMsg.h"
#include "model/Version.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vexa;

namespace {

// Sets the global protocol version from a number such as 602 and restores the previous one on
// destruction. Copying is deleted so that the restore happens exactly once.
class IdpVersionGuard {
public:
    explicit IdpVersionGuard(uint16_t number) : saved_(ConnectedIdpVersion)
    {
        ConnectedIdpVersion = TVersion::CreateFromNumber(number);
    }
    ~IdpVersionGuard() { ConnectedIdpVersion = saved_; }
    IdpVersionGuard(const IdpVersionGuard&) = delete;
    IdpVersionGuard& operator=(const IdpVersionGuard&) = delete;

private:
    TVersion saved_;
};

// Every property away from its default and one object in each list of state 0
// (two in the activating list), so a field that a layout carries but a reader
// forgets shows up as a difference.
void FillChannel(TChannel& ch, uint8_t kind)
{
    test::FillSampleChannel(ch, kind, 3, test::SampleLists::StateZeroOnly);
}

// cmdChannel of the channel in the layout of that protocol version.
TIDPMsg WriteLayout(const TChannel& ch, uint16_t idp)
{
    // The channel id goes at 0, then the header and kind fields are written for the given version.
    // The readers follow ConnectedIdpVersion, so the tests set a guard to the same number before
    // reading.
    TIDPMsg msg(cmdChannel);
    msg.SetLongInt(0, ch.GetId());
    TChannelMsgWriter writer(ch, msg, idp);
    channel_layouts::Header(writer, ch);
    channel_layouts::KindFields(writer, ch);
    return msg;
}

std::vector<uint8_t> Bytes(const TIDPMsg& msg) { return {msg.Data().begin(), msg.Data().end()}; }

// A fresh channel of the kind with the same id, as the receivers fill them.
std::unique_ptr<TChannel> FreshLike(const TChannel& ch)
{
    // A freshly constructed channel starts at defaults, so any field the reader skips keeps its
    // default and breaks the rewrite comparison. It is given the same id because the message
    // carries that id at offset 0.
    auto fresh = std::make_unique<TChannel>(ch.Kind);
    fresh->SetId(ch.GetId());
    return fresh;
}

// These are the versions 6.00 to 6.03 under which every kind is written and read back.
constexpr uint16_t cmdChannelVersions[] = {600, 601, 602, 603};

} // namespace

// --- cmdChannel round trips --------------------------------------------------

TEST(ChannelMsg, EveryKindSurvivesARoundTripUnderEachLayoutVersion)
{
    // The scripted user records any message box. Valid sample channels must read back without
    // raising one, as checked at the end of the test.
    ScriptedUserInteraction user;
    for (uint16_t idp : cmdChannelVersions) {
        IdpVersionGuard version(idp);
        for (uint8_t kind = 0; kind < ChannelKindCount; ++kind) {
            TChannel sent;
            FillChannel(sent, kind);
            const TIDPMsg msg = WriteLayout(sent, idp);
            auto received = FreshLike(sent);
            ReadChannelMsg(*received, msg);
            // The names are also compared as strings, so the text conversion is checked in both
            // directions and not only through the rewritten bytes.
            EXPECT_EQ(Bytes(WriteLayout(*received, idp)), Bytes(msg)) << "kind " << int(kind) << " at " << idp;
            EXPECT_EQ(received->Name1, sent.Name1);
            EXPECT_EQ(received->Name2, sent.Name2);
        }
    }
    EXPECT_TRUE(user.boxes.empty());
}

TEST(ChannelMsg, TheToolSendsTheNewestLayout)
{
    for (uint8_t kind = 0; kind < ChannelKindCount; ++kind) {
        TChannel ch;
        FillChannel(ch, kind);
        TIDPMsg msg = CreateChannelMsg(ch);
        EXPECT_EQ(msg.GetCommand(), cmdChannel);
        // There is no version guard here: the message the tool sends for each kind must equal the
        // 6.02 layout written by hand.
        EXPECT_EQ(Bytes(msg), Bytes(WriteLayout(ch, 602))) << int(kind);
    }
}

TEST(ChannelMsg, ReceivedFieldsLandInTheirProperties)
{
    IdpVersionGuard version(602);
    TChannel sent;
    FillChannel(sent, ctCOUT);
    auto cout = FreshLike(sent);
    ReadChannelMsg(*cout, CreateChannelMsg(sent));
    // Groups 0 to 36 in steps of 4 are the ten mode values of the table's first half. Group 80 is
    // slope damping. The table index is group + mode.
    for (int mode = 0; mode < 4; ++mode) {
        for (int group : {0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 80})
            EXPECT_EQ(cout->CurrentTable[group + mode], sent.CurrentTable[group + mode]);
        EXPECT_EQ(cout->Adjustable[mode], sent.Adjustable[mode]);
    }
    // Indices 84 to 95 hold the twelve limits that follow the mode blocks.
    for (int limit = 84; limit <= 95; ++limit)
        EXPECT_EQ(cout->CurrentTable[limit], sent.CurrentTable[limit]);
    EXPECT_EQ(cout->BwlWindow, sent.BwlWindow);
    EXPECT_EQ(cout->ChannelRef1, sent.ChannelRef1);

    // The same sent channel is refilled as a CMSG. Its texts and its three lists are then compared
    // object by object through IsEqual.
    FillChannel(sent, ctCMSG);
    auto cmsg = FreshLike(sent);
    ReadChannelMsg(*cmsg, CreateChannelMsg(sent));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(cmsg->Texts[i], sent.Texts[i]);
    for (int type : {oltActivating, oltBlocking, oltLocking}) {
        ASSERT_EQ(cmsg->List(0, type).Objects.size(), sent.List(0, type).Objects.size());
        EXPECT_EQ(cmsg->List(0, type).Combine, sent.List(0, type).Combine);
        for (size_t n = 0; n < sent.List(0, type).Objects.size(); ++n)
            EXPECT_TRUE(cmsg->List(0, type).Objects[n]->IsEqual(*sent.List(0, type).Objects[n]));
    }
}

// --- exact bytes ---------------------------------------------------------------

TEST(ChannelMsgBytes, DinMessageByHand)
{
    TChannel din(ctDIN);
    din.SetId(0x01020304);
    din.Name1 = "Door";
    din.Name2 = "T\xC3\xBCr";  // "Tür": ü is 0x81 in code page 850
    din.Simulated = true;
    din.SimValue = 0x11223344;
    // The 62 bytes are: id at 0, Name1 in a 26-byte slot from 4, Name2 from 30, the Simulated flag
    // word at 56, and SimValue as a little-endian long at 58.
    std::vector<uint8_t> expected(62, 0);
    expected[0] = 0x04, expected[1] = 0x03, expected[2] = 0x02, expected[3] = 0x01;
    expected[4] = 'D', expected[5] = 'o', expected[6] = 'o', expected[7] = 'r';
    expected[30] = 'T', expected[31] = 0x81, expected[32] = 'r';
    expected[56] = 1;
    expected[58] = 0x44, expected[59] = 0x33, expected[60] = 0x22, expected[61] = 0x11;
    EXPECT_EQ(Bytes(CreateChannelMsg(din)), expected);
}

TEST(ChannelMsgBytes, DataLengthEndsAtTheLastField)
{
    struct Case { uint8_t kind; uint16_t length; };
    // These are the data lengths for default channels, with no objects in any list. Each length
    // ends at the kind's last field.
    const Case cases[] = {{ctCOUT, 202}, {ctPWM, 202}, {ctSSC, 184}, {ctMDGN, 76}, {ctDFIN, 56}, {ctEPOS, 56},
                          {ctPCNT, 56},  {ctVIN, 114}, {ctFIN, 106}, {ctIAC, 92},  {ctPID, 88},  {ctDOUT, 80},
                          {ctEGAS, 102}, {ctFP, 100},  {ctJAIN, 130}, {ctJGAS, 78}, {ctELD, 58}, {ctILC, 76},
                          {ctJDIN, 76},  {ctJDGN, 60}, {ctMSC, 60},  {ctJAOUT, 92}, {ctJDOUT, 74}, {ctSMSIN, 300}};
    for (const Case& c : cases) {
        TChannel ch(c.kind);
        EXPECT_EQ(CreateChannelMsg(ch).GetDataLength(), c.length) << int(c.kind);
    }
}

TEST(ChannelMsgBytes, ListsFollowAtTheirOffsets)
{
    // An empty list of types 0-6 is 4 bytes (count, combine), of types 7-8 two.
    struct Case { uint8_t kind; uint16_t length; };
    // These lengths include the empty lists. For example, an empty list of a type from 0 to 6
    // counts 4 bytes toward the length.
    const Case cases[] = {{ctMAC, 78}, {ctMDC, 58}, {ctIDC, 74}, {ctECNT, 72}, {ctCMSG, 332}, {ctALRM, 72},
                          {ctTMR, 68}, {ctHCNT, 70}, {ctIMSG, 330}, {ctMEM, 78}, {ctELOG, 72}, {ctSMSOUT, 186}};
    for (const Case& c : cases) {
        TChannel ch(c.kind);
        EXPECT_EQ(CreateChannelMsg(ch).GetDataLength(), c.length) << int(c.kind);
    }
}

TEST(ChannelMsgBytes, CoutModeBlocksAndLimits)
{
    TChannel ch;
    FillChannel(ch, ctCOUT);
    // The mode blocks are 24 bytes from offset 82: eleven i16 values and an adjustable flag word.
    // The twelve limits start after four blocks at 82 + 96 = 178 and end at 202, COUT's data
    // length.
    const TIDPMsg msg = CreateChannelMsg(ch);
    // Mode 2: its block starts at 82 + 2 * 24; fine control (-) is the tenth i16,
    // slope damping the eleventh, then the adjustable flag.
    EXPECT_EQ(msg.GetSmallInt(82 + 48 + 18), ch.CurrentTable[36 + 2]);
    EXPECT_EQ(msg.GetSmallInt(82 + 48 + 20), ch.CurrentTable[80 + 2]);
    EXPECT_EQ(msg.GetWord(82 + 48 + 22), 1);
    // The sample fill makes mode 2 adjustable and leaves mode 1 not adjustable, as these two
    // checks expect.
    EXPECT_EQ(msg.GetWord(82 + 24 + 22), 0) << "mode 1 not adjustable";
    // Limits: [84], [85], [88], [89], [90], [91], [86], [87], [92] ...
    const int order[12] = {84, 85, 88, 89, 90, 91, 86, 87, 92, 93, 94, 95};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(msg.GetSmallInt(static_cast<uint16_t>(178 + 2 * i)), ch.CurrentTable[order[i]]) << i;
}

TEST(ChannelMsgBytes, DoutCarriesMultiStateAndTheStateSelectionChannel)
{
    TChannel dout(ctDOUT);
    dout.MultiState = true;
    dout.ChannelRef2 = 0x1E000001;
    dout.CurrentTable[CurrentTableIndex::DoutHoldValue] = 0x0123;
    const TIDPMsg msg = CreateChannelMsg(dout);
    // The tail of DOUT is the hold value word at 72, the MultiState flag word at 74 and
    // ChannelRef2 as a long at 76, ending at data length 80.
    EXPECT_EQ(msg.GetWord(72), 0x0123);
    EXPECT_EQ(msg.GetWord(74), 1) << "flag word";
    EXPECT_EQ(msg.GetLongInt(76), 0x1E000001);
    EXPECT_EQ(msg.GetDataLength(), 80);
    auto received = FreshLike(dout);
    ReadChannelMsg(*received, msg);
    EXPECT_TRUE(received->MultiState);
    EXPECT_EQ(received->ChannelRef2, dout.ChannelRef2);
}

TEST(ChannelMsgBytes, FlagWordHoldsTheValueAndReadsBackItsLowByte)
{
    TChannel din(ctDIN);
    TIDPMsg msg = CreateChannelMsg(din);
    // Only the low byte of a flag word decides the flag. Here 0xFF00 has low byte 0 and reads as
    // false.
    msg.SetWord(56, 0xFF00);  // low byte 0: false, whatever the high byte
    ReadChannelMsg(din, msg);
    EXPECT_FALSE(din.Simulated);
    msg.SetWord(56, 0x0080);  // a negative signed byte still counts as set
    ReadChannelMsg(din, msg);
    EXPECT_TRUE(din.Simulated);
}

TEST(ChannelMsgBytes, IacSlopeConstantsTravelTimes256)
{
    IdpVersionGuard version(602);
    TChannel iac(ctIAC);
    // A constant slope is multiplied by 256 on the wire: 3 is sent as 768. A channel reference
    // keeps its id as it is. Each slope is a kind word (0 constant, 1 channel) followed by a long
    // value: 56/58 for AccSlopePos and 62/64 for RetSlopePos.
    iac.AccSlopePos = {TValueRec::vkConstant, 3};
    iac.RetSlopePos = {TValueRec::vkChannel, 0x01000203};
    TIDPMsg msg = CreateChannelMsg(iac);
    EXPECT_EQ(msg.GetWord(56), 0);
    EXPECT_EQ(msg.GetLongInt(58), 768);
    EXPECT_EQ(msg.GetWord(62), 1);
    EXPECT_EQ(msg.GetLongInt(64), 0x01000203) << "a channel id travels unchanged";

    // -300 / 256 is about -1.17. The reader truncates this to -1, not to -2.
    msg.SetLongInt(58, -300);
    ReadChannelMsg(iac, msg);
    EXPECT_EQ(iac.AccSlopePos.Value, -1) << "rounded toward zero";
    EXPECT_EQ(iac.RetSlopePos.Kind, TValueRec::vkChannel);
    EXPECT_EQ(iac.RetSlopePos.Value, 0x01000203);
}

// Unlike the IAC slopes, regulator constants are not scaled: PID's RegP 3 appears as 3 at 70, and
// JAOUT's at 84.
TEST(ChannelMsgBytes, RegulatorsTravelUnscaled)
{
    TChannel pid(ctPID);
    pid.RegP = {TValueRec::vkConstant, 3};
    EXPECT_EQ(CreateChannelMsg(pid).GetLongInt(70), 3);
    TChannel jaout(ctJAOUT);
    jaout.RegP = {TValueRec::vkConstant, 3};
    EXPECT_EQ(CreateChannelMsg(jaout).GetLongInt(84), 3);
}

TEST(ChannelMsgBytes, J1939BytePair)
{
    TChannel jain(ctJAIN);
    jain.J1939StdFormat = false;
    jain.DataOffsetBits = 8;
    jain.DataLengthBits = 0x1F0;  // only the low byte travels
    TIDPMsg msg = CreateChannelMsg(jain);
    // Byte 86 carries the low byte of DataOffsetBits. Byte 87 is 1 when the format is not standard
    // and 0 when it is, so the standard form reads as the word 0x0008.
    EXPECT_EQ(msg.Data()[86], 0x08);
    EXPECT_EQ(msg.Data()[87], 0x01);
    // The writer puts the whole length 0x01F0 into the word at 88, but the reader keeps only its
    // low byte, 0xF0.
    EXPECT_EQ(msg.GetWord(88), 0x01F0);
    jain.J1939StdFormat = true;
    EXPECT_EQ(CreateChannelMsg(jain).GetWord(86), 0x0008);

    TChannel received(ctJAIN);
    ReadChannelMsg(received, msg);
    EXPECT_EQ(received.DataOffsetBits, 8u);
    EXPECT_FALSE(received.J1939StdFormat);
    msg.SetWord(86, 0x0008);
    ReadChannelMsg(received, msg);
    EXPECT_TRUE(received.J1939StdFormat);
    EXPECT_EQ(received.DataLengthBits, 0xF0u);
    // The flag comes from the first pair only.
    msg.SetWord(88, 0x0003);
    msg.SetWord(86, 0x0108);
    ReadChannelMsg(received, msg);
    EXPECT_FALSE(received.J1939StdFormat);
    EXPECT_EQ(received.DataLengthBits, 3u);
}

// --- gates at their boundaries -----------------------------------------------------

TEST(ChannelMsgGates, IacBelow602CarriesTheFirstStateFunction)
{
    TChannel sent;
    FillChannel(sent, ctIAC);
    // At 6.01 the IAC message carries the state-0 function lists where 6.02 puts MultiState. At
    // 6.02 it carries MultiState and ChannelRef2 instead of the lists and ends at 92.
    for (uint16_t idp : {601, 602}) {
        IdpVersionGuard version(idp);
        TIDPMsg msg = WriteLayout(sent, idp);
        auto received = FreshLike(sent);
        // MultiState is preset to true so that the 6.01 read can be seen to reset it. At 6.02 it
        // is read from the message.
        received->MultiState = true;
        ReadChannelMsg(*received, msg);
        if (idp == 601) {
            EXPECT_FALSE(received->MultiState);
            EXPECT_EQ(msg.GetWord(86), 1) << "count of list 0 where MultiState is in 6.02";
            EXPECT_EQ(received->List(0, oltControllingPos).Objects.size(), 1u);
            EXPECT_EQ(received->List(0, oltLimitingNeg).Objects.size(), 1u);
            EXPECT_EQ(received->ChannelRef2, NoChannelId);
        } else {
            EXPECT_TRUE(received->MultiState);
            EXPECT_EQ(received->ChannelRef2, sent.ChannelRef2);
            EXPECT_TRUE(received->List(0, oltControllingPos).Objects.empty());
            EXPECT_EQ(msg.GetDataLength(), 92);
        }
    }
}

TEST(ChannelMsgGates, CoutBelow602HasNoBandwidthWindow)
{
    TChannel sent;
    FillChannel(sent, ctPWM);
    IdpVersionGuard version(601);
    TIDPMsg msg = WriteLayout(sent, 601);
    // The 6.01 layout is 6 bytes shorter than 6.02's 202 and has no bandwidth window. Mode 0
    // therefore starts at 76 instead of 82.
    EXPECT_EQ(msg.GetDataLength(), 196);
    EXPECT_EQ(msg.GetSmallInt(76), sent.CurrentTable[0]) << "mode 0 starts at 76";
    auto received = FreshLike(sent);
    ReadChannelMsg(*received, msg);
    // BwlWindow keeps the default of the fresh channel, while the last limit, index 95, is still
    // read.
    EXPECT_EQ(received->BwlWindow, TValueRec{}) << "not read";
    EXPECT_EQ(received->CurrentTable[95], sent.CurrentTable[95]);
}

TEST(ChannelMsgGates, EcntAndMemBelow602LackAdjustable)
{
    struct Case { uint8_t kind; uint16_t flagPos; };
    // flagPos is where 6.02 puts the adjustable flag. At 6.01 the first list's count sits there
    // instead, and it is 2 because the sample puts two objects in the activating list.
    for (const Case c : {Case{ctECNT, 58}, Case{ctMEM, 64}}) {
        TChannel sent;
        FillChannel(sent, c.kind);
        for (uint16_t idp : {601, 602}) {
            IdpVersionGuard version(idp);
            TIDPMsg msg = WriteLayout(sent, idp);
            auto received = FreshLike(sent);
            // Adjustable[0] is preset to true so that the 6.01 read can be seen to clear it.
            received->Adjustable[0] = true;
            ReadChannelMsg(*received, msg);
            if (idp == 601) {
                EXPECT_FALSE(received->Adjustable[0]);
                EXPECT_EQ(msg.GetWord(c.flagPos), 2) << "the first list's count where the flag is in 6.02";
            } else {
                EXPECT_TRUE(received->Adjustable[0]);
                EXPECT_EQ(msg.GetWord(c.flagPos), 1);
            }
            EXPECT_EQ(received->List(0, oltActivating).Objects.size(), 2u);
        }
    }
}

TEST(ChannelMsgGates, EcntListsTravelInTheOrderActivatingLockingBlocking)
{
    TChannel ecnt(ctECNT);
    ecnt.List(0, oltLocking).Objects.push_back(CreateObjectForList(oltLocking));
    // With the flag at 58, the first list's count is at 60 and its combine at 62. The word at 64
    // is the second list's count, and it is 1, so the only locking object travels in the second
    // list.
    const TIDPMsg msg = CreateChannelMsg(ecnt);
    EXPECT_EQ(msg.GetWord(60), 0) << "list 4";
    EXPECT_EQ(msg.GetWord(64), 1) << "list 6 second";
}

// --- checks on received values -----------------------------------------------------

TEST(ChannelMsgChecks, VinWithEqualRangeIsResetAfterOneBox)
{
    ScriptedUserInteraction user;
    IdpVersionGuard version(602);
    TChannel vin(ctVIN);
    vin.Name1 = "Level";
    // Equal Min and Max are refused: after reading, the range is reset to 0..5000 and one
    // information box with an OK button explains why.
    vin.Min = vin.Max = 100;
    auto received = FreshLike(vin);
    ReadChannelMsg(*received, CreateChannelMsg(vin));
    EXPECT_EQ(received->Min, 0);
    EXPECT_EQ(received->Max, 5000);
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].Kind, mkInformation);
    EXPECT_EQ(user.boxes[0].Buttons, unsigned(mbOK));
    EXPECT_EQ(user.boxes[0].Text, "Channel \"" + received->GetDisplayName() +
                                      "\" has invalid properties. The properties will be reset to default "
                                      "values. Please check the properties.");

    vin.ScaledMin = vin.ScaledMax = 7;
    ReadChannelMsg(*received, CreateChannelMsg(vin));
    // vin still has Min equal to Max, so the second read raises two more boxes, one for each
    // range: three in all. The scaled range is reset to 0..25600.
    EXPECT_EQ(user.boxes.size(), 3u) << "one box per range";
    EXPECT_EQ(received->ScaledMin, 0);
    EXPECT_EQ(received->ScaledMax, 25600);
}

TEST(ChannelMsgChecks, FinWithZeroMaximaIsReset)
{
    ScriptedUserInteraction user;
    TChannel fin(ctFIN);
    // Zero maxima are reset to 1000 and 256000, one box each. With maxima of 1 the read raises no
    // further box.
    fin.Max = 0;
    fin.ScaledMax = 0;
    auto received = FreshLike(fin);
    ReadChannelMsg(*received, CreateChannelMsg(fin));
    EXPECT_EQ(received->Max, 1000);
    EXPECT_EQ(received->ScaledMax, 256000);
    EXPECT_EQ(user.boxes.size(), 2u);
    fin.Max = 1;
    fin.ScaledMax = 1;
    ReadChannelMsg(*received, CreateChannelMsg(fin));
    EXPECT_EQ(user.boxes.size(), 2u);
}

TEST(ChannelMsgChecks, EgasRegulatorsMustBeConstants)
{
    const char* texts[] = {"E-Gas: \"P-regulator\" must be a constant.", "E-Gas: \"I-regulator\" must be a constant.",
                           "E-Gas: \"D-regulator\" must be a constant."};
    for (int r = 0; r < 3; ++r) {
        TChannel egas(ctEGAS);
        TValueRec* regs[] = {&egas.RegP, &egas.RegI, &egas.RegD};
        *regs[r] = {TValueRec::vkChannel, 5};
        TChannel received(ctEGAS);
        try {
            ReadChannelMsg(received, CreateChannelMsg(egas));
            ADD_FAILURE() << "no error for regulator " << r;
        } catch (const EGetError& e) {
            EXPECT_STREQ(e.what(), texts[r]);
        }
    }
}

TEST(ChannelMsgChecks, J1939OutputsCarryTheirModulesSenderAddress)
{
    ChannelTable appl;
    TModule* module = appl.AddModule(MakeModuleId(mtGJF2, 1));
    ASSERT_NE(module, nullptr);
    module->SenderAddress = 0x42;
    for (uint8_t kind : {ctJGAS, ctJAOUT, ctJDOUT}) {
        TChannel& ch = appl.Add(kind, mtGJF2, 1, 0);
        // The identifier is stored shifted left by 3, with source address 0x11 in its low byte. On
        // the wire, the module's SenderAddress 0x42 replaces that source address.
        ch.J1939Id = 0x18FEF100u << 3 | 0x11u << 3;
        const TIDPMsg msg = CreateChannelMsg(ch);
        EXPECT_EQ(static_cast<uint32_t>(msg.GetLongInt(56)), (0x18FEF100u | 0x42u) << 3) << int(kind);

        TIDPMsg fromMaster = msg;
        fromMaster.SetLongInt(56, static_cast<int32_t>((0x18FEF100u | 0x5Au) << 3));
        // Reading an identifier with source address 0x5A updates both the module's SenderAddress
        // and the channel's source address.
        ReadChannelMsg(ch, fromMaster);
        EXPECT_EQ(module->SenderAddress, 0x5A);
        EXPECT_EQ(ch.GetJ1939SourceAddress(), 0x5A);
        // The sender address is put back and the channel removed, so the next kind starts from the
        // same module state.
        module->SenderAddress = 0x42;
        appl.Remove(ch.GetId());
    }
}

TEST(ChannelMsgChecks, ChannelIdAtZeroMustMatch)
{
    TChannel ch(ctDIN);
    ch.SetId(MakeChannelId(ctDIN, mtHVQ, 0, 4));
    TIDPMsg msg = CreateChannelMsg(ch);
    EXPECT_NO_THROW(CheckChannelMsgId(ch, msg));
    msg.SetLongInt(0, 12345);
    try {
        CheckChannelMsgId(ch, msg);
        ADD_FAILURE();
    } catch (const ECommError& e) {
        // The error text carries the wrong id in decimal and the channel's location text.
        EXPECT_EQ(std::string(e.what()), "Invalid channel id 12345 for channel \"" + ch.GetLocationText() + "\".");
    }
}

// --- short and malformed messages ---------------------------------------------------

TEST(ChannelMsgShort, EveryTruncationIsInvalidData)
{
    ScriptedUserInteraction user;
    // Every prefix of every kind at 6.01 and 6.02 must fail with exactly the text "Invalid data"
    // and without raising any box.
    for (uint16_t idp : {601, 602}) {
        IdpVersionGuard version(idp);
        for (uint8_t kind = 0; kind < ChannelKindCount; ++kind) {
            TChannel sent;
            FillChannel(sent, kind);
            const TIDPMsg full = WriteLayout(sent, idp);
            for (uint16_t length = 0; length < full.GetDataLength(); ++length) {
                TIDPMsg shortMsg = TIDPMsg::CreateWithData(cmdChannel, full.Data().first(length));
                auto received = FreshLike(sent);
                try {
                    ReadChannelMsg(*received, shortMsg);
                    ADD_FAILURE() << "kind " << int(kind) << " length " << length;
                } catch (const ECommError& e) {
                    EXPECT_STREQ(e.what(), "Invalid data");
                }
            }
        }
    }
    EXPECT_TRUE(user.boxes.empty());
}

TEST(ChannelMsgShort, TextWithoutItsNulEndsAtItsSlot)
{
    TChannel vin(ctVIN);
    TIDPMsg msg = CreateChannelMsg(vin);
    // There is no NUL in either 26-byte name slot from 4 to 55, nor in the bytes from 56 to 75.
    // Each name is read as the 25 characters of its slot, and Unit1 as 9.
    for (uint16_t i = 4; i < 56; ++i)
        msg.SetByte(i, 'x');
    for (uint16_t i = 56; i < 76; ++i)
        msg.SetByte(i, 'u');
    // The scripted user is set up before reading, so any box that the checks raise on these values
    // goes to the script and not to a real dialog.
    ScriptedUserInteraction user;
    ReadChannelMsg(vin, msg);
    EXPECT_EQ(vin.Name1, std::string(25, 'x'));
    EXPECT_EQ(vin.Name2, std::string(25, 'x'));
    EXPECT_EQ(vin.Unit1, std::string(9, 'u'));
}

TEST(ChannelMsgShort, LongTextsAreCutToTheirSlot)
{
    TChannel ch(ctSSC);
    ch.Name1 = std::string(40, 'n');
    ch.StateNames[0] = std::string(30, 's');
    const TIDPMsg msg = CreateChannelMsg(ch);
    // A 40-character name is cut to the 25 characters its slot holds, and a state name to 15. The
    // next state name, at 72, is empty, so the cut text did not spill into it.
    EXPECT_EQ(msg.GetString(4), std::string(25, 'n'));
    EXPECT_EQ(msg.GetString(56), std::string(15, 's'));
    EXPECT_EQ(msg.GetString(72), "");
}

TEST(ChannelMsgShort, ListCountBeyondTheDataIsInvalidData)
{
    TChannel tmr(ctTMR);
    TIDPMsg msg = CreateChannelMsg(tmr);
    // A list count of 0xFFFF promises far more objects than the data holds. The reader must report
    // invalid data and not read past the end.
    msg.SetWord(56, 0xFFFF);
    try {
        ReadChannelMsg(tmr, msg);
        ADD_FAILURE();
    } catch (const ECommError& e) {
        EXPECT_STREQ(e.what(), "Invalid data");
    }
}

// --- per-kind forms of older masters ----------------------------------------------

namespace {

TIDPMsg AsForm(TIDPMsg msg, uint8_t kind)
{
    // Only the command changes to the kind's form id; the data stays as written by
    // CreateChannelMsg.
    msg.SetCommand(ChannelKindFormIds[kind]);
    return msg;
}

} // namespace

TEST(ChannelForm, KindsWhoseFormEqualsTheLayout)
{
    IdpVersionGuard version(500);
    // For these kinds at 5.00, the form data is the same as the cmdChannel data, so the rewrite
    // must reproduce the bytes exactly.
    for (uint8_t kind : {ctDIN, ctDAC, ctMAC, ctMDC, ctIDC, ctALRM, ctTMR, ctVIN, ctFIN}) {
        TChannel sent;
        FillChannel(sent, kind);
        const TIDPMsg msg = CreateChannelMsg(sent);
        auto received = FreshLike(sent);
        LoadChannelFromFormMsg(*received, AsForm(msg, kind));
        EXPECT_EQ(Bytes(CreateChannelMsg(*received)), Bytes(msg)) << int(kind);
    }
    TChannel vin;
    FillChannel(vin, ctVIN);
    auto received = FreshLike(vin);
    LoadChannelFromFormMsg(*received, AsForm(CreateChannelMsg(vin), ctVIN));
    // Loading a VIN form also sets the adjustable range to the channel's Min and Max. For FIN,
    // only AdjMax is checked, against Max.
    EXPECT_EQ(received->AdjMin, vin.Min);
    EXPECT_EQ(received->AdjMax, vin.Max);
    TChannel fin;
    FillChannel(fin, ctFIN);
    received = FreshLike(fin);
    LoadChannelFromFormMsg(*received, AsForm(CreateChannelMsg(fin), ctFIN));
    EXPECT_EQ(received->AdjMax, fin.Max);
}

TEST(ChannelForm, KindsWithNothingAfterTheNames)
{
    IdpVersionGuard version(500);
    for (uint8_t kind : {ctEGAS, ctJAIN, ctJGAS, ctELD, ctILC, ctJDIN, ctJLIC, ctJDGN, ctEPOS, ctSSC, ctSMSIN}) {
        TChannel sent;
        FillChannel(sent, kind);
        TIDPMsg msg = AsForm(CreateChannelMsg(sent), kind);
        // Data length 56 is the id followed by the two 26-byte names. These kinds' forms must load
        // from that alone.
        msg.SetDataLength(56);
        TChannel received(kind);
        received.SetId(sent.GetId());
        LoadChannelFromFormMsg(received, msg);
        EXPECT_EQ(received.Name1, sent.Name1) << int(kind);
    }
    TChannel mem(ctMEM);
    mem.Adjustable[0] = true;
    TIDPMsg msg = AsForm(CreateChannelMsg(mem), ctMEM);
    msg.SetDataLength(56);
    // A MEM form that stops after the names clears the adjustable flag.
    LoadChannelFromFormMsg(mem, msg);
    EXPECT_FALSE(mem.Adjustable[0]);
}

TEST(ChannelForm, FormAndChannelIdsAreChecked)
{
    IdpVersionGuard version(500);
    TChannel din(ctDIN);
    din.SetId(MakeChannelId(ctDIN, mtHVQ, 0, 1));
    TIDPMsg msg = CreateChannelMsg(din);  // command 200, the DIN form is 47
    try {
        LoadChannelFromFormMsg(din, msg);
        ADD_FAILURE();
    } catch (const ECommError& e) {
        // cmdChannel is command 200, so a DIN loaded from it fails with the expected form id 47 in
        // the text.
        EXPECT_STREQ(e.what(), "Invalid form id: 200, Expected id: 47");
    }
    msg = AsForm(msg, ctDIN);
    msg.SetLongInt(0, 99);
    EXPECT_THROW(LoadChannelFromFormMsg(din, msg), ECommError);
    TChannel ssc(ctSSC);
    // SSC is accepted with command 200, as the message attached to this check states.
    EXPECT_NO_THROW(LoadChannelFromFormMsg(ssc, CreateChannelMsg(ssc))) << "the newer kinds answer with 200";
}

namespace {

// A form message with the header of the channel and data length 56.
TIDPMsg FormHeader(const TChannel& ch)
{
    // The form starts with the channel's id and the names "Form" and "Formular" at 4 and 30. Data
    // length 56 lets each test append its kind's fields from 56 on.
    TIDPMsg msg(ChannelKindFormIds[ch.Kind]);
    msg.SetLongInt(0, ch.GetId());
    msg.SetOemString(4, "Form");
    msg.SetOemString(30, "Formular");
    msg.SetDataLength(56);
    return msg;
}

// An empty object list (count 0, combine 1) at pos.
void EmptyList(TIDPMsg& msg, uint16_t pos)
{
    // Count 0 and combine 1; each empty list takes 4 bytes.
    msg.SetWord(pos, 0);
    msg.SetWord(pos + 2, 1);
}

} // namespace

TEST(ChannelForm, FpStepsByVersion)
{
    struct Case { uint16_t idp; int32_t small, large; };
    // 4.01 / 4.02: counts 100 and 10 over 0..25600; 4.03: sizes; 4.00: not read.
    const Case cases[] = {{400, 5, 6}, {401, 256, 2560}, {402, 256, 2560}, {403, 100, 10}};
    for (const Case& c : cases) {
        IdpVersionGuard version(c.idp);
        TChannel fp(ctFP);
        fp.StepSmall = 5;
        fp.StepLarge = 6;
        TIDPMsg msg = FormHeader(fp);
        msg.SetLongInt(76, 0);
        msg.SetLongInt(80, 25600);
        msg.SetWord(84, 1);
        // The long at 86 fills both AdjValue and SimValue. The word 1 at 84 makes the channel
        // adjustable.
        msg.SetLongInt(86, 1234);
        if (c.idp >= 403) {
            msg.SetLongInt(90, 100);
            msg.SetLongInt(94, 10);
        } else {
            msg.SetWord(90, 100);
            msg.SetWord(92, 10);
        }
        msg.SetWord(98, 0);
        LoadChannelFromFormMsg(fp, msg);
        EXPECT_EQ(fp.StepSmall, c.small) << c.idp;
        EXPECT_EQ(fp.StepLarge, c.large) << c.idp;
        EXPECT_EQ(fp.AdjValue, 1234);
        EXPECT_EQ(fp.SimValue, 1234);
        EXPECT_FALSE(fp.Decimals);
        EXPECT_TRUE(fp.Adjustable[0]);
    }
    IdpVersionGuard version(401);
    TChannel fp(ctFP);
    TIDPMsg msg = FormHeader(fp);
    msg.SetLongInt(76, 0);
    msg.SetLongInt(80, 1000);
    msg.SetLongInt(86, 0);
    msg.SetWord(90, 0);  // no count: the standard steps
    // 1000 / 400 is 2.5, and the result rounds to the even neighbour 2. A count of 0 gives the
    // standard small step of 256.
    msg.SetWord(92, 400);  // 1000 / 400 = 2.5: halves go to the even neighbour
    msg.SetWord(98, 1);
    LoadChannelFromFormMsg(fp, msg);
    EXPECT_EQ(fp.StepSmall, 256);
    EXPECT_EQ(fp.StepLarge, 2);
}

TEST(ChannelForm, IacByVersion)
{
    {
        IdpVersionGuard version(400);
        TChannel iac(ctIAC);
        TIDPMsg msg = FormHeader(iac);
        // The 4.00 form has four plain words: AccSlopePos at 56 and AccSlopeNeg at 60. They are
        // taken without the factor 256, so 0xFFFF stays 65535 and 3 stays 3. Five empty lists
        // follow from 64.
        msg.SetWord(56, 0xFFFF);  // unsigned, taken as it is
        msg.SetWord(58, 2);
        msg.SetWord(60, 3);
        msg.SetWord(62, 4);
        for (uint16_t pos = 64; pos < 84; pos += 4)
            EmptyList(msg, pos);
        iac.AccSlopeNeg = {TValueRec::vkChannel, 77};
        iac.MultiState = true;
        LoadChannelFromFormMsg(iac, msg);
        EXPECT_EQ(iac.AccSlopePos, (TValueRec{TValueRec::vkConstant, 0xFFFF}));
        EXPECT_EQ(iac.AccSlopeNeg, (TValueRec{TValueRec::vkConstant, 3}));
        EXPECT_TRUE(iac.MultiState) << "not in the form";
    }
    {
        IdpVersionGuard version(401);
        TChannel iac(ctIAC);
        TIDPMsg msg = FormHeader(iac);
        msg.SetWord(56, 0);
        // From 4.01 each slope is a kind word followed by a long. The long holds a signed 24-bit
        // value: 0xFFFD00 is -768, which is -3 after dividing by 256. Likewise, 300 gives 1 and
        // -300 gives -1.
        msg.SetLongInt(58, 0x7F000000 | 0xFFFD00);  // 24 bits: -768, the top byte is not part of it
        msg.SetWord(62, 1);
        msg.SetLongInt(64, 0x01000203);
        msg.SetWord(68, 0);
        msg.SetLongInt(70, 300);
        msg.SetWord(74, 0);
        msg.SetLongInt(76, -300);
        // The five lists start at 80, after four slopes of 6 bytes each from 56.
        for (uint16_t pos = 80; pos < 100; pos += 4)
            EmptyList(msg, pos);
        LoadChannelFromFormMsg(iac, msg);
        EXPECT_EQ(iac.AccSlopePos.Value, -3);
        EXPECT_EQ(iac.RetSlopePos, (TValueRec{TValueRec::vkChannel, 0x01000203}));
        EXPECT_EQ(iac.AccSlopeNeg.Value, 1);
        EXPECT_EQ(iac.RetSlopeNeg.Value, -1);
        EXPECT_EQ(iac.List(0, oltLimitingNeg).Combine, 1);
    }
}

TEST(ChannelForm, PidUnipolarFrom401)
{
    for (uint16_t idp : {400, 401}) {
        IdpVersionGuard version(idp);
        TChannel pid;
        FillChannel(pid, ctPID);
        TIDPMsg msg = AsForm(CreateChannelMsg(pid), ctPID);
        // Cutting the 4.00 message to 86 bytes drops the Unipolar field. The field is read only
        // from 4.01, and RegI is read under both versions.
        if (idp == 400)
            msg.SetDataLength(86);
        auto received = FreshLike(pid);
        LoadChannelFromFormMsg(*received, msg);
        EXPECT_EQ(received->Unipolar, idp == 401);
        EXPECT_EQ(received->RegI, pid.RegI);
    }
}

TEST(ChannelForm, DoutByVersion)
{
    TChannel sent;
    FillChannel(sent, ctDOUT);
    for (uint16_t idp : {400, 401}) {
        IdpVersionGuard version(idp);
        TIDPMsg msg = FormHeader(sent);
        // The word at 58 is DelayOff. At 4.01 bytes 60 to 73 are taken from the cmdChannel layout,
        // including SoftStopOn and the table entry 99, and the lists start at 74. At 4.00 they
        // start at 60.
        msg.SetWord(56, 150);
        msg.SetWord(58, 275);
        int32_t pos = idp == 401 ? 74 : 60;
        if (idp == 401) {
            TIDPMsg layout = CreateChannelMsg(sent);
            for (uint16_t i = 60; i < 74; ++i)
                msg.SetByte(i, layout.GetByte(i));
        }
        // PutObjectListToMsg moves pos past each list it writes, so the three lists land one after
        // another in the order activating, blocking, locking.
        for (uint8_t type : {oltActivating, oltBlocking, oltLocking})
            PutObjectListToMsg(sent.List(0, type), msg, pos);
        auto received = FreshLike(sent);
        LoadChannelFromFormMsg(*received, msg);
        EXPECT_EQ(received->DelayOff, 275);
        EXPECT_EQ(received->SoftStopOn, idp == 401);
        EXPECT_EQ(received->CurrentTable[99] == sent.CurrentTable[99], idp == 401);
        EXPECT_EQ(received->List(0, oltActivating).Objects.size(), 2u);
        EXPECT_EQ(received->List(0, oltLocking).Objects.size(), 1u);
    }
}

TEST(ChannelForm, CoutFormSetsTheAdjustablesToTheWorkingValues)
{
    IdpVersionGuard version(500);
    TChannel sent;
    FillChannel(sent, ctCOUT);
    TIDPMsg msg = FormHeader(sent);
    msg.SetWord(56, 321);
    msg.SetWord(58, 1);
    msg.SetWord(60, 1);
    msg.SetWord(62, 0);
    {
        // The form's mode blocks are those of cmdChannel without slope damping.
        TChannelMsgWriter w(sent, msg);
        // The form's mode blocks are 22 bytes each, from 64 to 152. The 24 bytes of limits then
        // end at 176, where the analog function lists begin.
        uint16_t pos = 64;
        for (int mode = 0; mode < 4; ++mode)
            pos = channel_layouts::ModeBlock(w, sent, pos, mode, false);
        EXPECT_EQ(pos, 152);
        pos = channel_layouts::Limits(w, sent, pos);
        EXPECT_EQ(pos, 176);
        w.Lists(pos, {VEXA_ANALOG_FUNCTION_LISTS});
    }
    auto received = FreshLike(sent);
    received->MultiState = true;
    LoadChannelFromFormMsg(*received, msg);
    EXPECT_EQ(received->Dither, 321);
    EXPECT_FALSE(received->AutoSelect);
    EXPECT_TRUE(received->MultiState) << "not in the form";
    for (int mode = 0; mode < 4; ++mode) {
        for (int group = 0; group < 10; ++group) {
            // The form carries one set of mode values. Loading copies them into both the working
            // half (0 to 39) and the adjustable half (40 to 79) of the table.
            EXPECT_EQ(received->CurrentTable[4 * group + mode], sent.CurrentTable[4 * group + mode]);
            EXPECT_EQ(received->CurrentTable[40 + 4 * group + mode], sent.CurrentTable[4 * group + mode]);
        }
        // Slope damping is not in the form, so entries 80 to 83 keep the fresh channel's defaults
        // and differ from the sample's values.
        EXPECT_NE(received->CurrentTable[80 + mode], sent.CurrentTable[80 + mode]) << "no slope damping";
        EXPECT_EQ(received->Adjustable[mode], sent.Adjustable[mode]);
    }
    EXPECT_EQ(received->CurrentTable[87], sent.CurrentTable[87]);
    EXPECT_EQ(received->List(0, oltLimitingNeg).Objects.size(), 1u);
}

TEST(ChannelForm, EcntCmsgAndHcnt)
{
    IdpVersionGuard version(500);
    TChannel sent;
    FillChannel(sent, ctECNT);
    {
        TIDPMsg msg = FormHeader(sent);
        msg.SetWord(56, 1);
        // The ECNT form is StoreValue at 56, then the lists in the order activating, locking,
        // blocking. Loading clears the preset adjustable flag.
        int32_t pos = 58;
        for (uint8_t type : {oltActivating, oltLocking, oltBlocking})
            PutObjectListToMsg(sent.List(0, type), msg, pos);
        auto received = FreshLike(sent);
        received->Adjustable[0] = true;
        LoadChannelFromFormMsg(*received, msg);
        EXPECT_TRUE(received->StoreValue);
        EXPECT_FALSE(received->Adjustable[0]);
        EXPECT_EQ(received->List(0, oltActivating).Objects.size(), 2u);
    }
    {
        TChannel sent;
        FillChannel(sent, ctCMSG);
        TIDPMsg msg = FormHeader(sent);
        msg.SetWord(56, 1);
        msg.SetWord(58, 0);
        msg.SetWord(60, 11);
        msg.SetWord(62, 22);
        // The six 32-byte text slots from 64 hold the rows in the order 0, 3, 1, 4, 2, 5. The
        // loader sorts them back into Texts[0..5]. ChannelRef1 follows at 64 + 192 = 256 and the
        // lists at 260.
        const int order[6] = {0, 3, 1, 4, 2, 5};
        for (int i = 0; i < 6; ++i)
            msg.SetOemString(static_cast<uint16_t>(64 + 32 * i), "Row " + std::to_string(order[i]));
        msg.SetLongInt(256, 4711);
        int32_t pos = 260;
        for (uint8_t type : {oltActivating, oltBlocking, oltLocking})
            PutObjectListToMsg(sent.List(0, type), msg, pos);
        auto received = FreshLike(sent);
        LoadChannelFromFormMsg(*received, msg);
        EXPECT_TRUE(received->TextOnly);
        EXPECT_FALSE(received->ShowAlways);
        EXPECT_EQ(received->DelayOn, 11);
        EXPECT_EQ(received->DelayOff, 22);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(received->Texts[i], "Row " + std::to_string(i));
        EXPECT_EQ(received->ChannelRef1, 4711);
        EXPECT_EQ(received->List(0, oltLocking).Objects.size(), 1u);
    }
    {
        TChannel sent;
        FillChannel(sent, ctHCNT);
        TIDPMsg msg = FormHeader(sent);
        // The HCNT form is one flag word for Adjustable[0] and only the activating list. The
        // blocking list stays empty.
        msg.SetWord(56, 1);
        int32_t pos = 58;
        PutObjectListToMsg(sent.List(0, oltActivating), msg, pos);
        auto received = FreshLike(sent);
        LoadChannelFromFormMsg(*received, msg);
        EXPECT_TRUE(received->Adjustable[0]);
        EXPECT_EQ(received->List(0, oltActivating).Objects.size(), 2u);
        EXPECT_TRUE(received->List(0, oltBlocking).Objects.empty());
    }
}

TEST(ChannelForm, ShortFormsAreInvalidData)
{
    IdpVersionGuard version(500);
    for (uint8_t kind : {ctVIN, ctIAC, ctCOUT, ctDOUT, ctFP, ctCMSG, ctHCNT}) {
        TChannel ch(kind);
        TIDPMsg msg = FormHeader(ch);
        // These lengths cover only the names, plus HCNT's first word, or stop inside the second
        // name. Each must fail because the kind's remaining fields are missing.
        msg.SetDataLength(static_cast<uint16_t>(56 + (kind == ctHCNT ? 2 : 0)));
        EXPECT_THROW(LoadChannelFromFormMsg(ch, msg), ECommError) << int(kind);
        msg.SetDataLength(40);
        EXPECT_THROW(LoadChannelFromFormMsg(ch, msg), ECommError) << int(kind);
    }
}

// --- arbitrary bytes from the wire --------------------------------------------------

TEST(ChannelMsgShort, ArbitraryBytesGiveAProtocolErrorOrAChannel)
{
    // A deterministic stream of bytes; each message takes a random length and a
    // few list counts kept small, so the readers reach the lists.
    uint32_t seed = 12345;
    // This is a linear congruential generator with a fixed seed, so every run sees the same bytes.
    // Each byte is taken from bits 16 to 23 of the state.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<uint8_t>(seed >> 16);
    };
    ScriptedUserInteraction user;
    for (uint16_t idp : {400, 401, 403, 601, 602}) {
        IdpVersionGuard version(idp);
        for (uint8_t kind = 0; kind < ChannelKindCount; ++kind) {
            for (int round = 0; round < 40; ++round) {
                // The data length runs from 56 to 355. About three bytes in four are zero, so list
                // counts stay small and the readers get as far as the lists.
                std::vector<uint8_t> data(56 + next() % 300);
                for (uint8_t& b : data)
                    b = next() % 4 == 0 ? next() : 0;
                TIDPMsg msg = TIDPMsg::CreateWithData(cmdChannel, data);
                TChannel ch(kind);
                // The id is taken from the random data itself, so the id check passes and the
                // reader goes on to the kind's fields.
                ch.SetId(msg.GetLongInt(0));
                try {
                    // Below 6.00 the same bytes go through the form loader under the kind's form
                    // id.
                    if (idp < 600) {
                        msg.SetCommand(ChannelKindFormIds[kind]);
                        LoadChannelFromFormMsg(ch, msg);
                    } else {
                        ReadChannelMsg(ch, msg);
                    }
                } catch (const ECommError&) {
                    // Too short for what it announces, or an E-Gas regulator that is a channel.
                }
                // Whatever the bytes were, a name never grows beyond its slot: 25 characters of at
                // most two bytes each after conversion.
                EXPECT_LE(ch.Name1.size(), 25u * 2) << "at most 25 characters of up to two bytes";
            }
        }
    }
}
