// vexa_sim_demo_files: writes two files for trying the simulator by hand and
// for the pictures of its manual:
//
//   vexa_sim_demo_files FOLDER
//
// FOLDER/gateway.idt   a crane: an HVQ master, a GJA (boom) and a GJF2 (engine
//                      gateway) whose J1939 inputs and outputs give it a J1939
//                      device panel in the simulator;
// FOLDER/crane-run.idl a graph log of the same application, 200 samples 50 ms
//                      apart, of the GJA's voltage and frequency inputs and the
//                      GJF2's pedal, to replay, in the tool's default look,
//                      recorded on a fixed morning (the same file every time).
//
// Both pass the application check, so the tool offers to send them.

#include "J1939Signal.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/DateTime.h"
#include "model/GraphInfo.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/Version.h"
#include "tool/graph/GraphSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>

namespace {

using namespace vexa;
using test::J1939Signal;

constexpr int32_t LoggedSamples = 200;
constexpr uint16_t LogIntervalMs = 50;
constexpr uint8_t GjaNumber = 0;
constexpr uint8_t Gjf2Number = 1;
// When the run was recorded: its printout and the graph's readout show it.
constexpr TDateTimeParts RunStart{2024, 5, 14, 9, 30, 0, 0};

TChannel* AddChannel(TApplInfo& appl, TChannelType kind, uint8_t type, uint8_t module, uint8_t number,
                     const std::string& name, const std::string& unit = {})
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->SetId(MakeChannelId(kind, type, module, number));
    channel->Name1 = name;
    channel->Name2 = name;
    channel->Unit1 = unit;
    channel->Unit2 = unit;
    TChannel* added = channel.get();
    appl.AddChannel(std::move(channel));
    return added;
}

// A channel's scaled range, in its unit (whole numbers).
void Scale(TChannel& channel, int32_t low, int32_t high)
{
    channel.ScaledMin = low * 256;
    channel.ScaledMax = high * 256;
}

// A J1939 state bit pair at bit `bit` (1-64) of a parameter group.
void J1939State(TChannel& channel, uint32_t pgn, uint32_t bit)
{
    channel.SetJ1939Priority(6);
    channel.SetJ1939PGN(pgn);
    channel.J1939StdFormat = false;
    channel.DataOffsetBits = bit;
    channel.DataLengthBits = 2;
}

void FillGateway(TApplInfo& appl)
{
    appl.SetDescription("Crane with gateway");
    appl.Version.SetVersion(1, 2);
    TModule* master = appl.AddModule(MakeModuleId(mtHVQ, 0));
    master->Name1 = "Crane";
    appl.AddModule(MakeModuleId(mtGJA, GjaNumber))->Name1 = "Boom";
    appl.AddModule(MakeModuleId(mtGJF2, Gjf2Number))->Name1 = "Engine gateway";

    Scale(*AddChannel(appl, ctVIN, mtGJA, GjaNumber, 0, "Boom angle", "deg"), 0, 90);
    Scale(*AddChannel(appl, ctVIN, mtGJA, GjaNumber, 1, "Jib angle", "deg"), -30, 60);
    Scale(*AddChannel(appl, ctVIN, mtGJA, GjaNumber, 2, "Slew pressure", "bar"), 0, 250);
    TChannel* winch = AddChannel(appl, ctFIN, mtGJA, GjaNumber, 0, "Winch speed", "rpm");
    winch->Max = 1000;
    Scale(*winch, 0, 3000);
    AddChannel(appl, ctCOUT, mtGJA, GjaNumber, 0, "Boom up");
    AddChannel(appl, ctCOUT, mtGJA, GjaNumber, 1, "Boom down");
    AddChannel(appl, ctDOUT, mtGJA, GjaNumber, 0, "Work light");

    Scale(*AddChannel(appl, ctVIN, mtGJF2, Gjf2Number, 1, "Hand throttle", "%"), 0, 100);
    AddChannel(appl, ctDOUT, mtGJF2, Gjf2Number, 0, "Starter");

    TChannel* speed = AddChannel(appl, ctJAIN, mtGJF2, Gjf2Number, 0, "Engine speed", "rpm");
    J1939Signal(*speed, 61444, 3, 4, 2, 64255);
    Scale(*speed, 0, 8031);
    TChannel* coolant = AddChannel(appl, ctJAIN, mtGJF2, Gjf2Number, 1, "Coolant temperature", "C");
    J1939Signal(*coolant, 65262, 6, 1, 1, 250);
    Scale(*coolant, -40, 210);
    TChannel* oil = AddChannel(appl, ctJAIN, mtGJF2, Gjf2Number, 2, "Oil pressure", "kPa");
    J1939Signal(*oil, 65263, 6, 4, 1, 250);
    Scale(*oil, 0, 1000);
    TChannel* fuel = AddChannel(appl, ctJAIN, mtGJF2, Gjf2Number, 3, "Fuel level", "%");
    J1939Signal(*fuel, 65276, 6, 2, 1, 250);
    Scale(*fuel, 0, 100);
    J1939State(*AddChannel(appl, ctJDIN, mtGJF2, Gjf2Number, 0, "Water in fuel"), 65279, 1);
    J1939State(*AddChannel(appl, ctJDIN, mtGJF2, Gjf2Number, 1, "Engine running"), 64932, 5);
    J1939State(*AddChannel(appl, ctJDOUT, mtGJF2, Gjf2Number, 0, "Engine stop request"), 65280, 1);
    J1939State(*AddChannel(appl, ctJDOUT, mtGJF2, Gjf2Number, 1, "Preheat request"), 65280, 3);
    // The requested speed and the torque limit travel in the engine gas's
    // parameter group (torque/speed control), so all three go at one rate:
    // the master's system cycle.
    const uint32_t rate = master->CycleTime;
    TChannel* gas = AddChannel(appl, ctJGAS, mtGJF2, Gjf2Number, 0, "Engine gas", "%");
    gas->TxRate = rate;
    TChannel* requested = AddChannel(appl, ctJAOUT, mtGJF2, Gjf2Number, 0, "Requested speed", "rpm");
    J1939Signal(*requested, 0, 3, 2, 2, 64255);
    requested->TxRate = rate;
    Scale(*requested, 0, 8031);
    TChannel* torque = AddChannel(appl, ctJAOUT, mtGJF2, Gjf2Number, 1, "Torque limit", "%");
    J1939Signal(*torque, 0, 3, 4, 1, 250);
    torque->TxRate = rate;
    Scale(*torque, 0, 100);
}

// The logged channels and their courses over the run (in their units).
double LoggedValue(int slot, int32_t sample)
{
    const double t = double(sample) / double(LoggedSamples - 1);
    const double wave = std::sin(2 * std::numbers::pi * t);
    switch (slot) {
    case 0: // boom angle: raised and lowered again
        return 10 + 60 * std::sin(std::numbers::pi * t);
    case 1: // jib angle
        return 15 + 25 * wave;
    case 2: // slew pressure: two pulls
        return 40 + 120 * std::abs(std::sin(2 * std::numbers::pi * t));
    case 3: // winch speed
        return t < 0.5 ? 0 : 2400 * (t - 0.5) * 2;
    default: // hand throttle
        return 30 + 20 * t;
    }
}

// The graph's look of a first start of the tool (the defaults of its "Graph"
// settings), so the log opens as a user's own log would.
void GiveDefaultLook(TGraphInfo& log)
{
    log.ShowGrid = DefaultShowGrid;
    log.BackgroundColor = DefaultBackgroundColor;
    log.GridColor = DefaultGridColor;
    log.LineWidth = DefaultLineWidth;
    log.ActiveLineWidth = DefaultActiveLineWidth;
    std::copy(std::begin(DefaultSlotColors), std::end(DefaultSlotColors), log.ChannelColors.begin());
}

void WriteRun(TApplInfo& appl, const std::string& fileName)
{
    TGraphInfo log;
    log.ApplInfo = &appl;
    appl.ClearMeasuredChannels();
    const TChannelId logged[] = {
        MakeChannelId(ctVIN, mtGJA, GjaNumber, 0), MakeChannelId(ctVIN, mtGJA, GjaNumber, 1),
        MakeChannelId(ctVIN, mtGJA, GjaNumber, 2), MakeChannelId(ctFIN, mtGJA, GjaNumber, 0),
        MakeChannelId(ctVIN, mtGJF2, Gjf2Number, 1),
    };
    for (const TChannelId id : logged)
        appl.AddMeasuredChannel(appl.FindChannel(id));
    log.ChannelCount = int32_t(std::size(logged));
    for (int slot = 0; slot < log.ChannelCount; ++slot) {
        TChannel* channel = appl.MeasuredChannels()[size_t(slot)];
        log.Channels[size_t(slot)] = channel;
        int source = 0;
        while (logged[source] != channel->GetId())
            ++source;
        for (int32_t i = 0; i < LoggedSamples; ++i)
            log.Samples[size_t(slot)].Put(i, float(LoggedValue(source, i)));
    }
    log.Title = "Crane run";
    GiveDefaultLook(log);
    SampleInterval = LogIntervalMs;
    log.FinishLog(LoggedSamples - 1);
    log.StartTime = EncodeDateTime(RunStart);
    log.SaveToFile(fileName);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    try {
        TApplInfo appl;
        FillGateway(appl);
        appl.SaveToFile((folder / "gateway.idt").string());
        std::filesystem::remove(folder / "gateway.id%");
        WriteRun(appl, (folder / "crane-run.idl").string());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", folder.string().c_str(), e.what());
        return 1;
    }
    return 0;
}
