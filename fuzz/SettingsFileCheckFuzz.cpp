// libFuzzer target: the check of a settings file for lines it cannot read.
#include "SettingsFileCheckFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vexafuzz::FuzzSettingsFileCheck(data, size);
    return 0;
}
