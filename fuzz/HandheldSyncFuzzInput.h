#pragma once
// One input of the handheld-sync fuzz target: the bytes are an application
// database on the handheld ("VEXAapp50.pdb", as the handheld program leaves
// it). A sync that fetches from the handheld reads it through the responder,
// so every record decoder of the sync meets the bytes: the header record, the
// stored messages with their texts, the module and channel records and the
// log records. What the sync writes into "From Palm" must read again (the
// application file and the error/event log). A database the sync cannot use
// is logged and fails; anything else (an exception out of the sync, a
// sanitizer report, a written file that does not read) is a finding. Shared by
// the libFuzzer target and the corpus replay test.

#include "FuzzScratchFile.h"

#include "conduit/ConduitIdentity.h"
#include "conduit/Synchronizer.h"
#include "link/CommProgress.h"
#include "model/ApplInfo.h"
#include "model/ErrorLog.h"
#include "platform/handheld/CreatorValues.h"
#include "platform/handheld/HotSyncLog.h"
#include "platform/handheld/SyncManager.h"

#include <QCoreApplication>

#include <cstdlib>
#include <filesystem>

namespace vexafuzz {

// The folders of the sync: the handheld, the target with "From Palm".
struct THandheldSyncFolders {
    std::filesystem::path Handheld;
    std::filesystem::path Target;
    std::filesystem::path FromPalm() const { return Target / "From Palm"; }
    std::filesystem::path ToPalm() const { return Target / "To Palm"; }
};

// Application file, error/event log with both text files (date span in their names).
inline constexpr uint32_t FuzzFormatFlags = 0x01 | 0x02 | (4u << 2) | 0x20;

inline const THandheldSyncFolders& HandheldSyncSetUp()
{
    static const THandheldSyncFolders folders = [] {
        THandheldSyncFolders made{ScratchFolder() / "handheld", ScratchFolder() / "target"};
        // The creator values and the sync's settings stay in the scratch folder.
        ::setenv("XDG_CONFIG_HOME", (ScratchFolder() / "config").c_str(), 1);
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "vexa_fuzz";
            static char* argv[] = {name, nullptr};
            static QCoreApplication application(argc, argv);
        }
        std::filesystem::create_directories(made.Handheld);
        std::filesystem::create_directories(made.FromPalm());
        std::filesystem::create_directories(made.ToPalm());
        return made;
    }();
    return folders;
}

// One sync of the given type on the scratch folders; returns its result.
inline int32_t PerformHandheldSync(int32_t type)
{
    using namespace vexa;
    const THandheldSyncFolders& folders = HandheldSyncSetUp();
    CmSetCreatorValueString(ConduitCreator, TargetDirValue, folders.Target.string());
    CmSetCreatorValueDword(ConduitCreator, FormatFlagsValue, FuzzFormatFlags);
    SetSyncLogFile((ScratchFolder() / "sync.log").string());
    if (HhAttachFolder(folders.Handheld.string()) != 0)
        std::abort();
    std::vector<TDbListEntry> list = HhListDatabases(ConduitCreator);
    TSyncProperties properties{};
    properties.SyncType = type;
    properties.RemoteCount = static_cast<int32_t>(list.size());
    properties.RemoteDbList = list.empty() ? nullptr : list.data();
    int32_t result = 0;
    {
        TSynchronizer sync(properties, [] { return std::make_unique<THeadlessCommProgress>(); });
        result = sync.Perform();
    }
    HhDetachFolder();
    SetSyncLogFile("");
    return result;
}

// Returns how many files the sync wrote into "From Palm".
inline size_t FuzzHandheldSync(const uint8_t* data, size_t size)
{
    using namespace vexa;
    const THandheldSyncFolders& folders = HandheldSyncSetUp();
    std::filesystem::remove_all(folders.Handheld);
    std::filesystem::create_directories(folders.Handheld);
    const std::filesystem::path database = folders.Handheld / "VEXAapp50.pdb";
    {
        std::ofstream out(database, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    PerformHandheldSync(eHHtoPC);

    size_t written = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folders.FromPalm())) {
        const std::string path = entry.path().string();
        if (entry.path().extension() == ".idt") {
            TApplInfo appl;
            appl.LoadFromFile(path, false);
        } else if (entry.path().extension() == ".ide") {
            TApplInfo appl;
            TErrorLog log;
            log.LoadFromFile(path, appl, false);
        }
        ++written;
    }
    std::filesystem::remove_all(folders.FromPalm());
    std::filesystem::create_directories(folders.FromPalm());
    return written;
}

} // namespace vexafuzz
