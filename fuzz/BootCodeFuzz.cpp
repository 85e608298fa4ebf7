// libFuzzer target: the boot code files (BootstrapCode.hex, LoaderCode.hex) of
// a module family, read and written again.
#include "BootCodeFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vexafuzz::FuzzBootCode(data, size);
    return 0;
}
