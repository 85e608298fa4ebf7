#pragma once
// The simulation engine on its receive thread and a master on the virtual
// bus of this test program, for panels wired to simulated modules.

#include "CanBusPeer.h"
#include "CanMaster.h"
#include "TestBusJoin.h"
#include "WaitUntil.h"
#include "platform/can/CanConfig.h"
#include "platform/can/CanInterface.h"
#include "simulator/ThreadCAN.h"
#include "simulator/engine/VEXAsystem.h"
#include "simulator/panels/ModulePanel.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

namespace vexa::test {

using sim::TModulePanel;
using sim::TThreadCAN;
using sim::TVEXAExpansion;
using sim::TVEXAsystem;

class TPanelBus {
public:
    TPanelBus() : master(std::make_unique<TCanMaster>(TestBusUrl()))
    {
        if (!master->Connected() || !OpenOnTestBus(can))
            throw std::runtime_error("virtual bus not available");
        if (!master->Peer().AwaitJoined([this] { WriteJoinProbe(can); }))
            throw std::runtime_error("master did not join");
        engine = std::make_unique<TVEXAsystem>(can);
        thread = std::make_unique<TThreadCAN>(can);
        thread->SetRouting([this](const CanRxFrame& frame) {
            engine->DispatchFrame(frame);
            ++taken_;
        });
        thread->SetTimers([this](std::chrono::steady_clock::time_point now) { return engine->CheckWatchdogs(now); });
        thread->StartRun();
    }

    ~TPanelBus()
    {
        thread->Terminate();
        thread->Resume();
        thread->wait();
    }

    // Creates the panel's module and wires the two as the main window does.
    TVEXAExpansion* Wire(TModulePanel& panel)
    {
        thread->Pause();
        engine->DestroyExpansion(panel.ModuleId());
        TVEXAExpansion* module = engine->CreateExpansion(panel.ModuleId());
        thread->Resume();
        if (!module)
            return nullptr;
        panel.SetOnInputChange([module](TChannelType kind, int index, int value, uint32_t field) {
            module->SetInput(kind, index, value, field);
        });
        panel.SetOnErrorFlag([module](TChannelType kind, int index, uint8_t on, uint8_t flag) {
            module->SetErrorFlag(kind, index, on, flag);
        });
        panel.SetOnPowerChange([module](bool on) { module->SetEnabled(on); });
        QObject::connect(module, &TVEXAExpansion::OnOutputChange, &panel,
                         [&panel](TChannelType kind, quint8 index, int value) { panel.OutputChange(kind, index, value); },
                         Qt::DirectConnection);
        panel.SetPower(true);
        return module;
    }

    // Answers to a network command: the frames with identifier `id`, once
    // `expected` of them came and the engine is done with the command.
    std::vector<TPeerFrame> CommandAnswers(uint8_t node, uint8_t code, uint32_t id, size_t expected)
    {
        // A module's input frames are at least 20 ms apart: the command comes
        // that long after the engine was done with the one before.
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        const size_t from = master->Mark();
        const size_t takenFrom = taken_;
        master->NetworkCommand(node, code);
        WaitUntil([&] { return master->Answers(id, from).size() >= expected; });
        WaitUntil([&] { return taken_ > takenFrom; });
        return master->Answers(id, from);
    }

    std::unique_ptr<TCanMaster> master;
    TCanInterface can;
    std::unique_ptr<TVEXAsystem> engine;
    std::unique_ptr<TThreadCAN> thread;

private:
    // The frames the engine has taken (only the master sends any).
    std::atomic<size_t> taken_{0};
};

// The 10-bit value n of the stream that starts at byte 3 of a GJA input frame.
inline uint32_t GjaTenBitValue(const QByteArray& data, int n)
{
    uint32_t value = 0;
    for (int bit = 10 * n; bit < 10 * n + 10; ++bit) {
        const int byte = 3 + bit / 8;
        const bool set = byte < data.size() && (static_cast<uint8_t>(data[byte]) & (0x80 >> (bit % 8)));
        value = value << 1 | (set ? 1u : 0u);
    }
    return value;
}

} // namespace vexa::test
