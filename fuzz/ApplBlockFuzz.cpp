// libFuzzer target: the application-file readers of both generations.
#include "ApplBlockFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vexafuzz::FuzzApplicationFile(data, size);
    return 0;
}
