// The J1939 device panel in the simulator's window: built under its GJF2 when
// the application has J1939 channels, its block through a simulation file,
// and the master restart the gateway asks for.
#include "CanMaster.h"
#include "ScriptedUserInteraction.h"
#include "desktop/SettingsStore.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ModuleTypes.h"
#include "model/Version.h"
#include "simulator/CanBinding.h"
#include "simulator/CanStart.h"
#include "simulator/MainWindow.h"
#include "simulator/SimStatusBar.h"
#include "simulator/StatusBarRules.h"
#include "simulator/engine/GJF2expansion.h"
#include "simulator/engine/VEXAsystem.h"
#include "simulator/panels/GJF2Panel.h"
#include "simulator/panels/J1939Panel.h"
#include "simulator/panels/SliderInputGroup.h"

#include "SimWindowTestSupport.h"
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace vexa;
using namespace vexa::sim;

class J1939MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(test::HostTestBus(master_));
    }

    void init()
    {
        QVERIFY(test::OpenCase(interaction_));
        test::UseBus(test::TestBusUrl());
        window_ = std::make_unique<TMainWindow>();
        window_->StartCanThread();
    }

    void cleanup()
    {
        // The window is destroyed first and the case closed after it, the reverse of the order in
        // init.
        window_.reset();
        test::CloseCase(interaction_);
    }

    void cleanupTestCase()
    {
        test::EndCases(master_);
    }

    void TheDevicePanelFollowsItsGjf2()
    {
        // Application always adds HVQ 0 as well, yet the count is five: that module gets no panel
        // of its own here, and each GJF2 is followed by its device panel.
        window_->OpenSimulationFile(Application(QStringLiteral("j1939.idt"), {{mtGJA, 0}, {mtGJF2, 1}, {mtGJF2, 2}},
                                                true),
                                    false);
        // GJA 0, GJF2 1 with its device panel, GJF2 2 with its device panel.
        QCOMPARE(window_->PanelCount(), 5);
        // Panels come in host order, so index 2 is the device panel of GJF2 1. A device panel's
        // module number is its host's number plus four: GJF2 1 gives 5 here, and GJF2 2 gives 6,
        // which is the panel at index 4.
        auto* device = qobject_cast<TJ1939Panel*>(window_->GetPanel(2));
        QVERIFY(device);
        QCOMPARE(device->ModuleNumber(), uint8_t(5));
        QCOMPARE(window_->FindPanel(MakeModuleId(mtGJF2, 5)), device);
        QCOMPARE(qobject_cast<TGJF2Panel*>(window_->GetPanel(1))->J1939Panel(), device);
        QCOMPARE(window_->FindPanel(MakeModuleId(mtGJF2, 6)), window_->GetPanel(4));
        // A newly built device panel starts collapsed and powered. The caption's first 16
        // characters are the fixed prefix, and the rest names the host.
        QVERIFY(device->Collapsed());
        QVERIFY(device->Powered());
        QCOMPARE(device->CaptionLabel()->text().left(16), QStringLiteral("J1939 device on "));
    }

    void AnApplicationWithoutJ1939ChannelsHasNoDevicePanel()
    {
        // The same kind of host without J1939 channels gives a single panel, and that host reports
        // no device panel.
        window_->OpenSimulationFile(Application(QStringLiteral("plain.idt"), {{mtGJF2, 0}}, false), false);
        QCOMPARE(window_->PanelCount(), 1);
        QVERIFY(!qobject_cast<TGJF2Panel*>(window_->GetPanel(0))->J1939Panel());
    }

    void TheDeviceBlockGoesThroughASimulationFile()
    {
        window_->OpenSimulationFile(Application(QStringLiteral("round.idt"), {{mtGJF2, 0}}, true), false);
        auto* device = qobject_cast<TJ1939Panel*>(window_->GetPanel(1));
        QVERIFY(device);
        // Expanding the panel and shorting row D (index 3) of the first box gives two non-default
        // values that must survive a save and a reopen. Row C (index 2) checks that a neighbour
        // stays 0.
        device->SetCollapsed(false);
        device->AnalogInputs(0)->SetShortState(3, 1);
        const QString path = folder_.filePath(QStringLiteral("round.ist"));
        window_->SaveSimulationFile(path);
        // An empty box list means saving raised no message. The same check after reopening shows
        // the .ist file was read without complaint.
        QVERIFY(interaction_->boxes.empty());

        window_->OpenSimulationFile(path, false);
        QVERIFY(interaction_->boxes.empty());
        QCOMPARE(window_->PanelCount(), 2);
        device = qobject_cast<TJ1939Panel*>(window_->GetPanel(1));
        QVERIFY(device);
        QVERIFY(!device->Collapsed());
        QCOMPARE(device->AnalogInputs(0)->ShortState(3), 1);
        QCOMPARE(device->AnalogInputs(0)->ShortState(2), 0);
    }

    void AStoredDevicePanelWithItsHostButNoPanelIsReadInStep()
    {
        window_->OpenSimulationFile(Application(QStringLiteral("with.idt"), {{mtGJF2, 0}}, true), false);
        const QString settings = folder_.filePath(QStringLiteral("with.iss"));
        // The settings are exported while the device panel exists, then imported into an
        // application whose GJF2 has no J1939 channels. The file therefore holds a device block
        // that no panel can take.
        QVERIFY(window_->ExportSettingsFile(settings));
        window_->OpenSimulationFile(Application(QStringLiteral("without.idt"), {{mtGJF2, 0}}, false), false);
        QCOMPARE(window_->PanelCount(), 1);
        // The GJF2 is switched off and old boxes are cleared first. A powered host after the
        // import then proves its own block was read, and only the import's messages are counted.
        window_->GetPanel(0)->SetPower(false);
        interaction_->boxes.clear();
        QVERIFY(window_->ImportSettingsFile(settings));
        const std::vector<std::string> texts = interaction_->Texts();
        QVERIFY(!texts.empty());
        QCOMPARE(texts[0], std::string("The settings file does NOT match the current developer file.\rSome modules not found."));
        // The GJF2's own block came first and was read; the values after the device block were read in step.
        QVERIFY(window_->GetPanel(0)->Powered());
        // No message may report a failed read. The only two allowed are the mismatch and the
        // omitted channels.
        for (const std::string& text : texts)
            QVERIFY(text.find("Cannot read") == std::string::npos);
        QCOMPARE(int(texts.size()), 2);
        QVERIFY(texts[1].find("Some channels have been omitted") != std::string::npos);
    }

    void AnUndefinedEntryRestartsTheMaster()
    {
        window_->OpenSimulationFile(Application(QStringLiteral("restart.idt"), {{mtGJF2, 0}}, true), false);
        // Frames are sent only after the CAN panel of the status bar reports OK.
        QTRY_VERIFY(window_->StatusBar()->PanelText(CanPanel).endsWith(QStringLiteral(": OK")));
        // The engine takes the frames in the order sent: the activation first.
        master_->SendFrame(410, QByteArray::fromHex("5301"));
        // The mark is taken after the activation frame. AwaitAnswer then looks only at answers to
        // the second frame, on identifier 0, for up to 5000 ms.
        const size_t from = master_->Mark();
        master_->SendFrame(1994, QByteArray::fromHex("0102030405060708"));
        const auto reset = master_->AwaitAnswer(0, 5000, from);
        QVERIFY(reset);
        QCOMPARE(reset->data, QByteArray::fromHex("5E0003"));
        // The restart then shows in the status bar as the bus URL followed by the restarting text.
        QTRY_COMPARE(window_->StatusBar()->PanelText(CanPanel), test::TestBusUrl() + QStringLiteral(": Restarting master..."));
    }

private:
    // An application with the modules; with J1939 channels, a JAIN and a JAOUT on each GJF2.
    QString Application(const QString& name, std::initializer_list<std::pair<uint8_t, uint8_t>> modules, bool j1939)
    {
        // Every generated application carries HVQ 0, a description and version 1.0 besides the
        // listed modules.
        TApplInfo appl;
        appl.SetDescription("Gateway");
        appl.SetVersion(TVersion(1, 0));
        appl.AddModule(MakeModuleId(mtHVQ, 0));
        for (const auto& [type, number] : modules) {
            appl.AddModule(MakeModuleId(type, number));
            // Channels are added only to GJF2 modules, and only when j1939 is set. Both channels
            // take number 3 on their host.
            if (!j1939 || type != mtGJF2)
                continue;
            for (const TChannelType kind : {ctJAIN, ctJAOUT}) {
                auto channel = std::make_unique<TChannel>(kind);
                channel->ModuleType = type;
                channel->ModuleNumber = number;
                channel->Number = 3;
                channel->Name1 = "J1939";
                appl.AddChannel(std::move(channel));
            }
        }
        // The file is written into the shared temporary folder, and the returned path is what
        // OpenSimulationFile takes.
        const QString path = folder_.filePath(name);
        appl.SaveToFile(path.toStdString());
        return path;
    }

    std::unique_ptr<test::TCanMaster> master_;
    std::unique_ptr<ScriptedUserInteraction> interaction_;
    std::unique_ptr<TMainWindow> window_;
    // One temporary folder serves every case for the generated .idt, .ist and .iss files. Names
    // are distinct per case, so the files do not collide.
    QTemporaryDir folder_;
};

VEXA_SIM_WINDOW_TEST_MAIN(J1939MainWindowTest)

#include "J1939MainWindowTest.moc"
