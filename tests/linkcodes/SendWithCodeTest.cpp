/*
 * Exercises SendWithCode against a master emulator that accepts only the application code in
 * check.Code. As the tests trace it, a request first carries the current code of AppCodeTable,
 * then each slot in turn, and then, when asking is allowed, each code the user types into
 * codeEntry. The tests check which slot each request carried, what the table holds and selects
 * afterwards, and how cancels, other error replies, silence and aborts end the walk early. SetUp
 * answers an accepted cmdGetApplInfo with a fixed application-info reply and adds a handler that
 * counts requests so an abort can be raised during a chosen one.
 */
#include "link/SendWithCode.h"

#include "CodeLinkFixture.h"
#include "MasterCodeCheck.h"

#include "link/CommProgress.h"
#include "model/CodeTransform.h"
#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/ProtocolErrors.h"

#include <optional>
#include <string>
#include <vector>

using namespace vexa;
using namespace vexa::test;

namespace {

class SendWithCodeTest : public CodeLinkFixture {
protected:
    void SetUp() override
    {
        CodeLinkFixture::SetUp();
        // The user aborts while the abortAtRequest-th request is under way.
        Master().AddHandler([this](const TIDPMsg&) -> std::optional<TIDPMsg> {
            if (++requestsSeen == abortAtRequest)
                progress.Abort();
            return std::nullopt;
        });
        TeachCodeCheck(Master(), check);
        TIDPMsg applInfo(cmdApplInfo);
        applInfo.SetOemString(0, "Harvester");
        applInfo.SetDataLength(10);
        // This is the reply the master gives to cmdGetApplInfo once the carried code has passed
        // the check.
        Master().SetAnswer(cmdGetApplInfo, applInfo);
    }

    // The table: slot 0 no code, then the codes given.
    void FillTable(const std::vector<std::string>& codes)
    {
        // Codes are added in order after slot 0. For example, {"Alpha", "Beta"} puts Alpha in slot
        // 1 and Beta in slot 2.
        TAppCodeList list;
        for (const std::string& code : codes)
            list.Add(code);
        AppCodeTable.FillFromCodes(list);
    }

    const TIDPMsg& Send(bool askForCode)
    {
        request = TIDPMsg(cmdGetApplInfo);
        // Byte 16 lies past the code's place in the request, so a test can see the parameter
        // survive the code being written in.
        request.SetByte(16, 1);   // a parameter after the code
        return SendWithCode(*link, request, ReplyTimeout, askForCode);
    }

    // The codes that the requests carried, as slots of the table (-1: none of them).
    std::vector<int> SentSlots() const
    {
        // Each cmdGetApplInfo request's carried code is compared with every slot. The last slot
        // that matches wins, and a code found in no slot gives -1.
        std::vector<int> sentSlots;
        for (const TIDPMsg& sent : master->Emulator().Requests()) {
            if (sent.GetCommand() != cmdGetApplInfo)
                continue;
            int found = -1;
            for (int slot = 0; slot < AppCodeTable.AppCodeCount(); ++slot)
                if (AppCodeTable.Slot(slot) == CarriedCode(sent))
                    found = slot;
            sentSlots.push_back(found);
        }
        return sentSlots;
    }

    TMasterCodeCheck check;
    TIDPMsg request;
    THeadlessCommProgress progress;
    int abortAtRequest = 0;
    int requestsSeen = 0;
};

} // namespace

TEST_F(SendWithCodeTest, TheCurrentCodeIsSentFirst)
{
    check.Code = "Beta";
    FillTable({"Alpha", "Beta"});
    AppCodeTable.SetCurrentAppCode(2);
    const TIDPMsg& reply = Send(true);
    EXPECT_EQ(reply.GetCommand(), cmdApplInfo);
    // Slot 2 holds Beta, which the master takes, so one request settles it and the user is never
    // asked.
    EXPECT_EQ(SentSlots(), std::vector<int>{2});
    EXPECT_EQ(Master().Requests().back().GetByte(16), 1);
    EXPECT_EQ(codeEntry.askedForAnyCode, 0);
}

TEST_F(SendWithCodeTest, WalksTheSlotsAndKeepsTheOneTheMasterTakes)
{
    check.Code = "Gamma";
    FillTable({"Alpha", "Beta", "Gamma", "Delta"});
    AppCodeTable.SetCurrentAppCode(1);
    const TIDPMsg& reply = Send(true);
    EXPECT_EQ(reply.GetCommand(), cmdApplInfo);
    // The current code, slot 1 (Alpha), is refused first. Then slots 0, 1 and 2 are refused and
    // slot 3 (Gamma) is taken, and that slot becomes the current one.
    EXPECT_EQ(SentSlots(), (std::vector<int>{1, 0, 1, 2, 3}));
    EXPECT_EQ(AppCodeTable.CurrentAppCode(), 3);
    EXPECT_EQ(codeEntry.askedForAnyCode, 0);
    EXPECT_TRUE(user.boxes.empty());
}

TEST_F(SendWithCodeTest, AsksTheUserUntilTheMasterTakesTheCode)
{
    check.Code = "Omega";
    FillTable({"Alpha"});
    codeEntry.answers = {{mrOk, "Omikron"}, {mrOk, "Omega"}};
    const TIDPMsg& reply = Send(true);
    EXPECT_EQ(reply.GetCommand(), cmdApplInfo);
    EXPECT_EQ(codeEntry.askedForAnyCode, 2);
    // Current, slots 0 and 1, then the two typed codes.
    EXPECT_EQ(Master().RequestCount(cmdGetApplInfo), 5);
    // The accepted typed code joins the table as slot 2 and becomes current with its transform.
    // The refused Omikron is not kept.
    EXPECT_EQ(AppCodeTable.AppCodeCount(), 3);
    EXPECT_EQ(AppCodeTable.CurrentAppCode(), 2);
    EXPECT_EQ(AppCodeTable.CurrentTransform(), MakeCodeTransform("Omega"));
}

TEST_F(SendWithCodeTest, CancelReturnsTheRefusal)
{
    check.Code = "Omega";
    codeEntry.answers = {{mrCancel, "Omega"}};
    const TIDPMsg& reply = Send(true);
    // A cancelled code dialog returns the master's refusal as the reply instead of raising. The
    // table stays at slot 0 alone.
    EXPECT_TRUE(IsErrorReply(reply, peInvalidApplicationCode));
    EXPECT_EQ(codeEntry.askedForAnyCode, 1);
    EXPECT_EQ(AppCodeTable.AppCodeCount(), 1);
    EXPECT_EQ(AppCodeTable.CurrentAppCode(), 0);
}

TEST_F(SendWithCodeTest, WithoutAskingTheRefusalIsReturnedAfterTheSlots)
{
    check.Code = "Omega";
    FillTable({"Alpha", "Beta"});
    const TIDPMsg& reply = Send(false);
    EXPECT_TRUE(IsErrorReply(reply, peInvalidApplicationCode));
    // With asking off, the walk is the current code (slot 0), then slots 0, 1 and 2. The last
    // refusal is returned and the current slot stays 0.
    EXPECT_EQ(SentSlots(), (std::vector<int>{0, 0, 1, 2}));
    EXPECT_EQ(AppCodeTable.CurrentAppCode(), 0);
    EXPECT_EQ(codeEntry.askedForAnyCode, 0);
}

TEST_F(SendWithCodeTest, NoReplyAtAllIsNoResponseReply)
{
    Master().InjectFault({TFaultKind::NoReply}, 10);
    const TIDPMsg& reply = Send(true);
    EXPECT_TRUE(IsErrorReply(reply, peNoResponse));
    // Silence does not raise. The reply is the shared NoResponseReply object itself, which the
    // address comparison checks.
    EXPECT_EQ(&reply, &NoResponseReply());
    EXPECT_EQ(codeEntry.askedForAnyCode, 0);
}

TEST_F(SendWithCodeTest, AnotherFailureAfterATypedCodeIsNotAskedAgain)
{
    check.Code = "Omega";
    // While the user types, the master stops answering.
    codeEntry.onAsk = [this] { Master().InjectFault({TFaultKind::NoReply}, 10); };
    codeEntry.answers = {{mrOk, "Omega"}, {mrOk, "Omega"}};
    const TIDPMsg& reply = Send(true);
    EXPECT_TRUE(IsErrorReply(reply, peNoResponse));
    // After a typed code meets silence, the user is not asked again, and the typed code is not
    // added to the table.
    EXPECT_EQ(codeEntry.askedForAnyCode, 1);
    EXPECT_EQ(AppCodeTable.AppCodeCount(), 1);
}

TEST_F(SendWithCodeTest, AnErrorReplyOtherThanTheCodeIsReturnedAtOnce)
{
    check.Code = "Omega";
    FillTable({"Alpha"});
    codeEntry.onAsk = [this] { Master().InjectFault({TFaultKind::ErrorReply, 0, 2, peGetNotAllowed}); };
    codeEntry.answers = {{mrOk, "Omega"}, {mrOk, "Omega"}};
    const TIDPMsg& reply = Send(true);
    EXPECT_TRUE(IsErrorReply(reply, peGetNotAllowed));
    EXPECT_EQ(codeEntry.askedForAnyCode, 1);
    // A count of 2 (slot 0 plus Alpha) shows the typed code was not added when the master answered
    // with a different error.
    EXPECT_EQ(AppCodeTable.AppCodeCount(), 2);
}

TEST_F(SendWithCodeTest, AbortTakenDuringATryEndsTheTriesAndAsksNothing)
{
    // The master takes none of the known codes: the current one, then each
    // slot, is tried before the user is asked. An abort taken during any try
    // ends the send there, with no further try and no question.
    check.Code = "Gamma";
    FillTable({"Alpha", "Beta"});
    // The tries are the current code plus one per slot. With Alpha and Beta that is 1 + 3 = 4, and
    // each k gets a freshly rebuilt fixture so request counts start at zero.
    const int tries = 1 + AppCodeTable.AppCodeCount();
    for (int k = 1; k <= tries; ++k) {
        SCOPED_TRACE("abort during try " + std::to_string(k));
        TearDown();
        SetUp();
        check.Code = "Gamma";
        FillTable({"Alpha", "Beta"});
        progress.Restart();
        requestsSeen = 0;
        abortAtRequest = k;
        request = TIDPMsg(cmdGetApplInfo);
        std::string outcome = "(nothing raised)";
        try {
            // The progress object is passed here, unlike in the Send helper, so the abort raised
            // inside the emulator reaches SendWithCode.
            SendWithCode(*link, request, ReplyTimeout, true, &progress);
        } catch (const EOperationCancelled& e) {
            outcome = "cancelled: " + e.Message();
        }
        EXPECT_EQ(outcome, "cancelled: Transmission aborted");
        EXPECT_EQ(Master().RequestCount(cmdGetApplInfo), k);
        EXPECT_EQ(codeEntry.askedForAnyCode, 0);
    }
}
