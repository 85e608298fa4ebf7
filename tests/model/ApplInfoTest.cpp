/*
 * Exercises TApplInfo, the owner of an application's modules and channels. It covers ordering,
 * lookup by identity, moves that rewrite references, counts, the measured-channel list, the Saved
 * and Sent flags, copying and the clearing hook. The helpers in the anonymous namespace build
 * channels by hand and flatten the owned lists into id vectors, so one expectation can check both
 * membership and order. The clipboard, NameDisplay and the current application are globals; each
 * test that sets one restores or resets it before it returns, so later tests start from the
 * defaults.
 */
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelClipboard.h"
#include "model/Module.h"
#include "model/NameDisplay.h"

#include "ApplTestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace vexa;

namespace {

// Builds a channel at the given module type, module number and channel number, gives ownership to
// the application and returns the pointer AddChannel hands back. The argument order differs from
// LookupChannel, which takes the channel number before the module number, and from MakeChannelId,
// which takes the module number first.
TChannel* Add(TApplInfo& appl, uint8_t kind, uint8_t type, uint8_t moduleNumber, uint8_t number)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->ModuleType = type;
    channel->ModuleNumber = moduleNumber;
    channel->Number = number;
    return appl.AddChannel(std::move(channel));
}

// Lists the module ids in container order, so comparing the vector checks the sort order as well
// as which modules are present.
std::vector<TModuleId> ModuleIds(const TApplInfo& appl)
{
    std::vector<TModuleId> ids;
    for (const auto& m : appl.Modules())
        ids.push_back(m->GetId());
    return ids;
}

// Lists the channel ids in container order, so a whole ordering can be compared with one vector.
std::vector<TChannelId> ChannelIds(const TApplInfo& appl)
{
    std::vector<TChannelId> ids;
    for (const auto& c : appl.Channels())
        ids.push_back(c->GetId());
    return ids;
}

} // namespace

// A new application is empty and already counts as saved and sent. The master type it reports with
// no modules is the same value expected when only an expansion module is present.
TEST(ApplInfoTest, StartsEmptySavedAndSent)
{
    TApplInfo appl;
    EXPECT_TRUE(appl.Saved);
    EXPECT_TRUE(appl.Sent);
    EXPECT_TRUE(appl.IsEmpty());
    EXPECT_TRUE(appl.AllowFunctionTab);
    EXPECT_EQ(appl.FileFormatVersion.GetText(), "3.15");
    EXPECT_EQ(appl.Version.GetText(), "0.00");
    EXPECT_FALSE(appl.HasApplicationCode());
    EXPECT_EQ(appl.GetMasterType(), 11);
}

TEST(ApplInfoTest, ModulesAreSortedByIdAndMarkTheChange)
{
    TApplInfo appl;
    // The ids are added out of order. 0x0202, 0x0000, 0x0201 must come back as 0x0000, 0x0201,
    // 0x0202, so AddModule inserts by id.
    for (TModuleId id : {0x0202, 0x0000, 0x0201})
        appl.AddModule(id);
    EXPECT_EQ(ModuleIds(appl), (std::vector<TModuleId>{0x0000, 0x0201, 0x0202}));
    EXPECT_FALSE(appl.Saved);
    EXPECT_FALSE(appl.Sent);
    // GetModule indexes the sorted list, so index 1 is 0x0201, linked back to its owner. Index 3
    // equals the count and gives nullptr instead of throwing.
    EXPECT_EQ(appl.GetModule(1)->ApplInfo, &appl);
    EXPECT_EQ(appl.GetModule(3), nullptr);
    // GJA number 1 is the same module as index 1, and 0x0201 and 0x0202 make two GJA modules. With
    // 0x0000 present, the master type is mtHVQ.
    EXPECT_EQ(appl.FindModuleByType(mtGJA, 1), appl.GetModule(1));
    EXPECT_EQ(appl.CountModulesOfType(mtGJA), 2);
    EXPECT_EQ(appl.GetMasterType(), mtHVQ);

    // Clear returns the application to the state of a new object: empty, saved and sent.
    appl.Clear();
    EXPECT_TRUE(appl.IsEmpty());
    EXPECT_TRUE(appl.Saved);
    EXPECT_TRUE(appl.Sent);
}

// Whoever holds the channels by pointer is told while they still exist; the
// check's findings, which name them, go with them.
TEST(ApplInfoTest, ClearTellsFirstWhileTheChannelsStillExist)
{
    TApplInfo appl;
    appl.AddModule(0x0000);
    TChannel* fp = Add(appl, ctFP, mtHVQ, 0, 1);
    TChannel* din = Add(appl, ctDIN, mtHVQ, 0, 2);
    // The channels are held three ways: in the measured list, in an error and in a warning. The
    // test can then check that Clear drops all of them together.
    appl.AddMeasuredChannel(fp);
    appl.Errors.push_back({aekSharedPin, fp, appl.GetModule(0)});
    appl.Warnings.push_back({awkUnusedChannel, din});
    fp->Name1 = "Boom speed";
    std::vector<std::vector<TChannelId>> seen;
    std::vector<size_t> measuredSeen;
    std::vector<std::string> namesSeen;
    // OnClearing runs inside Clear. The lambda reads the channel ids, the measured count and a
    // measured channel's name, which is only possible while the channels still exist.
    appl.OnClearing = [&] {
        seen.push_back(ChannelIds(appl));
        measuredSeen.push_back(appl.MeasuredChannels().size());
        for (const TChannel* measured : appl.MeasuredChannels())
            namesSeen.push_back(measured->Name1);
    };

    appl.Clear();
    ASSERT_EQ(seen.size(), size_t(1));
    // Channels come out in sort-key order, not insertion order: DIN 2 precedes FP 1 although FP
    // was added first.
    EXPECT_EQ(seen[0], (std::vector<TChannelId>{MakeChannelId(ctDIN, mtHVQ, 0, 2), MakeChannelId(ctFP, mtHVQ, 0, 1)}));
    EXPECT_EQ(measuredSeen, std::vector<size_t>{1});
    EXPECT_EQ(namesSeen, std::vector<std::string>{"Boom speed"});
    EXPECT_TRUE(appl.IsEmpty());
    EXPECT_TRUE(appl.MeasuredChannels().empty());
    EXPECT_TRUE(appl.Errors.empty());
    EXPECT_TRUE(appl.Warnings.empty());

    // A copy replaces the application through the same step.
    TApplInfo other;
    other.AddModule(0x0000);
    Add(other, ctVIN, mtHVQ, 0, 3);
    // Assign passes through the same clearing step. The hook fires a second time and sees the
    // empty list left by the first Clear, and the target then holds only the copied VIN 3.
    appl.Assign(other);
    ASSERT_EQ(seen.size(), size_t(2));
    EXPECT_TRUE(seen[1].empty());
    EXPECT_EQ(ChannelIds(appl), std::vector<TChannelId>{MakeChannelId(ctVIN, mtHVQ, 0, 3)});
}

TEST(ApplInfoTest, MasterTypeIsNoneWithOnlyAnExpansionModule)
{
    TApplInfo appl;
    // With only 0x0200 there is no master module, so the master type stays at the value of an
    // empty application. Adding 0x0700 gives mtWYK8.
    appl.AddModule(0x0200);
    EXPECT_EQ(appl.GetMasterModule(), nullptr);
    EXPECT_EQ(appl.GetMasterType(), 11);
    appl.AddModule(0x0700);
    EXPECT_EQ(appl.GetMasterType(), mtWYK8);
}

TEST(ApplInfoTest, ChannelsAreSortedByKeyStableAndFoundByIdentity)
{
    TApplInfo appl;
    appl.AddModule(0x0000);
    // Saved is forced to true first, so the later check shows that AddChannel on its own does not
    // clear it.
    appl.Saved = true;
    TChannel* fp = Add(appl, ctFP, mtHVQ, 0, 1);
    TChannel* mac = Add(appl, ctMAC, mtHVQ, 0, 0);
    TChannel* first = Add(appl, ctIDC, mtHVQ, 0, 3);
    TChannel* second = Add(appl, ctIDC, mtHVQ, 0, 3); // an equal key goes after the first
    EXPECT_TRUE(appl.Saved);                           // adding a channel is not a change by itself

    std::vector<TChannel*> order;
    for (const auto& c : appl.Channels())
        order.push_back(c.get());
    ASSERT_EQ(order.size(), 4u);
    // Only sortedness is checked, not an exact sequence. The two channels with equal keys show
    // that equals keep their insertion order.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end(), [](const TChannel* a, const TChannel* b) {
        return a->GetSortKey() < b->GetSortKey();
    }));
    const auto at = std::find(order.begin(), order.end(), first);
    ASSERT_NE(at + 1, order.end());
    EXPECT_EQ(*(at + 1), second);
    EXPECT_NE(std::find(order.begin(), order.end(), mac), order.end());

    EXPECT_EQ(appl.FindChannel(fp->GetId()), fp);
    EXPECT_EQ(appl.LookupChannel(ctFP, mtHVQ, 1, 0), fp);
    // An index equal to the count is one past the end and gives nullptr.
    EXPECT_EQ(appl.GetChannel(static_cast<uint16_t>(appl.GetChannelCount())), nullptr);
    EXPECT_EQ(fp->ApplInfo, &appl);
}

TEST(ApplInfoTest, FindChannelStaysInsideTheIdentityBounds)
{
    TApplInfo appl;
    // AddChannel accepts module number 4 and LookupChannel finds the channel. FindChannel on the
    // same channel's own id still gives nullptr.
    TChannel* vin = Add(appl, ctVIN, mtGJA, 4, 0); // module number 4 is in the lookup
    EXPECT_EQ(appl.LookupChannel(ctVIN, mtGJA, 0, 4), vin);
    EXPECT_EQ(appl.FindChannel(vin->GetId()), nullptr);
    // Channel number 64, kind 39, module type 11 and the id -1 each miss without throwing.
    EXPECT_EQ(appl.FindChannel(MakeChannelId(ctVIN, mtGJA, 0, 64)), nullptr);
    EXPECT_EQ(appl.FindChannel(MakeChannelId(39, mtGJA, 0, 0)), nullptr);
    EXPECT_EQ(appl.FindChannel(MakeChannelId(ctVIN, 11, 0, 0)), nullptr);
    EXPECT_EQ(appl.FindChannel(-1), nullptr);
    EXPECT_EQ(appl.LookupChannel(ctVIN, mtGJA, 64, 0), nullptr);

    auto outside = std::make_unique<TChannel>(ctVIN);
    outside->Number = 64;
    // Channel number 64 is rejected with std::out_of_range, and the count stays at one, so the
    // failed add leaves nothing behind.
    EXPECT_THROW(appl.AddChannel(std::move(outside)), std::out_of_range);
    EXPECT_EQ(appl.GetChannelCount(), 1u);
}

TEST(ApplInfoTest, RemoveChannelClearsListsAndLookup)
{
    TApplInfo appl;
    TChannel* vin = Add(appl, ctVIN, mtGJA, 0, 2);
    appl.AddMeasuredChannel(vin);
    // The id is read before removal, so the lookup can be checked afterwards without using vin
    // again.
    const TChannelId id = vin->GetId();
    // Removal also clears the id lookup and the measured list, not only the owning list.
    appl.RemoveChannel(vin);
    EXPECT_EQ(appl.FindChannel(id), nullptr);
    EXPECT_TRUE(appl.MeasuredChannels().empty());
    EXPECT_TRUE(appl.IsEmpty());
}

TEST(ApplInfoTest, MoveChannelRepointsEveryReferenceAndTheClipboard)
{
    TApplInfo appl;
    appl.AddModule(0x0000);
    TChannel* fp = Add(appl, ctFP, mtHVQ, 0, 0);
    TChannel* pid = Add(appl, ctPID, mtHVQ, 0, 0);
    // Three holders of the FP's id are set up: another channel's ChannelRef2, the global
    // clipboard's ChannelRef3 and the measured list.
    pid->ChannelRef2 = fp->GetId();
    pid->Name1 = "Controller";
    appl.AddMeasuredChannel(fp);
    ChannelClipboard = std::make_unique<TChannel>(ctPID);
    ChannelClipboard->ChannelRef3 = fp->GetId();

    const TChannelId newId = MakeChannelId(ctFP, mtHVQ, 0, 5);
    // MoveChannel returns the channel under its new id. Every holder must then name newId, and the
    // measured list holds the returned pointer.
    TChannel* moved = appl.MoveChannel(fp, newId);
    EXPECT_EQ(moved->GetId(), newId);
    EXPECT_EQ(appl.FindChannel(newId), moved);
    EXPECT_EQ(appl.FindChannel(MakeChannelId(ctFP, mtHVQ, 0, 0)), nullptr);
    EXPECT_EQ(pid->ChannelRef2, newId);
    EXPECT_EQ(ChannelClipboard->ChannelRef3, newId);
    EXPECT_EQ(appl.MeasuredChannels(), std::vector<TChannel*>{moved});
    // The count stays at two, so a move neither copies nor drops a channel.
    EXPECT_EQ(appl.GetChannelCount(), 2u);
    // The clipboard is global; resetting it keeps this channel out of other tests.
    ChannelClipboard.reset();
}

// A message shown as text only keeps its channel reference (it is saved,
// sent and shown again once the message shows its channel): a move takes it
// along, and the channel it keeps is held back from removal.
TEST(ApplInfoTest, TheChannelATextOnlyMessageKeepsIsFollowedAndHeld)
{
    for (TChannelType kind : {ctCMSG, ctIMSG}) {
        SCOPED_TRACE(ChannelKindAbbrevs[kind]);
        TApplInfo appl;
        appl.AddModule(0x0000);
        appl.AddModule(0x0200);
        TChannel* boom = Add(appl, ctVIN, mtGJA, 0, 0);
        TChannel* jib = Add(appl, ctVIN, mtGJA, 0, 1);
        TChannel* message = Add(appl, kind, mtHVQ, 0, 0);
        // Both message kinds start as text only, which is the case these checks depend on.
        ASSERT_TRUE(message->TextOnly);
        message->ChannelRef1 = boom->GetId();
        // A conditional message keeps the channel of its right part, which is off.
        if (kind == ctCMSG)
            message->ChannelRef2 = jib->GetId();
        // A text-only message's reference counts even with false passed. For IMSG, jib stays
        // unreferenced because only the conditional message sets ChannelRef2.
        EXPECT_TRUE(appl.IsChannelReferenced(boom, false));
        EXPECT_EQ(appl.IsChannelReferenced(jib, false), kind == ctCMSG);

        const TChannelId newBoom = MakeChannelId(ctVIN, mtGJA, 1, 0);
        const TChannelId newJib = MakeChannelId(ctVIN, mtGJA, 1, 1);
        // The new ids name GJA module number 1, which 0x0201 provides.
        appl.AddModule(0x0201);
        appl.MoveChannel(boom, newBoom);
        appl.MoveChannel(jib, newJib);
        EXPECT_EQ(message->ChannelRef1, newBoom);
        if (kind == ctCMSG) {
            EXPECT_EQ(message->ChannelRef2, newJib);
        }
        // After the move, the channel at newBoom is still referenced, so it stays held back from
        // removal.
        EXPECT_TRUE(appl.IsChannelReferenced(appl.FindChannel(newBoom), false));
    }
}

TEST(ApplInfoTest, ChangeModuleIdMovesTheChannelsAndKeepsTheSettings)
{
    TApplInfo appl;
    TModule* gja = appl.AddModule(0x0200);
    gja->Name1 = "Front";
    gja->DitherFrequency = 250;
    Add(appl, ctVIN, mtGJA, 0, 3);
    TChannel* user = Add(appl, ctPID, mtHVQ, 0, 0);
    user->ChannelRef3 = MakeChannelId(ctVIN, mtGJA, 0, 3);

    // The returned module keeps the name and dither frequency. VIN 3 moves from module number 0 to
    // 1 under the new id, and the PID's ChannelRef3 is rewritten to match.
    TModule* moved = appl.ChangeModuleId(gja, 0x0201);
    EXPECT_EQ(ModuleIds(appl), std::vector<TModuleId>{0x0201});
    EXPECT_EQ(moved->Name1, "Front");
    EXPECT_EQ(moved->DitherFrequency, 250);
    EXPECT_NE(appl.FindChannel(MakeChannelId(ctVIN, mtGJA, 1, 3)), nullptr);
    EXPECT_EQ(appl.FindChannel(MakeChannelId(ctVIN, mtGJA, 0, 3)), nullptr);
    EXPECT_EQ(user->ChannelRef3, MakeChannelId(ctVIN, mtGJA, 1, 3));
}

TEST(ApplInfoTest, HasChannelsAboveLooksOnlyAboveTheNumber)
{
    TApplInfo appl;
    Add(appl, ctFP, mtHVQ, 0, 62);
    // The test is strict: with FP 62 and 63 present, above 62 is true, while above 63 and above 64
    // are false.
    EXPECT_FALSE(appl.HasChannelsAbove(ctFP, mtHVQ, 62, 0));
    Add(appl, ctFP, mtHVQ, 0, 63);
    EXPECT_TRUE(appl.HasChannelsAbove(ctFP, mtHVQ, 62, 0));
    EXPECT_FALSE(appl.HasChannelsAbove(ctFP, mtHVQ, 63, 0));
    EXPECT_FALSE(appl.HasChannelsAbove(ctFP, mtHVQ, 64, 0));
    EXPECT_FALSE(appl.HasChannelsAbove(ctFP, mtHVB, 0, 0)); // -1: none offered
}

TEST(ApplInfoTest, CountUsedChannelsIsAFullCountAndCountsBlockedPins)
{
    TApplInfo appl;
    appl.AddModule(0x0000);
    const std::vector<std::pair<uint8_t, int>> kinds = {{ctFP, 64}, {ctMAC, 24}, {ctIDC, 24}, {ctCMSG, 24},
                                                        {ctIMSG, 24}, {ctIAC, 16}, {ctELOG, 16}, {ctMDC, 8},
                                                        {ctPID, 8}, {ctECNT, 8}, {ctTMR, 8}, {ctHCNT, 8},
                                                        {ctILC, 8}, {ctSSC, 8}, {ctMEM, 8}, {ctSMSOUT, 8}};
    // The loop adds more than 255 channels to module 0x0000, so a count kept in a byte could not
    // hold the total.
    int total = 0;
    for (const auto& [kind, count] : kinds)
        for (int n = 0; n < count; ++n, ++total)
            Add(appl, kind, mtHVQ, 0, static_cast<uint8_t>(n));
    ASSERT_GT(total, 255);
    EXPECT_EQ(appl.CountUsedChannels(0x0000, TApplInfo::AnyKind, false), total);
    // Counting FP alone gives exactly the 64 added, even with blocked pins included.
    EXPECT_EQ(appl.CountUsedChannels(0x0000, ctFP, true), 64);

    // A GJA2: VIN 0 and VIN 1 sit on the pins of FIN 0 and FIN 1.
    appl.AddModule(0x0500);
    Add(appl, ctVIN, mtGJA2, 0, 0);
    Add(appl, ctVIN, mtGJA2, 0, 1);
    Add(appl, ctFIN, mtGJA2, 0, 0);
    // Without blocked pins only FIN 0 counts, giving 1. With them, VIN 0 and VIN 1 add their two
    // shared pins, giving 3.
    EXPECT_EQ(appl.CountUsedChannels(0x0500, ctFIN, false), 1);
    EXPECT_EQ(appl.CountUsedChannels(0x0500, ctFIN, true), 3);
    // FIN 1 gives the id of VIN 1, the other channel on its pin. VIN 2 and HVQ MAC 0 have no
    // partner and give 0.
    EXPECT_EQ(appl.FindChannelOnSamePin(MakeChannelId(ctFIN, mtGJA2, 0, 1)), MakeChannelId(ctVIN, mtGJA2, 0, 1));
    EXPECT_EQ(appl.FindChannelOnSamePin(MakeChannelId(ctVIN, mtGJA2, 0, 2)), 0);
    EXPECT_EQ(appl.FindChannelOnSamePin(MakeChannelId(ctMAC, mtHVQ, 0, 0)), 0);
}

TEST(ApplInfoTest, ReferencesAndObjectCounts)
{
    TApplInfo appl;
    TChannel* fp = Add(appl, ctFP, mtHVQ, 0, 0);
    TChannel* mem = Add(appl, ctMEM, mtHVQ, 0, 0);
    // Nothing refers to fp yet, so it is unreferenced even when self-references count.
    EXPECT_FALSE(appl.IsChannelReferenced(fp, true));
    mem->ChannelRef2 = fp->GetId();
    EXPECT_TRUE(appl.IsChannelReferenced(fp, false));
    TChannel* self = Add(appl, ctELOG, mtHVQ, 0, 0);
    self->ChannelRef2 = self->GetId();
    // The flag decides whether a channel's reference to itself counts: the ELOG that names itself
    // is referenced only with true. A null channel is never referenced.
    EXPECT_FALSE(appl.IsChannelReferenced(self, false));
    EXPECT_TRUE(appl.IsChannelReferenced(self, true));
    EXPECT_FALSE(appl.IsChannelReferenced(nullptr, true));

    // Seed 5 makes the object contents repeatable; only the counts are checked.
    appltest::Filler fill(5);
    // One activating object in each of the 8 states gives 8, so the activating count spans every
    // state.
    for (int state = 0; state < 8; ++state)
        mem->ObjectLists[state][oltActivating].Objects.push_back(fill.Object(oltActivating));
    mem->ObjectLists[0][oltLocking].Objects.push_back(fill.Object(oltLocking));
    mem->ObjectLists[0][oltAnaMath].Objects.push_back(fill.Object(oltAnaMath));
    mem->ObjectLists[3][oltAnaMath].Objects.push_back(fill.Object(oltAnaMath)); // math of state 3: not counted
    // The single ControllingPos object, in state 1 of fp, is what the controlling-plus count of 1
    // comes from.
    fp->ObjectLists[1][oltControllingPos].Objects.push_back(fill.Object(oltControllingPos));
    EXPECT_EQ(appl.CountActivatingObjects(), 8);
    EXPECT_EQ(appl.CountLockingObjects(), 1);
    EXPECT_EQ(appl.CountBlockingObjects(), 0);
    EXPECT_EQ(appl.CountControllingPlusObjects(), 1);
    EXPECT_EQ(appl.CountAnaMathObjects(), 1);
    EXPECT_EQ(appl.CountDigMathObjects(), 0);
}

TEST(ApplInfoTest, MeasuredChannelsFollowTheSelectedFlag)
{
    TApplInfo appl;
    TChannel* b = Add(appl, ctFP, mtHVQ, 0, 5);
    TChannel* a = Add(appl, ctFP, mtHVQ, 0, 1);
    // Adding b, then a twice, gives {a, b}: the list is kept in channel order and ignores a
    // repeat.
    appl.AddMeasuredChannel(b);
    appl.AddMeasuredChannel(a);
    appl.AddMeasuredChannel(a);
    EXPECT_EQ(appl.MeasuredChannels(), (std::vector<TChannel*>{a, b}));
    appl.RemoveMeasuredChannel(b);
    EXPECT_FALSE(b->Selected);
    EXPECT_EQ(appl.MeasuredChannels(), std::vector<TChannel*>{a});
    b->Selected = true;
    // CollectMeasuredChannels rebuilds the list from the Selected flags, so setting b's flag by
    // hand brings b back.
    appl.CollectMeasuredChannels();
    EXPECT_EQ(appl.MeasuredChannels(), (std::vector<TChannel*>{a, b}));
    // Clearing the list also clears every Selected flag.
    appl.ClearMeasuredChannels();
    EXPECT_TRUE(appl.MeasuredChannels().empty());
    EXPECT_FALSE(a->Selected);
    EXPECT_FALSE(b->Selected);
}

TEST(ApplInfoTest, HeaderSettersMarkOnlyRealChanges)
{
    TApplInfo appl;
    // The empty texts and true match the defaults, so these three setters leave Saved true.
    appl.SetDescription("");
    appl.SetComment("");
    appl.SetAllowFunctionTab(true);
    EXPECT_TRUE(appl.Saved);
    appl.SetVersion(TVersion(0, 0)); // marks even when equal
    EXPECT_FALSE(appl.Saved);
    EXPECT_FALSE(appl.Sent);

    appl.Saved = appl.Sent = true;
    appl.SetDescription("Crane");
    EXPECT_EQ(appl.GetDescription(), "Crane");
    EXPECT_FALSE(appl.Saved);
    appl.Saved = appl.Sent = true;
    // Changing the function-tab flag clears Sent as well as Saved.
    appl.SetAllowFunctionTab(false);
    EXPECT_FALSE(appl.Sent);
    // Setting a single byte of CodeTransform is enough for HasApplicationCode.
    appl.CodeTransform[7] = 1;
    EXPECT_TRUE(appl.HasApplicationCode());
}

TEST(ApplInfoTest, AssignCopiesEverythingAndIsNotSaved)
{
    TApplInfo source;
    appltest::FillApplication(source, 11);
    source.CodeTransform[0] = 0x5A;
    source.FileName = "kept.idt";
    TApplInfo copy;
    copy.FileName = "mine.idt";
    // Assign returns true and copies the content, but the target keeps its own FileName. The
    // copy's channels point back to the copy, and the result is unsaved and unsent.
    EXPECT_TRUE(copy.Assign(source));
    EXPECT_EQ(copy.FileName, "mine.idt");
    EXPECT_EQ(copy.CodeTransform, source.CodeTransform);
    EXPECT_EQ(copy.Description, source.Description);
    EXPECT_EQ(copy.Comment, source.Comment);
    EXPECT_EQ(copy.Version, source.Version);
    EXPECT_EQ(copy.Language2, source.Language2);
    EXPECT_EQ(ModuleIds(copy), ModuleIds(source));
    EXPECT_EQ(ChannelIds(copy), ChannelIds(source));
    EXPECT_EQ(copy.GetChannel(3)->Name1, source.GetChannel(3)->Name1);
    EXPECT_EQ(copy.GetChannel(3)->ApplInfo, &copy);
    EXPECT_FALSE(copy.Saved);
    EXPECT_FALSE(copy.Sent);
}

TEST(ApplInfoTest, ModulesAndChannelsUseTheirOwnApplicationsLanguage)
{
    TApplInfo current;
    // The current application is registered so the module below with no owner has a fallback.
    SetCurrentApplInfo(&current);
    EXPECT_EQ(CurrentChannelOwner(), &current);

    TApplInfo appl;
    appl.DefaultLanguage = 1;
    TModule* gja = appl.AddModule(0x0201);
    gja->Name1 = "Links";
    gja->Name2 = "Left";
    // NameDisplay is global; it is saved here and restored before the test ends.
    const uint8_t savedDisplay = NameDisplay;
    NameDisplay = 2;
    EXPECT_EQ(gja->GetApplInfo(), &appl);
    // With DefaultLanguage 1 and NameDisplay 2, the owned module's caption is built from Name2
    // ("Left").
    EXPECT_EQ(gja->GetCaption(), "GJA-A1: Left");
    EXPECT_EQ(gja->GetFullCaption(), "VEXA GJA-A1: Left");

    TModule loose(0x0201);
    loose.Name1 = "Links";
    loose.Name2 = "Left";
    // The module with no owner resolves through the current application and gives Name1. After
    // that is set to null, GetName still gives Name1 instead of failing.
    EXPECT_EQ(loose.GetApplInfo(), &current); // no owner: the current application
    EXPECT_EQ(loose.GetName(), "Links");
    NameDisplay = savedDisplay;

    SetCurrentApplInfo(nullptr);
    EXPECT_EQ(CurrentApplInfo(), nullptr);
    EXPECT_EQ(loose.GetApplInfo(), nullptr);
    EXPECT_EQ(loose.GetName(), "Links");
}

TEST(ApplInfoTest, HasChannelOfKindNeverWrapsToNone)
{
    TApplInfo appl;
    EXPECT_EQ(appl.HasChannelOfKind(ctFP), 0);
    // The 256 FP channels are spread as 64 per module type, types 0 to 3 from i / 64, numbered i %
    // 64. The full count is 256, while HasChannelOfKind stops at 255, where a byte would have
    // rolled over to 0.
    for (int i = 0; i < 256; ++i)
        Add(appl, ctFP, static_cast<uint8_t>(i / 64), 0, static_cast<uint8_t>(i % 64));
    EXPECT_EQ(appl.CountChannelsOfKind(ctFP), 256);
    EXPECT_EQ(appl.HasChannelOfKind(ctFP), 255);
}
