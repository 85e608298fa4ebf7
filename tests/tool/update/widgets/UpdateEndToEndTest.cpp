// The system-software update end to end: the program body over the real serial
// port code, the master-module emulator on a pseudo-terminal paced at 57600
// baud. "/send app.idt" loads the master; "/send hvq.ido" then updates it
// without the information dialog: the master's application is read and kept,
// the 32 KB image is downloaded in boot mode (entered when the user answers the
// restart prompt: a pseudo-terminal has no RTS line), and the application is
// sent back. A refused record ends the program with a failure status.

#include "ToolTestEnvironment.h"

#include "MasterBootMode.h"
#include "MasterWholeApplication.h"
#include "PtyMasterEmulator.h"
#include "UpdateCommandLine.h"
#include "UpdateFolder.h"

#include "link/BootDownload.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/TempPaths.h"
#include "model/Version.h"
#include "model/UpdateRecords.h"
#include "tool/CommandLine.h"
#include "tool/LastChanceHandler.h"
#include "tool/MainWindow.h"
#include "tool/ProgramBody.h"
#include "tool/update/idoFileInfoDlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <fstream>

using namespace vexa;
using namespace vexa::test;

namespace {

constexpr size_t ImageBytes = 32 * 1024;
// Line rate written to the settings and used for the wire-time bounds below. Each byte costs 10
// bit times on the line (start bit, 8 data bits, stop bit), so one byte at 57600 baud takes about
// 0.17 ms.
constexpr int Baud = 57600;


} // namespace

class UpdateEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    // Every test starts from empty settings and no update backup file. Because the backup is
    // deleted here, the existence check after the update proves this run wrote it.
    void init()
    {
        EraseAllSettings();
        SettingsStore().setValue("Splash/DontShow", true);
        DeleteBackupFile();
        interaction_ = InstallScriptedInteraction();
    }

    // The scripted interaction records every box shown and hands out the queued answers; removing
    // it here keeps one test's answers from reaching the next.
    void cleanup()
    {
        CommandLineSend = false;
        RemoveScriptedInteraction(interaction_);
    }

    // The same run is made twice: once to completion and once with a record refused by the boot
    // loader.
    void updateOverAPacedLine_data()
    {
        QTest::addColumn<bool>("refuseRecord");
        QTest::newRow("complete") << false;
        QTest::newRow("a record refused") << true;
    }

    void updateOverAPacedLine()
    {
        QFETCH(bool, refuseRecord);
        // whole is the master the emulator serves, starting at software 3.66.
        // TeachWholeApplication ties it to the emulator, so the first send fills
        // whole.Application.
        TWholeMaster whole;
        whole.Report.Software = TVersion(3, 66);
        TPtyMasterEmulator emulator(true);
        TeachWholeApplication(emulator.Emulator(), whole);
        // The boot-mode emulator reports 3.70 once the download completes.
        TMasterBootMode boot(emulator, emulator.Emulator(), mtHVQ);
        boot.NewMajor = 3;
        boot.NewMinor = 70;
        // On completion the application is wiped, as a rewritten flash would leave it. The module
        // count of 2 checked after the update can then only come from the application being sent
        // back.
        boot.OnCompleted = [&whole] {
            whole.Application.ModuleIds.clear();
            whole.Application.ChannelIds.clear();
            whole.Report.Software = TVersion(3, 70);
        };
        // The boot emulator answers record 100 with a NAK. The tool shows "Not ACK_OK." and the
        // command line returns 1.
        if (refuseRecord) {
            boot.Fault = TBootFault::Nak;
            boot.FaultRecord = 100;
        }
        // The emulator starts first so that its slave path exists when it is stored as the COM
        // port.
        emulator.Start();
        SettingsStore().setValue("Communication/ComPort", QString::fromStdString(emulator.SlavePath()));
        SettingsStore().setValue("Communication/BaudRate", Baud);

        QTemporaryDir dir;
        TApplInfo original;
        original.AddModule(MakeModuleId(mtHVQ, 0))->Name1 = "Crane";
        original.AddModule(MakeModuleId(mtGJF2, 1))->Name1 = "Boom";
        for (uint8_t number : {1, 2}) {
            auto channel = std::make_unique<TChannel>(ctVIN);
            channel->SetId(MakeChannelId(ctVIN, mtHVQ, 0, number));
            channel->Name1 = "Boom angle " + std::to_string(number);
            original.AddChannel(std::move(channel));
        }
        original.Description = "Crane north";
        const QString appFile = dir.filePath(QStringLiteral("app.idt"));
        original.SaveToFile(appFile.toStdString());
        // The first send loads the master with two modules and two VIN channels. On failure, the
        // first box shown becomes the message.
        const int loaded = updatetest::RunSendCommandLine(appFile);
        QVERIFY2(loaded == 0, interaction_->shown.empty() ? "" : interaction_->shown.front().text.c_str());
        // whole is read only inside emulator.Locked, like every other access to whole and boot
        // while the emulator runs.
        emulator.Locked([&](TMasterEmulator&) { QCOMPARE(whole.Application.ModuleIds.size(), size_t(2)); });

        // WriteUpdateFolder puts the update files in the folder named by Paths/BootCodeFolder and
        // returns the path of the .ido file.
        SettingsStore().setValue("Paths/BootCodeFolder", dir.path());
        updatetest::UpdateFile update;
        update.Major = 3;
        update.Minor = 70;
        update.Image(ImageBytes);
        const QString idoFile = QString::fromStdString(updatetest::WriteUpdateFolder(dir.path().toStdString(), update));

        const std::string prompt = RestartPromptText(mtHVQ);
        interaction_->shown.clear();
        // Boot mode is entered from within the box callback, so the emulator already answers as
        // the loader when the tool continues past the restart prompt.
        interaction_->OnShown = [&](const std::string& text) {
            if (text == prompt)
                emulator.Locked([&](TMasterEmulator&) { boot.Enter(); });
        };
        QElapsedTimer elapsed;
        elapsed.start();
        const int status = updatetest::RunSendCommandLine(idoFile);
        const double seconds = elapsed.elapsed() / 1000.0;
        // The callback captures locals by reference; clearing it stops any later box from calling
        // into them.
        interaction_->OnShown = nullptr;

        std::vector<std::string> texts;
        for (const auto& box : interaction_->shown)
            texts.push_back(box.text);
        QVERIFY(!texts.empty());
        QCOMPARE(texts.front(), prompt);
        // The master's application was kept before the download.
        QVERIFY(std::filesystem::exists(UpdateBackupFileName()));
        // With the refusal there are exactly two boxes, the prompt and the NAK message, and the
        // boot emulator never completes.
        if (refuseRecord) {
            QCOMPARE(status, 1);
            QCOMPARE(texts.size(), size_t(2));
            QCOMPARE(texts.back(), std::string("Not ACK_OK."));
            emulator.Locked([&](TMasterEmulator&) { QVERIFY(!boot.Completed()); });
            return;
        }
        std::string all;
        for (const auto& text : texts)
            all += text + " | ";
        QVERIFY2(status == 0, all.c_str());
        // A complete update shows the restart prompt only.
        QCOMPARE(texts.size(), size_t(1));
        emulator.Locked([&](TMasterEmulator&) {
            QVERIFY(boot.Completed());
            // Expected wire order: every record of the update file except the last, then the
            // extended-address record and the data-sum record for HVQ, then the last record. For
            // records R0..Rn that is R0..Rn-1, address, sum, Rn.
            std::vector<std::vector<uint8_t>> image(update.Records.begin(), update.Records.end() - 1);
            image.push_back(ExtendedAddressRecordFor(mtHVQ));
            image.push_back(DataSumRecordFor(mtHVQ, update.DataSum()));
            image.push_back(update.Records.back());
            QVERIFY(boot.Records() == image);
            // Sent back once after the download.
            QCOMPARE(whole.Application.ModuleIds.size(), size_t(2));
        });
        // Wire time of the download at 57600 baud: each record with its colon
        // and its acknowledgement, and the loader's 402 pauses of 5 ms. The
        // pseudo-terminal paces only the master's bytes (the acknowledgements).
        double recordBytes = 0;
        // The +1 is the leading colon each record carries on the line.
        for (const auto& record : boot.Records())
            recordBytes += double(record.size() + 1);
        // Each record gets a one-byte acknowledgement, so 1000 records would take 1000 × 10 /
        // 57600 ≈ 0.17 s.
        const double ackSeconds = double(boot.Records().size()) * 10 / Baud;
        const double recordSeconds = recordBytes * 10 / Baud;
        // 402 pauses × 5 ms = 2.01 s.
        const double loaderSeconds = 402 * 0.005;
        qInfo("update of a %zu-byte image, %zu records: whole run %.2f s (read, download, send back); on a real "
              "line the records take %.2f s and the acknowledgements %.2f s; the loader at least %.2f s",
              ImageBytes, boot.Records().size(), seconds, recordSeconds, ackSeconds, loaderSeconds);
        // Only the loader pauses and the acknowledgements form the lower bound. The tool's record
        // bytes are not paced by the pseudo-terminal, so recordSeconds is logged but not asserted.
        QVERIFY(seconds >= loaderSeconds + ackSeconds);
    }

    // From the window, the update that fails in the download offers the
    // master's application kept before it; Yes opens it.
    void failedUpdateOffersTheKeptApplication()
    {
        TWholeMaster whole;
        whole.Report.Software = TVersion(3, 66);
        TPtyMasterEmulator emulator(true);
        TeachWholeApplication(emulator.Emulator(), whole);
        TMasterBootMode boot(emulator, emulator.Emulator(), mtHVQ);
        // The boot emulator answers with a wrong identification byte, so the download fails before
        // any record is accepted.
        boot.Fault = TBootFault::WrongIdent;
        emulator.Start();
        SettingsStore().setValue("Communication/ComPort", QString::fromStdString(emulator.SlavePath()));
        SettingsStore().setValue("Communication/BaudRate", Baud);

        QTemporaryDir dir;
        TApplInfo original;
        original.AddModule(MakeModuleId(mtHVQ, 0))->Name1 = "Crane";
        auto channel = std::make_unique<TChannel>(ctVIN);
        channel->SetId(MakeChannelId(ctVIN, mtHVQ, 0, 1));
        channel->Name1 = "Boom angle";
        original.AddChannel(std::move(channel));
        original.Description = "Crane north";
        const QString appFile = dir.filePath(QStringLiteral("app.idt"));
        original.SaveToFile(appFile.toStdString());
        // The master must hold this one-channel application before the update, so that the kept
        // copy can be compared afterwards.
        QCOMPARE(updatetest::RunSendCommandLine(appFile), 0);

        SettingsStore().setValue("Paths/BootCodeFolder", dir.path());
        updatetest::UpdateFile update;
        update.Major = 9;
        update.Image(256);
        const QString idoFile = QString::fromStdString(updatetest::WriteUpdateFolder(dir.path().toStdString(), update));

        // Unlike the command-line runs, this runs the whole program with its main window.
        TStartOptions options;
        TProgramBody program(options);
        program.Start();
        TMainWindow* window = program.MainWindow();
        interaction_->shown.clear();
        interaction_->OnShown = [&](const std::string& text) {
            if (text == RestartPromptText(mtHVQ))
                emulator.Locked([&](TMasterEmulator&) { boot.Enter(); });
        };
        // Answers are handed to the boxes that ask. The Yes accepts the offer of the kept
        // application, which the description and channel count checks below confirm.
        interaction_->answers = {mrOk, mrYes};
        QTimer poll;
        // The update's information dialog is modal and blocks UpdateSystemSoftware, so a timer
        // clicks its Yes from inside the dialog's event loop every 20 ms.
        connect(&poll, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<TidoFileInfoDlg*>(QApplication::activeModalWidget()))
                dialog->btnYes->click();
        });
        poll.start(20);
        QVERIFY(!window->UpdateSystemSoftware(idoFile));
        poll.stop();
        interaction_->OnShown = nullptr;

        std::vector<std::string> texts;
        for (const auto& box : interaction_->shown)
            texts.push_back(box.text);
        const std::string offer = updatetest::KeptApplicationOffer();
        std::string all;
        for (const auto& text : texts)
            all += text + " | ";
        // Exactly three boxes in this order: the restart prompt, the loader's refusal, then the
        // offer of the kept application.
        QVERIFY2(texts == (std::vector<std::string>{RestartPromptText(mtHVQ), "Wrong identification byte.", offer}),
                 all.c_str());
        // The window now shows the application read back from the master before the download: the
        // description and the single channel of the file sent.
        QCOMPARE(window->ApplInfo().Description, std::string("Crane north"));
        QCOMPARE(window->ApplInfo().GetChannelCount(), size_t(1));
        program.Finish();
    }

private:
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(UpdateEndToEndTest)
#include "UpdateEndToEndTest.moc"
