// Replays the seed corpus of the application-file fuzz target, so a build
// without the fuzzer still runs every input that once mattered. With
// VEXA_WRITE_CORPUS set in the environment the seeds are first written anew
// from our own writers.

#include "../../fuzz/ApplBlockFuzzInput.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/CodeTransform.h"

#include "ApplTestData.h"
#include "OldFormatWriter.h"
#include "ScriptedUserInteraction.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

const std::filesystem::path CorpusFolder = std::filesystem::path(VEXA_SOURCE_DIR) / "fuzz" / "corpus" / "ApplBlockFuzz";

void WriteSeeds()
{
    using namespace vexa;
    std::filesystem::create_directories(CorpusFolder);
    auto save = [](TApplInfo& appl, const std::string& name) {
        const std::filesystem::path path = CorpusFolder / name;
        appl.SaveToFile(path.string());
        std::filesystem::remove(std::filesystem::path(path).replace_extension(".id%"));
    };

    TApplInfo empty;
    save(empty, "current-empty.idt");
    TApplInfo small;
    appltest::FillApplication(small, 1, 1);
    save(small, "current-every-kind.idt");
    TApplInfo coded;
    appltest::FillApplication(coded, 2, 2);
    coded.CodeTransform = MakeCodeTransform("FUZZ");
    coded.AllowFunctionTab = false;
    save(coded, "current-two-per-kind.idt");

    for (unsigned format : {215u, 213u, 212u, 207u, 206u, 125u, 120u, 117u, 115u}) {
        TApplInfo old;
        appltest::FillApplication(old, format, 1);
        // Both would become the same frequency input; and E-Gas needs 2.13
        // (one seed keeps it to be refused).
        for (uint8_t kind : {uint8_t{ctPCNT}, uint8_t{ctEGAS}})
            if (kind == ctPCNT || format < 212)
                for (size_t i = old.GetChannelCount(); i-- > 0;)
                    if (old.GetChannel(static_cast<uint16_t>(i))->Kind == kind)
                        old.RemoveChannel(old.GetChannel(static_cast<uint16_t>(i)));
        const std::vector<uint8_t> bytes = appltest::OldFormatWriter(format).Application(old);
        appltest::WriteAllBytes((CorpusFolder / ("old-" + std::to_string(format) + ".idt")).string(), bytes);
    }
}

} // namespace

TEST(FuzzCorpusReplayTest, EverySeedRunsAndTheWritersSeedsRead)
{
    ScriptedUserInteraction user; // boxes answered with their defaults
    if (std::getenv("VEXA_WRITE_CORPUS"))
        WriteSeeds();
    size_t inputs = 0;
    size_t read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(CorpusFolder)) {
        const std::vector<uint8_t> bytes = appltest::ReadAllBytes(entry.path().string());
        ++inputs;
        if (vexafuzz::FuzzApplicationFile(bytes.data(), bytes.size()))
            ++read;
        else
            EXPECT_NE(entry.path().filename().string().rfind("current-", 0), 0u) << entry.path();
    }
    EXPECT_GE(inputs, 12u);
    // Old seeds with E-Gas below 2.13 or equal ranges may be refused; most read.
    EXPECT_GE(read, 8u);
}
