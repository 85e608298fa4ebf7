// libFuzzer target: an application database on the handheld, fetched by the
// sync through its responder (every record decoder of the handheld sync).
#include "HandheldSyncFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vexafuzz::FuzzHandheldSync(data, size);
    return 0;
}
