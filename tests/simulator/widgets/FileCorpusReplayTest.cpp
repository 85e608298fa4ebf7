// Replays the seed corpora of the fuzz targets of the simulator's files in the
// window the targets use, a new one for each seed: settings blocks (.iss) and
// simulation files (.ist) saved by the window itself, and damaged ones. And
// settings files that the fuzzer imported one after another into one window.

#include "SettingsBlockFuzzInput.h"
#include "SimulationFileFuzzInput.h"

#include "FuzzCorpus.h"
#include "ScriptedUserInteraction.h"
#include "SimWindowTestSupport.h"

#include "model/Exceptions.h"
#include "model/FileWriter.h"
#include "model/ModuleTypes.h"
#include "model/SeqReader.h"
#include "simulator/panels/ModulePanel.h"
#include "simulator/panels/SliderInputGroup.h"
#include "simulator/MainWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

using namespace vexa;

namespace {

constexpr const char* SettingsTarget = "SettingsBlockFuzz";
constexpr const char* SimulationTarget = "SimulationFileFuzz";

std::vector<uint8_t> Bytes(const QByteArray& bytes) { return {bytes.begin(), bytes.end()}; }

QByteArray WithInt32At(QByteArray bytes, qsizetype at, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(uint8_t(uint32_t(value) >> (8 * i)));
    return bytes;
}

} // namespace

class FileCorpusReplayTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (test::WritingCorpusSeeds())
            WriteSeeds();
    }

    void init()
    {
        window_ = &vexafuzz::FreshSimulatorWindow();
        QCOMPARE(window_->PanelCount(), 7);
    }

    void SettingsBlockSeedsReadByName()
    {
        const auto seeds = test::CorpusSeeds(SettingsTarget);
        QVERIFY(seeds.size() >= 5);
        for (const auto& seed : seeds) {
            sim::TMainWindow& window = vexafuzz::FreshSimulatorWindow();
            const bool whole = vexafuzz::FuzzSettingsBlock(window, seed.Bytes.data(), seed.Bytes.size());
            QVERIFY2(whole == test::NameStartsWith(seed.Name, "whole-"), seed.Name.c_str());
        }
    }

    void SimulationFileSeedsOpenByName()
    {
        const auto seeds = test::CorpusSeeds(SimulationTarget);
        QVERIFY(seeds.size() >= 4);
        for (const auto& seed : seeds) {
            sim::TMainWindow& window = vexafuzz::FreshSimulatorWindow();
            const bool opened = vexafuzz::FuzzSimulationFile(window, seed.Bytes.data(), seed.Bytes.size());
            QVERIFY2(opened == test::NameStartsWith(seed.Name, "opens-"), seed.Name.c_str());
        }
    }

    // Each input meets a window as new: what one input set (here the display
    // language) is not there for the next.
    void EveryInputMeetsANewWindow()
    {
        QCOMPARE(int(window_->DisplayLanguage()), 0);
        window_->SetDisplayLanguage(1);
        sim::TMainWindow& next = vexafuzz::FreshSimulatorWindow();
        QCOMPARE(int(next.DisplayLanguage()), 0);
        QCOMPARE(next.PanelCount(), 7);
    }

    // Settings files imported one after another into one window, as the
    // fuzzer did: each read, exported, the export read again and exported
    // once more. The two exports are the same, whatever the reads before left
    // in the window (here a digital input's button held down, whose channel
    // then took a stored value other than 0 or 1 as it stood).
    void EveryExportAfterASequenceOfImportsImportsToItself()
    {
        const QDir files(QStringLiteral(VEXA_SETTINGS_SEQUENCE_DIR));
        for (const char* name : {"1.iss", "2.iss", "3.iss", "4.iss"}) {
            QFile file(files.filePath(QString::fromLatin1(name)));
            QVERIFY2(file.open(QIODevice::ReadOnly), name);
            const QByteArray bytes = file.readAll();
            TSeqReader reader(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                                       size_t(bytes.size())));
            try {
                window_->ReadSettingsBlock(reader, QStringLiteral("sequence.iss"));
            } catch (const EReadError&) {
                // Read in part: what came before the short read is applied.
            }
            const QByteArray first = vexafuzz::ExportSettingsBlock(*window_, "sequence-first.iss");
            TSeqReader again(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(first.constData()),
                                                      size_t(first.size())));
            window_->ReadSettingsBlock(again, QStringLiteral("sequence-first.iss"));
            QVERIFY2(vexafuzz::ExportSettingsBlock(*window_, "sequence-second.iss") == first, name);
        }
    }

    void AnImportFailingPartWayShowsWhatWasReadConsistently()
    {
        // GJF2 0 (the sixth panel): voltage input 6 has no channel. A block
        // that shorts it and then ends before the links is refused, and the
        // row shows no short afterwards, as after a whole read.
        sim::TModulePanel* gjf2 = window_->GetPanel(5);
        QCOMPARE(int(gjf2->ModuleType()), int(mtGJF2));
        gjf2->VoltageInputs()->SetShortState(5, 1);
        const QByteArray block = vexafuzz::ExportSettingsBlock(*window_, "short.iss");
        const QByteArray cut = block.left(block.size() - 3);
        TSeqReader reader(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(cut.constData()), size_t(cut.size())));
        QVERIFY_THROWS_EXCEPTION(EReadError, window_->ReadSettingsBlock(reader, QStringLiteral("short.iss")));
        QCOMPARE(gjf2->VoltageInputs()->ShortState(5), 0);
    }

private:
    void WriteSeeds()
    {
        window_ = &vexafuzz::FreshSimulatorWindow();
        // The window's own block and simulation file of its application.
        const QByteArray block = vexafuzz::ExportSettingsBlock(*window_, "seed.iss");
        test::WriteCorpusSeed(SettingsTarget, "whole-exported.iss", Bytes(block));
        test::WriteCorpusSeed(SettingsTarget, "whole-without-header.iss", Bytes(block.mid(25)));
        test::WriteCorpusSeed(SettingsTarget, "cut-in-a-panel.iss", Bytes(block.left(block.size() / 2)));
        // The panel count (after the 51 header bytes) outside the table, and an unknown module type.
        test::WriteCorpusSeed(SettingsTarget, "cut-panel-count.iss", Bytes(WithInt32At(block, 51, 45)));
        test::WriteCorpusSeed(SettingsTarget, "whole-unknown-type-stops.iss", Bytes(WithInt32At(block, 55, 40)));

        const std::string path = (vexafuzz::ScratchFolder() / "seed.ist").string();
        window_->SaveSimulationFile(QString::fromStdString(path));
        const QByteArray simulation = vexafuzz::ReadScratchBytes(path);
        test::WriteCorpusSeed(SimulationTarget, "opens-saved.ist", Bytes(simulation));
        const std::string application = vexafuzz::WriteSimulatorApplication("seed.idt");
        test::WriteCorpusSeed(SimulationTarget, "opens-application-alone.ist",
                              Bytes(vexafuzz::ReadScratchBytes(application)));
        test::WriteCorpusSeed(SimulationTarget, "fails-cut-application.ist", Bytes(simulation.left(200)));
        test::WriteCorpusSeed(SimulationTarget, "fails-empty.ist", {});
    }

    ScriptedUserInteraction user_;
    sim::TMainWindow* window_ = nullptr;
};

VEXA_SIM_WINDOW_TEST_MAIN(FileCorpusReplayTest)

#include "FileCorpusReplayTest.moc"
