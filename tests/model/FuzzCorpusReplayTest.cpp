// Replays the seed corpus of the application-file fuzz target.

#include "../../fuzz/ApplBlockFuzzInput.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/CodeTransform.h"

#include "CorpusReplay.h"
#include "OldFormatWriter.h"

#include <gtest/gtest.h>

namespace {

const std::filesystem::path CorpusFolder = appltest::CorpusFolder("ApplBlockFuzz");

void WriteSeeds()
{
    using namespace vexa;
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
        appltest::RemoveChannelsOfKind(old, ctPCNT);
        if (format < 212)
            appltest::RemoveChannelsOfKind(old, ctEGAS);
        const std::vector<uint8_t> bytes = appltest::OldFormatWriter(format).Application(old);
        appltest::WriteAllBytes((CorpusFolder / ("old-" + std::to_string(format) + ".idt")).string(), bytes);
    }
}

} // namespace

TEST(FuzzCorpusReplayTest, EverySeedRunsAndTheWritersSeedsRead)
{
    size_t read = 0;
    const size_t inputs = appltest::ReplayCorpus(CorpusFolder, WriteSeeds, [&](const auto& path, const auto& bytes) {
        if (vexafuzz::FuzzApplicationFile(bytes.data(), bytes.size()))
            ++read;
        else
            EXPECT_NE(path.filename().string().rfind("current-", 0), 0u) << path;
    });
    EXPECT_GE(inputs, 12u);
    // Old seeds with E-Gas below 2.13 or equal ranges may be refused; most read.
    EXPECT_GE(read, 8u);
}
