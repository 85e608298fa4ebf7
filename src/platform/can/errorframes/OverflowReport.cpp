/*
 * Builds and recognises a SocketCAN-style error frame that reports a controller overflow, with the
 * problem bits in data byte 1.
 */
#include "platform/can/errorframes/OverflowReport.h"

#include <QByteArray>

#include <cstdint>

namespace vexa {

namespace {

// The controller's problem bits in data byte 1 of the error frame.
constexpr uint8_t ControllerRxOverflow = 0x01;
constexpr uint8_t ControllerTxOverflow = 0x02;
constexpr int ProblemBitsByte = 1;

} // namespace

QCanBusFrame OverflowReport()
{
    QCanBusFrame report(QCanBusFrame::ErrorFrame);
    report.setError(QCanBusFrame::ControllerError);
    // Eight zero bytes, with only the receive-overflow bit set in byte 1.
    QByteArray payload(8, '\0');
    payload[ProblemBitsByte] = static_cast<char>(ControllerRxOverflow);
    report.setPayload(payload);
    return report;
}

bool IsOverflowReport(const QCanBusFrame& frame)
{
    if (frame.frameType() != QCanBusFrame::ErrorFrame || !(frame.error() & QCanBusFrame::ControllerError))
        return false;
    const QByteArray payload = frame.payload();
    // A payload too short to reach byte 1 is no report. Either overflow bit, receive or transmit,
    // matches.
    return payload.size() > ProblemBitsByte &&
           (static_cast<uint8_t>(payload[ProblemBitsByte]) & (ControllerRxOverflow | ControllerTxOverflow));
}

} // namespace vexa
