// libFuzzer target: CAN frames into the simulation engine holding a small
// application (identifier, length 0-8, any data); the outputs stay in range.
#include "CanEngineFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vexafuzz::FuzzCanEngine(data, size);
    return 0;
}
