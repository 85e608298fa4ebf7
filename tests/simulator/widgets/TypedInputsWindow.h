#pragma once
// What the main-window tests of typed values share: input channels with a
// scaled range, the window on the test bus with an application open, and the
// count a simulated GJA sends for one of its voltage inputs when the master
// on the test bus asks for its inputs.

#include "CanMaster.h"
#include "PanelBus.h"
#include "WaitUntil.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/Identities.h"
#include "simulator/MainWindow.h"

#include "SimWindowTestSupport.h"

#include <QtTest>

#include <memory>

namespace vexa::test {

// A channel named "Input" of scaled range ScaledMin to ScaledMax (whole units).
inline TChannel* AddScaledChannel(TApplInfo& appl, TChannelType kind, uint8_t type, uint8_t module, uint8_t number,
                                  int32_t scaledMin, int32_t scaledMax)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->SetId(MakeChannelId(kind, type, module, number));
    channel->Name1 = "Input";
    channel->ScaledMin = scaledMin * 256;
    channel->ScaledMax = scaledMax * 256;
    return appl.AddChannel(std::move(channel));
}

// A new main window on the test bus with the file open, shown and active.
inline void ShowWindowWith(std::unique_ptr<sim::TMainWindow>& window, const QString& file)
{
    UseBus(TestBusUrl());
    window = std::make_unique<sim::TMainWindow>();
    window->StartCanThread();
    QVERIFY(window->OpenSimulationFile(file, false));
    window->resize(1400, 900);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

// The 10-bit count GJA number `gja` sends for voltage input n at the master's
// next input command (its network command 5 to node 10); 0xFFFF when its two
// input frames do not come.
inline uint32_t GjaVoltageCount(TCanMaster& master, uint8_t gja, int n)
{
    constexpr uint8_t inputsNode = 10;
    constexpr uint8_t inputsCode = 5;
    const uint32_t inputFrames = 103 + 10 * uint32_t(gja);
    const size_t from = master.Mark();
    master.NetworkCommand(inputsNode, inputsCode);
    WaitUntil([&] { return master.Answers(inputFrames, from).size() >= 2; });
    const auto frames = master.Answers(inputFrames, from);
    return frames.size() < 2 ? 0xFFFF : GjaTenBitValue(frames[size_t(n / 4)].data, n % 4);
}

} // namespace vexa::test
