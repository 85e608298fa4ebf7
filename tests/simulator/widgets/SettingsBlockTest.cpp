// The simulator's settings block: its bytes as written, reading it back into
// the open application and its panels, and files that do not match.
#include "CanMaster.h"
#include "ModalDialogDriver.h"
#include "RandomBytes.h"
#include "ScriptedUserInteraction.h"
#include "UnreadableFile.h"
#include "desktop/SettingsStore.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/Exceptions.h"
#include "model/FileWriter.h"
#include "model/ModuleTypes.h"
#include "model/SeqReader.h"
#include "model/Version.h"
#include "simulator/CanBinding.h"
#include "simulator/CanStart.h"
#include "simulator/MainWindow.h"
#include "simulator/panels/ModulePanel.h"

#include "SimWindowTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <filesystem>
#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vexa;
using namespace vexa::sim;

namespace {

// Reads a whole file into memory. A file that cannot be opened yields an empty array, the same as
// an empty file, so a size check of 0 covers both a missing and an empty file.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Views the array's bytes as unsigned bytes without copying them. The span points into the array's
// buffer, so the array must outlive every reader built on the span; each test keeps its block in a
// named local for this reason.
std::span<const uint8_t> Span(const QByteArray& bytes)
{
    return {reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())};
}

// Expected text of the message shown when stored panels have no match in the open application. As
// in the other expected messages, "\r" separates its lines.
const char* const ModulesNotFound = "The settings file does NOT match the current developer file.\rSome modules not found.";

} // namespace

// Each test builds application files in the shared temporary folder, opens them in a fresh main
// window and then writes, reads, saves or imports the settings block. Message boxes are recorded
// by the scripted interaction and checked through Texts() and boxes.
class SettingsBlockTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The test bus is hosted once for the whole case; each test window later connects to it
        // through UseBus in init.
        QVERIFY(test::HostTestBus(master_));
        // Sets the program's version once for every test, before any window is built.
        ProgramVersion.SetVersion(2, 5);
    }

    void init()
    {
        // Every test starts with a new case on the scripted interaction and a window of its own,
        // so no panel state or message carries over from one test to the next.
        QVERIFY(test::OpenCase(interaction_));
        test::UseBus(test::TestBusUrl());
        window_ = std::make_unique<TMainWindow>();
        // The CAN thread is started before the test body, so files are opened in a running window.
        window_->StartCanThread();
    }

    void cleanup()
    {
        // The window is destroyed before the case is closed, so anything it reports while shutting
        // down still reaches the open case.
        window_.reset();
        test::CloseCase(interaction_);
    }

    void cleanupTestCase()
    {
        test::EndCases(master_);
    }

    void AWrittenBlockStartsWithItsHeader()
    {
        window_->OpenSimulationFile(Application(QStringLiteral("head.idt"), "Pump", {{mtGJA, 0}, {mtGJE, 1}}), false);
        const QByteArray block = Block(QStringLiteral("head.iss"));
        // 52 bytes is the smallest block that can hold the fixed header and text area (offsets
        // 0..50) and at least the first byte of the panel list at 51.
        QVERIFY(block.size() > 52);
        // The first six bytes are fixed for this application; byte 5 is the one TheLanguageIsRead
        // shows is read back as the display language.
        QCOMPARE(block.left(6), QByteArray::fromHex("000205010400"));
        // Bytes 6..24 are zero, so the text's length byte falls at offset 25.
        QCOMPARE(block.mid(6, 19), QByteArray(19, '\0'));
        const QByteArray text = QByteArray("Pump ") + QByteArray::fromStdString(window_->ApplInfo().Version.GetText());
        // Byte 25 holds the length of "description version", for example 5 + the version text's
        // length for "Pump". It is read as unsigned so a length above 127 would not turn negative.
        QCOMPARE(int(uint8_t(block[25])), text.size());
        QCOMPARE(block.mid(26, text.size()), text);
        // The text area is 25 bytes wide: after a text of n bytes, 25 - n zero bytes pad it so the
        // panel list always starts at offset 51.
        QCOMPARE(block.mid(26 + text.size(), 25 - text.size()), QByteArray(25 - text.size(), '\0'));
        // Two panels: GJA 0 and GJE 1.
        QCOMPARE(block.mid(51, 20), QByteArray::fromHex("02000000" "02000000" "00000000" "03000000" "01000000"));
    }

    void NoPanelWritesNothing()
    {
        window_->OpenSimulationFile(Application(QStringLiteral("hvq.idt"), "Master", {{mtHVQ, 0}}), false);
        const QString path = folder_.filePath(QStringLiteral("none.iss"));
        bool written = true;
        {
            TFileWriter writer(path.toStdString());
            // An application whose only module is HVQ gets no panel, so the block is refused. Its
            // default of true makes sure the false comes from the call.
            written = window_->WriteSettingsBlock(writer);
            writer.Commit();
        }
        QVERIFY(!written);
        // Even after Commit, nothing reaches the file when the block is refused.
        QCOMPARE(FileBytes(path).size(), 0);
    }

    void ALongTextIsCutAndOnlyAnotherApplicationIsReported()
    {
        // 29 characters; with a space and the version added, the text exceeds the 25 bytes the
        // block stores.
        const std::string description = "A description of thirty chars";
        window_->OpenSimulationFile(Application(QStringLiteral("long.idt"), description, {{mtGJA, 0}}), false);
        const QByteArray block = Block(QStringLiteral("long.iss"));
        // The length byte is capped at 25, and the stored bytes are the first 25 of the full text:
        // "A description of thirty c".
        QCOMPARE(int(uint8_t(block[25])), 25);
        const std::string full = description + ' ' + window_->ApplInfo().Version.GetText();
        QCOMPARE(block.mid(26, 25).toStdString(), full.substr(0, 25));

        // The block holds all it can of this application's text: no message.
        interaction_->boxes.clear();
        TSeqReader reader(Span(block));
        // The stored 25 bytes equal the first 25 of the open application's text, so the read
        // counts it as the same application and shows nothing.
        window_->ReadSettingsBlock(reader, QStringLiteral("/x/long.ISS"));
        QVERIFY(interaction_->Texts().empty());

        // Another application whose text differs within the stored part is named.
        const std::string other = "A description of other things";
        // Its first 25 bytes, "A description of other th", differ from the stored ones at position
        // 17, so the read names the other application.
        window_->OpenSimulationFile(Application(QStringLiteral("other.idt"), other, {{mtGJA, 0}}), false);
        interaction_->boxes.clear();
        TSeqReader again(Span(block));
        window_->ReadSettingsBlock(again, QStringLiteral("/x/long.iss"));
        const std::string current = other + ' ' + window_->ApplInfo().Version.GetText();
        // The lead-in is 34 bytes and the stored text 25, so the cut at 59 keeps them whole.
        // Adding " and might not match\r" (21 bytes) gives 80, so the cut at 80 also keeps the
        // whole text here.
        const std::string expected = (std::string("These settings were exported from\r") + full.substr(0, 25)).substr(0, 59);
        const std::string joined = (expected + " and might not match\r").substr(0, 80) + current + ".";
        QCOMPARE(interaction_->Texts(), std::vector<std::string>{joined});

        // The same block after an application is not a settings file: no message.
        interaction_->boxes.clear();
        TSeqReader third(Span(block));
        // Same block and same mismatching application, but the ".ist" name marks a simulation
        // file. No message is shown, so the check depends on the file name's extension.
        window_->ReadSettingsBlock(third, QStringLiteral("/x/long.ist"));
        QVERIFY(interaction_->Texts().empty());
    }

    // Settings exported from an application import into it without a word,
    // however long its text and whatever characters it has: the block holds
    // the text's first 25 bytes in the files' code page.
    void SettingsOfTheSameApplicationImportSilently_data()
    {
        QTest::addColumn<QString>("description");
        QTest::newRow("30 characters") << QStringLiteral("Crane with engine gateway");
        QTest::newRow("exactly 25") << QStringLiteral("Crane with a gateway");
        // These rows cover texts of exactly 25 characters, characters above ASCII and characters
        // outside the code page. They check that an export followed by an import matches the cut
        // text byte for byte, whatever characters lie near the cut.
        QTest::newRow("accents, one byte each in the file") << QStringLiteral("Kranführer Motorgateway Süd");
        QTest::newRow("euro sign at the cut") << QStringLiteral("Price list for 2024 €€€ gateway");
        QTest::newRow("letters the file cannot hold") << QStringLiteral("Кран с шлюзом двигателя");
    }

    void SettingsOfTheSameApplicationImportSilently()
    {
        QFETCH(QString, description);
        window_->OpenSimulationFile(Application(QStringLiteral("same.idt"), description.toStdString(), {{mtGJA, 0}}, true),
                                    false);
        const QString path = folder_.filePath(QStringLiteral("same.iss"));
        // Export and import are both done through the window, so the same conversion writes and
        // reads the text; a mismatch would show as a message below.
        QVERIFY(window_->ExportSettingsFile(path));
        interaction_->boxes.clear();
        QVERIFY(window_->ImportSettingsFile(path));
        // The boxes were cleared before the import, so any message here comes from the import
        // alone.
        QCOMPARE(interaction_->Texts(), std::vector<std::string>{});
    }

    void ASimulationFileReopensWithTheSameState()
    {
        const QString application = Application(QStringLiteral("all.idt"), "Every model",
                                                {{mtGJA, 0}, {mtGJE, 1}, {mtNuv, 0}, {mtGJA2, 0}, {mtGJH, 0}, {mtGJF2, 0}},
                                                true);
        window_->OpenSimulationFile(application, false);
        // One panel for each of the six modules listed.
        QCOMPARE(window_->PanelCount(), 6);
        window_->GetPanel(1)->SetPower(false);
        // Panel 1 is powered off and panel 0 gets an overload flag, so both kinds of panel state
        // are written into the simulation file.
        window_->GetPanel(0)->Overload[1] = 1;
        // A VIN's raw input value (its scaled value follows from it), a DIN's state.
        for (const auto& channel : window_->ApplInfo().Channels())
            channel->MeasuredInt = int16_t(channel->Kind == ctVIN ? 100 + channel->Number : 1);
        for (int i = 0; i < window_->PanelCount(); ++i)
            window_->GetPanel(i)->RefreshChannels();
        const QString first = folder_.filePath(QStringLiteral("all.ist"));
        SaveSimulation(first);

        // Opening the saved ".ist" reads the application part and then the settings block that
        // follows it.
        window_->OpenSimulationFile(first, false);
        QVERIFY(interaction_->Texts().empty());
        QCOMPARE(window_->PanelCount(), 6);
        QVERIFY(!window_->GetPanel(1)->Powered());
        QVERIFY(window_->GetPanel(0)->Powered());
        QCOMPARE(int(window_->GetPanel(0)->Overload[1]), 1);
        for (const auto& channel : window_->ApplInfo().Channels()) {
            QCOMPARE(channel->MeasuredInt, int16_t(channel->Kind == ctVIN ? 100 + channel->Number : 1));
        }
        const QString second = folder_.filePath(QStringLiteral("again.ist"));
        SaveSimulation(second);
        // A second save after reopening must equal the first byte for byte, so reading the block
        // and writing it again loses and changes nothing.
        QCOMPARE(FileBytes(second), FileBytes(first));
    }

    void ABlockWithoutHeaderStartsAtItsText()
    {
        // The power and channel values are set before the block is written, so the later read has
        // something to restore.
        window_->OpenSimulationFile(Application(QStringLiteral("bare.idt"), "Headless", {{mtGJA, 0}}, true), false);
        window_->GetPanel(0)->SetPower(false);
        for (const auto& channel : window_->ApplInfo().Channels())
            channel->MeasuredInt = int16_t(channel->Kind == ctVIN ? 150 : 1);
        const QByteArray block = Block(QStringLiteral("bare.iss"));
        // A second application with the same description, so the text matching raises no message
        // and only the missing header is under test.
        window_->OpenSimulationFile(Application(QStringLiteral("bare2.idt"), "Headless", {{mtGJA, 0}}, true), false);
        interaction_->boxes.clear();
        // Dropping the first 25 bytes (the six fixed bytes and 19 zeros) leaves a block that
        // begins at the text's length byte; the read still restores power and values from it.
        const QByteArray headless = block.mid(25);
        TSeqReader reader(Span(headless));
        window_->ReadSettingsBlock(reader, QStringLiteral("bare.iss"));
        QCOMPARE(interaction_->Texts(), std::vector<std::string>{});
        QVERIFY(!window_->GetPanel(0)->Powered());
        for (const auto& channel : window_->ApplInfo().Channels())
            QCOMPARE(channel->MeasuredInt, int16_t(channel->Kind == ctVIN ? 150 : 1));
    }

    void TheLanguageIsRead()
    {
        window_->OpenSimulationFile(Application(QStringLiteral("lang.idt"), "Lang", {{mtGJA, 0}}), false);
        QByteArray block = Block(QStringLiteral("lang.iss"));
        // Sets byte 5 of the written block before reading it back, so the display language must
        // come from that byte.
        block[5] = 1;
        TSeqReader reader(Span(block));
        window_->ReadSettingsBlock(reader, QStringLiteral("lang.ist"));
        QCOMPARE(int(window_->DisplayLanguage()), 1);
    }

    void TwoStoredPanelsAgainstOneKeepTheValuesInStep()
    {
        window_->OpenSimulationFile(Application(QStringLiteral("two.idt"), "Same", {{mtGJA, 0}, {mtGJA, 1}}, true), false);
        for (const auto& channel : window_->ApplInfo().Channels())
            if (channel->Kind == ctVIN)
                channel->MeasuredInt = int16_t(200 + channel->Number);
        const QByteArray block = Block(QStringLiteral("two.iss"));

        window_->OpenSimulationFile(Application(QStringLiteral("one.idt"), "Same", {{mtGJA, 0}}, true), false);
        interaction_->boxes.clear();
        TSeqReader reader(Span(block));
        // Only GJA 0 exists now. The reader must skip the data of the stored GJA 1 panel and its
        // channels, and still give GJA 0's VIN 201.
        window_->ReadSettingsBlock(reader, QStringLiteral("one.ist"));
        const std::vector<std::string> texts = interaction_->Texts();
        // The missing module is reported once, even though the block holds data of both stored
        // panels.
        QCOMPARE(std::count(texts.begin(), texts.end(), std::string(ModulesNotFound)), 1);
        // The channels of GJA 1 are reported as omitted; those of GJA 0 take their values.
        QCOMPARE(texts.size(), size_t(2));
        QVERIFY(texts[1].find("Some channels have been omitted.") != std::string::npos);
        for (const auto& channel : window_->ApplInfo().Channels())
            if (channel->Kind == ctVIN)
                QCOMPARE(channel->MeasuredInt, int16_t(200 + channel->Number));
    }

    void ABlockCutAnywhereFailsCleanly()
    {
        window_->OpenSimulationFile(Application(QStringLiteral("cut.idt"), "Cut", {{mtGJA, 0}, {mtGJF2, 0}}, true), false);
        const QByteArray block = Block(QStringLiteral("cut.iss"));
        int failures = 0;
        // Sizes 0 to size-1 are tried, so every cut from the empty block up to one byte short is
        // read.
        for (int size = 0; size < block.size(); ++size) {
            const QByteArray cut = block.left(size);
            TSeqReader reader(Span(cut));
            try {
                // A cut block either reads without error or throws EReadError with this exact
                // text. Any other exception would escape and fail the test.
                window_->ReadSettingsBlock(reader, QStringLiteral("cut.ist"));
            } catch (const EReadError& error) {
                // EReadError reports every short read with the same text, whatever was being read
                // at the cut.
                QCOMPARE(std::string(error.what()), std::string("Cannot read from file"));
                ++failures;
            }
        }
        // Only a cut right after the link count or between two of the four
        // channel records reads cleanly.
        QCOMPARE(failures, int(block.size()) - 4);
    }

    void APanelCountOutsideTheTableCannotBeRead()
    {
        window_->OpenSimulationFile(Application(QStringLiteral("count.idt"), "Count", {{mtGJA, 0}}), false);
        // Both counts lie outside the table the reader accepts: -1 is below it and 45 above it.
        for (const int32_t count : {-1, 45}) {
            QByteArray block = Block(QStringLiteral("count.iss"));
            const uint32_t bits = uint32_t(count);
            for (int i = 0; i < 4; ++i)
                block[51 + i] = char(uint8_t(bits >> (8 * i)));
            TSeqReader reader(Span(block));
            QVERIFY_THROWS_EXCEPTION(EReadError, window_->ReadSettingsBlock(reader, QStringLiteral("count.ist")));
        }
    }

    void AnUnknownModuleTypeStopsTheRead()
    {
        window_->OpenSimulationFile(Application(QStringLiteral("unknown.idt"), "Unknown", {{mtGJA, 0}}), false);
        QByteArray block = Block(QStringLiteral("unknown.iss"));
        // Byte 55 is the first byte after the panel count at 51..54, where the first panel's
        // module type starts. 40 there is reported as an unknown type.
        block[55] = char(40);
        interaction_->boxes.clear();
        TSeqReader reader(Span(block));
        window_->ReadSettingsBlock(reader, QStringLiteral("unknown.ist"));
        QCOMPARE(interaction_->Texts(),
                 (std::vector<std::string>{"Unknown module type found.\rPlease check for upgrade.", ModulesNotFound}));
    }

    void AJ1939DevicePanelWithoutItsHostIsSkipped()
    {
        // A block with a panel list of (GJF2, 5) and 103 bytes for it, then a GJA 0 panel.
        window_->OpenSimulationFile(Application(QStringLiteral("gja.idt"), "Host", {{mtGJA, 0}}, true), false);
        window_->GetPanel(0)->SetPower(false);
        for (const auto& channel : window_->ApplInfo().Channels())
            if (channel->Kind == ctVIN)
                channel->MeasuredInt = 300;
        const QByteArray block = Block(QStringLiteral("gja.iss"));
        QByteArray crafted = block.left(51);
        crafted += QByteArray::fromHex("02000000" "08000000" "05000000" "02000000" "00000000");
        crafted += QByteArray(103, '\x01');
        // Offset 63 is 51 plus the 4-byte count and one 8-byte panel entry of the original block.
        // The original GJA 0 panel data therefore follows the crafted 103 bytes.
        crafted += block.mid(51 + 12);
        window_->GetPanel(0)->SetPower(true);
        for (const auto& channel : window_->ApplInfo().Channels())
            channel->MeasuredInt = 0;
        interaction_->boxes.clear();
        TSeqReader reader(Span(crafted));
        window_->ReadSettingsBlock(reader, QStringLiteral("gja.ist"));
        // The GJF2 panel without its host is only reported as not found. Its 103 bytes are
        // skipped, and the GJA 0 panel after it is still read.
        QCOMPARE(interaction_->Texts(), std::vector<std::string>{ModulesNotFound});
        QVERIFY(!window_->GetPanel(0)->Powered());
        for (const auto& channel : window_->ApplInfo().Channels())
            if (channel->Kind == ctVIN)
                QCOMPARE(channel->MeasuredInt, int16_t(300));
    }

    void ASimulationFileWithoutModulesOpens()
    {
        // An application with no module at all, written without a settings block, since
        // WriteSettingsBlock finds no panel to write.
        TApplInfo appl;
        appl.SetDescription("Empty");
        const QString path = folder_.filePath(QStringLiteral("empty.ist"));
        {
            TFileWriter writer(path.toStdString());
            appl.WriteToFile(writer, path.toStdString());
            QVERIFY(!window_->WriteSettingsBlock(writer));
            writer.Commit();
        }
        window_->OpenSimulationFile(path, false);
        // The file becomes the current file even though it only brings a message about having no
        // useful module.
        QCOMPARE(window_->CurrentFile(), path);
        QCOMPARE(interaction_->Texts(),
                 std::vector<std::string>{"The opened application doesn't contain any useful module."});
    }

    void TheFileCommandsNeedACurrentFile()
    {
        // Runs the File menu's handler first, so the enabled states reflect a window with no file
        // open.
        window_->miFileClick();
        for (QAction* action : {window_->miSave, window_->miSaveAs, window_->miImport, window_->miExport})
            QVERIFY(!action->isEnabled());
        window_->OpenSimulationFile(Application(QStringLiteral("menu.idt"), "Menu", {{mtGJA, 0}}), false);
        for (QAction* action : {window_->miSave, window_->miSaveAs, window_->miImport, window_->miExport})
            QVERIFY(action->isEnabled());
        QCOMPARE(window_->miSave->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        QCOMPARE(window_->miImport->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));
        QCOMPARE(window_->miExport->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
    }

    void SavingAsSettingsFileWritesTheBlockAlone()
    {
        const QString application = Application(QStringLiteral("alone.idt"), "Alone", {{mtGJA, 0}}, true);
        window_->OpenSimulationFile(application, false);
        const QString path = folder_.filePath(QStringLiteral("alone.iss"));
        // A ".iss" target writes only the settings block; its bytes equal a block written
        // directly, and the current file stays the application.
        window_->SaveSimulationFile(path);
        QCOMPARE(FileBytes(path), Block(QStringLiteral("alone-block.iss")));
        QCOMPARE(window_->CurrentFile(), application);

        const QString simulation = folder_.filePath(QStringLiteral("alone.ist"));
        // A ".ist" target writes a full simulation file, which becomes the current file and
        // appears in the window title.
        window_->SaveSimulationFile(simulation);
        QCOMPARE(window_->CurrentFile(), simulation);
        QCOMPARE(window_->windowTitle(), QStringLiteral("VEXAsimulate - ") + simulation);
        // The simulation file ends with the same block that the settings file holds alone.
        QVERIFY(FileBytes(simulation).endsWith(FileBytes(path)));
        QVERIFY(interaction_->Texts().empty());
    }

    void AFailedSaveKeepsTheOldFile()
    {
        window_->OpenSimulationFile(Application(QStringLiteral("full.idt"), "Full", {{mtGJA, 0}, {mtGJE, 0}}, true),
                                    false);
        const QString path = folder_.filePath(QStringLiteral("full.ist"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // An older file with known content, so a failed save can be shown to leave it
            // untouched.
            old.write("old content");
        }
        // The disk is full after a few bytes: the write fails half-way.
        struct rlimit saved {};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // The kernel raises SIGXFSZ when a write passes the file size limit. Ignoring it makes the
        // write fail with an error instead of ending the test process.
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        // 64 bytes is below the size of this simulation file, so both the save and the export fail
        // partway through writing.
        small.rlim_cur = 64;
        ::setrlimit(RLIMIT_FSIZE, &small);
        window_->SaveSimulationFile(path);
        const bool exported = window_->ExportSettingsFile(path);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        // The old limit and signal handler are put back before any check, so a failed check cannot
        // leave them in place for later tests.
        std::signal(SIGXFSZ, previous);
        QVERIFY(!exported);
        QCOMPARE(FileBytes(path), QByteArray("old content"));
        // One message for the failed save and one for the failed export.
        QCOMPARE(interaction_->Texts().size(), size_t(2));
        // Only full.idt and full.ist match, so neither failed write leaves a partial or extra file
        // behind.
        QCOMPARE(QDir(folder_.path()).entryList({QStringLiteral("full*")}, QDir::Files).size(), 2);
    }

    // A save through a symbolic link saves the file the link leads to: the
    // link stays as it was and the file behind it holds what was saved.
    void ASaveThroughALinkSavesTheFileItLeadsTo_data()
    {
        QTest::addColumn<QString>("save");
        for (const char* save : {"Save As", "Ctrl+S", "Export settings"})
            QTest::newRow(save) << QString::fromLatin1(save);
    }

    void ASaveThroughALinkSavesTheFileItLeadsTo()
    {
        QFETCH(QString, save);
        window_->OpenSimulationFile(Application(QStringLiteral("linked.idt"), "Linked", {{mtGJA, 0}}, true), false);
        const bool settings = save == QStringLiteral("Export settings");
        const QString extension = settings ? QStringLiteral(".iss") : QStringLiteral(".ist");
        QTemporaryDir here;
        // The link in docs points to the file in store by a relative path, so a save that replaced
        // the link with a file would show in either directory.
        QVERIFY(QDir(here.path()).mkpath(QStringLiteral("store")));
        QVERIFY(QDir(here.path()).mkpath(QStringLiteral("docs")));
        const QString target = here.filePath(QStringLiteral("store/real") + extension);
        const QString link = here.filePath(QStringLiteral("docs/linked") + extension);
        {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old content");
        }
        const QString linkText = QStringLiteral("../store/real") + extension;
        QVERIFY(::symlink(linkText.toLocal8Bit().constData(), link.toLocal8Bit().constData()) == 0);

        if (settings) {
            QVERIFY(window_->ExportSettingsFile(link));
        } else {
            window_->SaveSimulationFile(link);
            if (save == QStringLiteral("Ctrl+S")) {
                // The target is written anew after the first save, so the Ctrl+S save below must
                // write through the link again to pass the checks.
                QFile::remove(target);
                QFile old(target);
                QVERIFY(old.open(QIODevice::WriteOnly));
                old.write("old content");
                old.close();
                window_->SaveCommand();
            }
            // The current file stays the link's path, not the path it leads to.
            QCOMPARE(window_->CurrentFile(), link);
        }
        QVERIFY(interaction_->Texts().empty());
        QVERIFY(QFileInfo(link).isSymLink());
        // The link keeps its exact relative text, which shows it was neither replaced nor
        // rewritten.
        QCOMPARE(QString::fromStdString(std::filesystem::read_symlink(link.toStdString()).string()), linkText);
        const QByteArray block = Block(QStringLiteral("linked-block.iss"));
        QVERIFY(FileBytes(target).endsWith(block));
        QCOMPARE(FileBytes(link), FileBytes(target));
        const auto everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        // Every entry, hidden ones included, is listed: each directory must hold only its one
        // file, with no leftovers from the save.
        QCOMPARE(QDir(here.filePath(QStringLiteral("docs"))).entryList(everything),
                 QStringList{QStringLiteral("linked") + extension});
        QCOMPARE(QDir(here.filePath(QStringLiteral("store"))).entryList(everything),
                 QStringList{QStringLiteral("real") + extension});
    }

    // Every save of the simulator over a file the user may not write (made
    // read-only, or another user's) is refused with the file's name and the
    // system's reason; the file stays as it was. Once the user may write it,
    // the same save replaces it. Run as root, the window's thread gives up its
    // capability to write any file while it saves.
    void AFileTheUserMayNotWriteIsRefusedAndKept_data()
    {
        QTest::addColumn<QString>("save");
        QTest::addColumn<bool>("otherUser");
        for (const char* save : {"Ctrl+S", "Save As", "Save As a settings file", "Export settings"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, read-only").arg(QLatin1String(save))))
                << QString::fromLatin1(save) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, another user's").arg(QLatin1String(save))))
                << QString::fromLatin1(save) << true;
        }
    }

    void AFileTheUserMayNotWriteIsRefusedAndKept()
    {
        QFETCH(QString, save);
        QFETCH(bool, otherUser);
        // Changing a file's owner needs root, so the other-user rows only run as root.
        if (otherUser && ::geteuid() != 0)
            QSKIP("only root gives a file to another user");
        const QString application = Application(QStringLiteral("locked.idt"), "Locked", {{mtGJA, 0}}, true);
        const bool settings = save.contains(QLatin1String("settings"));
        const QString path = folder_.filePath(settings ? QStringLiteral("locked.iss") : QStringLiteral("locked.ist"));
        QFile::remove(path);
        if (save == QLatin1String("Ctrl+S")) {
            // The simulation file is the current file.
            window_->OpenSimulationFile(application, false);
            window_->SaveSimulationFile(path);
            // Reopening the saved file makes it the current file, which Ctrl+S then saves over.
            window_->OpenSimulationFile(path, false);
            QCOMPARE(window_->CurrentFile(), path);
        } else {
            window_->OpenSimulationFile(application, false);
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old content");
        }
        const QByteArray before = FileBytes(path);
        // 0444 makes the file read-only for everyone. 0644 owned by another uid and gid (4321
        // above the user's own) leaves it writable only by that owner.
        const mode_t mode = otherUser ? 0644 : 0444;
        QCOMPARE(::chmod(path.toLocal8Bit().constData(), mode), 0);
        if (otherUser)
            QCOMPARE(::chown(path.toLocal8Bit().constData(), ::getuid() + 4321, ::getgid() + 4321), 0);
        const QString current = window_->CurrentFile();
        const QString title = window_->windowTitle();
        const QStringList entries = QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden);
        // A change the save would write, so a save that went through would change the file's
        // bytes.
        window_->GetPanel(0)->SetPower(false);
        const auto saveNow = [&] {
            // Holds the override's removal only for the length of one save, so the later checks
            // and cleanup run as before.
            const test::TWithoutReadOverride withoutOverride;
            if (save == QLatin1String("Ctrl+S"))
                window_->miSave->trigger();
            else if (save == QLatin1String("Export settings"))
                window_->ExportSettingsFile(path);
            else
                window_->SaveSimulationFile(path);
        };
        saveNow();
        QCOMPARE(interaction_->Texts(),
                 std::vector<std::string>{"Cannot write to file \"" + path.toStdString() + "\": Permission denied"});
        QCOMPARE(FileBytes(path), before);
        struct stat info {};
        QCOMPARE(::stat(path.toLocal8Bit().constData(), &info), 0);
        // Compares all permission bits, so a save that changed the mode would fail here.
        QCOMPARE(info.st_mode & 07777, mode);
        // No temporary or hidden file is left in the folder by the refused save.
        QCOMPARE(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden), entries);
        QCOMPARE(window_->CurrentFile(), current);
        QCOMPARE(window_->windowTitle(), title);

        // The user may write the file again: the same save replaces it.
        if (otherUser)
            QCOMPARE(::chown(path.toLocal8Bit().constData(), ::getuid(), ::getgid()), 0);
        QCOMPARE(::chmod(path.toLocal8Bit().constData(), 0644), 0);
        saveNow();
        // Still one message, the earlier refusal: the save that now goes through adds none.
        QCOMPARE(interaction_->Texts().size(), size_t(1));
        // The file now holds the save, which differs from its earlier content since panel 0 was
        // powered off.
        QVERIFY(FileBytes(path) != before);
    }

    void AnExportWithoutPanelsLeavesTheFileAlone()
    {
        window_->OpenSimulationFile(Application(QStringLiteral("bare.idt"), "Bare", {{mtHVQ, 0}}), false);
        const QString path = folder_.filePath(QStringLiteral("bare.iss"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("settings");
        }
        // An HVQ-only application writes no block, so the export fails without touching the
        // existing file.
        QVERIFY(!window_->ExportSettingsFile(path));
        QCOMPARE(FileBytes(path), QByteArray("settings"));
    }

    void ExportedSettingsImportIntoAnotherApplication()
    {
        window_->OpenSimulationFile(Application(QStringLiteral("from.idt"), "From", {{mtGJA, 0}}, true), false);
        window_->GetPanel(0)->SetPower(false);
        const QString path = folder_.filePath(QStringLiteral("from.iss"));
        QVERIFY(window_->ExportSettingsFile(path));

        window_->OpenSimulationFile(Application(QStringLiteral("to.idt"), "To", {{mtGJA, 0}}, true), false);
        QVERIFY(window_->GetPanel(0)->Powered());
        // A new application starts with no settings file, and its panel is powered, the opposite
        // of the exported state.
        QVERIFY(window_->SettingsFile().isEmpty());
        interaction_->boxes.clear();
        QVERIFY(window_->ImportSettingsFile(path));
        QCOMPARE(window_->SettingsFile(), path);
        QVERIFY(!window_->GetPanel(0)->Powered());
        const std::string version = window_->ApplInfo().Version.GetText();
        QCOMPARE(interaction_->Texts(),
                 std::vector<std::string>{"These settings were exported from\rFrom " + version +
                                          " and might not match\rTo " + version + "."});
        // A missing file throws EFileError, whereas a file that exists but cannot be read returns
        // false (see ARefusedImportChangesNothing).
        QVERIFY_THROWS_EXCEPTION(EFileError, window_->ImportSettingsFile(folder_.filePath(QStringLiteral("missing.iss"))));
    }

    // A settings file that cannot be read whole is refused with its name and
    // changes nothing: not the panels, not the settings file that the next
    // export proposes, not the settings folder, not the history; the import
    // returns failure, by the command and by the operation alike.
    void ARefusedImportChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("cutAtEnd");
        QTest::newRow("10 random bytes") << test::RandomBytes(10, 85) << 0;
        QTest::newRow("empty") << QByteArray() << 0;
        // With a cut, the content is built in the test from a block whose last 3 or 40 bytes are
        // removed, so it ends inside the values or inside the panels.
        QTest::newRow("an exported block cut in its last value") << QByteArray() << 3;
        QTest::newRow("an exported block cut in its panels") << QByteArray() << 40;
    }

    void ARefusedImportChangesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, cutAtEnd);
        window_->OpenSimulationFile(Application(QStringLiteral("kept.idt"), "Kept", {{mtGJA, 0}}, true), false);
        const QString good = folder_.filePath(QStringLiteral("kept.iss"));
        QVERIFY(window_->ExportSettingsFile(good));
        // A successful import by the command sets the settings file and history that the refused
        // import must keep.
        ImportByCommand(good);
        QCOMPARE(window_->SettingsFile(), good);
        QCOMPARE(window_->History(), QStringList{good});
        // What a block would change: the power and a live value.
        TChannel* vin = window_->ApplInfo().FindChannel(MakeChannelId(ctVIN, mtGJA, 0, 1));
        QVERIFY(vin);
        QDir(folder_.path()).mkpath(QStringLiteral("elsewhere"));
        const QString bad = folder_.filePath(QStringLiteral("elsewhere/bad.iss"));
        if (cutAtEnd > 0) {
            // The cut block stores power off and VIN 777, unlike the state set below (power on,
            // 1000). Any part of the block that is applied would therefore show in the checks.
            window_->GetPanel(0)->SetPower(false);
            vin->MeasuredInt = 777;
            const QByteArray block = Block(QStringLiteral("whole.iss"));
            content = block.left(block.size() - cutAtEnd);
        }
        {
            QFile file(bad);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(content);
        }
        window_->GetPanel(0)->SetPower(true);
        vin->MeasuredInt = 1000;
        // The panel is refreshed after the values change, and before the import that must not
        // touch them.
        window_->GetPanel(0)->RefreshChannels();
        const QStringList history = window_->History();

        interaction_->boxes.clear();
        // The import is tried both by the operation and by the command. Each attempt must refuse
        // the file and each shows its own error box.
        QVERIFY(!window_->ImportSettingsFile(bad));
        ImportByCommand(bad);
        QCOMPARE(interaction_->boxes.size(), size_t(2));
        for (const auto& box : interaction_->boxes) {
            QCOMPARE(box.Kind, mkError);
            // Each box names the refused file, and the box text is printed if the check fails.
            QVERIFY2(box.Text.find(bad.toStdString()) != std::string::npos, box.Text.c_str());
        }
        QVERIFY(window_->GetPanel(0)->Powered());
        QCOMPARE(vin->MeasuredInt, int16_t(1000));
        QCOMPARE(window_->SettingsFile(), good);
        QCOMPARE(window_->History(), history);
        // The next export proposes the settings file of before, in its folder.
        QString proposed;
        // The export dialog is only inspected for the folder and file name it proposes, then
        // cancelled, so nothing is written.
        testing::ActOnNextDialog<QFileDialog>([&](QFileDialog* dialog) {
            proposed = QDir(dialog->directory()).filePath(dialog->selectedFiles().value(0).section(QLatin1Char('/'), -1));
            dialog->reject();
        });
        window_->ExportCommand();
        // The proposal is still the settings file imported before, in its own folder, not the
        // refused file in "elsewhere".
        QCOMPARE(proposed, good);
    }

private:
    // An application file of the given modules (type, number); with channels,
    // a VIN and a DIN on each module.
    QString Application(const QString& name, const std::string& description,
                        std::initializer_list<std::pair<uint8_t, uint8_t>> modules, bool channels = false)
    {
        TApplInfo appl;
        appl.SetDescription(description);
        // Every application gets version 1.2, so messages that name two applications differ only
        // in their descriptions.
        appl.SetVersion(TVersion(1, 2));
        for (const auto& [type, number] : modules) {
            appl.AddModule(MakeModuleId(type, number));
            // HVQ modules never get channels, and without the channels flag no module does.
            if (!channels || type == mtHVQ)
                continue;
            for (const TChannelType kind : {ctVIN, ctDIN}) {
                auto channel = std::make_unique<TChannel>(kind);
                channel->ModuleType = type;
                channel->ModuleNumber = number;
                // Channel numbers are the module number plus one, so module 0's channels are
                // number 1 and module 1's are number 2.
                channel->Number = uint8_t(1 + number);
                channel->Name1 = "Input";
                appl.AddChannel(std::move(channel));
            }
        }
        const QString path = folder_.filePath(name);
        appl.SaveToFile(path.toStdString());
        return path;
    }

    // "&Import settings..." with the file chosen in its dialog.
    void ImportByCommand(const QString& path)
    {
        testing::ActOnNextDialog<QFileDialog>([&](QFileDialog* dialog) {
            dialog->selectFile(path);
            // Accepted through QDialog, so the dialog closes as accepted with the file selected
            // above.
            static_cast<QDialog*>(dialog)->accept();
        });
        window_->ImportCommand();
    }

    QByteArray Block(const QString& name)
    {
        const QString path = folder_.filePath(name);
        {
            TFileWriter writer(path.toStdString());
            // When no block can be written, an empty array is returned and the writer is never
            // committed.
            if (!window_->WriteSettingsBlock(writer))
                return {};
            writer.Commit();
        }
        // The bytes are read back from the file, so they are exactly what the writer committed.
        return FileBytes(path);
    }

    void SaveSimulation(const QString& path)
    {
        // Writes the same layout as a simulation file: the application part followed by the
        // settings block. WriteSettingsBlock's result is not checked, so an application with no
        // panel would give an application part alone.
        TFileWriter writer(path.toStdString());
        window_->ApplInfo().WriteToFile(writer, path.toStdString());
        window_->WriteSettingsBlock(writer);
        writer.Commit();
    }

    // Created in initTestCase and ended in cleanupTestCase, so it lives across every test.
    std::unique_ptr<test::TCanMaster> master_;
    // Records every message box the window shows. Tests clear its boxes before the step they
    // check.
    std::unique_ptr<ScriptedUserInteraction> interaction_;
    std::unique_ptr<TMainWindow> window_;
    // One temporary folder holds the files of every test for the whole case. Each test uses file
    // names of its own, so files left by an earlier test do not get in its way.
    QTemporaryDir folder_;
};

VEXA_SIM_WINDOW_TEST_MAIN(SettingsBlockTest)

#include "SettingsBlockTest.moc"
