/*
 * Stands in for a serial port that is never used. Open and WriteSlowly both fail and report one
 * fixed text.
 */
#include "conduit/UnusedLinkPort.h"

namespace vexa {

namespace {
const char* const NoPortText = "The handheld sync uses no serial port";
}

TPortOpenResult TUnusedLinkPort::Open(QString& errorText)
{
    errorText = QString::fromLatin1(NoPortText);
    return TPortOpenResult::Failed;
}

bool TUnusedLinkPort::WriteSlowly(std::span<const uint8_t>, int, QString& errorText)
{
    errorText = QString::fromLatin1(NoPortText);
    return false;
}

} // namespace vexa
