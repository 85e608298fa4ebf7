// libFuzzer target: the import of a phone-book file (.reg) and its export.
#include "PhoneBookFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vexafuzz::FuzzPhoneBookFile(data, size);
    return 0;
}
