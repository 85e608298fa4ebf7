// The plug-in's configuration entry point as the manager finds it, through
// dlopen: the checks of its arguments, none of which shows the window.

#include "platform/handheld/ConfigRecordLayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <dlfcn.h>
#include <vector>

namespace {

using TCfgConduit = int32_t (*)(int32_t, void*, uint32_t*);

// One call of CfgConduit: the type, whether the record and size pointers are passed, the size and
// stored version given, and the result expected.
struct TCfgCall {
    const char* what;
    int32_t cfgType;
    bool withRecord;
    bool withSize;
    uint32_t size;
    int32_t version;
    int32_t result;
};

} // namespace

TEST(ConduitConfigExport, TheLastFailingCheckGivesTheResult)
{
    // RTLD_NODELETE keeps the library loaded after dlclose.
    void* library = ::dlopen(VEXA_CONDUIT_LIBRARY, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    ASSERT_NE(library, nullptr) << ::dlerror();
    auto configure = reinterpret_cast<TCfgConduit>(::dlsym(library, "CfgConduit"));
    ASSERT_NE(configure, nullptr);

    // Where several arguments are wrong, the check listed later wins: record and size both missing
    // gives 4216 as for the size alone, a missing record with 351 bytes gives 4218, and type 1
    // gives 4217 whatever else is given.
    const TCfgCall calls[] = {
        {"record missing", 0, false, true, 352, 1, 4212},
        {"size missing", 0, true, false, 0, 1, 4216},
        {"record and size missing", 0, false, false, 0, 1, 4216},
        {"351 bytes", 0, true, true, 351, 1, 4218},
        {"record missing, 351 bytes", 0, false, true, 351, 1, 4218},
        {"type 1", 1, true, true, 352, 1, 4217},
        {"type 1 with 100 bytes", 1, true, true, 100, 1, 4217},
        {"type 1, nothing given", 1, false, false, 0, 1, 4217},
        {"version 2", 0, true, true, 352, 2, 4219},
        {"version 0", 0, true, true, 352, 0, 4219},
    };
    for (const TCfgCall& call : calls) {
        // The record gets the 0xA5 fill and the row's version, and a copy is kept, so the call can
        // be seen to change neither the record nor the size.
        std::vector<uint8_t> record(vexa::ConfigRecordSize, 0xA5);
        vexa::WriteConfigField(record.data(), vexa::CfgVersionOffset, call.version);
        const std::vector<uint8_t> before = record;
        uint32_t size = call.size;
        EXPECT_EQ(configure(call.cfgType, call.withRecord ? record.data() : nullptr, call.withSize ? &size : nullptr),
                  call.result)
            << call.what;
        EXPECT_EQ(record, before) << call.what;
        EXPECT_EQ(size, call.size) << call.what;
    }
    ::dlclose(library);
}
