#pragma once
// One input of the CAN-engine fuzz target: the bytes are frames from the bus
// for the simulation engine holding a small application (a module of every
// simulated type, an HZ2 master's own inputs and outputs beyond the table),
// all enabled and reporting. A frame is 3 bytes and its data: the 11-bit
// identifier (little-endian), a byte whose low nibble gives the length (0-8,
// taken modulo 9), bit 4 a remote frame and the top 3 bits the time since the
// frame before (in 5 ms steps); then as many data bytes as the length says. The
// watchdogs are checked at every frame's time. Every output a module reports
// must stay in range: an index the module has, a current within +-2501 (13 bits
// at 2500 / 4095), a duty cycle within +-100, digital states and alarms a byte.
// Anything else (a sanitizer report, an output out of range) is a finding.
// Shared by the libFuzzer target and the corpus replay test.

#include "model/ChannelKinds.h"
#include "model/Identities.h"
#include "model/ModuleTypes.h"
#include "platform/can/CanInterface.h"
#include "simulator/engine/VEXAsystem.h"

#include <QCoreApplication>
#include <QObject>

#include <cstdlib>
#include <vector>

namespace vexafuzz {

inline void CheckOutput(const vexa::sim::TVEXAExpansion& module, vexa::TChannelType kind, int index, int value)
{
    using namespace vexa;
    bool inRange = index >= 0;
    switch (kind) {
    case ctCOUT:
        inRange = inRange && index < module.CurrentOutputCount() && value >= -2501 && value <= 2501;
        break;
    case ctPWM:
        inRange = inRange && index < module.PwmOutputCount() && value >= -100 && value <= 100;
        break;
    case ctDOUT:
        inRange = inRange && index < 8 && value >= 0 && value <= 0xFF;
        break;
    case ctALRM:
        inRange = inRange && value >= 0 && value <= 0xFF;
        break;
    case ctEGAS:
        inRange = inRange && value >= 0 && value <= 0xFFFF;
        break;
    case ctJGAS:
        inRange = inRange && value >= 0 && value <= 0x1FFF;
        break;
    default:
        break;
    }
    if (!inRange)
        std::abort();
}

// Returns how many outputs the modules reported.
inline int FuzzCanEngine(const uint8_t* data, size_t size)
{
    using namespace vexa;
    using namespace vexa::sim;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "vexa_fuzz";
        static char* argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
    }
    // Never opened: what the modules answer goes nowhere.
    static TCanInterface can;
    TVEXAsystem engine(can);
    int reported = 0;
    const std::vector<TModuleId> modules = {
        MakeModuleId(mtGJA, 0), MakeModuleId(mtGJE, 1), MakeModuleId(mtNuv, 0),  MakeModuleId(mtGJA2, 2),
        MakeModuleId(mtGJH, 0), MakeModuleId(mtWYK8, 0), MakeModuleId(mtGJF2, 3), MakeModuleId(mtGJF2, 10),
    };
    for (TModuleId id : modules) {
        TVEXAExpansion* module = engine.CreateExpansion(id);
        if (!module)
            continue;
        auto check = [module, &reported](TChannelType kind, quint8 index, int value) {
            CheckOutput(*module, kind, index, value);
            ++reported;
        };
        QObject::connect(module, &TVEXAExpansion::OnOutputChange, module, check, Qt::DirectConnection);
        QObject::connect(module, &TVEXAExpansion::OnIntegrate, module, check, Qt::DirectConnection);
        module->SetIntegrating(ctCOUT, 0, true);
        module->SetIntegrating(ctDOUT, 1, true);
        module->SetEnabled(true);
    }

    WatchdogClock::time_point now{};
    uint64_t stamp = 0;
    size_t at = 0;
    while (at + 3 <= size) {
        CanRxFrame frame;
        frame.ArbitrationId = (data[at] | data[at + 1] << 8) & 0x7FF;
        const uint8_t shape = data[at + 2];
        at += 3;
        frame.DataLength = static_cast<uint8_t>((shape & 0x0F) % 9);
        frame.FrameType = (shape & 0x10) ? CanRemoteFrameType : CanDataFrameType;
        const uint64_t step = uint64_t(shape >> 5) * 50000;
        stamp += step;
        now += std::chrono::microseconds(step / 10);
        frame.Timestamp = stamp;
        for (size_t i = 0; i < frame.DataLength && at < size; ++i)
            frame.Data[i] = data[at++];
        engine.DispatchFrame(frame);
        engine.CheckWatchdogs(now);
    }
    return reported;
}

} // namespace vexafuzz
