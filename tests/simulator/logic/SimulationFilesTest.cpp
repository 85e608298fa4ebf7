// What the simulator's open command makes of a file name and an application.
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/Exceptions.h"
#include "model/ModuleTypes.h"
#include "simulator/SimulationFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace vexa;
using namespace vexa::sim;

// Only .idt and .ist are accepted, in any letter case; any other name throws EFileError.
TEST(SimulationFiles, TheExtensionDecidesTheKind)
{
    EXPECT_EQ(SimFileKindOf("/home/u/Crane.idt"), TSimFileKind::Application);
    EXPECT_EQ(SimFileKindOf("/home/u/Crane.IDT"), TSimFileKind::Application);
    EXPECT_EQ(SimFileKindOf("/home/u/crane.ist"), TSimFileKind::Simulation);
    EXPECT_EQ(SimFileKindOf("/home/u/CRANE.IST"), TSimFileKind::Simulation);
    for (const char* name : {"/home/u/errors.ide", "/home/u/crane.vxt", "/home/u/noextension"}) {
        try {
            SimFileKindOf(name);
            ADD_FAILURE() << name << " accepted";
        } catch (const EFileError& error) {
            const std::string extension = std::filesystem::path(name).extension().string();
            // The expected message quotes the extension as std::filesystem gives it for the same
            // name, dot included.
            EXPECT_EQ(std::string(error.what()), "Unknown file type: '" + extension + "'");
        }
    }
}

TEST(SimulationFiles, ThePanelOfEachModule)
{
    struct Case {
        uint8_t type;
        uint8_t number;
        bool simulated;
        uint8_t panelType;
        uint8_t panelNumber;
    };
    // Most simulated modules keep their own panel type and number, but HZ2 number 0 is shown on
    // GJF2 panel 10; HVQ, HVB and WYK2 get no panel.
    const Case cases[] = {
        {mtGJA, 0, true, mtGJA, 0},     {mtGJE, 3, true, mtGJE, 3},   {mtNuv, 1, true, mtNuv, 1},
        {mtGJA2, 2, true, mtGJA2, 2},   {mtGJH, 0, true, mtGJH, 0},   {mtWYK8, 0, true, mtWYK8, 0},
        {mtGJF2, 3, true, mtGJF2, 3},   {mtHZ2, 0, true, mtGJF2, 10}, {mtHVQ, 0, false, 0, 0},
        {mtHVB, 0, false, 0, 0},        {mtWYK2, 0, false, 0, 0},
        // Numbers beyond the tables get nothing.
        {mtGJA, 4, false, 0, 0},        {mtGJE, 200, false, 0, 0},    {mtHZ2, 2, false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto simulated = SimulatedModuleOf(c.type, c.number);
        ASSERT_EQ(simulated.has_value(), c.simulated) << int(c.type) << " " << int(c.number);
        if (!simulated)
            continue;
        EXPECT_EQ(simulated->PanelType, c.panelType);
        EXPECT_EQ(simulated->Number, c.panelNumber);
        // Every panel that comes back must index within the lookup table.
        EXPECT_LT(PanelLookupIndex(simulated->PanelType, simulated->Number), PanelLookupSize);
    }
}

TEST(SimulationFiles, SimulatedValuesStartAgain)
{
    TApplInfo appl;
    appl.AddModule(MakeModuleId(mtGJE, 0));
    // Both measured fields are set to nonzero values first, so a reset can be seen.
    const auto add = [&](TChannelType kind, unsigned number) {
        auto channel = std::make_unique<TChannel>(kind);
        channel->ModuleType = mtGJE;
        channel->Number = uint8_t(number);
        channel->MeasuredInt = 7;
        channel->MeasuredValue = 700;
        return appl.AddChannel(std::move(channel));
    };
    TChannel* vin = add(ctVIN, 0);
    vin->ErrorValue = 1234;
    TChannel* din = add(ctDIN, 0);
    TChannel* dout = add(ctDOUT, 0);
    // The reset gives an input its ErrorValue (VIN back to 1234) or 0 (DIN), and leaves the DOUT
    // output at 7.
    ResetSimulatedValues(appl);
    EXPECT_EQ(vin->MeasuredValue, 1234);
    EXPECT_EQ(din->MeasuredInt, 0);
    EXPECT_EQ(dout->MeasuredInt, 7);
}
