// libFuzzer target: CAN frames of another node through the simulator's CAN
// layer and its receive thread into the simulation engine.
#include "CanDispatchFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vexafuzz::FuzzCanDispatch(data, size);
    return 0;
}
