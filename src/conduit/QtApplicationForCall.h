#pragma once
// The plug-in's entry points run in a host that may have no Qt application:
// for the duration of a call this makes one (a Widgets application; without a
// display it runs on the offscreen platform) and ends it afterwards. In a host
// that has one it does nothing.

#include <memory>
#include <string>

class QApplication;

namespace vexa {

// What the environment says about a display: the values of DISPLAY,
// WAYLAND_DISPLAY and QT_QPA_PLATFORM (empty when unset).
struct TDisplayEnvironment {
    std::string Display;
    std::string WaylandDisplay;
    std::string QtPlatform;
};

TDisplayEnvironment CurrentDisplayEnvironment();

// The platform to give a call's application: empty for Qt's own choice (a
// display is set and no platform asked for); the platform asked for, with
// offscreen to fall back on when it cannot start; offscreen when a platform of
// a display server (xcb, wayland) is asked for, or none at all, and no such
// display is set.
std::string PlatformForCall(const TDisplayEnvironment& env);

// True when the running application can show windows to a user (not the
// offscreen or minimal platform, nor no application at all).
bool ApplicationShowsWindows();

class TQtApplicationForCall {
public:
    TQtApplicationForCall();
    ~TQtApplicationForCall();
    TQtApplicationForCall(const TQtApplicationForCall&) = delete;
    TQtApplicationForCall& operator=(const TQtApplicationForCall&) = delete;

private:
    std::unique_ptr<QApplication> app_;
};

} // namespace vexa
