// libFuzzer target: the bytes that a host of the virtual CAN bus, ours or any
// other process's, writes to our node of the bus.
#include "VirtualBusNodeFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vexafuzz::FuzzVirtualBusNode(data, size);
    return 0;
}
