// libFuzzer target: the graph-log (.idl, both generations) and
// measure-settings (.idm) readers.
#include "GraphLogFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vexafuzz::FuzzGraphLog(data, size);
    return 0;
}
