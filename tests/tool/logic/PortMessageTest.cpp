/*
 * Checks PortMessageText, which builds the message for a serial port that cannot be opened. The
 * first sentence depends on the result and names the device; the same text on where the port is
 * set always follows. A bare number n is shown with /dev/ttyS<n-1>, while a device path is shown
 * alone. A busy port gets its own sentence in place of the failure text.
 */
#include "tool/PortMessage.h"

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// The dialog first, the settings value as the second way.
const QString Where = QStringLiteral(
    "\n\nChoose the port in File > \"Properties...\" (page \"Communication\"); VEXAdevelop works offline until it "
    "opens. The port is kept as the value \"ComPort\" of the section \"Communication\" in "
    "/home/u/.config/VEXA/VEXAdevelop.conf: a number n stands for /dev/ttyS<n-1>, a device path such as /dev/ttyUSB0 "
    "is used as it is.");
// Passed as the last argument; the second part of the message must contain it exactly as given.
const QString File = QStringLiteral("/home/u/.config/VEXA/VEXAdevelop.conf");

} // namespace

TEST(PortMessage, NamesTheDeviceAndWhereThePortIsSet)
{
    const struct {
        QString comPort;
        TPortOpenResult result;
        QString failure;
        QString first;
    } cases[] = {
        {"1", TPortOpenResult::Missing, "Port is missing", "Port is missing: serial port 1 (/dev/ttyS0)."},
        {"3", TPortOpenResult::Failed, "Permission denied", "Permission denied: serial port 3 (/dev/ttyS2)."},
        {"/dev/ttyUSB0", TPortOpenResult::Missing, "Port is missing", "Port is missing: serial port /dev/ttyUSB0."},
        {"2", TPortOpenResult::Busy, "Port is busy",
         "Serial port 2 (/dev/ttyS1) is already open. Please close the program that is using the port or use another "
         "port."},
        {"/dev/ttyACM0", TPortOpenResult::Busy, "Port is busy",
         "Serial port /dev/ttyACM0 is already open. Please close the program that is using the port or use another "
         "port."},
    };
    // The port is streamed on failure so the failing case can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(PortMessageText(c.comPort, c.result, c.failure, File), c.first + Where) << c.comPort.toStdString();
}
