// libFuzzer target: the link's receiver fed a master's byte stream in pieces
// (framing, length, checksum, retries, the protocol's replies).
#include "LinkReceiverFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vexafuzz::FuzzLinkReceiver(data, size);
    return 0;
}
