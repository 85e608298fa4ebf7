// The Send and Get commands end to end: the program body over the real serial
// port code, the master-module emulator on a pseudo-terminal paced at 57600
// baud holding what it is sent. "/send app.idt" leaves the master holding the
// application; a Get into the empty document, saved and read again, verifies
// equal to the original; a counter the master went on counting survives a get
// and the send that follows. A "/send" whose writer stalls in the middle of
// frames (a master dropping what a silence cut) still ends OK, one try more
// for each cut frame.

#include "ToolTestEnvironment.h"

#include "MasterWholeApplication.h"
#include "PtyMasterEmulator.h"
#include "StallingWriter.h"

#include "link/ApplicationReceive.h"
#include "link/ComInterface.h"
#include "link/SerialLinkPort.h"
#include "model/AppCodeList.h"
#include "model/AppCodeStore.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/CodeTransform.h"
#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "tool/CommandLine.h"
#include "tool/LastChanceHandler.h"
#include "tool/MainWindow.h"
#include "tool/ProgramBody.h"
#include "tool/send/SendAppDlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QAbstractButton>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <optional>

using namespace vexa;
using namespace vexa::test;

namespace {

const std::string Code = "crane-7";
constexpr int16_t CountedOn = 1300;

TChannel* Add(TApplInfo& appl, uint8_t kind, uint8_t moduleType, uint8_t moduleNumber, uint8_t number,
              const std::string& name)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->SetId(MakeChannelId(kind, moduleType, moduleNumber, number));
    channel->Name1 = name;
    channel->Name2 = name + " 2";
    return appl.AddChannel(std::move(channel));
}

// An HVQ with two expansions, a multi-state DOUT, a COUT with adjustable
// values, an event counter keeping its value, J1939 outputs and an
// application code.
void FillApplication(TApplInfo& appl)
{
    appl.AddModule(MakeModuleId(mtHVQ, 0))->Name1 = "Crane";
    appl.AddModule(MakeModuleId(mtGJF2, 1))->Name1 = "Boom";
    appl.AddModule(MakeModuleId(mtGJF2, 2))->Name1 = "Winch";
    Add(appl, ctVIN, mtHVQ, 0, 1, "Boom angle");
    Add(appl, ctDIN, mtGJF2, 1, 0, "Boom down");
    Add(appl, ctDIN, mtGJF2, 2, 1, "Winch stop");
    TChannel* dout = Add(appl, ctDOUT, mtHVQ, 0, 4, "Beacon");
    dout->MultiState = true;
    for (int i = 0; i < ChannelStateCount; ++i)
        dout->StateNames[i] = "Mode " + std::to_string(i + 1);
    TChannel* cout = Add(appl, ctCOUT, mtGJF2, 1, 0, "Boom valve");
    cout->Adjustable = {true, true, false, false};
    cout->AdjMin = 200;
    cout->AdjMax = 3900;
    cout->AdjValue = 1500;
    TChannel* ecnt = Add(appl, ctECNT, mtHVQ, 0, 0, "Lifts");
    ecnt->StoreValue = true;
    for (uint8_t n = 0; n < 2; ++n) {
        TChannel* out = Add(appl, n == 0 ? ctJAOUT : ctJDOUT, mtHVQ, 0, n, n == 0 ? "Load to engine" : "Idle request");
        out->J1939StdFormat = true;
        out->J1939Id = (0x18FF0000u + n) << 3;
        out->TxRate = 100;
    }
    appl.Description = "Crane north";
    appl.Version = TVersion(2, 3);
    appl.Language1 = 1;
    appl.Language2 = 2;
    appl.CodeTransform = MakeCodeTransform(Code);
}

// The master emulator holds the whole application it is sent and knows the
// application's code; it runs on a pseudo-terminal paced at 57600 baud, which
// the program's settings name.
void StartMaster(TPtyMasterEmulator& emulator, TWholeMaster& whole)
{
    whole.Check.Code = Code;
    TeachWholeApplication(emulator.Emulator(), whole);
    emulator.Start();
    SettingsStore().setValue("Communication/ComPort", QString::fromStdString(emulator.SlavePath()));
    SettingsStore().setValue("Communication/BaudRate", 57600);
}

// Fills original and saves it in dir as app.idt; returns the file's path.
QString SaveApplication(const QTemporaryDir& dir, TApplInfo& original)
{
    FillApplication(original);
    const QString file = dir.filePath(QStringLiteral("app.idt"));
    original.SaveToFile(file.toStdString());
    return file;
}

TChannel* ChannelOfKind(const TApplInfo& appl, uint8_t kind)
{
    for (const auto& channel : appl.Channels())
        if (channel->Kind == kind)
            return channel.get();
    return nullptr;
}

} // namespace

class SendEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        EraseAllSettings();
        SettingsStore().setValue("Splash/DontShow", true);
        DeleteBackupFile();
        TAppCodeList codes;
        codes.Add(Code);
        SaveAppCodes(codes, SettingsFolder().toStdString());
        interaction_ = InstallScriptedInteraction();
    }

    void cleanup()
    {
        CommandLineSend = false;
        RemoveScriptedInteraction(interaction_);
    }

    void sendGetAndSendAgainOverAPacedLine()
    {
        TWholeMaster whole;
        TPtyMasterEmulator emulator(true);
        StartMaster(emulator, whole);

        QTemporaryDir dir;
        TApplInfo original;
        const QString file = SaveApplication(dir, original);
        const int32_t ecntId = ChannelOfKind(original, ctECNT)->GetId();

        // "/send app.idt": no dialog, the master holds it, the program ends with 0.
        {
            TStartOptions options;
            options.arguments = {QStringLiteral("/send"), file};
            TProgramBody program(options);
            program.Start();
            QVERIFY2(interaction_->shown.empty(), FirstShown());
            QCOMPARE(program.RunEventLoop(), 0);
            program.Finish();
        }
        emulator.Locked([&](TMasterEmulator&) {
            QCOMPARE(whole.Application.ChannelIds.size(), original.GetChannelCount());
            QCOMPARE(whole.Application.ModuleIds.size(), original.GetModuleCount());
            // A new master takes the application's stored values; a file carries no count.
            QCOMPARE(whole.Application.Values.count(ecntId), size_t(1));
            QCOMPARE(whole.Application.Values[ecntId], 0);
        });
        CommandLineSend = false;

        // The machine counts.
        emulator.Locked([&](TMasterEmulator&) { whole.Application.Values[ecntId] = CountedOn * 256; });

        // Get into the empty document, saved as a file: equal to the original.
        TStartOptions options;
        TProgramBody program(options);
        program.Start();
        TMainWindow* window = program.MainWindow();
        QVERIFY(LinkOnline);
        window->miGetClick();
        QVERIFY2(interaction_->shown.empty(), FirstShown());
        QVERIFY(window->GetSucceeded());
        QCOMPARE(ChannelOfKind(window->ApplInfo(), ctECNT)->MeasuredInt, CountedOn);
        const std::string copy = dir.filePath(QStringLiteral("got.idt")).toStdString();
        window->ApplInfo().SaveToFile(copy);
        TApplInfo got;
        got.LoadFromFile(copy, true);
        try {
            QVERIFY(VerifyApplication(original, got));
        } catch (const EVEXAExcept& e) {
            QFAIL(e.Message().c_str());
        }

        // The machine counts on. Sent with the dialog's defaults the master keeps
        // its own count; sent with the application's values it gets the count
        // the get read.
        emulator.Locked([&](TMasterEmulator&) { whole.Application.Values[ecntId] = (CountedOn + 5) * 256; });
        SendWithStoredChoice(*window, 0);
        int32_t kept = 0;
        emulator.Locked([&](TMasterEmulator&) { kept = whole.Application.Values[ecntId]; });
        QCOMPARE(kept, (CountedOn + 5) * 256);
        SendWithStoredChoice(*window, 1);
        emulator.Locked([&](TMasterEmulator&) { kept = whole.Application.Values[ecntId]; });
        QCOMPARE(kept, CountedOn * 256);
        QVERIFY(interaction_->shown.empty());
        program.Finish();
        emulator.Stop();
    }

    void commandLineSendSurvivesCutFrames()
    {
        TWholeMaster whole;
        TPtyMasterEmulator emulator(true);
        StartMaster(emulator, whole);

        QTemporaryDir dir;
        TApplInfo original;
        const QString file = SaveApplication(dir, original);

        // The writer stalls 150 ms in the middle of the second module frame, the
        // second channel frame and the second channel request of the read-back.
        std::optional<TStallingWriter> writer;
        TStartOptions options;
        options.arguments = {QStringLiteral("/send"), file};
        options.makeLinkPort = [&writer, &emulator] {
            auto port = std::make_unique<TSerialLinkPort>();
            writer.emplace(*port, std::vector<TFrameCut>{{cmdModule, 2}, {cmdChannel, 2}, {cmdGetChannel, 2}},
                           [&emulator] { return emulator.Locked([](TMasterEmulator& m) { return m.DroppedFrames(); }); });
            return port;
        };
        TProgramBody program(options);
        program.Start();
        QVERIFY2(interaction_->shown.empty(), FirstShown());
        QCOMPARE(program.RunEventLoop(), 0);
        QVERIFY(writer.has_value());
        QCOMPARE(writer->Stalls(), 3);
        QCOMPARE(ComInterface->RetryCount(), 3u);
        writer.reset();
        program.Finish();
        emulator.Locked([&](TMasterEmulator& master) {
            QVERIFY(master.DroppedFrames() >= 3);
            QCOMPARE(whole.Application.ChannelIds.size(), original.GetChannelCount());
            QCOMPARE(whole.Application.ModuleIds.size(), original.GetModuleCount());
        });
        emulator.Stop();
    }

private:
    // Runs the send command, pressing Send with the stored-values item chosen.
    void SendWithStoredChoice(TMainWindow& window, int storedItem)
    {
        bool pressed = false;
        QTimer::singleShot(0, [&pressed, storedItem] {
            if (auto* dialog = qobject_cast<TSendAppDlg*>(QApplication::activeModalWidget())) {
                dialog->storedItems->button(storedItem)->click();
                pressed = true;
                dialog->btnSend->click();
            }
        });
        QVERIFY(window.miSendClick());
        QVERIFY(pressed);
    }

    // The first message the program showed, for a failure's text.
    const char* FirstShown() const
    {
        return interaction_->shown.empty() ? "" : interaction_->shown.front().text.c_str();
    }

    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(SendEndToEndTest)
#include "SendEndToEndTest.moc"
