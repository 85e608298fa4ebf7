// The command line of vexasync.

#include "platform/handheld/host/SyncHostOptions.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vexa;

TEST(SyncHostOptions, TypesByNameAndNumber)
{
    // Names map to numbers (sync 0, fetch 2, send 3, nothing 6), and plain decimal numbers pass as
    // they are, 0 included.
    const std::pair<const char*, int> types[] = {{"sync", 0}, {"fetch", 2}, {"send", 3}, {"nothing", 6}, {"7", 7},
                                                 {"12", 12}, {"0", 0}};
    for (const auto& [text, value] : types) {
        const TSyncHostOptions options = ParseSyncHostOptions({"--type", text, "folder"});
        ASSERT_TRUE(options.SyncType) << text;
        EXPECT_EQ(*options.SyncType, value) << text;
    }
    // An empty, negative, capitalised or partly numeric text gives no type.
    for (const char* text : {"", "-1", "Sync", "3x", "x"})
        EXPECT_FALSE(SyncTypeFromText(text)) << text;
}

TEST(SyncHostOptions, FilesAndFolder)
{
    // Options and the folder may come in any order, and without --type SyncType stays empty.
    const TSyncHostOptions options = ParseSyncHostOptions({"--conduit", "/x/c.so", "hh", "--log", "/y/l.log"});
    EXPECT_FALSE(options.SyncType);
    EXPECT_EQ(options.ConduitFile, "/x/c.so");
    EXPECT_EQ(options.LogFile, "/y/l.log");
    EXPECT_EQ(options.HandheldFolder, "hh");
}

TEST(SyncHostOptions, WrongCommandLinesAreRefused)
{
    // Each is refused: no folder, --type or --log without a value, an unknown type or option, or
    // two folders.
    const std::vector<std::vector<std::string>> wrong = {
        {}, {"--type", "sync"}, {"--type"}, {"--type", "later", "hh"}, {"--verbose", "hh"}, {"a", "b"}, {"hh", "--log"},
    };
    for (const auto& args : wrong)
        EXPECT_THROW(ParseSyncHostOptions(args), std::invalid_argument);
}
