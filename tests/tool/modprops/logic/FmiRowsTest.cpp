// The rows of the FMI texts dialog carry the number and the standard name.

#include "tool/modprops/FmiRows.h"

#include <gtest/gtest.h>

using namespace vexa;

TEST(FmiRows, NumberAndStandardName)
{
    EXPECT_EQ(FmiRowTitle(0), "0: Above normal, most severe");
    EXPECT_EQ(FmiRowTitle(31), "31: Not available");
}
