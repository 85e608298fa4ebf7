// libFuzzer target: the simulator's settings block (.iss), imported into the
// window with an application open, exported and imported again.
#include "SettingsBlockFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vexafuzz::FuzzSettingsBlock(vexafuzz::FreshSimulatorWindow(), data, size);
    return 0;
}
