// libFuzzer target: a master's replies while the tool compares the
// application it holds with the tool's, or sends the tool's application to it.
#include "ApplicationSendFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vexafuzz::FuzzApplicationSend(data, size);
    return 0;
}
