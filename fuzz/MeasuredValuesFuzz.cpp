// libFuzzer target: what a master sends while the tool measures (module
// status and the channel-value stream), read into an application and the
// channel editor as the main window reads it.
#include "MeasuredValuesFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vexafuzz::FuzzMeasuredValues(data, size);
    return 0;
}
