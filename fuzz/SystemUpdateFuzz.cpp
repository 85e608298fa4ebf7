// libFuzzer target: a master's replies, and its bytes in boot mode, while the
// tool updates its system software.
#include "SystemUpdateFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vexafuzz::FuzzSystemUpdate(data, size);
    return 0;
}
