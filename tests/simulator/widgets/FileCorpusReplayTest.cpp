// Replays the seed corpora of the fuzz targets of the simulator's files in the
// window the targets use: settings blocks (.iss) and simulation files (.ist)
// saved by the window itself, and damaged ones.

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
        window_ = &vexafuzz::FuzzSimulatorWindow();
        QCOMPARE(window_->PanelCount(), 7);
        if (test::WritingCorpusSeeds())
            WriteSeeds();
    }

    void SettingsBlockSeedsReadByName()
    {
        const auto seeds = test::CorpusSeeds(SettingsTarget);
        QVERIFY(seeds.size() >= 5);
        for (const auto& seed : seeds) {
            const bool whole = vexafuzz::FuzzSettingsBlock(*window_, seed.Bytes.data(), seed.Bytes.size());
            QVERIFY2(whole == test::NameStartsWith(seed.Name, "whole-"), seed.Name.c_str());
        }
    }

    void SimulationFileSeedsOpenByName()
    {
        const auto seeds = test::CorpusSeeds(SimulationTarget);
        QVERIFY(seeds.size() >= 4);
        for (const auto& seed : seeds) {
            const bool opened = vexafuzz::FuzzSimulationFile(*window_, seed.Bytes.data(), seed.Bytes.size());
            QVERIFY2(opened == test::NameStartsWith(seed.Name, "opens-"), seed.Name.c_str());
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
