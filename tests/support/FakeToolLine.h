#pragma once
// The development tool's serial line for window tests: the fake port on a
// virtual clock with the master-module emulator holding a whole application at
// the other end, made when the program opens its port.

#include "FakeMasterConnection.h"
#include "MasterWholeApplication.h"
#include "ToolTestEnvironment.h"

#include "link/FakeLinkPort.h"
#include "link/VirtualClock.h"
#include "tool/ProgramBody.h"

#include <QStringList>

#include <memory>

namespace vexa::test {

// Settings for a start on the fake line: the port the program opens is the
// fake one, and no splash comes up.
inline void PrepareFakeLineStart()
{
    EraseAllSettings();
    SettingsStore().setValue("Communication/ComPort", "3");
    SettingsStore().setValue("Splash/DontShow", true);
}

struct FakeToolLine {
    TVirtualClock clock;
    TFakeLinkPort* port = nullptr;
    std::unique_ptr<TFakeMasterConnection> master;
    TWholeMaster whole;

    TStartOptions Options(const QStringList& arguments = {})
    {
        TStartOptions options;
        options.arguments = arguments;
        options.makeLinkPort = [this] {
            auto made = std::make_unique<TFakeLinkPort>(clock);
            port = made.get();
            master = std::make_unique<TFakeMasterConnection>(*made);
            TeachWholeApplication(master->Emulator(), whole);
            return made;
        };
        return options;
    }
    // The master goes before the program closes its port.
    void Detach() { master.reset(); }
};

} // namespace vexa::test
