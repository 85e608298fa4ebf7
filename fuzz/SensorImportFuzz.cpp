// libFuzzer target: a predefined sensor as an import leaves it in the settings
// store, read, stored again and exported.
#include "SensorImportFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vexafuzz::FuzzSensorImport(data, size);
    return 0;
}
