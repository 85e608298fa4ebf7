/*
 * Tests reading application files written in older format generations through LoadFromBytes.
 * OldFormatWriter builds the bytes of one generation from a TApplInfo. The tests check that fields
 * a generation carries come back and that fields it lacks take the values the reader derives. They
 * also check that unsupported channel kinds are converted with a warning and that old application
 * codes are asked for through the scripted code entry. The fixture supplies Add and Fill to build
 * sources, user.boxes to read the messages shown, and codes.answers to script replies, and a
 * failing load is expected to leave the target application empty.
 */
#include "model/AppCodeList.h"
#include "model/AppCodeTable.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/CodeTransform.h"
#include "model/Descrambler.h"
#include "model/Exceptions.h"
#include "model/Module.h"

#include "ApplTestData.h"
#include "CodeTablesTest.h"
#include "OldFormatWriter.h"
#include "ScriptedAppCodeEntry.h"
#include "ScriptedUserInteraction.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace vexa;
using appltest::OldFormatWriter;

namespace {

class OldFormatFileTest : public appltest::CodeTablesTest {
protected:

    // Add makes a channel of the kind with the module type and channel number, then hands
    // ownership to appl and returns the pointer AddChannel gives back. The module number is left
    // as the channel sets it, and the tests look these channels up with module number 0.
    TChannel* Add(TApplInfo& appl, uint8_t kind, uint8_t type, uint8_t number)
    {
        auto channel = std::make_unique<TChannel>(kind);
        channel->ModuleType = type;
        channel->Number = number;
        return appl.AddChannel(std::move(channel));
    }

    // An application of the kinds the old files knew, with lists and texts.
    void Fill(TApplInfo& appl)
    {
        // Fill gives each field read back in ReadsGenerations215And207And120 a value distinct from
        // a fresh application, so a field a format fails to carry shows up.
        appl.Description = "Old crane";
        appl.Comment = "Built in 1999";
        appl.Version.SetVersion(1, 4);
        appl.LatestChangeKeyId = "0123456789AB";
        appl.LatestChangeKeyLabel = "Service";
        appl.LatestChangeDate = 36000.5;
        appl.Language1 = 1;
        appl.Language2 = 0;
        appl.DefaultLanguage = 1;
        TModule* hvq = appl.AddModule(0x0000);
        hvq->Name1 = "Master";
        hvq->DitherFrequency = 150;
        appl.AddModule(0x0200);
        appltest::Filler fill(21);

        TChannel* vin = Add(appl, ctVIN, mtGJA, 1);
        vin->Name1 = "Pressure";
        vin->Unit1 = "bar";
        vin->Min = 500;
        vin->Max = 4500;
        vin->ScaledMax = 256000;
        TChannel* fp = Add(appl, ctFP, mtHVQ, 3);
        fp->MeasuredValue = 1280;
        fp->SimValue = 1280;
        fp->AdjValue = 1280;
        TChannel* idc = Add(appl, ctIDC, mtHVQ, 0);
        idc->DelayOn = 100;
        idc->ObjectLists[0][oltActivating].Objects.push_back(fill.Object(oltActivating));
        idc->ObjectLists[0][oltBlocking].Objects.push_back(fill.Object(oltBlocking));
        // Combine is set to 0 so the reading test can see whether this value travels and is not
        // just the default.
        idc->ObjectLists[0][oltBlocking].Combine = 0;
        TChannel* ecnt = Add(appl, ctECNT, mtHVQ, 0);
        ecnt->ObjectLists[0][oltLocking].Objects.push_back(fill.Object(oltLocking));
        TChannel* cout = Add(appl, ctCOUT, mtGJA, 2);
        // Only the first 40 entries are set, to 100 through 139. Entry 45 keeps the source's own
        // value, which the test compares by index against the source.
        for (size_t i = 0; i < 40; ++i)
            cout->CurrentTable[i] = static_cast<int16_t>(100 + i);
        cout->ObjectLists[0][oltControllingPos].Objects.push_back(fill.Object(oltControllingPos));
        TChannel* mac = Add(appl, ctMAC, mtHVQ, 1);
        mac->ObjectLists[0][oltAnaMath].Objects.push_back(fill.Object(oltAnaMath));
        TChannel* cmsg = Add(appl, ctCMSG, mtHVQ, 0);
        cmsg->Texts[0] = "Oil \xC3\xBC";
        cmsg->Texts[5] = "Row 3";
        TChannel* ssc = Add(appl, ctSSC, mtHVQ, 0);
        ssc->StateNames[2] = "Drive";
    }

    ScriptedUserInteraction user;

    ScriptedAppCodeEntry codes;
};

} // namespace

// Each generation is written from the same source and read back with the check flag on. Fields
// older generations lack are expected as the reader derives them: DefaultLanguage from 215 on,
// AdjMax from 209, CurrentTable beyond 40 entries from 214, and StateNames from 213.
TEST_F(OldFormatFileTest, ReadsGenerations215And207And120)
{
    TApplInfo source;
    Fill(source);
    for (unsigned format : {215u, 207u, 120u}) {
        SCOPED_TRACE(format);
        const std::vector<uint8_t> bytes = OldFormatWriter(format).Application(source);
        TApplInfo appl;
        appl.LoadFromBytes(bytes, "old.idt", true);
        EXPECT_TRUE(appl.Saved);
        EXPECT_TRUE(appl.Sent);
        // The format number read from the file is kept, so the loaded application remembers which
        // generation it came from.
        EXPECT_EQ(appl.FileFormatVersion.GetNumber(), format);
        EXPECT_EQ(appl.CreatorText, format >= 201 ? "VEXAdevelop version 4.02 build 77" : "an unknown VEXAdevelop version");
        EXPECT_EQ(appl.Description, "Old crane");
        EXPECT_EQ(appl.Comment, "Built in 1999");
        EXPECT_EQ(appl.Version.GetText(), "1.04");
        EXPECT_EQ(appl.LatestChangeKeyId, "0123456789AB");
        EXPECT_EQ(appl.LatestChangeKeyLabel, "Service");
        EXPECT_EQ(appl.LatestChangeDate, 36000.5);
        EXPECT_EQ(appl.DefaultLanguage, format >= 215 ? 1 : 0);
        EXPECT_EQ(appl.Language1, 1);
        ASSERT_EQ(appl.GetModuleCount(), 2u);
        EXPECT_EQ(appl.GetModule(0)->Name1, "Master");
        EXPECT_EQ(appl.GetModule(0)->DitherFrequency, 150);
        // The channel ids are compared index by index, so the reader must keep both the count and
        // the order of the source's channels.
        ASSERT_EQ(appl.GetChannelCount(), source.GetChannelCount());
        for (size_t i = 0; i < appl.GetChannelCount(); ++i)
            EXPECT_EQ(appl.Channels()[i]->GetId(), source.Channels()[i]->GetId());

        const TChannel& vin = *appl.FindChannel(MakeChannelId(ctVIN, mtGJA, 0, 1));
        EXPECT_EQ(vin.Name1, "Pressure");
        EXPECT_EQ(vin.Unit1, "bar");
        EXPECT_EQ(vin.Min, 500);
        EXPECT_EQ(vin.AdjMax, format >= 209 ? 5000 : 4500); // before 2.09 the adjustable takes the working value
        EXPECT_EQ(vin.ScaledMax, 256000);
        const TChannel& fp = *appl.FindChannel(MakeChannelId(ctFP, mtHVQ, 0, 3));
        EXPECT_EQ(fp.SimValue, 1280);
        EXPECT_EQ(fp.AdjValue, 1280);
        EXPECT_EQ(fp.StepSmall, 256);
        const TChannel& idc = *appl.FindChannel(MakeChannelId(ctIDC, mtHVQ, 0, 0));
        EXPECT_EQ(idc.DelayOn, 100);
        EXPECT_EQ(idc.ObjectLists[0][oltActivating].Objects.size(), 1u);
        EXPECT_EQ(idc.ObjectLists[0][oltBlocking].Objects.size(), 1u);
        EXPECT_EQ(idc.ObjectLists[0][oltBlocking].Combine, 0);
        const TChannel& ecnt = *appl.FindChannel(MakeChannelId(ctECNT, mtHVQ, 0, 0));
        EXPECT_EQ(ecnt.ObjectLists[0][oltLocking].Objects.size(), 1u);
        EXPECT_TRUE(ecnt.ObjectLists[0][oltBlocking].Objects.empty());
        const TChannel& cout = *appl.FindChannel(MakeChannelId(ctCOUT, mtGJA, 0, 2));
        EXPECT_EQ(cout.CurrentTable[5], 105);
        const TChannel& sourceCout = *source.FindChannel(cout.GetId());
        // Before 2.14 the entry at index 45 reads as 105, the value set at entry 5.
        EXPECT_EQ(cout.CurrentTable[45], format >= 214 ? sourceCout.CurrentTable[45] : 105);
        const auto& ana = cout.ObjectLists[0][oltControllingPos].Objects;
        ASSERT_EQ(ana.size(), 1u);
        const auto& sourceAna = source.FindChannel(cout.GetId())->ObjectLists[0][oltControllingPos].Objects[0];
        if (format >= 119) {
            EXPECT_TRUE(ana[0]->IsEqual(*sourceAna));
        }
        const TChannel& mac = *appl.FindChannel(MakeChannelId(ctMAC, mtHVQ, 0, 1));
        EXPECT_EQ(mac.ObjectLists[0][oltAnaMath].Objects.size(), 1u);
        const TChannel& cmsg = *appl.FindChannel(MakeChannelId(ctCMSG, mtHVQ, 0, 0));
        EXPECT_EQ(cmsg.Texts[0], "Oil \xC3\xBC");
        EXPECT_EQ(cmsg.Texts[5], "Row 3");
        const TChannel& ssc = *appl.FindChannel(MakeChannelId(ctSSC, mtHVQ, 0, 0));
        EXPECT_EQ(ssc.StateNames[2], format >= 213 ? "Drive" : "");
        // None of these loads may show a message, since Fill uses only kinds and values the old
        // formats accept.
        EXPECT_TRUE(user.boxes.empty());
    }
}

TEST_F(OldFormatFileTest, CountedTextsHoldingANulSaveAsTheyRead)
{
    // A counted text of the older files may hold a NUL; the current files end
    // a text with it, so it is saved as it reads: up to the NUL. Everything
    // after it (modules and channels) must read back as it was.
    TApplInfo source;
    Fill(source);
    // The length 9 keeps the NUL at index 3 inside the string; after saving, only "Old" remains.
    source.Description = std::string("Old\0crane", 9);
    source.LatestChangeKeyLabel = std::string("Service\0\0\0\x02\0\0\0\0\x03\x01", 18);
    source.GetModule(0)->Name1 = std::string("Mas\0ter", 7);
    source.FindChannel(MakeChannelId(ctVIN, mtGJA, 0, 1))->Name1 = std::string("Press\0ure", 9);
    TApplInfo appl;
    appl.LoadFromBytes(OldFormatWriter(215).Application(source), "old.idt", true);
    TempDir dir;
    appl.SaveToFile(dir.File("saved.idt"));

    TApplInfo saved;
    // The saved file must load without throwing, which shows the text cut at the NUL still leaves
    // the fields after it in place.
    ASSERT_NO_THROW(saved.LoadFromFile(dir.File("saved.idt"), false));
    EXPECT_EQ(saved.Description, "Old");
    EXPECT_EQ(saved.LatestChangeKeyLabel, "Service");
    EXPECT_EQ(saved.Language1, 1);
    ASSERT_EQ(saved.GetModuleCount(), 2u);
    EXPECT_EQ(saved.GetModule(0)->Name1, "Mas");
    // The second module and the channel list after the damaged texts are checked to show that
    // nothing behind a NUL-cut text shifted.
    EXPECT_EQ(saved.GetModule(1)->GetId(), 0x0200);
    ASSERT_EQ(saved.GetChannelCount(), source.GetChannelCount());
    for (size_t i = 0; i < saved.GetChannelCount(); ++i)
        EXPECT_EQ(saved.Channels()[i]->GetId(), source.Channels()[i]->GetId());
    const TChannel& vin = *saved.FindChannel(MakeChannelId(ctVIN, mtGJA, 0, 1));
    EXPECT_EQ(vin.Name1, "Press");
    EXPECT_EQ(vin.Unit1, "bar");
    EXPECT_EQ(vin.Max, 4500);
}

TEST_F(OldFormatFileTest, ConversionsOfTheOldestFormats)
{
    TApplInfo source;
    source.AddModule(0x0000);
    TChannel* iac = Add(source, ctIAC, mtHVQ, 0);
    iac->CurrentTable[16] = 11;
    iac->CurrentTable[20] = 22;
    iac->CurrentTable[24] = 33;
    iac->CurrentTable[28] = 44;
    TChannel* fp = Add(source, ctFP, mtHVQ, 0);
    fp->MeasuredValue = 777;
    fp->ScaledMin = 0;
    fp->ScaledMax = 25600;
    fp->StepSmall = 100;
    fp->StepLarge = 0;

    TApplInfo appl;
    // In format 1.19 the IAC current table entries at 16 and 28 are read as constant slopes:
    // AccSlopePos 11 and RetSlopeNeg 44.
    appl.LoadFromBytes(OldFormatWriter(119).Application(source), "old.idt", false);
    const TChannel& iacRead = *appl.FindChannel(MakeChannelId(ctIAC, mtHVQ, 0, 0));
    EXPECT_EQ(iacRead.AccSlopePos, (TValueRec{TValueRec::vkConstant, 11}));
    EXPECT_EQ(iacRead.RetSlopeNeg, (TValueRec{TValueRec::vkConstant, 44}));

    appl.LoadFromBytes(OldFormatWriter(125).Application(source), "old.idt", false);
    const TChannel& fpRead = *appl.FindChannel(MakeChannelId(ctFP, mtHVQ, 0, 0));
    // The scaled range 0 to 25600 divided by the stored 100 steps gives a small step of 256.
    EXPECT_EQ(fpRead.StepSmall, 256);  // 25600 / 100 steps
    // With StepLarge 0 in the source, the large step is taken as ten small steps, 10 × 256 = 2560.
    EXPECT_EQ(fpRead.StepLarge, 2560); // no stored count
    EXPECT_EQ(fpRead.SimValue, 777);

    appl.LoadFromBytes(OldFormatWriter(115).Application(source), "old.idt", false);
    const TChannel& fp115 = *appl.FindChannel(MakeChannelId(ctFP, mtHVQ, 0, 0));
    // In 1.15 both the simulated and the adjusted value take the measured value, 777.
    EXPECT_EQ(fp115.SimValue, 777);
    EXPECT_EQ(fp115.AdjValue, 777);
    EXPECT_EQ(fp115.StepSmall, 256);
}

TEST_F(OldFormatFileTest, ListSetsAndExtraBytesAroundFormat212)
{
    TApplInfo source;
    source.AddModule(0x0000);
    TChannel* dout = Add(source, ctDOUT, mtHVQ, 0);
    appltest::Filler fill(3);
    dout->ObjectLists[0][oltActivating].Objects.push_back(fill.Object(oltActivating));
    dout->ObjectLists[5][oltActivating].Objects.push_back(fill.Object(oltActivating));
    TApplInfo appl;
    const std::vector<uint8_t> old211 = OldFormatWriter(211).Application(source);
    const std::vector<uint8_t> old212 = OldFormatWriter(212).Application(source);
    appl.LoadFromBytes(old211, "a.idt", false);
    // A 2.11 file carries only list set 0, so the object placed in set 5 is dropped.
    EXPECT_TRUE(appl.GetChannel(0)->ObjectLists[5][oltActivating].Objects.empty());
    appl.LoadFromBytes(old212, "a.idt", false);
    EXPECT_EQ(appl.GetChannel(0)->ObjectLists[5][oltActivating].Objects.size(), 1u);
    // 2.11 carries one list set with 5 extra bytes; 2.12 eight without.
    const size_t listSet = 3 * 5 + 4 * 5 + 2 * 4; // nine empty lists
    // One set is 15 + 20 + 8 = 43 bytes. Seven more sets, minus the 5 extra bytes of 2.11, plus
    // 63, gives 301 − 5 + 63 = 359 bytes more in the 2.12 file.
    EXPECT_EQ(old212.size() - old211.size(), 7 * listSet - 5 + 63);
}

TEST_F(OldFormatFileTest, DirectionalAndPulseInputsBecomeFrequencyInputs)
{
    TApplInfo source;
    source.AddModule(0x0700);
    TChannel* dfin = Add(source, ctDFIN, mtWYK8, 0);
    dfin->Name1 = "Wheel";
    TChannel* pcnt = Add(source, ctPCNT, mtWYK8, 1);
    pcnt->Name1 = "Pulses";
    TApplInfo appl;
    appl.LoadFromBytes(OldFormatWriter(206).Application(source), "old.idt", false);
    // Each converted channel raises its own warning box with only an OK button, in channel order,
    // and keeps its channel number as a frequency input.
    ASSERT_EQ(user.boxes.size(), 2u);
    EXPECT_EQ(user.boxes[0].Text, "Channel 'Wheel' is of type 'Directional frequency input' which is not supported. It "
                                  "will be converted to a 'Frequency input'.");
    EXPECT_EQ(user.boxes[0].Kind, mkWarning);
    EXPECT_EQ(user.boxes[0].Buttons, unsigned{mbOK});
    EXPECT_EQ(user.boxes[1].Text, "Channel 'Pulses' is of type 'Pulse counter' which is not supported. It will be "
                                  "converted to a 'Frequency input'.");
    EXPECT_NE(appl.FindChannel(MakeChannelId(ctFIN, mtWYK8, 0, 0)), nullptr);
    EXPECT_NE(appl.FindChannel(MakeChannelId(ctFIN, mtWYK8, 0, 1)), nullptr);
    EXPECT_EQ(appl.CountChannelsOfKind(ctDFIN), 0);

    // A converted channel that meets an existing frequency input is a duplicate.
    Add(source, ctFIN, mtWYK8, 0);
    // With a frequency input 0 already in the source, the converted directional input 0 takes the
    // same id, and the load fails as corrupt.
    try {
        appl.LoadFromBytes(OldFormatWriter(206).Application(source), "old.idt", false);
        FAIL() << "no failure";
    } catch (const EReadError& e) {
        EXPECT_NE(std::string(e.what()).find("is duplicated. Application file is corrupt."), std::string::npos);
    }
    // appl held the earlier successful load, yet after the failure it is empty and not left at its
    // previous content.
    EXPECT_TRUE(appl.IsEmpty());
}

TEST_F(OldFormatFileTest, EGasNeedsFormat213)
{
    TApplInfo source;
    source.AddModule(0x0800);
    Add(source, ctEGAS, mtGJF2, 0);
    TApplInfo appl;
    try {
        // A 2.12 file with an E-Gas channel is refused with EStreamReadError, while 2.13 reads the
        // same source.
        appl.LoadFromBytes(OldFormatWriter(212).Application(source), "old.idt", false);
        FAIL() << "no failure";
    } catch (const EStreamReadError& e) {
        EXPECT_STREQ(e.what(), "Cannot open old applications with E-Gas.");
    }
    EXPECT_TRUE(appl.IsEmpty());
    appl.LoadFromBytes(OldFormatWriter(213).Application(source), "old.idt", false);
    EXPECT_EQ(appl.CountChannelsOfKind(ctEGAS), 1);
}

TEST_F(OldFormatFileTest, EqualRangeLimitsAreResetAfterTellingTheUser)
{
    TApplInfo source;
    source.AddModule(0x0200);
    TChannel* vin = Add(source, ctVIN, mtGJA, 0);
    vin->Name1 = "Flat";
    vin->Min = vin->Max = 100;
    TApplInfo appl;
    // A VIN with Min equal to Max (both 100) is reset to 0 and 5000 after an information box
    // naming the channel.
    appl.LoadFromBytes(OldFormatWriter(210).Application(source), "old.idt", false);
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].Text, "Channel \"Flat\" has invalid properties. The properties will be reset to default "
                                  "values. Please check the properties.");
    EXPECT_EQ(user.boxes[0].Kind, mkInformation);
    EXPECT_EQ(appl.GetChannel(0)->Min, 0);
    EXPECT_EQ(appl.GetChannel(0)->Max, 5000);
}

TEST_F(OldFormatFileTest, OldApplicationCodes)
{
    TApplInfo source;
    OldFormatWriter writer(206);
    const std::vector<uint8_t> bytes = writer.Application(source, writer.ScrambledCodeField("OLDCODE", OldCodeScrambleKey));

    TApplInfo appl;
    // With the check flag off no code is asked for, and OldCodeText stays empty even though the
    // field is present.
    appl.LoadFromBytes(bytes, "old.idt", false); // no check: no code known
    EXPECT_EQ(appl.OldCodeText, "");
    EXPECT_FALSE(appl.HasApplicationCode());

    codes.answers = {{mrOk, ""}};
    // The one scripted OK answer lets the check accept the code read from the file; OldCodeText
    // and CodeTransform both come from "OLDCODE".
    appl.LoadFromBytes(bytes, "old.idt", true);
    EXPECT_EQ(codes.askedForCodes, std::vector<std::string>{"OLDCODE"});
    EXPECT_EQ(appl.OldCodeText, "OLDCODE");
    EXPECT_EQ(appl.CodeTransform, MakeCodeTransform("OLDCODE"));

    // Once the lowercase form is in KnownAppCodes, loading again asks nothing: the count of asked
    // codes stays at 1.
    KnownAppCodes.Add("oldcode");
    appl.LoadFromBytes(bytes, "old.idt", true);
    EXPECT_EQ(codes.askedForCodes.size(), 1u);

    KnownAppCodes.Clear();
    // Cancelling the code question throws EIdError and leaves appl empty, even though it held the
    // previous load.
    codes.answers = {{mrCancel, ""}};
    EXPECT_THROW(appl.LoadFromBytes(bytes, "old.idt", true), EIdError);
    EXPECT_TRUE(appl.IsEmpty());

    // Up to 1.17 the field starts with the code's length.
    OldFormatWriter oldest(117);
    codes.answers = {{mrOk, ""}};
    appl.LoadFromBytes(oldest.Application(source, oldest.ScrambledCodeField("ABC", OldCodeScrambleKey)), "o.idt", true);
    EXPECT_EQ(appl.OldCodeText, "ABC");
    // A length above 15 is a damaged file.
    std::vector<uint8_t> damaged = oldest.Application(source);
    // The first byte is the length field of the 1.17 code field; 16 is one past the largest
    // allowed length.
    damaged[0] = 16;
    EXPECT_THROW(appl.LoadFromBytes(damaged, "o.idt", true), EStreamReadError);

    // From 2.07 the field is the transform, checked against the code table.
    OldFormatWriter newer(207);
    source.CodeTransform = MakeCodeTransform("NEWER");
    codes.answers = {{mrOk, ""}};
    appl.LoadFromBytes(newer.Application(source), "n.idt", true);
    // From 2.07 the check asks about the transform, exactly once, and not about a code text.
    ASSERT_EQ(codes.askedForTransforms.size(), 1u);
    EXPECT_EQ(appl.CodeTransform, MakeCodeTransform("NEWER"));
}

TEST_F(OldFormatFileTest, TruncatedOldFilesFailCleanly)
{
    TApplInfo source;
    Fill(source);
    const std::vector<uint8_t> bytes = OldFormatWriter(215).Application(source);
    TApplInfo appl;
    // Every cut length from 0 to 299 is tried, then every 53rd length up to the full file. Each
    // prefix must throw a vexa Exception and leave appl empty.
    for (size_t size = 0; size < bytes.size(); size += (size < 300 ? 1 : 53)) {
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_THROW(appl.LoadFromBytes(part, "cut.idt", false), Exception) << size;
        EXPECT_TRUE(appl.IsEmpty()) << size;
    }
}
