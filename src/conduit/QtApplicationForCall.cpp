#include "conduit/QtApplicationForCall.h"

#include <QApplication>

#include <cstdlib>

namespace vexa {

namespace {

bool HasDisplay()
{
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

// QApplication keeps references to its arguments for its whole life.
int Argc = 1;
char ProgramName[] = "VEXAconduit";
char PlatformOption[] = "-platform";
char OffscreenPlatform[] = "offscreen";
char* Argv[] = {ProgramName, PlatformOption, OffscreenPlatform, nullptr};

} // namespace

TQtApplicationForCall::TQtApplicationForCall()
{
    if (QCoreApplication::instance())
        return;
    // Qt takes the options it knows out of the list: set it anew for every call.
    Argv[0] = ProgramName;
    Argv[1] = PlatformOption;
    Argv[2] = OffscreenPlatform;
    Argv[3] = nullptr;
    Argc = HasDisplay() ? 1 : 3;
    app_ = std::make_unique<QApplication>(Argc, Argv);
}

TQtApplicationForCall::~TQtApplicationForCall() = default;

} // namespace vexa
