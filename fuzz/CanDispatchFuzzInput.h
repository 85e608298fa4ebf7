#pragma once
// One input of the CAN-dispatch fuzz target: frames that another node puts on
// the bus reach the simulator as they do in the program: through the CAN
// layer's device (Qt's virtual bus, hosted by this process on a free port),
// its conversion into the frame records and the receive thread's dispatch,
// which routes them into the simulation engine (a module of every simulated
// type, enabled) on that thread. A frame of the input is 4 bytes of identifier
// (little-endian; bit 31 the extended format, bit 30 a remote frame, the rest
// the identifier, cut to 29 bits, or to 11 without bit 31) and a length byte
// (modulo 9), then that many data bytes (a remote frame has none). After the
// input's frames a closing frame marks its end.
//
// The frames routed are the input's 11-bit frames, in order, each with its
// identifier, kind and data; a 29-bit frame is counted and not routed; nothing
// is lost. Anything else (a sanitizer report, a frame changed or lost, the
// thread ended) is a finding. Shared by the libFuzzer target and the corpus
// replay test.

#include "FuzzCoreApplication.h"
#include "model/Identities.h"
#include "model/ModuleTypes.h"
#include "platform/can/CanConfig.h"
#include "platform/can/CanInterface.h"
#include "simulator/ThreadCAN.h"
#include "simulator/engine/VEXAExpansion.h"
#include "simulator/engine/VEXAsystem.h"

#include <QCanBus>
#include <QCanBusDevice>
#include <QCanBusFrame>
#include <QCoreApplication>
#include <QTcpServer>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vexafuzz {

inline constexpr uint32_t CanClosingFrameId = 0x7FF;
inline constexpr int CanDispatchWaitMs = 5000;

struct TRoutedFrame {
    uint32_t Id = 0;
    bool Remote = false;
    QByteArray Data;
    bool operator==(const TRoutedFrame&) const = default;
};

inline void CheckCan(bool condition)
{
    if (!condition)
        std::abort();
}

// The bus, the simulator's side on it and the other node (the fuzz target
// makes one for the process; a test makes its own on its test bus).
class TCanDispatchBench {
public:
    // A bus of this process's own on a free local port.
    static QString FreeBusUrl()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const QString url = QStringLiteral("tcp://127.0.0.1:%1/can0").arg(probe.serverPort());
        probe.close();
        return url;
    }

    explicit TCanDispatchBench(const QString& url)
    {
        // The first device on the port hosts the bus: the other node.
        node_.reset(QCanBus::instance()->createDevice(QStringLiteral("virtualcan"), url));
        CheckCan(node_ && node_->connectDevice());
        CheckCan(PumpUntil([this] { return node_->state() == QCanBusDevice::ConnectedState; }));

        vexa::TCanConfig config;
        config.plugin = QStringLiteral("virtualcan");
        config.interfaceName = url;
        CheckCan(can_.Configure(config) == vexa::TCanStatus::Ok && can_.Open() == vexa::TCanStatus::Ok);
        // The host passes frames to the simulator once it has taken its connection in.
        CheckCan(PumpUntil([this] {
            vexa::CanTxFrame probe;
            probe.ArbitrationId = CanClosingFrameId;
            can_.Write(probe);
            bool seen = false;
            for (const QCanBusFrame& frame : node_->readAllFrames())
                seen = seen || frame.frameId() == CanClosingFrameId;
            return seen;
        }));

        engine_ = std::make_unique<vexa::sim::TVEXAsystem>(can_);
        for (unsigned type : {vexa::mtGJA, vexa::mtGJE, vexa::mtNuv, vexa::mtGJA2, vexa::mtGJH, vexa::mtWYK8,
                              vexa::mtGJF2}) {
            if (vexa::sim::TVEXAExpansion* module = engine_->CreateExpansion(vexa::MakeModuleId(type, 0)))
                module->SetEnabled(true);
        }
        thread_ = std::make_unique<vexa::sim::TThreadCAN>(can_);
        thread_->SetRouting([this](const vexa::CanRxFrame& frame) {
            Route(frame);
            engine_->DispatchFrame(frame);
        });
        thread_->SetTimers([this](vexa::sim::TThreadCAN::TimerClock::time_point now) {
            return engine_->CheckWatchdogs(now);
        });
        thread_->StartRun();
    }

    // Returns the number of frames routed.
    size_t Feed(const uint8_t* data, size_t size)
    {
        // What the modules answered meanwhile is not looked at.
        node_->readAllFrames();
        const uint64_t ignoredBefore = thread_->IgnoredExtendedFrames();
        std::vector<TRoutedFrame> expected;
        uint64_t extended = 0;
        size_t at = 0;
        while (at + 5 <= size) {
            const uint32_t word = uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16
                                  | uint32_t(data[at + 3]) << 24;
            const bool isExtended = (word & 0x80000000u) != 0;
            const bool remote = (word & 0x40000000u) != 0;
            const uint32_t id = word & (isExtended ? 0x1FFFFFFFu : 0x7FFu);
            const size_t length = std::min<size_t>(data[at + 4] % 9, size - at - 5);
            at += 5;
            QCanBusFrame frame(remote ? QCanBusFrame::RemoteRequestFrame : QCanBusFrame::DataFrame);
            frame.setFrameId(id);
            frame.setExtendedFrameFormat(isExtended);
            if (!remote)
                frame.setPayload(QByteArray(reinterpret_cast<const char*>(data + at), static_cast<qsizetype>(length)));
            at += length;
            if (!frame.isValid() || !node_->writeFrame(frame))
                continue;
            if (isExtended)
                ++extended;
            else
                expected.push_back({id, remote, frame.payload()});
        }
        // The closing frame: the number of this input.
        ++inputs_;
        QByteArray mark(8, '\0');
        std::memcpy(mark.data(), &inputs_, sizeof inputs_);
        CheckCan(node_->writeFrame(QCanBusFrame(CanClosingFrameId, mark)));
        expected.push_back({CanClosingFrameId, false, mark});

        CheckCan(PumpUntil([&] {
            std::lock_guard<std::mutex> lock(mutex_);
            return !routed_.empty() && routed_.back().Id == CanClosingFrameId && routed_.back().Data == mark;
        }));
        std::vector<TRoutedFrame> routed;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            routed.swap(routed_);
        }
        CheckCan(routed == expected);
        CheckCan(thread_->IgnoredExtendedFrames() == ignoredBefore + extended);
        CheckCan(thread_->isRunning());
        return routed.size() - 1;
    }

private:
    template <typename Done>
    static bool PumpUntil(Done done)
    {
        return PumpEventsUntil(done, CanDispatchWaitMs);
    }

    // On the receive thread.
    void Route(const vexa::CanRxFrame& frame)
    {
        CheckCan(!frame.Extended && frame.ArbitrationId <= 0x7FF && frame.DataLength <= 8
                 && (frame.FrameType == vexa::CanDataFrameType || frame.FrameType == vexa::CanRemoteFrameType));
        std::lock_guard<std::mutex> lock(mutex_);
        routed_.push_back({frame.ArbitrationId, frame.FrameType == vexa::CanRemoteFrameType,
                           QByteArray(reinterpret_cast<const char*>(frame.Data), frame.DataLength)});
    }

    std::unique_ptr<QCanBusDevice> node_;
    vexa::TCanInterface can_;
    std::unique_ptr<vexa::sim::TVEXAsystem> engine_;
    std::unique_ptr<vexa::sim::TThreadCAN> thread_;
    std::mutex mutex_;
    std::vector<TRoutedFrame> routed_;
    uint64_t inputs_ = 0;
};

inline void EnsureCanApplication()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "vexa_fuzz";
        static char* argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
    }
}

inline size_t FuzzCanDispatch(const uint8_t* data, size_t size)
{
    EnsureCanApplication();
    static TCanDispatchBench bench(TCanDispatchBench::FreeBusUrl());
    return bench.Feed(data, size);
}

} // namespace vexafuzz
