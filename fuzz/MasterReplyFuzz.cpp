// libFuzzer target: a master's replies behind the link's framing, taken by one
// of the tool's operations (application upload, logs, hour counter,
// identification, module and channel transfers, screen dump, chat) or read as
// the modem's text replies.
#include "MasterReplyFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vexafuzz::FuzzMasterReplies(data, size);
    return 0;
}
