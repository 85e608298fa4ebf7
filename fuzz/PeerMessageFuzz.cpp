// libFuzzer target: the contents of the frames between the tool and the
// simulator, taken by either side (notices, file notices, file names, the
// file-open macro).
#include "PeerMessageFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vexafuzz::FuzzPeerMessages(data, size);
    return 0;
}
