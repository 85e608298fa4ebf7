// libFuzzer target: the frames of the local-socket link between the tool and
// the simulator, as a stream split at any byte.
#include "PeerFrameFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vexafuzz::FuzzPeerFrames(data, size);
    return 0;
}
