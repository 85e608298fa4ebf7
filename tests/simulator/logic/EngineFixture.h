#pragma once
// The simulation engine on its receive thread, against a master on the
// virtual bus of this test program; the modules' events are recorded as the
// window would get them (queued to this thread).

#include "CanMaster.h"
#include "CanMasterModels.h"
#include "TestBusJoin.h"
#include "WaitUntil.h"
#include "simulator/ThreadCAN.h"
#include "simulator/engine/VEXAsystem.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vexa::sim {

using Clock = std::chrono::steady_clock;
using test::TCanMaster;
using test::TPeerFrame;
using test::ProcessEventsUntil;
using test::WaitUntil;

// Lets the queued signals of the receive thread arrive for `ms`: for a time
// the test is about (a watchdog's silence, the pace of a master).
inline void Settle(int ms) { ProcessEventsUntil([] { return false; }, ms); }

// The events the receive thread raised while handling the frames it has taken
// so far: they were queued before the frames were noted as taken.
inline void DeliverQueuedEvents() { QCoreApplication::processEvents(); }

// A module's input frames of one kind are at least 20 ms apart; a command
// this much after the engine has taken the one before is due.
inline constexpr auto InputSpacing = std::chrono::milliseconds(InputFrameSpacing / 10000 + 5);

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
        thread->SetRouting([this](const CanRxFrame& frame) {
            engine->DispatchFrame(frame);
            NoteTaken(frame);
        });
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
    // that came after it: once `expected` of them came (or `ms` passed) and the
    // engine is done with the command, so that the module's pacing runs from
    // the frames it sent.
    std::vector<TPeerFrame> CommandAnswers(uint8_t node, uint8_t code, uint32_t id, size_t expected,
                                           int ms = test::EventWaitMs)
    {
        return Answers(test::NetworkCommandFrame(node, code), id, expected, ms);
    }

    // A frame of the master's (configuration, output or command).
    void Send(const test::TMasterFrame& frame) { master->SendFrame(frame.first, frame.second); }

    // Sends the frame and waits until the engine has taken it: what it changes
    // in a module is then done, and the events it raised are queued.
    void SendTaken(const test::TMasterFrame& frame)
    {
        const size_t from = TakenCount();
        Send(frame);
        AwaitTaken(frame, from);
    }

    // Sends the frame and returns the frames with identifier `id` that came
    // after it, as CommandAnswers does.
    std::vector<TPeerFrame> Answers(const test::TMasterFrame& frame, uint32_t id, size_t expected,
                                    int ms = test::EventWaitMs)
    {
        const size_t from = master->Mark();
        const size_t takenFrom = TakenCount();
        Send(frame);
        AwaitCount(id, expected, from, ms);
        AwaitTaken(frame, takenFrom);
        return master->Answers(id, from);
    }

    void AwaitCount(uint32_t id, size_t expected, size_t from, int ms = test::EventWaitMs)
    {
        WaitUntil([&] { return master->Answers(id, from).size() >= expected; }, ms);
    }

    // The number of frames the engine has taken so far.
    size_t TakenCount() const
    {
        std::lock_guard<std::mutex> lock(takenMutex_);
        return taken_.size();
    }

    // When the engine took each frame from the `from`th on.
    std::vector<Clock::time_point> TakenTimes(size_t from) const
    {
        std::lock_guard<std::mutex> lock(takenMutex_);
        std::vector<Clock::time_point> times;
        for (size_t i = from; i < takenAt_.size(); ++i)
            times.push_back(takenAt_[i]);
        return times;
    }

    // Waits until the engine has taken `count` frames after the `from`th.
    void AwaitTakenCount(size_t from, size_t count)
    {
        if (!WaitUntil([&] { return TakenCount() >= from + count; }))
            ADD_FAILURE() << "the engine did not take " << count << " frames within " << test::EventWaitMs << " ms";
    }

    // Waits until the engine has taken `frame`, sent after it had taken `from` frames.
    void AwaitTaken(const test::TMasterFrame& frame, size_t from)
    {
        const bool taken = WaitUntil([&] {
            std::lock_guard<std::mutex> lock(takenMutex_);
            for (size_t i = from; i < taken_.size(); ++i)
                if (taken_[i] == frame)
                    return true;
            return false;
        });
        if (!taken)
            ADD_FAILURE() << "the engine did not take frame " << frame.first << " within " << test::EventWaitMs
                          << " ms";
    }

    std::unique_ptr<TCanMaster> master;
    TCanInterface can;
    std::unique_ptr<TVEXAsystem> engine;
    std::unique_ptr<TThreadCAN> thread;
    TEventRecorder recorder;

private:
    void NoteTaken(const CanRxFrame& frame)
    {
        std::lock_guard<std::mutex> lock(takenMutex_);
        taken_.emplace_back(frame.ArbitrationId,
                            QByteArray(reinterpret_cast<const char*>(frame.Data), frame.DataLength));
        takenAt_.push_back(Clock::now());
    }

    mutable std::mutex takenMutex_;
    std::vector<test::TMasterFrame> taken_;
    std::vector<Clock::time_point> takenAt_;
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
