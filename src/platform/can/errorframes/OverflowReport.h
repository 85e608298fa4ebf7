#pragma once
// The error frame by which a CAN device says that it lost received frames for
// want of room, in SocketCAN's form: a controller problem whose data byte 1
// holds the controller's problem bits, among them the receive and the
// transmit overflow. Our node of a virtual bus makes it when its room for
// unread frames is full; the CAN layer recognises it from any device.

#include <QCanBusFrame>

namespace vexa {

// The report of a receive overflow.
QCanBusFrame OverflowReport();

// Whether `frame` reports an overflow (receive or transmit) of the controller.
bool IsOverflowReport(const QCanBusFrame& frame);

} // namespace vexa
