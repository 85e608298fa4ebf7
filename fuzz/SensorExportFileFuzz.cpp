// libFuzzer target: a sensor export file (.reg) as the sensor library imports
// it, exported and imported again.
#include "SensorExportFileFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vexafuzz::FuzzSensorExportFile(data, size);
    return 0;
}
