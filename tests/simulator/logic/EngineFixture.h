#pragma once
// The simulation engine on its receive thread, against a master on the
// virtual bus of this test program; the modules' events are recorded as the
// window would get them (queued to this thread).

#include "CanMaster.h"
#include "CanMasterModels.h"
#include "TestBusJoin.h"
#include "simulator/ThreadCAN.h"
#include "simulator/engine/VEXAsystem.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace vexa::sim {

using Clock = std::chrono::steady_clock;
using test::TCanMaster;
using test::TPeerFrame;

// Lets queued signals arrive until `done` or `ms` passed.
template <typename Pred>
bool ProcessEventsUntil(Pred done, int ms)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (Clock::now() >= deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline void Settle(int ms) { ProcessEventsUntil([] { return false; }, ms); }

// One event of a module as the window gets it.
struct TModuleEvent {
    enum What { Change, Integrate, Timeout } what;
    int kind;
    int index;
    int value;
    bool operator==(const TModuleEvent&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TModuleEvent& event)
{
    static const char* names[] = {"Change", "Integrate", "Timeout"};
    return out << names[event.what] << "(" << event.kind << ", " << event.index << ", " << event.value << ")";
}

inline TModuleEvent ChangeOf(TChannelType kind, int index, int value) { return {TModuleEvent::Change, kind, index, value}; }
inline TModuleEvent IntegrateOf(TChannelType kind, int index, int value) { return {TModuleEvent::Integrate, kind, index, value}; }
inline TModuleEvent TimeoutOf(bool timeout) { return {TModuleEvent::Timeout, -1, -1, timeout ? 1 : 0}; }

struct TEventRecorder {
    void Watch(TVEXAExpansion* expansion)
    {
        QObject::connect(expansion, &TVEXAExpansion::OnOutputChange, &context,
                         [this](TChannelType kind, quint8 index, int value) { events.push_back(ChangeOf(kind, index, value)); });
        QObject::connect(expansion, &TVEXAExpansion::OnIntegrate, &context,
                         [this](TChannelType kind, quint8 index, int value) { events.push_back(IntegrateOf(kind, index, value)); });
        QObject::connect(expansion, &TVEXAExpansion::OnTimeout, &context,
                         [this](TModuleId, bool timeout) { events.push_back(TimeoutOf(timeout)); });
    }
    QObject context;
    std::vector<TModuleEvent> events;
};

class EngineTest : public testing::Test {
protected:
    void SetUp() override
    {
        master = std::make_unique<TCanMaster>(test::TestBusUrl());
        ASSERT_TRUE(master->Connected());
        ASSERT_EQ(can.Configure(test::TestBusConfig()), TCanStatus::Ok);
        ASSERT_EQ(can.Open(), TCanStatus::Ok) << can.LastError().toStdString();
        ASSERT_TRUE(master->Peer().AwaitJoined([this] { test::WriteJoinProbe(can); }));
        engine = std::make_unique<TVEXAsystem>(can);
        thread = std::make_unique<TThreadCAN>(can);
        thread->SetRouting([this](const CanRxFrame& frame) { engine->DispatchFrame(frame); });
        thread->SetTimers([this](Clock::time_point now) { return engine->CheckWatchdogs(now); });
    }

    void TearDown() override
    {
        if (thread) {
            thread->Terminate();
            thread->Resume();
            thread->wait();
        }
    }

    // Creates (with the thread paused), watches and enables a module.
    TVEXAExpansion* Add(uint8_t moduleType, uint8_t address, bool enable = true)
    {
        thread->Pause();
        TVEXAExpansion* expansion = engine->CreateExpansion(MakeModuleId(moduleType, address));
        thread->Resume();
        if (expansion) {
            recorder.Watch(expansion);
            if (enable)
                expansion->SetEnabled(true);
        }
        return expansion;
    }

    void Start() { thread->StartRun(); }

    // Sends the network command and returns the frames with identifier `id`
    // that came within `ms` after it.
    std::vector<TPeerFrame> CommandAnswers(uint8_t node, uint8_t code, uint32_t id, size_t expected, int ms = 1000)
    {
        const size_t from = master->Mark();
        master->NetworkCommand(node, code);
        AwaitCount(id, expected, from, ms);
        return master->Answers(id, from);
    }

    // A frame of the master's (configuration, output or command).
    void Send(const test::TMasterFrame& frame) { master->SendFrame(frame.first, frame.second); }

    // Sends the frame and returns the frames with identifier `id` that came
    // within `ms` after it.
    std::vector<TPeerFrame> Answers(const test::TMasterFrame& frame, uint32_t id, size_t expected, int ms = 1000)
    {
        const size_t from = master->Mark();
        Send(frame);
        AwaitCount(id, expected, from, ms);
        return master->Answers(id, from);
    }

    void AwaitCount(uint32_t id, size_t expected, size_t from, int ms = 1000)
    {
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        while (master->Answers(id, from).size() < expected && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    std::unique_ptr<TCanMaster> master;
    TCanInterface can;
    std::unique_ptr<TVEXAsystem> engine;
    std::unique_ptr<TThreadCAN> thread;
    TEventRecorder recorder;
};

// The 10-bit value n of a stream that starts at byte `first` of the frame.
inline uint32_t TenBitValue(const QByteArray& data, int first, int n)
{
    uint32_t value = 0;
    for (int bit = 10 * n; bit < 10 * n + 10; ++bit) {
        const int byte = first + bit / 8;
        const bool set = byte < data.size() && (static_cast<uint8_t>(data[byte]) & (0x80 >> (bit % 8)));
        value = value << 1 | (set ? 1u : 0u);
    }
    return value;
}

// The `width`-bit value from bit position `start` (0 = the most significant
// bit of byte 0).
inline uint32_t BitsValue(const QByteArray& data, int start, int width)
{
    uint32_t value = 0;
    for (int bit = start; bit < start + width; ++bit) {
        const int byte = bit / 8;
        const bool set = byte < data.size() && (static_cast<uint8_t>(data[byte]) & (0x80 >> (bit % 8)));
        value = value << 1 | (set ? 1u : 0u);
    }
    return value;
}

inline uint8_t ByteOf(const TPeerFrame& frame, int index) { return static_cast<uint8_t>(frame.data[index]); }

inline QByteArray Hex(const char* text) { return QByteArray::fromHex(text); }

} // namespace vexa::sim
