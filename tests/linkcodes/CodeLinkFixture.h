#pragma once
// A link on the fake port with the master-module emulator at the other end, a
// scripted user at the message boxes and at the code dialog, and the link's
// code globals starting empty.

#include "FakeLinkFixture.h"
#include "ScriptedAppCodeEntry.h"

#include "model/AppCodeList.h"
#include "model/AppCodeTable.h"

namespace vexa::test {

class CodeLinkFixture : public FakeLinkTest {
protected:
    void SetUp() override
    {
        FakeLinkTest::SetUp();
        KnownAppCodes.Clear();
        AppCodeTable = TAppCodeTable();
        Make();
    }

    ScriptedUserInteraction& user = ui;
    ScriptedAppCodeEntry codeEntry;
};

} // namespace vexa::test
