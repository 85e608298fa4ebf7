// libFuzzer target: a handheld database file (.pdb), read, written and read again.
#include "HandheldDbFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vexafuzz::FuzzHandheldDatabase(data, size);
    return 0;
}
