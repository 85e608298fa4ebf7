// libFuzzer target: the bytes of one connection to our host of the virtual
// CAN bus, through its line reader and line check, and through the host to a
// node of Qt's plug-in.
#include "VirtualBusLineFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vexafuzz::FuzzVirtualBusLines(data, size);
    return 0;
}
