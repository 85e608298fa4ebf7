// libFuzzer target: the error/event log (.ide) readers of both generations.
#include "ErrorLogFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vexafuzz::FuzzErrorLogFile(data, size);
    return 0;
}
