// Which losses of the CAN connection, and which returns, the debug log is
// told of: one loss a minute at most, with the number of those in between;
// the return after a loss noted.
#include "simulator/CanLossNotes.h"

#include <gtest/gtest.h>

namespace vexa::sim {
namespace {

using namespace std::chrono_literals;

TEST(CanLossNotesTest, ALossAMinuteIsNotedWithTheNumberOfThoseLeftOut)
{
    TCanLossNotes notes;
    const TCanLossNotes::Clock::time_point start{};
    int unnoted = -1;
    EXPECT_TRUE(notes.Loss(start, &unnoted));
    EXPECT_EQ(unnoted, 0);
    EXPECT_TRUE(notes.NoteReturn());
    // A bus that takes and drops the simulator every second.
    for (int second = 1; second < 60; ++second) {
        EXPECT_FALSE(notes.Loss(start + std::chrono::seconds(second), &unnoted));
        EXPECT_EQ(unnoted, 0);
        EXPECT_FALSE(notes.NoteReturn());
    }
    EXPECT_TRUE(notes.Loss(start + TCanLossNotes::NotePace, &unnoted));
    EXPECT_EQ(unnoted, 59);
    EXPECT_TRUE(notes.NoteReturn());
    // A minute from that one; none left out since.
    EXPECT_FALSE(notes.Loss(start + TCanLossNotes::NotePace + 59s, &unnoted));
    EXPECT_TRUE(notes.Loss(start + 2 * TCanLossNotes::NotePace, &unnoted));
    EXPECT_EQ(unnoted, 1);
    EXPECT_TRUE(notes.Loss(start + 4 * TCanLossNotes::NotePace, &unnoted));
    EXPECT_EQ(unnoted, 0);
}

} // namespace
} // namespace vexa::sim
