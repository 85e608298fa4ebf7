/*
 * Checks that ParseCommandLine turns an argument list into an action and a file name, and that
 * IsUpdateFileName and NotSentNotice judge a name by its extension. The parse cases form one
 * parameterised suite, and PrintTo lets gtest name a failing row by its arguments. The rows set
 * the rules: an exact lowercase "/send" followed by at least one more argument sends the rest,
 * joined with blanks. "/send" alone does nothing. Any other first word starts a file to open.
 */
#include "tool/CommandLine.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

using namespace vexa;

namespace {

// One row: the arguments given to the parser and the request it must return, compared with
// TCommandLineRequest's equality.
struct CommandLineCase {
    std::vector<std::string> arguments;
    TCommandLineRequest expected;
};

// Found by gtest through argument lookup in this namespace, so a failing row prints its arguments,
// each in single quotes, e.g. [ '/send' 'x.idt' ].
void PrintTo(const CommandLineCase& c, std::ostream* os)
{
    *os << "[";
    for (const std::string& argument : c.arguments)
        *os << " '" << argument << "'";
    *os << " ]";
}

class CommandLineTest : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, Parses)
{
    EXPECT_EQ(ParseCommandLine(GetParam().arguments), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    testing::Values(
        CommandLineCase{{}, {TCommandLineAction::None, ""}},
        // "/send" alone does nothing.
        CommandLineCase{{"/send"}, {TCommandLineAction::None, ""}},
        CommandLineCase{{"/send", "test.idt"}, {TCommandLineAction::SendFile, "test.idt"}},
        // A name with blanks arrives in pieces and is joined with single blanks.
        CommandLineCase{{"/send", "/home/ann/My", "Apps/test.idt"},
                        {TCommandLineAction::SendFile, "/home/ann/My Apps/test.idt"}},
        // The switch is compared exactly: anything else names a file, all of it.
        CommandLineCase{{"/SEND", "x.idt"}, {TCommandLineAction::OpenFile, "/SEND x.idt"}},
        CommandLineCase{{"/Send"}, {TCommandLineAction::OpenFile, "/Send"}},
        CommandLineCase{{"plan.idt"}, {TCommandLineAction::OpenFile, "plan.idt"}},
        CommandLineCase{{"My", "", "plan.idt"}, {TCommandLineAction::OpenFile, "My  plan.idt"}},
        CommandLineCase{{"/send", "update.ido"}, {TCommandLineAction::SendFile, "update.ido"}}));

// Case is ignored, but the extension needs its dot and must end the name, so "ido" alone and
// "update.ido.sent" are refused.
TEST(UpdateFileNameTest, KnowsTheExtensionInAnyCase)
{
    EXPECT_TRUE(IsUpdateFileName("update.ido"));
    EXPECT_TRUE(IsUpdateFileName("/tmp/UPDATE.IDO"));
    EXPECT_TRUE(IsUpdateFileName(".Ido"));
    EXPECT_FALSE(IsUpdateFileName("update.idt"));
    EXPECT_FALSE(IsUpdateFileName("ido"));
    EXPECT_FALSE(IsUpdateFileName("update.ido.sent"));
    EXPECT_FALSE(IsUpdateFileName(""));
}

} // namespace

// The wording follows the file's extension: an uppercase .IDO still counts as an update, and dots
// earlier in the name do not matter.
TEST(NotSentNoticeTest, NamesWhatWasNotSent)
{
    EXPECT_STREQ(NotSentNotice({TCommandLineAction::SendFile, "/tmp/Crane.idt"}),
                 "VEXAdevelop: the application was not sent to the master module.");
    EXPECT_STREQ(NotSentNotice({TCommandLineAction::SendFile, "/tmp/HVQ 3.70.IDO"}),
                 "VEXAdevelop: the update was not sent to the master module.");
}
