// What a polled input cell hands to its channel: the cell rounded, held within
// the channel's scaled range, scaled to the raw value; cells far past the
// range and cells that are not numbers included.
#include "model/Channel.h"
#include "simulator/links/PolledCellValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using namespace vexa;
using namespace vexa::sim;

namespace {

// 0-5000 mV shown as 0-100.
struct TVoltageInput : TChannel {
    // Scaled values are stored times 256, so 100 * 256 is the shown value 100.
    TVoltageInput() : TChannel(ctVIN)
    {
        Min = 0;
        Max = 5000;
        ScaledMin = 0;
        ScaledMax = 100 * 256;
    }
};

// 0-1000 Hz shown as 0-100.
struct TFrequencyInput : TChannel {
    // Min is left as the TChannel constructor sets it; the cases expect a raw 0 at the scaled
    // bottom.
    TFrequencyInput() : TChannel(ctFIN)
    {
        Max = 1000;
        ScaledMin = 0;
        ScaledMax = 100 * 256;
    }
};

// One cell value, with the raw value expected from each of the two channels.
struct TCellCase {
    const char* What;
    double Cell;
    int VoltageRaw;
    int FrequencyRaw;
};

constexpr double Inf = std::numeric_limits<double>::infinity();

// For example, 37.5 rounds to 38, and 38 / 100 of 5000 gives 1900 and of 1000 gives 380. The
// boundary at 8388608 arises because 8388608 * 256 is 2^31, one past the largest int.
const TCellCase CellCases[] = {
    {"within the range, rounded", 37.5, 1900, 380},
    {"the range's top", 100, 5000, 1000},
    {"just past the top", 100.6, 5000, 1000},
    {"the last cell whose scaled value fits an int", 8388607, 5000, 1000},
    {"the first cell whose scaled value overflows an int", 8388608, 5000, 1000},
    {"far past the top", 1e12, 5000, 1000},
    {"infinity", Inf, 5000, 1000},
    {"far below the bottom", -1e12, 0, 0},
    {"minus infinity", -Inf, 0, 0},
    {"not a number", std::nan(""), 0, 0},
    {"back within the range", 50, 2500, 500},
};

} // namespace

TEST(PolledCellValue, VoltageAndFrequencyCellsAreHeldWithinTheChannelsRange)
{
    const TVoltageInput vin;
    const TFrequencyInput fin;
    for (const TCellCase& c : CellCases) {
        // The case's description is attached to any failure inside this loop pass.
        SCOPED_TRACE(c.What);
        EXPECT_EQ(PolledCellValue(vin, ctVIN, c.Cell), std::optional<int>(c.VoltageRaw));
        EXPECT_EQ(PolledCellValue(fin, ctFIN, c.Cell), std::optional<int>(c.FrequencyRaw));
    }
}

// With the scaled ends swapped, a cell above 100 is held at ScaledMin and gives raw Min (0), a
// cell below -100 gives raw Max (5000), and 0, halfway along, gives 2500.
TEST(PolledCellValue, ReversedAndNegativeRangesHoldAsWell)
{
    // 0-5000 mV shown as 100 down to -100.
    TVoltageInput vin;
    vin.ScaledMin = 100 * 256;
    vin.ScaledMax = -100 * 256;
    EXPECT_EQ(PolledCellValue(vin, ctVIN, 1e12), std::optional<int>(0));
    EXPECT_EQ(PolledCellValue(vin, ctVIN, -1e12), std::optional<int>(5000));
    EXPECT_EQ(PolledCellValue(vin, ctVIN, 0), std::optional<int>(2500));
}

TEST(PolledCellValue, DigitalAndDirectionCellsPassWholeAndOtherKindsGetNothing)
{
    // The kind argument, not the channel's own kind, picks the rule: this DIN channel is also
    // passed as DAC, EPOS and EGAS.
    const TChannel channel(ctDIN);
    EXPECT_EQ(PolledCellValue(channel, ctDIN, 1), std::optional<int>(1));
    // Here the cell is rounded without range scaling: -37.5 goes to -38, NaN to 0, and ±1e12 is
    // held at the int limits.
    EXPECT_EQ(PolledCellValue(channel, ctDAC, -37.5), std::optional<int>(-38));
    EXPECT_EQ(PolledCellValue(channel, ctEPOS, std::nan("")), std::optional<int>(0));
    EXPECT_EQ(PolledCellValue(channel, ctDAC, 1e12), std::optional<int>(std::numeric_limits<int>::max()));
    EXPECT_EQ(PolledCellValue(channel, ctDAC, -1e12), std::optional<int>(std::numeric_limits<int>::min()));
    EXPECT_EQ(PolledCellValue(channel, ctEGAS, 5), std::nullopt);
    // A range that would divide by zero.
    TVoltageInput flat;
    // Equal scaled ends make the span zero, and the result is nullopt rather than a division by
    // zero.
    flat.ScaledMax = flat.ScaledMin;
    EXPECT_EQ(PolledCellValue(flat, ctVIN, 5), std::nullopt);
}
