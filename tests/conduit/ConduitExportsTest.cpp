// The plug-in's entry points as the manager finds them: by name, through dlopen.

#include "platform/handheld/SyncTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>

namespace {

using TGetConduitInfo = int32_t (*)(int32_t, void*, void*, uint32_t*);
using TGetConduitName = int32_t (*)(char*, uint32_t);
using TGetConduitVersion = uint32_t (*)();

// Loads the plug-in for each test and looks up three entry points; OpenConduit only has to exist.
class ConduitExports : public ::testing::Test {
protected:
    void SetUp() override
    {
        library = ::dlopen(VEXA_CONDUIT_LIBRARY, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        ASSERT_NE(library, nullptr) << ::dlerror();
        info = reinterpret_cast<TGetConduitInfo>(::dlsym(library, "GetConduitInfo"));
        name = reinterpret_cast<TGetConduitName>(::dlsym(library, "GetConduitName"));
        version = reinterpret_cast<TGetConduitVersion>(::dlsym(library, "GetConduitVersion"));
        // A fatal assertion in SetUp skips the test body, so the bodies may call the three
        // pointers without checks.
        ASSERT_TRUE(info && name && version);
        ASSERT_NE(::dlsym(library, "OpenConduit"), nullptr);
    }
    void TearDown() override
    {
        // SetUp may stop before dlopen succeeds, so library can still be null here.
        if (library)
            ::dlclose(library);
    }

    void* library = nullptr;
    TGetConduitInfo info = nullptr;
    TGetConduitName name = nullptr;
    TGetConduitVersion version = nullptr;
};

} // namespace

TEST_F(ConduitExports, VersionIs0x101)
{
    EXPECT_EQ(version(), 0x101u);
}

TEST_F(ConduitExports, NameIsCutToTheBuffer)
{
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    // With 16 bytes the whole name and its NUL fit. Given 5, only four characters and a NUL are
    // written, so buffer[5] keeps its 'x'. Size 0 writes nothing but still returns 0.
    EXPECT_EQ(name(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "VEXAdevelop");
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(name(buffer, 5), 0);
    EXPECT_STREQ(buffer, "VEXA");
    EXPECT_EQ(buffer[5], 'x');
    EXPECT_EQ(name(buffer, 0), 0);
    EXPECT_EQ(buffer[5], 'x');
}

TEST_F(ConduitExports, ConduitInformationByType)
{
    // The request struct must be exactly 80 bytes, the size the valid cases put into its Size
    // field.
    TConduitInfoRequest request {};
    request.Version = 1;
    request.Size = 80;
    ASSERT_EQ(sizeof request, 80u);

    struct TCase {
        const char* Name;
        int32_t Type;
        bool WithRequest;
        uint32_t RequestVersion;
        uint32_t RequestSize;
        uint32_t Size;
        int32_t Result;
        uint32_t SizeAfter;
        const char* Text;  // the name written, or nullptr
        int64_t Value;     // the 32-bit value written, or -1 for none
    };
    // Type 0 needs a request of version 1 and size 80 and writes the name cut to Size with its
    // NUL, so 6 gives five characters and 0 fails. Types 1 and 2 need no request and write a
    // 32-bit value only into exactly 4 bytes; with 8, type 2 sets the size to 4 while type 1
    // leaves it at 8. Type 3 writes nothing and returns 0.
    const TCase cases[] = {
        {"name without request", 0, false, 1, 80, 32, 4212, 32, nullptr, -1},
        {"name, request version 2", 0, true, 2, 80, 32, 4213, 32, nullptr, -1},
        {"name, request size 76", 0, true, 1, 76, 32, 4213, 32, nullptr, -1},
        {"name", 0, true, 1, 80, 32, 0, 32, "VEXAdevelop", -1},
        {"name cut to 6", 0, true, 1, 80, 6, 0, 6, "VEXAd", -1},
        // No room even for the closing NUL: nothing is written before the buffer.
        {"name, size 0", 0, true, 1, 80, 0, 4211, 0, nullptr, -1},
        {"platform value", 1, false, 0, 0, 4, 0, 4, nullptr, 0x10000000},
        {"platform value, size 8", 1, false, 0, 0, 8, 4211, 8, nullptr, -1},
        {"default action", 2, false, 0, 0, 4, 0, 4, nullptr, 6},
        {"default action, size 8", 2, false, 0, 0, 8, 4211, 4, nullptr, -1},
        {"other type", 3, false, 0, 0, 4, 0, 4, nullptr, -1},
    };
    for (const TCase& c : cases) {
        request.Version = c.RequestVersion;
        request.Size = c.RequestSize;
        char buffer[40];
        // The 0x55 fill lets an untouched first byte show that nothing was written.
        std::memset(buffer, 0x55, sizeof buffer);
        uint32_t size = c.Size;
        EXPECT_EQ(info(c.Type, c.WithRequest ? &request : nullptr, buffer, &size), c.Result) << c.Name;
        EXPECT_EQ(size, c.SizeAfter) << c.Name;
        if (c.Text) {
            EXPECT_STREQ(buffer, c.Text) << c.Name;
        } else if (c.Value >= 0) {
            uint32_t value = 0;
            // memcpy reads the four bytes in host order without needing the char buffer to be
            // aligned.
            std::memcpy(&value, buffer, 4);
            EXPECT_EQ(value, static_cast<uint32_t>(c.Value)) << c.Name;
        } else {
            EXPECT_EQ(static_cast<uint8_t>(buffer[0]), 0x55) << c.Name << ": nothing written";
        }
    }
}
