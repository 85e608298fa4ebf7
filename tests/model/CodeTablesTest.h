#pragma once
// The base of tests that read application files: the link's code table and
// the known application codes are process-wide, so every such test starts and
// ends with both empty.

#include "model/AppCodeList.h"
#include "model/AppCodeTable.h"

#include <gtest/gtest.h>

namespace appltest {

class CodeTablesTest : public ::testing::Test {
protected:
    void SetUp() override { EmptyCodeTables(); }
    void TearDown() override { EmptyCodeTables(); }

    static void EmptyCodeTables()
    {
        vexa::AppCodeTable = vexa::TAppCodeTable();
        vexa::KnownAppCodes.Clear();
    }
};

} // namespace appltest
