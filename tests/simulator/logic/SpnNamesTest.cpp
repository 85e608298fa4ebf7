// The SPN names the engine diagnostics window lists: the shipped table of the
// standard's parameter names, the source addresses and "Unassigned".
#include "simulator/SpnNames.h"

#include <gtest/gtest.h>

#include <string>

namespace vexa::sim {
namespace {

// The table's size is pinned as a single count, so adding or dropping any named entry shows up
// here before any single name is checked.
TEST(ShippedSpnNames, HoldsEveryNamedSpnOfTheTable)
{
    // The table names 1,389 of the SPNs 16-1709.
    EXPECT_EQ(TSpnNames::Shipped().Count(), size_t(1389));
}

// The cases sit on each border: 15 and 16 around the table's first entry, 17 as a gap inside it,
// 1709 and 1710 at its end, 1999 and 2000 where source addresses begin (SPN 2000+n reads "Source
// address #n", e.g. 2005 gives #5), and 2255 and 2256 at their end.
TEST(ShippedSpnNames, NamesAsTheDiagnosticsWindowShowsThem)
{
    const struct {
        unsigned spn;
        const char* name;
    } cases[] = {
        {0, "Unassigned"},
        {15, "Unassigned"},
        {16, "Engine Fuel Filter (suction side) Differential Pressure"},
        {17, "Unassigned"},
        {18, "Extended Range Fuel Pressure"},
        {91, "Accelerator Pedal Position"},
        {110, "Engine Coolant Temperature"},
        {190, "Engine Speed"},
        {512, "Driver's Demand Engine - Percent Torque"},
        {1709, "Transmission Controller Power Relay"},
        {1710, "Unassigned"},
        {1999, "Unassigned"},
        {2000, "Source address #0"},
        {2005, "Source address #5"},
        {2255, "Source address #255"},
        {2256, "Unassigned"},
        {524287, "Unassigned"},
    };
    // The streamed SPN names the failing case, since all cases share one assertion.
    for (const auto& c : cases)
        EXPECT_EQ(TSpnNames::Shipped().GetSpnName(c.spn), c.name) << "SPN " << c.spn;
}

TEST(SpnNamesText, TakesOnlyWellFormedLinesUpToTheSourceAddresses)
{
    // Of these lines only "16" and "30" count: the carriage return before the newline is dropped,
    // and the empty line, the line without a tab, the non-numeric SPN, the line past the
    // source-address range and the line with an empty name are skipped. The last line is taken
    // without a trailing newline.
    const TSpnNames names("16\tFirst\r\n\nno tab\nx7\tNot a number\n2300\tBeyond\n20\t\n30\tLast");
    EXPECT_EQ(names.Count(), size_t(2));
    EXPECT_EQ(names.GetSpnName(16), "First");
    EXPECT_EQ(names.GetSpnName(30), "Last");
    // A number whose line was skipped for its empty name falls back to "Unassigned", like one
    // never listed.
    EXPECT_EQ(names.GetSpnName(20), "Unassigned");
    EXPECT_EQ(names.GetSpnName(2300), "Unassigned");
}

} // namespace
} // namespace vexa::sim
