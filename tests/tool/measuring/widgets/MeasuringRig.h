#pragma once
// The main window on the fake link for the measuring tests: the emulator
// knows the application commands, the modules, the channels and measuring;
// the application of the tests is opened and sent to it.

#include "FakeLink.h"
#include "MasterApplicationStore.h"
#include "MasterChannelStore.h"
#include "MasterCodeCheck.h"
#include "MasterIdentities.h"
#include "MasterMeasuring.h"
#include "MasterModuleStore.h"
#include "ChannelSamples.h"

#include "link/ApplicationSend.h"
#include "link/CommProgress.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/GraphInfo.h"
#include "model/IDPCommands.h"
#include "model/Module.h"
#include "model/ProtocolErrors.h"
#include "tool/controls/ChannelCellMouse.h"
#include "tool/controls/ChannelControl.h"
#include "tool/MainWindow.h"
#include "tool/pages/ModulePageSet.h"
#include "tool/pages/ModuleTabSheet.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace vexa::measuringtest {

using namespace vexa::test;

inline constexpr TModuleId HvqId = MakeModuleId(mtHVQ, 0);
inline const TChannelId Fp1 = MakeChannelId(ctFP, mtHVQ, 0, 1);
inline const TChannelId Fp2 = MakeChannelId(ctFP, mtHVQ, 0, 2);
inline const TChannelId Mem3 = MakeChannelId(ctMEM, mtHVQ, 0, 3);
inline constexpr int ModulePage = 2;

// The main window on the fake link, the emulator knowing the application
// commands, the modules, the channels and measuring.
class Rig {
public:
    explicit Rig(const TLinkSetup& setup = {})
    {
        fake.Make(setup);
        report = MasterOfType(mtHVQ);
        Master().SetAnswer(cmdIdentify, IdentifyReplyOf(report));
        Master().AddHandler([this](const TIDPMsg& request) -> std::optional<TIDPMsg> {
            if (onRequest)
                onRequest(request);
            if (!refused.count(request.GetCommand()))
                return std::nullopt;
            TIDPMsg error(cmdError);
            error.SetWord(0, peInvalidData);
            return error;
        });
        check.Protocol = report.Protocol;
        check.CommandsWithCode = {cmdGetApplInfo,        cmdGetModuleList,  cmdGetChannelList,
                                  cmdGetModule,          cmdGetFmiTexts,    cmdGetChannel,
                                  cmdGetChannelFunction, cmdGetAdjustables, cmdSetValue};
        TeachCodeCheck(Master(), check);
        TeachApplicationCommands(Master(), application);
        modules.Protocol = report.Protocol;
        TeachModuleCommands(Master(), modules);
        TeachChannelCommands(Master(), channels);
        measuring.Protocol = report.Protocol;
        TeachMeasuring(Master(), measuring);
        window = std::make_unique<TMainWindow>(std::move(fake.link));
        window->CreateSatelliteForms(false);
        window->show();
    }
    ~Rig()
    {
        window->StopMeasuring();
        fake.master.reset();
        window.reset();
    }

    TMasterEmulator& Master() { return fake.Master(); }

    // The application of the tests, opened and sent to the master; the
    // expansion modules, when given, have no channels.
    void OpenAndLoad(uint16_t cycleTime = 50, const std::vector<TModuleId>& expansions = {})
    {
        TApplInfo appl;
        TModule* master = appl.AddModule(HvqId);
        master->CycleTime = cycleTime;
        for (TModuleId id : expansions)
            appl.AddModule(id);
        int n = 0;
        for (TChannelId id : {Fp1, Fp2, Mem3}) {
            auto channel = std::make_unique<TChannel>(ChannelIdKind(id));
            FillSampleChannel(*channel, ChannelIdKind(id), ChannelIdNumber(id));
            channel->Name1 = "Channel " + std::to_string(++n);
            appl.AddChannel(std::move(channel));
        }
        appl.Description = "Kran Nord";
        appl.Version = TVersion(3, 1);
        const QString path = dir.filePath(QStringLiteral("Measure.idt"));
        appl.SaveToFile(path.toStdString());
        window->OpenFile(path);
        THeadlessCommProgress progress;
        SendApplicationToMaster(*window->Link(), window->ApplInfo(), progress, {});
        report.HoldsApplication = true;
        Master().SetAnswer(cmdIdentify, IdentifyReplyOf(report));
        window->ApplInfo().Sent = true;
    }

    // The channel measured and logged in the graph log's first slot.
    TGraphInfo& LogOnTheGraph(TChannelId id)
    {
        TApplInfo& appl = window->ApplInfo();
        appl.AddMeasuredChannel(Channel(id));
        TGraphInfo& log = window->GraphLog();
        log.ApplInfo = &appl;
        log.ChannelCount = 1;
        log.Channels[0] = Channel(id);
        return log;
    }

    // The channel measured on the module page, measuring started and running.
    void MeasureOnTheModulePage(TChannelId id)
    {
        window->ApplInfo().AddMeasuredChannel(Channel(id));
        QVERIFY(window->SelectPage(ModulePage));
        window->StartMeasuring();
        Run(500);
        QVERIFY(window->Measuring());
    }

    // Runs fn on the port's clock delayUs after the next stop frame the tool
    // writes; stopFrameWritten tells whether that frame went out.
    void AfterTheNextStopFrame(int64_t delayUs, std::function<void()> fn)
    {
        stopFrameWritten = false;
        QObject::connect(fake.port, &TLinkPort::BytesWritten, window.get(), [this, delayUs, fn] {
            const std::vector<uint8_t>& bytes = fake.port->Writes().back().Bytes;
            if (stopFrameWritten || bytes.size() < 2 || (bytes[0] | bytes[1] << 8) != cmdStop)
                return;
            stopFrameWritten = true;
            fake.clock.ScheduleAfter(delayUs, fn);
        });
    }

    void Run(int milliseconds)
    {
        fake.clock.RunFor(int64_t(milliseconds) * 1000);
        QCoreApplication::processEvents();
    }
    // Runs the port's clock in steps of 20 ms until done, at most limitMs.
    void RunUntil(const std::function<bool()>& done, int limitMs = 20000)
    {
        for (int ms = 0; ms < limitMs && !done(); ms += 20)
            Run(20);
    }
    TChannel* Channel(TChannelId id) const { return window->ApplInfo().FindChannel(id); }
    TModuleTabSheet* Page() const { return window->ModulePages().ActivePage(); }
    TChannelControl* Cell(TChannelId id) const { return Page()->Cell(ChannelIdKind(id), ChannelIdNumber(id)); }

    // A left click in the cell's value area.
    void ClickValue(TChannelId id)
    {
        TChannelControl* cell = Cell(id);
        QVERIFY(cell);
        const TChannelCellLayout layout = cell->Layout();
        for (int x = 0; x < cell->width(); ++x)
            if (CellMouseUp(layout, true, cell->ShowValue(), true, x) == TCellClick::Value) {
                QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(x, cell->height() / 2));
                return;
            }
        QFAIL("no value area");
    }

    QTemporaryDir dir;
    TFakeLink fake;
    TMasterReport report;
    std::set<uint16_t> refused;
    // Told of every request the master takes (before it answers), while the tool waits for the reply.
    std::function<void(const TIDPMsg&)> onRequest;
    TMasterCodeCheck check;
    TMasterApplicationStore application;
    TMasterModuleStore modules;
    TMasterChannelStore channels;
    TMasterMeasuring measuring;
    std::unique_ptr<TMainWindow> window;
    bool stopFrameWritten = false;
};

} // namespace vexa::measuringtest
