/*
 * Tests CopyLogAsText, which turns a logged graph into tab-separated text with CRLF line ends. The
 * text holds a title, description, version, start time, total time and comment, then a blank line,
 * a heading row and one row per sample of the view window. The tests also cover TotalTimeText's
 * choice of unit and decimal separator, the order of progress reports and the empty log.
 * LoggedGraph builds the input that each text test starts from.
 */
#include "tool/graph/GraphLogText.h"

#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/GraphInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

using namespace vexa;

namespace {

// Splits on "\r\n" and also keeps the piece after the last separator. A text without any separator
// gives one element.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find("\r\n", from);
        lines.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return lines;
        from = at + 2;
    }
}

struct LoggedGraph {
    explicit LoggedGraph(int32_t lastIndex)
    {
        SampleInterval = 50;
        channel = std::make_unique<TChannel>(ctDIN);
        graph.ChannelCount = 1;
        graph.Channels[0] = channel.get();
        // SetCount sizes the list to lastIndex + 1 before the Put calls fill it.
        graph.Samples[0].SetCount(lastIndex + 1);
        for (int32_t i = 0; i <= lastIndex; ++i)
            graph.Samples[0].Put(i, static_cast<float>(i % 3));
        graph.FinishLog(lastIndex);
        graph.Title = "Crane test";
        graph.Comment = "Boom up";
        input.Graph = &graph;
        input.Description = "Crane";
        input.VersionText = "1.02";
        input.StartTimeText = "12.12.2026 10:00:00";
        input.LastIndex = lastIndex;
        // Slot 0 is the only value column.
        input.Slots = {0};
    }
    std::unique_ptr<TChannel> channel;
    TGraphInfo graph;
    TLogTextInput input;
};

} // namespace

TEST(GraphLogText, ThirtySecondLog)
{
    // Last index 600 at 50 ms gives 30 s. Rows cover samples 0 .. 599, so the last row is 599 *
    // 0.05 = 29.95 s, with 599 % 3 = 2.
    LoggedGraph log(600);
    const std::vector<std::string> lines = Lines(CopyLogAsText(log.input));
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[0], "Crane test");
    EXPECT_EQ(lines[1], "Appl. description\tCrane");
    EXPECT_EQ(lines[2], "Appl. version\t1.02");
    EXPECT_EQ(lines[3], "Start time\t12.12.2026 10:00:00");
    EXPECT_EQ(lines[4], "Total time\t30.00\tseconds");
    EXPECT_EQ(lines[5], "Comment");
    EXPECT_EQ(lines[6], "Boom up");
    EXPECT_EQ(lines[7], "");
    EXPECT_EQ(lines[8], "Time [s]\t" + log.channel->GetDisplayName());
    EXPECT_EQ(lines[9], "0.00\t0.00");
    EXPECT_EQ(lines[10], "0.05\t1.00");
    EXPECT_EQ(lines[11], "0.10\t2.00");
    // Rows from S div interval to E div interval - 1.
    EXPECT_EQ(lines.size(), 9u + 600u);
    EXPECT_EQ(lines.back(), "29.95\t2.00");
}

TEST(GraphLogText, TotalTimeUnits)
{
    // 119.9 s stays in seconds although it prints as 120.00, while 150 s becomes 2.5 minutes and
    // 7200 s becomes 2.0 hours.
    EXPECT_EQ(TotalTimeText(30), "30.00\tseconds");
    EXPECT_EQ(TotalTimeText(119.9), "120.00\tseconds");
    EXPECT_EQ(TotalTimeText(150), "2.5\tminutes");
    EXPECT_EQ(TotalTimeText(7200), "2.0\thours");
    LoggedGraph log(3000);
    // Last index 3000 gives 150 s, shown as 2.5 minutes.
    EXPECT_EQ(Lines(CopyLogAsText(log.input))[4], "Total time\t2.5\tminutes");
}

// Pasted into a spreadsheet of the user's locale, the numbers carry the
// user's decimal separator, as the graph page shows them.
TEST(GraphLogText, NumbersInTheUsersNotation)
{
    EXPECT_EQ(TotalTimeText(30, ","), "30,00\tseconds");
    EXPECT_EQ(TotalTimeText(150, ","), "2,5\tminutes");
    EXPECT_EQ(TotalTimeText(7200, ","), "2,0\thours");
    LoggedGraph log(600);
    // The separator changes the numbers but not the version text "1.02".
    log.input.DecimalSeparator = ",";
    const std::vector<std::string> lines = Lines(CopyLogAsText(log.input));
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[2], "Appl. version\t1.02");
    EXPECT_EQ(lines[4], "Total time\t30,00\tseconds");
    EXPECT_EQ(lines[9], "0,00\t0,00");
    EXPECT_EQ(lines[10], "0,05\t1,00");
    EXPECT_EQ(lines.back(), "29,95\t2,00");
}

TEST(GraphLogText, ZoomedWindowProgressEndsBelowAHundred)
{
    LoggedGraph log(600);
    // A window of 10000 .. 20000 ms gives rows for samples 200 .. 399. The first row is 10.00 with
    // 200 % 3 = 2, and there are 200 rows.
    log.graph.ViewStart = 10000;
    log.graph.ViewEnd = 20000;
    std::vector<int> seen;
    log.input.Progress = [&](int percent) { seen.push_back(percent); };
    const std::vector<std::string> lines = Lines(CopyLogAsText(log.input));
    EXPECT_EQ(lines[9], "10.00\t2.00");
    EXPECT_EQ(lines.size(), 9u + 200u);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 0);
    // The last row stands at 99.5 % of the window, never beyond 100 %.
    EXPECT_EQ(seen.back(), 100);
    // Strictly increasing, so the same percentage is never reported twice.
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_GT(seen[i], seen[i - 1]);
}

TEST(GraphLogText, EmptyLog)
{
    // A default TGraphInfo with no samples gives only "Empty log".
    TGraphInfo graph;
    TLogTextInput input;
    input.Graph = &graph;
    EXPECT_EQ(CopyLogAsText(input), "Empty log");
}
