#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/MasterTextChanges.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "platform/protect/StartupKey.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace vexa;

namespace {

TChannel* AddChannel(TApplInfo& appl, uint8_t kind, unsigned number, const std::string& name)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->SetId(MakeChannelId(kind, mtHVQ, 0, number));
    channel->Name1 = name;
    channel->Name2 = name;
    channel->Unit1 = "bar";
    channel->Unit2 = "bar";
    return appl.AddChannel(std::move(channel));
}

// A display row of 52 characters, as a file written elsewhere may hold it.
const std::string LongRow = "Hydraulic oil temperature too high - stop the engine";

} // namespace

TEST(MasterTextChangesTest, OneTextInItsSlot)
{
    struct Case {
        const char* text;
        size_t slot;
        bool changed;
        const char* received;
        const char* lacking;
        bool tooLong;
    };
    const Case cases[] = {
        {"Größe", 10, false, "", "", false},
        {"Größe €", 26, true, "Größe ?", "€", false},
        {"123456789", 10, false, "", "", false},
        {"1234567890", 10, true, "123456789", "", true},
        {"€€ 4567890", 10, true, "?? 456789", "€", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto change = MasterTextChange(c.text, c.slot);
        ASSERT_EQ(change.has_value(), c.changed);
        if (!change)
            continue;
        EXPECT_EQ(change->Text, c.text);
        EXPECT_EQ(change->Received, c.received);
        EXPECT_EQ(change->Lacking, c.lacking);
        EXPECT_EQ(change->TooLong, c.tooLong);
    }
}

TEST(MasterTextChangesTest, EuroAndOverLongRowAreListedWithTheirChannels)
{
    TApplInfo appl;
    TChannel* tank = AddChannel(appl, ctVIN, 1, "Größe €");
    TChannel* message = AddChannel(appl, ctIMSG, 2, "Warning");
    message->Texts[0] = LongRow;
    AddChannel(appl, ctVIN, 3, "Pumpendruck");

    const std::vector<TMasterTextChange> changes = FindMasterTextChanges(appl);
    ASSERT_EQ(changes.size(), 3u);
    // Both names of the first channel.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(changes[size_t(i)].Channel, tank);
        EXPECT_EQ(changes[size_t(i)].Received, "Größe ?");
        EXPECT_EQ(changes[size_t(i)].Lacking, "€");
        EXPECT_FALSE(changes[size_t(i)].TooLong);
    }
    EXPECT_EQ(changes[2].Channel, message);
    EXPECT_EQ(changes[2].Text, LongRow);
    EXPECT_EQ(changes[2].Received, LongRow.substr(0, 31));
    EXPECT_TRUE(changes[2].TooLong);
    EXPECT_EQ(changes[2].Lacking, "");
}

TEST(MasterTextChangesTest, NoneForAnApplicationWhoseTextsArriveAsStored)
{
    TApplInfo appl;
    TChannel* message = AddChannel(appl, ctIMSG, 2, "Größe Ölstand");
    message->Texts[0] = LongRow.substr(0, 31);
    message->StateNames[0] = "Ä";
    AddChannel(appl, ctSSC, 1, "Zustand ß");
    EXPECT_TRUE(FindMasterTextChanges(appl).empty());
}

// A module's texts reach the master too: its names (15 characters each) and,
// for the modules whose FMI texts are sent (GJF2, HZ2), their FMI texts (25
// characters each). They are listed before the channels', as they are sent.
TEST(MasterTextChangesTest, ModuleNamesAndFmiTextsAreListedWithTheirModules)
{
    TApplInfo appl;
    TModule* master = appl.AddModule(MakeModuleId(mtHVQ, 0));
    master->Name1 = "Kran €";
    master->Name2 = "Kran";
    TModule* j1939 = appl.AddModule(MakeModuleId(mtGJF2, 0));
    const std::string longFmi = "Hydraulic oil pressure too low";
    j1939->FmiTexts[3][0] = longFmi;
    j1939->FmiTexts[7][1] = "Öl €";
    // A GJA module's FMI texts are not sent: they cannot arrive changed.
    TModule* expansion = appl.AddModule(MakeModuleId(mtGJA, 0));
    expansion->FmiTexts[0][0] = longFmi;
    expansion->Name1 = "Expansion module north";
    TChannel* tank = AddChannel(appl, ctVIN, 1, "Preis €");

    const std::vector<TMasterTextChange> changes = FindMasterTextChanges(appl);
    ASSERT_EQ(changes.size(), 6u);
    EXPECT_EQ(changes[0].Module, master);
    EXPECT_EQ(changes[0].Channel, nullptr);
    EXPECT_EQ(changes[0].Field, "Name, language 1");
    EXPECT_EQ(changes[0].Received, "Kran ?");
    // Modules in the application's order, which is by module id.
    EXPECT_EQ(changes[1].Module, expansion);
    EXPECT_EQ(changes[1].Field, "Name, language 1");
    EXPECT_EQ(changes[1].Received, "Expansion modul");
    EXPECT_EQ(changes[2].Module, j1939);
    EXPECT_EQ(changes[2].Field, "FMI text 3, language 1");
    EXPECT_EQ(changes[2].Text, longFmi);
    EXPECT_EQ(changes[2].Received, "Hydraulic oil pressure to");
    EXPECT_TRUE(changes[2].TooLong);
    EXPECT_EQ(changes[3].Module, j1939);
    EXPECT_EQ(changes[3].Field, "FMI text 7, language 2");
    EXPECT_EQ(changes[3].Received, "Öl ?");
    EXPECT_EQ(changes[3].Lacking, "€");
    for (size_t i = 4; i < 6; ++i) {
        EXPECT_EQ(changes[i].Channel, tank);
        EXPECT_EQ(changes[i].Module, nullptr);
    }
}

namespace {

// The user who sends is written into the application information as well:
// each test names its own.
class MasterTextChangesOfApplInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetStartupKeyId("engineer@workshop");
        SetStartupKeyLabel("Service engineer");
    }
    void TearDown() override
    {
        SetStartupKeyId("");
        SetStartupKeyLabel("");
    }
};

} // namespace

// The application information's texts reach the master as well: its
// description (19 characters), its comment (255, not kept by a WYK2 master)
// and the user who sends it. They are listed first, as the send sends them
// before the modules and channels.
TEST_F(MasterTextChangesOfApplInfoTest, ApplicationTextsAreListedBeforeModulesAndChannels)
{
    struct Case {
        const char* name;
        uint8_t master;
        const char* description;
        const char* comment;
        const char* keyLabel;
        const char* field; // the one text listed before the channel's; none when nullptr
        const char* text;
        const char* received;
        const char* lacking;
    };
    const Case cases[] = {
        {"description", mtHVQ, "Preis 5 €", "", "Service engineer", "Description", "Preis 5 €", "Preis 5 ?", "€"},
        {"comment", mtHVQ, "Kran", "Serie 4\r\nPreis €", "Service engineer", "Comment", "Serie 4\r\nPreis €",
         "Serie 4\r\nPreis ?", "€"},
        {"comment a WYK2 master does not keep", mtWYK2, "Kran", "Preis €", "Service engineer", nullptr, "", "", ""},
        {"user who sends", mtHVQ, "Kran", "", "Łukasz", "Changed by, name", "Łukasz", "?ukasz", "Ł"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetStartupKeyLabel(c.keyLabel);
        TApplInfo appl;
        appl.AddModule(MakeModuleId(c.master, 0));
        appl.Description = c.description;
        appl.Comment = c.comment;
        auto channel = std::make_unique<TChannel>(ctDOUT);
        channel->SetId(MakeChannelId(ctDOUT, c.master, 0, 1));
        channel->Name1 = "Preis €";
        channel->Name2 = "Lampe";
        const TChannel* lamp = appl.AddChannel(std::move(channel));

        const std::vector<TMasterTextChange> changes = FindMasterTextChanges(appl);
        const size_t applTexts = c.field ? 1 : 0;
        ASSERT_EQ(changes.size(), applTexts + 1);
        if (c.field) {
            EXPECT_EQ(changes[0].Field, c.field);
            EXPECT_EQ(changes[0].Module, nullptr);
            EXPECT_EQ(changes[0].Channel, nullptr);
            EXPECT_EQ(changes[0].Text, c.text);
            EXPECT_EQ(changes[0].Received, c.received);
            EXPECT_EQ(changes[0].Lacking, c.lacking);
            EXPECT_FALSE(changes[0].TooLong);
        }
        EXPECT_EQ(changes[applTexts].Channel, lamp);
    }
}

// A description longer than the master keeps (a file written elsewhere)
// arrives cut.
TEST_F(MasterTextChangesOfApplInfoTest, OverLongDescriptionArrivesCut)
{
    TApplInfo appl;
    appl.AddModule(MakeModuleId(mtHVQ, 0));
    appl.Description = "Crane north, series 4";
    const std::vector<TMasterTextChange> changes = FindMasterTextChanges(appl);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].Field, "Description");
    EXPECT_EQ(changes[0].Received, "Crane north, series");
    EXPECT_TRUE(changes[0].TooLong);
}
