// Replaying a graph log in the simulator's main window: the controls after an
// open, a run to the end and back, pause and resume, the track bar, the master
// on the virtual bus seeing the replayed inputs, and an open during a run;
// the test peer plays the tool that marks the samples.
#include "CanMaster.h"
#include "PanelBus.h"
#include "ScriptedUserInteraction.h"
#include "ToolTestPeer.h"
#include "desktop/SettingsStore.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/GraphInfo.h"
#include "model/ModuleTypes.h"
#include "platform/peerlink/PeerFolder.h"
#include "simulator/CanBinding.h"
#include "simulator/CanStart.h"
#include "simulator/LogReplayer.h"
#include "simulator/MainWindow.h"
#include "simulator/ToolLink.h"
#include "simulator/panels/ModulePanel.h"

#include "SimWindowTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace vexa;
using namespace vexa::sim;

namespace {

constexpr uint32_t ToolId = 434343;
constexpr uint32_t Gja0Inputs = 103;
constexpr int32_t Samples = 101;
constexpr uint16_t IntervalMs = 20;

struct TLogged {
    TChannelType Kind;
    uint8_t ModuleType;
    int16_t RawMax;
    int32_t ScaledMax; // 1/256
};

// The values OutputChange handed to a panel: (kind, channel number, value).
using TQueued = std::tuple<int, int, int>;

std::vector<TQueued> Queued(const QSignalSpy& spy)
{
    std::vector<TQueued> values;
    for (const QList<QVariant>& call : spy)
        values.emplace_back(call.at(0).toInt(), call.at(1).toInt(), call.at(2).toInt());
    return values;
}

bool Holds(const std::vector<TQueued>& values, const TQueued& value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

} // namespace

class ReplayTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(test::HostTestBus(master_));
        log_ = WriteLog();
    }

    void init()
    {
        QVERIFY(test::OpenCase(interaction_));
        test::UseBus(test::TestBusUrl());
        window_ = std::make_unique<TMainWindow>();
        window_->StartCanThread();
        tool_ = std::make_unique<test::TToolTestPeer>(ToolId);
        QVERIFY(tool_->Start(DefaultPeerFolder()));
    }

    void cleanup()
    {
        tool_.reset();
        window_.reset();
        test::CloseCase(interaction_);
    }

    void cleanupTestCase()
    {
        test::EndCases(master_);
    }

    void NothingToPlayBeforeALog()
    {
        QVERIFY(!window_->miPlayback->isEnabled());
        QVERIFY(!window_->sbPlay->isEnabled());
        QVERIFY(!window_->sbStop->isEnabled());
        QVERIFY(!window_->tbReplay->isEnabled());
        window_->Replay()->sbPlayClick();
        QCOMPARE(interaction_->Texts(), std::vector<std::string>{"No log file open."});
        QVERIFY(!window_->Replay()->Replaying());
        QVERIFY(tool_->TimeMarkers.empty());
    }

    void OpeningALogPreparesTheControls()
    {
        window_->OpenSimulationFile(log_, false);
        QVERIFY(interaction_->Texts().empty());
        QVERIFY(window_->GraphLog());
        QCOMPARE(window_->PanelCount(), 2);
        QCOMPARE(window_->windowTitle(), QStringLiteral("VEXAsimulate - ") + log_);
        QVERIFY(window_->miPlayback->isEnabled());
        QCOMPARE(window_->miPlayback->text(), QStringLiteral("&Start playback"));
        QVERIFY(window_->sbPlay->isEnabled());
        QVERIFY(!window_->sbStop->isEnabled());
        QVERIFY(window_->tbReplay->isEnabled());
        QCOMPARE(window_->tbReplay->minimum(), 0);
        QCOMPARE(window_->tbReplay->maximum(), Samples - 1);
        QCOMPARE(window_->tbReplay->value(), 0);
        QVERIFY(tool_->TimeMarkers.empty());
    }

    void PlayingFromTheLastSampleReturnsToTheStart()
    {
        window_->OpenSimulationFile(log_, false);
        window_->tbReplay->setValue(100);
        tool_->TimeMarkers.clear();
        QSignalSpy gjf2(window_->FindPanel(MakeModuleId(mtGJF2, 0)), &TModulePanel::OutputQueued);
        window_->sbPlay->click();
        QVERIFY(window_->Replay()->Replaying());
        QVERIFY(!window_->tbReplay->isEnabled());
        QVERIFY(window_->sbStop->isEnabled());
        QCOMPARE(window_->miPlayback->text(), QStringLiteral("&Stop playback"));
        QTRY_VERIFY(!window_->Replay()->Replaying());
        QCOMPARE(tool_->TimeMarkers, (std::vector<int32_t>{100, 0}));
        QCOMPARE(window_->tbReplay->value(), 0);
        QVERIFY(window_->tbReplay->isEnabled());
        QVERIFY(!window_->sbStop->isEnabled());
        // Sample 100 while playing: the inputs only (VIN 100.00 -> 4500 mV, FIN
        // 200.00 -> 800 Hz); back at 0 the track bar's kinds too.
        const std::vector<TQueued> values = Queued(gjf2);
        QVERIFY(Holds(values, {ctVIN, 0, 4500}));
        QVERIFY(Holds(values, {ctFIN, 0, 800}));
        QVERIFY(Holds(values, {ctVIN, 0, 500}));
        QVERIFY(Holds(values, {ctEGAS, 0, 0}));
        QVERIFY(!Holds(values, {ctEGAS, 0, 1023}));
    }

    void PauseAndResumeKeepThePlace()
    {
        window_->OpenSimulationFile(log_, false);
        window_->miPlayback->trigger();
        QVERIFY(window_->Replay()->Replaying());
        QTRY_VERIFY(tool_->TimeMarkers.size() >= 5);
        window_->sbPlay->click();
        QVERIFY(!window_->Replay()->Replaying());
        const int32_t place = window_->tbReplay->value();
        QCOMPARE(place, tool_->TimeMarkers.back() + 1);
        QVERIFY(window_->sbStop->isEnabled());
        QVERIFY(window_->tbReplay->isEnabled());
        const size_t marked = tool_->TimeMarkers.size();
        QTest::qWait(5 * IntervalMs);
        QCOMPARE(tool_->TimeMarkers.size(), marked);
        // Play again: on from the place it paused at.
        window_->sbPlay->click();
        QTRY_VERIFY(tool_->TimeMarkers.size() > marked);
        QCOMPARE(tool_->TimeMarkers[marked], place);
        // Stop: back to the start.
        window_->sbStop->click();
        QVERIFY(!window_->Replay()->Replaying());
        QCOMPARE(window_->tbReplay->value(), 0);
        QCOMPARE(tool_->TimeMarkers.back(), 0);
        QVERIFY(!window_->sbStop->isEnabled());
        const size_t stopped = tool_->TimeMarkers.size();
        QTest::qWait(5 * IntervalMs);
        QCOMPARE(tool_->TimeMarkers.size(), stopped);
    }

    void TheTrackBarAppliesEveryKindAndTellsTheTool()
    {
        window_->OpenSimulationFile(log_, false);
        QSignalSpy gjf2(window_->FindPanel(MakeModuleId(mtGJF2, 0)), &TModulePanel::OutputQueued);
        window_->tbReplay->setValue(40);
        QCOMPARE(tool_->TimeMarkers, std::vector<int32_t>{40});
        QVERIFY(window_->sbStop->isEnabled());
        const std::vector<TQueued> values = Queued(gjf2);
        // VIN 40.00 -> 2100 mV, FIN 80.00 -> 320 Hz, EGAS 40.00 over 100.00 of
        // 1023 -> 409, EPOS 40.00 -> 409.
        QCOMPARE(values.size(), size_t(4));
        const std::vector<TQueued> expected = {{ctVIN, 0, 2100}, {ctFIN, 0, 320}, {ctEGAS, 0, 409}, {ctEPOS, 0, 409}};
        for (const TQueued& value : expected)
            QVERIFY(Holds(values, value));
        window_->tbReplay->setValue(0);
        QCOMPARE(tool_->TimeMarkers, (std::vector<int32_t>{40, 0}));
        QVERIFY(!window_->sbStop->isEnabled());
    }

    void TheMasterSeesTheReplayedInputs()
    {
        window_->OpenSimulationFile(log_, false);
        // GJA VIN 0 logs k: 50 * k mV, 1023 counts at 5000 mV.
        window_->tbReplay->setValue(40);
        QVERIFY(MasterSeesVinCounts(409));
        window_->tbReplay->setValue(100);
        QVERIFY(MasterSeesVinCounts(1023));
    }

    void AHungToolDelaysTheReplayOnce()
    {
        window_->OpenSimulationFile(log_, false);
        window_->tbReplay->setValue(90);
        tool_->SetHung(true);
        QElapsedTimer clock;
        clock.start();
        window_->sbPlay->click();
        // The first marker waits out the link's time-out; the tool is then
        // forgotten and the other samples come at the log's pace.
        QTRY_VERIFY_WITH_TIMEOUT(!window_->Replay()->Replaying(), 20000);
        QVERIFY(clock.elapsed() >= 900);
        // Not once per marker (11 time-outs).
        QCOMPARE(tool_->TakeSendersKeptWaiting(), 1);
        QCOMPARE(window_->ToolLink()->ToolWindow(), 0u);
        QCOMPARE(window_->tbReplay->value(), 0);
    }

    void AnOpenDuringAReplayStopsIt()
    {
        window_->OpenSimulationFile(log_, false);
        window_->sbPlay->click();
        QTRY_VERIFY(tool_->TimeMarkers.size() >= 2);
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtGJA, 0));
        const QString other = folder_.filePath(QStringLiteral("other.idt"));
        appl.SaveToFile(other.toStdString());
        window_->OpenSimulationFile(other, false);
        QVERIFY(!window_->Replay()->Replaying());
        QVERIFY(!window_->GraphLog());
        QVERIFY(!window_->miPlayback->isEnabled());
        QVERIFY(!window_->sbPlay->isEnabled());
        QVERIFY(!window_->tbReplay->isEnabled());
        const size_t marked = tool_->TimeMarkers.size();
        QTest::qWait(5 * IntervalMs);
        QCOMPARE(tool_->TimeMarkers.size(), marked);
        // So does closing the window.
        window_->OpenSimulationFile(log_, false);
        window_->sbPlay->click();
        QVERIFY(window_->Replay()->Replaying());
        window_->close();
        QVERIFY(!window_->Replay()->Replaying());
    }

private:
    // A log of 101 samples, 20 ms apart: a GJF2 at 0 with VIN 0 (500-4500 mV
    // over 0-100.00, logs k), FIN 0 (1000 Hz at 250.00, logs 2k), EGAS 0
    // (1023 at 100.00, logs k) and EPOS 0 (logs k); a GJA at 0 with VIN 0
    // (0-5000 mV over 0-100.00, logs k).
    QString WriteLog()
    {
        TApplInfo appl;
        appl.AddModule(MakeModuleId(mtGJA, 0));
        appl.AddModule(MakeModuleId(mtGJF2, 0));
        struct TLoggedChannel {
            TChannelType Kind;
            uint8_t ModuleType;
            int16_t RawMin;
            int16_t RawMax;
            int32_t ScaledMax;
            float PerSample;
        };
        const TLoggedChannel logged[] = {
            {ctVIN, mtGJF2, 500, 4500, 100 * 256, 1.0f}, {ctFIN, mtGJF2, 0, 1000, 250 * 256, 2.0f},
            {ctEGAS, mtGJF2, 0, 1023, 100 * 256, 1.0f},  {ctEPOS, mtGJF2, 0, 0, 100 * 256, 1.0f},
            {ctVIN, mtGJA, 0, 5000, 100 * 256, 1.0f},
        };
        TGraphInfo log;
        log.ApplInfo = &appl;
        for (const TLoggedChannel& entry : logged) {
            auto channel = std::make_unique<TChannel>(entry.Kind);
            channel->ModuleType = entry.ModuleType;
            channel->Min = entry.RawMin;
            channel->Max = entry.RawMax;
            channel->ScaledMin = 0;
            channel->ScaledMax = entry.ScaledMax;
            TChannel* added = channel.get();
            appl.AddChannel(std::move(channel));
            appl.AddMeasuredChannel(added);
        }
        log.ChannelCount = int32_t(std::size(logged));
        for (int slot = 0; slot < log.ChannelCount; ++slot) {
            // The application keeps its measured channels in its own order.
            TChannel* channel = appl.MeasuredChannels()[size_t(slot)];
            log.Channels[size_t(slot)] = channel;
            const TLoggedChannel* entry = std::find_if(std::begin(logged), std::end(logged), [&](const TLoggedChannel& s) {
                return s.Kind == channel->Kind && s.ModuleType == channel->ModuleType;
            });
            for (int32_t i = 0; i < Samples; ++i)
                log.Samples[size_t(slot)].Put(i, entry->PerSample * float(i));
        }
        SampleInterval = IntervalMs;
        log.FinishLog(Samples - 1);
        const QString path = folder_.filePath(QStringLiteral("run.idl"));
        log.SaveToFile(path.toStdString());
        return path;
    }

    // Whether the GJA's input frame comes to carry that count for its voltage
    // input 0 (commands closer together than the module's pacing share one
    // answer, so each try waits for it).
    bool MasterSeesVinCounts(uint32_t expected)
    {
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            // The module's input frames are at least 20 ms apart.
            QTest::qWait(25);
            const size_t from = master_->Mark();
            master_->NetworkCommand(10, 5);
            if (!QTest::qWaitFor([&] { return !master_->Answers(Gja0Inputs, from).empty(); }, 2000))
                continue;
            if (test::GjaTenBitValue(master_->Answers(Gja0Inputs, from).front().data, 0) == expected)
                return true;
        }
        return false;
    }

    std::unique_ptr<test::TCanMaster> master_;
    std::unique_ptr<ScriptedUserInteraction> interaction_;
    std::unique_ptr<TMainWindow> window_;
    std::unique_ptr<test::TToolTestPeer> tool_;
    QTemporaryDir folder_;
    QString log_;
};

VEXA_SIM_WINDOW_TEST_MAIN(ReplayTest)

#include "ReplayTest.moc"
