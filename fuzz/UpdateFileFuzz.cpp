// libFuzzer target: the system-software update file (.ido): header and records
// with their validation.
#include "UpdateFileFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vexafuzz::FuzzUpdateFile(data, size);
    return 0;
}
