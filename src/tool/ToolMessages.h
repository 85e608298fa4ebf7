#pragma once
// The tool's private messages. A message is posted to a window (queued: it is
// handled once the event loop, or a nested one, runs) and carries two integer
// parameters; the receiving window handles it in customEvent(). The numbers are
// the ones the tool has always used, so traces and notes stay comparable.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <cstdint>

namespace vexa {

enum TToolMessage : int {
    WM_SENDAPPLICATION = 0x401,      // main window: send the current application
    WM_GETAPPLICATION = 0x402,       // main window: get the application from the master
    WM_STARTMEASURING = 0x403,       // main window: start measuring on the current page
    WM_STARTTRIG = 0x404,            // main window: the graph log met its trigger
    WM_GOTOCHANNEL = 0x405,          // main window: show channel (LParam = channel id)
    WM_NEXTPAGE = 0x406,             // main window: next (WParam 1) or previous (0) page
    WM_SETCLOCK = 0x407,             // main window: set the master's clock
    // 0x408 is not used.
    WM_RESTARTMASTER = 0x409,        // main window: restart the master
    WM_DIAL = 0x40A,                 // main window: dial the modem
    WM_READHOURCOUNTER = 0x40B,      // channel editor: read an hour counter
    WM_UPDATESYSTEMSOFTWARE = 0x40C, // main window: transfer a system-software update
    WM_MODULEPROPERTIES = 0x40D,     // main window: module properties
    WM_REMOVEMODULE = 0x40E,         // main window: remove a module
    WM_GETLOG = 0x40F,               // main window: read the error and event log
    WM_CLEARLOG = 0x410,             // main window: clear the error and event log
    WM_CLOSESPLASH = 0x411,          // main window: free the splash window
    WM_ONLINECHANGED = 0x412,        // every window: the link went online or offline
    WM_REPAINTSCREEN = 0x413,        // display-control window: repaint the display
};

class TToolMessageEvent : public QEvent {
public:
    TToolMessageEvent(int message, std::intptr_t wParam, std::intptr_t lParam)
        : QEvent(EventType()), message_(message), wParam_(wParam), lParam_(lParam) {}

    // The one event type registered for all private messages.
    static QEvent::Type EventType();

    int Message() const { return message_; }
    std::intptr_t WParam() const { return wParam_; }
    std::intptr_t LParam() const { return lParam_; }

private:
    int message_;
    std::intptr_t wParam_;
    std::intptr_t lParam_;
};

// Queues the message for receiver (nothing happens when receiver is null).
void PostToolMessage(QObject* receiver, int message, std::intptr_t wParam = 0, std::intptr_t lParam = 0);
// Queues the message for every top-level window of the program.
void BroadcastToolMessage(int message, std::intptr_t wParam = 0, std::intptr_t lParam = 0);

} // namespace vexa
