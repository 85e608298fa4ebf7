#pragma once
// The sync plug-in as the manager loads it: the library, found by its file,
// and its entry points, found by name.

#include "platform/handheld/SyncTypes.h"

#include <ostream>
#include <string>

namespace vexa {

using TOpenConduit = int32_t (*)(TProgressFn, TSyncProperties*);
using TCfgConduit = int32_t (*)(int32_t, void*, uint32_t*);
using TGetConduitName = int32_t (*)(char*, uint32_t);
using TGetConduitInfo = int32_t (*)(int32_t, void*, void*, uint32_t*);
using TGetConduitVersion = uint32_t (*)();

// VEXAconduit.so beside the program, else in the build tree's plug-in folder.
std::string DefaultConduitFile();

// The plug-in stays mapped to the end of the process (it may leave Qt state
// behind).
class TConduitLibrary {
public:
    // Loads file (empty: the default one); a failure is told on err, naming
    // the file and the reason.
    TConduitLibrary(const std::string& file, std::ostream& err);
    ~TConduitLibrary();
    TConduitLibrary(const TConduitLibrary&) = delete;
    TConduitLibrary& operator=(const TConduitLibrary&) = delete;

    bool Loaded() const { return handle_ != nullptr; }
    // The entry point's address; a missing one is told on err.
    void* EntryPoint(const char* name) const;

    // The plug-in's default action (information type 2); do nothing when it has none.
    int32_t DefaultAction(TGetConduitInfo getInfo) const;

private:
    std::string file_;
    std::ostream& err_;
    void* handle_ = nullptr;
};

} // namespace vexa
