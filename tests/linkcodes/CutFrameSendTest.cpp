// A whole send over the real serial port code to the master-module emulator on
// a pseudo-terminal, a master that drops a frame cut by a silence of 100 ms:
// the tool's writer stalls for 150 ms in the middle of a channel frame, a
// module frame and a read-back request, in their first try and in their first
// two tries. Each cut costs its request one try; the send completes, the
// read-back verifies and the master holds the application.

#include "FakeLinkFixture.h"
#include "MasterWholeApplication.h"
#include "PtyMasterEmulator.h"
#include "StallingWriter.h"
#include "TempDir.h"

#include "link/ApplicationSend.h"
#include "link/ComInterface.h"
#include "link/CommProgress.h"
#include "link/SerialLinkPort.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/IDPCommands.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"

#include <QSettings>

#include <memory>
#include <string>

using namespace vexa;
using namespace vexa::test;

namespace {

// An HVQ with two expansions and 24 channels of the common kinds.
void FillApplication(TApplInfo& appl)
{
    appl.AddModule(MakeModuleId(mtHVQ, 0))->Name1 = "Crane";
    appl.AddModule(MakeModuleId(mtGJF2, 1))->Name1 = "Boom";
    appl.AddModule(MakeModuleId(mtGJF2, 2))->Name1 = "Winch";
    const uint8_t kinds[] = {ctVIN, ctDIN, ctDOUT, ctCOUT, ctECNT, ctMEM, ctTMR, ctFP};
    for (int i = 0; i < 24; ++i) {
        const uint8_t kind = kinds[i % 8];
        const int slot = i / 8;
        const uint8_t moduleType = slot == 0 ? mtHVQ : mtGJF2;
        auto channel = std::make_unique<TChannel>(kind);
        channel->SetId(MakeChannelId(kind, moduleType, static_cast<uint8_t>(slot), 1));
        channel->Name1 = "Channel " + std::to_string(i);
        channel->Name2 = "Kanal " + std::to_string(i);
        appl.AddChannel(std::move(channel));
    }
    appl.Description = "Cut frames";
}

class CutFrameSendTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        EnsureQtApplication();
        TeachWholeApplication(emulator.Emulator(), whole);
        emulator.Start();
        settings = std::make_unique<QSettings>(QString::fromStdString(dir.File("s.ini")), QSettings::IniFormat);
        settings->setValue("Communication/ComPort", QString::fromStdString(emulator.SlavePath()));
        settings->setValue("Communication/BaudRate", 57600);
        link = TComInterface::CreateOnSerialPort(*settings, true);
        ASSERT_TRUE(link->IsOpen());
    }
    void TearDown() override
    {
        link.reset();
        emulator.Stop();
    }

    TempDir dir;
    TWholeMaster whole;
    TPtyMasterEmulator emulator{true};
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<TComInterface> link;
};

TEST_P(CutFrameSendTest, EachCutCostsOneTry)
{
    const int tries = GetParam();
    TApplInfo appl;
    FillApplication(appl);
    TApplInfo sent;
    sent.Assign(appl);
    // The third channel frame, the second module frame and the second channel
    // request of the read-back (the send itself asks for no channel).
    TStallingWriter writer(static_cast<TSerialLinkPort&>(link->Port()),
                           {{cmdChannel, 3, tries}, {cmdModule, 2, tries}, {cmdGetChannel, 2, tries}},
                           [this] { return emulator.Locked([](TMasterEmulator& m) { return m.DroppedFrames(); }); });
    THeadlessCommProgress progress;
    try {
        SendApplicationToMaster(*link, sent, progress, {});
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
    EXPECT_TRUE(sent.Sent);
    EXPECT_EQ(writer.Stalls(), 3 * tries);
    EXPECT_EQ(link->RetryCount(), uint32_t(3 * tries));
    emulator.Locked([&](TMasterEmulator& master) {
        // Every stall cut a frame for the master.
        EXPECT_GE(master.DroppedFrames(), 3 * tries);
        EXPECT_EQ(whole.Application.ChannelIds.size(), appl.GetChannelCount());
        EXPECT_EQ(whole.Application.ModuleIds.size(), appl.GetModuleCount());
    });
}

INSTANTIATE_TEST_SUITE_P(CutFrameSendTest, CutFrameSendTest, ::testing::Values(1, 2),
                         [](const auto& info) { return info.param == 1 ? "FirstTry" : "FirstTwoTries"; });

} // namespace
