// The display control's picture loop against the master-module emulator on the
// fake port: pictures at most five a second with one request out at a time,
// a key sent between two pictures whether or not the master acknowledges it,
// a foreign or failed reply that stops the loop with the link's error box,
// and stopping or freeing the loop while a request is out.

#include "link/ScreenDumpSession.h"

#include "FakeLinkFixture.h"
#include "MasterScreen.h"
#include "VirtualClockTimer.h"

#include "model/IDPCommands.h"

#include <memory>
#include <vector>

using namespace vexa;
using namespace vexa::test;

namespace {

class ScreenDumpSessionTest : public FakeLinkTest {
protected:
    void SetUp() override
    {
        FakeLinkTest::SetUp();
        Make();
    }

    std::unique_ptr<TScreenDumpSession> MakeSession()
    {
        TeachScreen(Master(), screen);
        return std::make_unique<TScreenDumpSession>(
            *link, [this](const TDisplayPicture& p) { pictures.push_back({p, clock.NowUs()}); },
            [this](bool running) { runningChanges.push_back(running); }, VirtualClockTimers(clock));
    }

    // The commands the master received, in order.
    std::vector<uint16_t> Commands() const
    {
        std::vector<uint16_t> commands;
        for (const TIDPMsg& request : master->Emulator().Requests())
            commands.push_back(request.GetCommand());
        return commands;
    }

    struct TArrival {
        TDisplayPicture Picture;
        int64_t TimeUs;
    };
    TMasterScreen screen;
    std::vector<TArrival> pictures;
    std::vector<bool> runningChanges;
};

} // namespace

TEST_F(ScreenDumpSessionTest, PicturesFollowEachOtherAfterThePauseAtMostFiveASecond)
{
    auto session = MakeSession();
    session->Start();
    EXPECT_TRUE(session->Running());
    clock.RunFor(2'000'000);
    ASSERT_GE(pictures.size(), 3u);
    EXPECT_LE(pictures.size(), 10u);
    for (size_t i = 1; i < pictures.size(); ++i)
        EXPECT_GE(pictures[i].TimeUs - pictures[i - 1].TimeUs, int64_t(ScreenPauseMs) * 1000);
    EXPECT_EQ(pictures[0].Picture.Bands(), screen.Picture().Bands());
    // One request at a time: every request was answered before the next went out.
    EXPECT_EQ(Master().RequestCount(cmdGetScreen), screen.Pictures);
    EXPECT_LE(int(pictures.size()), screen.Pictures);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(runningChanges, std::vector<bool>{true});
}

TEST_F(ScreenDumpSessionTest, KeyGoesOutAfterThePictureAndChangesTheNext)
{
    for (bool acknowledged : {true, false}) {
        SCOPED_TRACE(acknowledged ? "acknowledged" : "unanswered");
        pictures.clear();
        screen = TMasterScreen{};
        screen.AckKeys = acknowledged;
        auto session = MakeSession();
        const size_t before = Master().Requests().size();
        session->Start();
        session->SetKey(dspF1);
        clock.RunFor(2'000'000);
        const std::vector<uint16_t> all = Commands();
        const std::vector<uint16_t> commands(all.begin() + std::ptrdiff_t(before), all.end());
        ASSERT_GE(commands.size(), 4u);
        EXPECT_EQ(commands[0], cmdGetScreen);
        EXPECT_EQ(commands[1], cmdDisplayKey);
        EXPECT_EQ(commands[2], cmdGetScreen);
        // Sent once, never again by a retry.
        EXPECT_EQ(std::count(commands.begin(), commands.end(), uint16_t(cmdDisplayKey)), 1);
        EXPECT_EQ(screen.Keys, std::vector<uint16_t>{dspF1});
        EXPECT_EQ(session->PendingKey(), dspNone);
        ASSERT_GE(pictures.size(), 2u);
        // The emulator marks F1 over its key at the bottom of the screen.
        EXPECT_FALSE(pictures[0].Picture.Dark(30, 27));
        EXPECT_TRUE(pictures[1].Picture.Dark(30, 27));
        EXPECT_TRUE(session->Running());
        EXPECT_TRUE(ui.boxes.empty());
        session->Stop();
        clock.RunFor(1'000'000);
    }
}

// The master said something unasked during the pause: the key's request
// first lets the line fall quiet, and the key goes out all the same, once.
TEST_F(ScreenDumpSessionTest, KeyGoesOutAfterTheLineFellQuiet)
{
    auto session = MakeSession();
    session->Start();
    while (pictures.empty() && clock.RunNext()) {
    }
    ASSERT_EQ(pictures.size(), 1u);
    const size_t before = Master().Requests().size();
    port->SendToTool({0x01, 0x02, 0x03}, Master().BaudRate());
    session->SetKey(dspF1);
    clock.RunFor(2'000'000);
    const std::vector<uint16_t> all = Commands();
    const std::vector<uint16_t> commands(all.begin() + std::ptrdiff_t(before), all.end());
    ASSERT_GE(commands.size(), 3u);
    EXPECT_EQ(commands[0], cmdStop);
    EXPECT_EQ(commands[1], cmdDisplayKey);
    EXPECT_EQ(commands[2], cmdGetScreen);
    EXPECT_EQ(screen.Keys, std::vector<uint16_t>{dspF1});
    EXPECT_TRUE(session->Running());
    EXPECT_TRUE(ui.boxes.empty());
    session->Stop();
}

TEST_F(ScreenDumpSessionTest, ForeignOrFailedReplyStopsWithTheLinkError)
{
    struct TCase {
        const char* name;
        std::function<void(TMasterEmulator&)> prepare;
        const char* box;
    };
    const TCase cases[] = {
        {"acknowledge instead of a picture",
         [](TMasterEmulator& m) {
             m.AddHandler([](const TIDPMsg& r) -> std::optional<TIDPMsg> {
                 return r.GetCommand() == cmdGetScreen ? std::optional<TIDPMsg>(TIDPMsg(cmdAck)) : std::nullopt;
             });
         },
         "VEXA: Invalid data"},
        {"error reply",
         [](TMasterEmulator& m) {
             m.AddHandler([](const TIDPMsg& r) -> std::optional<TIDPMsg> {
                 if (r.GetCommand() != cmdGetScreen)
                     return std::nullopt;
                 TIDPMsg error(cmdError);
                 error.SetWord(0, 2);
                 return error;
             });
         },
         "VEXA: Invalid form"},
        {"no reply", [](TMasterEmulator& m) { m.IgnoreCommand(cmdGetScreen, 10); },
         "VEXA: No response from VEXA system"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new master and link for each case (the old link goes first: its
        // closing port takes the program offline).
        master.reset();
        link.reset();
        Make();
        ui.boxes.clear();
        pictures.clear();
        runningChanges.clear();
        c.prepare(Master());
        auto session = MakeSession();
        session->Start();
        clock.RunFor(10'000'000);
        EXPECT_FALSE(session->Running());
        EXPECT_TRUE(pictures.empty());
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{c.box});
        EXPECT_EQ(runningChanges, (std::vector<bool>{true, false}));
    }
}

TEST_F(ScreenDumpSessionTest, StoppedOrFreedWhileARequestIsOutNothingMoreHappens)
{
    auto session = MakeSession();
    session->Start();
    session->SetKey(dspUP);
    session->Stop();
    clock.RunFor(2'000'000);
    EXPECT_TRUE(pictures.empty());
    EXPECT_EQ(Master().RequestCount(cmdGetScreen), 1);
    EXPECT_TRUE(screen.Keys.empty());

    // Freed during the pause, and freed with the request out.
    session->Start();
    clock.RunFor(250'000);
    ASSERT_FALSE(pictures.empty());
    session.reset();
    clock.RunFor(2'000'000);
    session = MakeSession();
    session->Start();
    session.reset();
    const size_t seen = pictures.size();
    clock.RunFor(2'000'000);
    EXPECT_EQ(pictures.size(), seen);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ScreenDumpSessionTest, OfflineNothingStarts)
{
    auto session = MakeSession();
    port->SetOpenResult(TPortOpenResult::Missing);
    link->SetOpen(false);
    ASSERT_FALSE(LinkOnline);
    session->Start();
    EXPECT_FALSE(session->Running());
    clock.RunFor(1'000'000);
    EXPECT_EQ(Master().RequestCount(cmdGetScreen), 0);
}
