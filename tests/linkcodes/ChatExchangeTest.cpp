// The chat with the operator at the master's display, against the
// master-module emulator on the fake port: the display message as the master
// receives it, every reply line, the master without a display and other
// failures, and the identification that tells an HVQ from other masters.

#include "link/ChatExchange.h"

#include "CodeLinkFixture.h"
#include "MasterWholeApplication.h"

#include "model/IDPCommands.h"
#include "model/ModuleTypes.h"
#include "model/ProtocolErrors.h"

#include <string>
#include <vector>

using namespace vexa;
using namespace vexa::test;

namespace {

class ChatExchangeTest : public CodeLinkFixture {
protected:
    void SetUp() override
    {
        CodeLinkFixture::SetUp();
        TeachWholeApplication(Master(), whole);
    }

    TChatOutcome Send(const TChatMessage& message)
    {
        waits = 0;
        return SendChatMessage(*link, message, [this] { ++waits; });
    }

    TWholeMaster whole;
    int waits = 0;
};

TChatMessage Message(uint16_t timeout)
{
    return TChatMessage{"Hello", "Are you there?", {"yes", "no", "later"}, timeout};
}

} // namespace

TEST_F(ChatExchangeTest, DisplayMessageHoldsRowsCapitalButtonsAndTimeOut)
{
    const TChatMessage message{"123456789012345678901234567890AB", "Größe", {"ja, sofort", "nein", ""}, 60};
    const TIDPMsg msg = ChatDisplayMessage(message);
    EXPECT_EQ(msg.GetCommand(), cmdDisplayMessage);
    ASSERT_EQ(msg.GetDataLength(), 92);
    EXPECT_EQ(msg.GetString(0), "12345678901234567890123456789");
    EXPECT_EQ(msg.GetByte(29), 0);
    EXPECT_EQ(msg.GetOemString(30), "Größe");
    EXPECT_EQ(msg.GetByte(32), 0x94); // ö in code page 850
    EXPECT_EQ(msg.GetString(60), "JA, SOFOR");
    EXPECT_EQ(msg.GetString(70), "NEIN");
    EXPECT_EQ(msg.GetString(80), "");
    EXPECT_EQ(msg.GetWord(90), 60);
    EXPECT_EQ(ChatButtonCaption("äh"), "ÄH");
}

// A caption goes out in capitals the display can show: a letter whose
// capital its code page lacks stays small, so that the display shows the
// caption as the history does.
TEST_F(ChatExchangeTest, ButtonCaptionKeepsALetterWhoseCapitalTheDisplayLacks)
{
    EXPECT_EQ(ChatButtonCaption("ÿes"), "ÿES");
    EXPECT_EQ(ChatButtonCaption("5 µm"), "5 µM");
    EXPECT_EQ(ChatButtonCaption("groß"), "GROSS");
    const TIDPMsg msg = ChatDisplayMessage({"", "", {"ÿes", "", ""}, 20});
    EXPECT_EQ(msg.GetOemString(60), "ÿES");
}

TEST_F(ChatExchangeTest, TimeOutZeroOnlyShowsTheMessage)
{
    const int identifications = Master().RequestCount(cmdIdentify);
    const TChatOutcome outcome = Send(Message(0));
    EXPECT_EQ(outcome.ReplyLine, MessageDisplayedLine);
    EXPECT_FALSE(outcome.NotSupported);
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(Master().RequestCount(cmdIdentify), identifications);
    EXPECT_EQ(whole.Display.Messages, 1);
    EXPECT_EQ(whole.Display.LastMessage.GetWord(90), 0);
}

TEST_F(ChatExchangeTest, EveryKeyHasItsReplyLine)
{
    struct Case {
        uint16_t Key;
        std::string Line;
    };
    const std::vector<Case> cases = {
        {0, "< No button pressed (timeout)"}, {1, "< ESC pressed"},  {2, "< DN pressed"},
        {3, "< UP pressed"},                  {4, "< F3: LATER"},    {5, "< F2: NO"},
        {6, "< F1: YES"},                     {7, "< Unknown button pressed (error)"},
    };
    for (const Case& c : cases) {
        whole.Display.Key = c.Key;
        const int identifications = Master().RequestCount(cmdIdentify);
        const TChatOutcome outcome = Send(Message(20));
        EXPECT_EQ(outcome.ReplyLine, c.Line) << c.Key;
        EXPECT_EQ(waits, 1) << c.Key;
        EXPECT_EQ(Master().RequestCount(cmdIdentify) - identifications, 1) << c.Key;
    }
}

TEST_F(ChatExchangeTest, OperatorTakesHisTimeOrLetsTheDisplayTimeOut)
{
    // Within the time-out the key counts, however late.
    whole.Display.Key = 5;
    whole.Display.KeyDelayUs = 59'000'000;
    EXPECT_EQ(Send(Message(60)).ReplyLine, "< F2: NO");
    // Past it the display answers with no key.
    whole.Display.KeyDelayUs = 11'000'000;
    EXPECT_EQ(Send(Message(10)).ReplyLine, "< No button pressed (timeout)");
}

TEST_F(ChatExchangeTest, MasterWithoutDisplayAndOtherFailures)
{
    whole.Display.Reply = TDisplayReply::Error;
    whole.Display.ErrorCode = peInvalidForm;
    for (uint16_t timeout : {0, 20}) {
        const TChatOutcome outcome = Send(Message(timeout));
        EXPECT_EQ(outcome.ReplyLine, NotSupportedByRemoteLine) << timeout;
        EXPECT_TRUE(outcome.NotSupported) << timeout;
    }
    // Another error reply to a message waiting for a key is no answer of a display.
    whole.Display.ErrorCode = peInvalidData;
    EXPECT_EQ(Send(Message(20)).ReplyLine, NotSupportedByRemoteLine);
    // Refused while only shown: the link's failure text.
    const TChatOutcome refused = Send(Message(0));
    EXPECT_EQ(refused.ReplyLine, "< " + ProtocolErrorText(peInvalidData));
    EXPECT_FALSE(refused.NotSupported);
    // No answer at all.
    whole.Display.Reply = TDisplayReply::Silence;
    const TChatOutcome silent = Send(Message(1));
    EXPECT_EQ(silent.ReplyLine, "< " + ProtocolErrorText(peNoResponse));
    EXPECT_FALSE(silent.NotSupported);
}

TEST_F(ChatExchangeTest, OnlyAnHvqMasterChats)
{
    EXPECT_TRUE(IdentifyChatMaster(*link));
    EXPECT_EQ(Master().Requests().back().GetByte(1), ExpectedIdpVersions[mtHVQ].Major());
    whole.Report = MasterOfType(mtWYK8);
    EXPECT_FALSE(IdentifyChatMaster(*link));
}

TEST(ChatLines, WaitingLineCountsTheSeconds)
{
    EXPECT_EQ(WaitingForReplyLine(60), "< Waiting for reply: 60 seconds left");
    EXPECT_EQ(WaitingForReplyLine(1), "< Waiting for reply: 1 seconds left");
}
