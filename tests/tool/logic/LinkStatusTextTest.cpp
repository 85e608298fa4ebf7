/*
 * Checks the text that names the serial line and its state: a line name, then ": ", then the state
 * text. A bare port number becomes COM plus that number, and a device path is kept as it is. A
 * modem line reads "Modem" whatever the port.
 */
#include "tool/LinkStatusText.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace vexa;

namespace {

struct LinkStatusCase {
    const char* comPort;
    bool modem;
    const char* text;
    const char* expected;
};

// Lets a failing row print its port, modem flag and text as readable values.
void PrintTo(const LinkStatusCase& c, std::ostream* os)
{
    *os << "'" << c.comPort << "' modem " << c.modem << " '" << c.text << "'";
}

class LinkStatusTextTest : public testing::TestWithParam<LinkStatusCase> {};

TEST_P(LinkStatusTextTest, NamesTheLine)
{
    const LinkStatusCase& c = GetParam();
    EXPECT_EQ(LinkStatusText(QString::fromUtf8(c.comPort), c.modem, QString::fromUtf8(c.text)).toStdString(),
              c.expected);
}

// The last row shows that an empty state still keeps the separator and its trailing blank.
INSTANTIATE_TEST_SUITE_P(Lines, LinkStatusTextTest,
                         testing::Values(LinkStatusCase{"1", false, "Online", "COM1: Online"},
                                         LinkStatusCase{"12", false, "Sending channels...", "COM12: Sending channels..."},
                                         LinkStatusCase{"/dev/ttyUSB0", false, "Offline", "/dev/ttyUSB0: Offline"},
                                         LinkStatusCase{"1", true, "Connected", "Modem: Connected"},
                                         LinkStatusCase{"/dev/ttyS0", false, "", "/dev/ttyS0: "}));

} // namespace
