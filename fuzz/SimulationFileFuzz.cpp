// libFuzzer target: a simulation file (.ist: application and settings block)
// opened in the simulator window, saved and opened again.
#include "SimulationFileFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vexafuzz::FuzzSimulationFile(vexafuzz::FreshSimulatorWindow(), data, size);
    return 0;
}
