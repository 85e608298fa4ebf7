// libFuzzer target: the file of known application codes ("AppCodes.ini"),
// read, saved into a copy and read again.
#include "AppCodesFileFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vexafuzz::FuzzAppCodesFile(data, size);
    return 0;
}
