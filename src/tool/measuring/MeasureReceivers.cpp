#include "tool/measuring/MeasureReceivers.h"

namespace vexa {

void TMeasReceiver::HandleReply(const TIDPMsg& msg)
{
    if (callbacks_.measuring && callbacks_.measuring() && callbacks_.reply)
        callbacks_.reply(msg);
}

void TMeasReceiver::HandleError(int errorCode, int)
{
    // Stopping takes this receiver off the link: keep the link for the report.
    TComInterface* link = Link();
    if (callbacks_.stopMeasuring)
        callbacks_.stopMeasuring();
    ReportError(link, errorCode);
}

} // namespace vexa
