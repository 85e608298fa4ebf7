/*
 * Tests RunTransfer, which runs a transfer on a THeadlessCommProgress and returns mrOk or
 * mrCancel. An abort set on the progress is only noticed at the transfer's next CheckAborted, and
 * it ends the run without a message. Any other failure is shown in one error box, and a status
 * line is passed to the handler given to ShowTransferFailure.
 */
#include "link/LongOperation.h"

#include "model/Exceptions.h"
#include "ScriptedUserInteraction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vexa;

namespace {

// A transfer of steps requests; the user presses abort while request abortAt
// runs (-1: never). Counts the requests that were sent.
struct TSteppedTransfer {
    int steps = 5;
    int abortAt = -1;
    int sent = 0;

    void operator()(TCommProgress& progress)
    {
        progress.SetProgressMax(steps);
        for (int i = 0; i < steps; ++i) {
            // The abort check comes before each request, so a request already under way is
            // finished first. With abortAt 2, requests 0 to 2 go out, the position reaches 3 and
            // the check at step 3 raises.
            progress.CheckAborted();
            progress.SetMessage("Request " + std::to_string(i));
            ++sent;
            if (i == abortAt)
                static_cast<THeadlessCommProgress&>(progress).Abort();
            progress.StepProgress(1);
        }
    }
};

struct LongOperationTest : ::testing::Test {
    ScriptedUserInteraction user;
    THeadlessCommProgress progress;
    std::vector<std::string> statuses;

    int Run(const TTransfer& transfer)
    {
        // Routes each status text from the failure display into `statuses` so tests can compare
        // them.
        return RunTransfer(progress, transfer, [this](const TTransferFailure& failure) {
            ShowTransferFailure(failure, [this](const std::string& text) { statuses.push_back(text); });
        });
    }
};

} // namespace

TEST_F(LongOperationTest, SuccessIsOkWithoutAMessage)
{
    TSteppedTransfer transfer;
    EXPECT_EQ(Run(std::ref(transfer)), mrOk);
    EXPECT_EQ(transfer.sent, 5);
    EXPECT_EQ(progress.Position(), 5);
    EXPECT_EQ(progress.Message(), "Request 4");
    EXPECT_TRUE(user.boxes.empty());
    EXPECT_TRUE(statuses.empty());
}

TEST_F(LongOperationTest, AbortLetsTheRunningRequestEndAndFailsSilentlyAtTheNextStep)
{
    TSteppedTransfer transfer;
    transfer.abortAt = 2;
    // An abort gives mrCancel with no box and no status.
    EXPECT_EQ(Run(std::ref(transfer)), mrCancel);
    EXPECT_EQ(transfer.sent, 3);
    EXPECT_EQ(progress.Position(), 3);
    EXPECT_TRUE(user.boxes.empty());
    EXPECT_TRUE(statuses.empty());
}

TEST_F(LongOperationTest, AbortStaysSetUntilTheNextOperationStarts)
{
    progress.Abort();
    EXPECT_THROW(progress.CheckAborted(), EOperationCancelled);
    try {
        // The abort is still set at a second check.
        progress.CheckAborted();
    } catch (const EOperationCancelled& e) {
        EXPECT_STREQ(e.what(), "Transmission aborted");
    }
    // Only Restart clears it, after which a whole transfer succeeds.
    progress.Restart();
    TSteppedTransfer transfer;
    EXPECT_EQ(Run(std::ref(transfer)), mrOk);
}

TEST_F(LongOperationTest, FailureIsShownWithItsTextAndHelpContext)
{
    const struct {
        std::function<void()> raise;
        std::string text;
        int helpContext;
    } cases[] = {
        {[] { throw ECommError("No response from VEXA system"); }, "No response from VEXA system", 0},
        {[] { throw EVersionError("too new", 17); }, "too new", 17},
        {[] { throw std::runtime_error("disk full"); }, "disk full", 0},
        {[] { throw 42; }, "An unexpected problem occured. Please try again.", 0},
    };
    for (const auto& c : cases) {
        user.boxes.clear();
        statuses.clear();
        EXPECT_EQ(Run([&](TCommProgress&) { c.raise(); }), mrCancel);
        ASSERT_EQ(user.boxes.size(), 1u) << c.text;
        EXPECT_EQ(user.boxes[0].Text, c.text);
        EXPECT_EQ(user.boxes[0].Kind, mkError);
        EXPECT_EQ(user.boxes[0].Buttons, unsigned(mbOK));
        EXPECT_EQ(user.boxes[0].HelpContext, c.helpContext);
        // Each failure also reports "Transmission aborted" as the status.
        EXPECT_EQ(statuses, std::vector<std::string>{"Transmission aborted"});
    }
}
