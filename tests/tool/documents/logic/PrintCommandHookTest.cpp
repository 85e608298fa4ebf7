// The print command of the File menu: measuring stops first, and only an
// application that is not empty goes to the print hook.

#include "tool/documents/DocumentController.h"

#include "ScriptedUserInteraction.h"
#include "TempDir.h"
#include "model/ApplInfo.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vexa;

TEST(PrintCommandHookTest, StopsMeasuringAndPrintsOnlyAnApplication)
{
    TempDir dir;
    ScriptedUserInteraction user;
    TApplInfo appl;
    TDocumentController docs{appl, nullptr, nullptr, {}, dir.Path() + "/"};
    std::vector<std::string> calls;
    docs.Hooks.stopMeasuring = [&] { calls.push_back("stop"); };
    docs.Hooks.print = [&] { calls.push_back("print"); };

    docs.PrintCommand();
    EXPECT_EQ(calls, (std::vector<std::string>{"stop"}));

    appl.AddModule(MakeModuleId(mtHVQ, 0));
    calls.clear();
    docs.PrintCommand();
    EXPECT_EQ(calls, (std::vector<std::string>{"stop", "print"}));
    EXPECT_TRUE(user.boxes.empty());
}
