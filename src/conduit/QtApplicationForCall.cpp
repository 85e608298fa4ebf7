#include "conduit/QtApplicationForCall.h"

#include <QApplication>

#include <cstdlib>

namespace vexa {

namespace {

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

constexpr const char* Offscreen = "offscreen";

// QApplication keeps references to its arguments (and the platform text) for
// its whole life.
int Argc = 1;
char ProgramName[] = "VEXAconduit";
char PlatformOption[] = "-platform";
std::string PlatformText;
char* Argv[] = {ProgramName, PlatformOption, nullptr, nullptr};

} // namespace

TDisplayEnvironment CurrentDisplayEnvironment()
{
    return {Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"), Variable("QT_QPA_PLATFORM")};
}

std::string PlatformForCall(const TDisplayEnvironment& env)
{
    const std::string& asked = env.QtPlatform;
    if (asked.empty())
        return env.Display.empty() && env.WaylandDisplay.empty() ? Offscreen : "";
    // Only the first platform of a list decides whether a display is missing.
    const std::string first = asked.substr(0, asked.find(';'));
    if (first.starts_with("xcb") && env.Display.empty())
        return Offscreen;
    if (first.starts_with("wayland") && env.WaylandDisplay.empty())
        return Offscreen;
    return asked + ";" + Offscreen;
}

bool ApplicationShowsWindows()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String(Offscreen) && platform != QLatin1String("minimal");
}

TQtApplicationForCall::TQtApplicationForCall()
{
    if (QCoreApplication::instance())
        return;
    // Qt takes the options it knows out of the list: set it anew for every call.
    PlatformText = PlatformForCall(CurrentDisplayEnvironment());
    Argv[0] = ProgramName;
    Argv[1] = PlatformOption;
    Argv[2] = PlatformText.data();
    Argv[3] = nullptr;
    Argc = PlatformText.empty() ? 1 : 3;
    app_ = std::make_unique<QApplication>(Argc, Argv);
}

TQtApplicationForCall::~TQtApplicationForCall() = default;

} // namespace vexa
