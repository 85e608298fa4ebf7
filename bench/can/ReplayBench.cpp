// Log replay at the logging rate: a log of 200 samples, 50 ms apart, played
// by the replay controls on the window's thread into a GJF2 panel (its voltage
// and frequency inputs), with the time-marker notice timed as each sample is
// applied. Figures: the mean and the worst deviation of sample i from
// i x 50 ms after the first, and the drift of the whole run (the last
// sample's deviation).

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/GraphInfo.h"
#include "model/ModuleTypes.h"
#include "simulator/LogReplayer.h"
#include "simulator/panels/GJF2Panel.h"

#include <QAction>
#include <QApplication>
#include <QSlider>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int32_t SampleCount = 200;
constexpr uint16_t IntervalMs = 50;

void BM_ReplayTiming(benchmark::State& state)
{
    vexa::TApplInfo appl;
    appl.AddModule(vexa::MakeModuleId(vexa::mtGJF2, 0));
    vexa::TGraphInfo log;
    log.ApplInfo = &appl;
    for (const vexa::TChannelType kind : {vexa::ctVIN, vexa::ctFIN}) {
        auto channel = std::make_unique<vexa::TChannel>(kind);
        channel->ModuleType = vexa::mtGJF2;
        vexa::TChannel* added = channel.get();
        appl.AddChannel(std::move(channel));
        log.Channels[size_t(log.ChannelCount)] = added;
        for (int32_t i = 0; i < SampleCount; ++i)
            log.Samples[size_t(log.ChannelCount)].Put(i, float(i % 100));
        ++log.ChannelCount;
    }
    vexa::SampleInterval = IntervalMs;
    log.FinishLog(SampleCount - 1);

    vexa::sim::TGJF2Panel panel(nullptr, &appl, 0);
    panel.RefreshChannels();
    panel.show();
    QAction playback(QStringLiteral("&Start Playback"));
    QToolButton play;
    QToolButton stop;
    QSlider track(Qt::Horizontal);

    std::vector<Clock::time_point> applied;
    vexa::sim::TLogReplayer::THooks hooks;
    hooks.applyValues = [&](const std::vector<vexa::sim::TReplayValue>& values) {
        for (const vexa::sim::TReplayValue& value : values)
            panel.OutputChange(vexa::TChannelType(value.Channel->Kind), value.Channel->Number, value.Value);
    };
    bool finished = false;
    hooks.timeMarker = [&](int32_t sample) {
        if (applied.size() < size_t(SampleCount))
            applied.push_back(Clock::now());
        else if (sample == 0)
            finished = true;
    };
    vexa::sim::TLogReplayer replay(&playback, &play, &stop, &track, std::move(hooks));
    replay.SetLog(&log);

    for (auto _ : state) {
        replay.sbPlayClick();
        while (!finished)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (applied.size() != size_t(SampleCount)) {
        state.SkipWithError("the replay did not apply every sample");
        return;
    }
    double sum = 0;
    double worst = 0;
    for (size_t i = 0; i < applied.size(); ++i) {
        const double deviation =
            std::chrono::duration<double, std::milli>(applied[i] - applied[0]).count() - double(i) * IntervalMs;
        sum += std::abs(deviation);
        worst = std::max(worst, std::abs(deviation));
    }
    state.counters["mean_dev_ms"] = sum / double(applied.size());
    state.counters["worst_dev_ms"] = worst;
    state.counters["drift_ms"] = std::chrono::duration<double, std::milli>(applied.back() - applied.front()).count() -
                                 double(SampleCount - 1) * IntervalMs;
}
BENCHMARK(BM_ReplayTiming)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
