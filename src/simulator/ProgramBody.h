#pragma once
// The simulator's program body, in this order: one simulator per user (a
// second start hands the file of its command line to the running simulator,
// or says so without one, and ends), the debug log with its start lines, the
// program version, the settings store and the window's stored placement, the
// known application codes, the splash window (unless "Splash"/"DontShow"), the
// main window (which starts the CAN interface), the receive thread released
// once the window is ready (a release that takes over 2000 ms ends the program
// after a warning), the event loop; afterwards the window is destroyed (ending
// the thread) and the log closed.
//
// A second start with a file keeps trying to hand it over while the simulator
// that holds the single start lives, for some seconds: one started at the same
// moment, or still starting, takes files only once its window is made. Handed
// over, the file waits in that simulator's pending requests (it opens once the
// simulator is free, its start included, with the questions of its Open). A
// file that could not be handed over is named in the refusal.
//
// A simulator whose window has closed is no longer the one that runs, however
// long its end takes (an office it started may take seconds to go): the window
// has stored its settings and taken its link to the tools down, and the
// program gives up the single start, so a new start opens its own window.

#include "platform/peerlink/PeerSend.h"

#include <QStringList>

#include <memory>

namespace vexa::sim {

class TMainWindow;
class TSingleInstance;

inline constexpr const char* SimulatorApplicationName = "VEXAsim";
inline constexpr const char* SimulatorSettingsProgram = "VEXAsimulate";
inline constexpr const char* LateThreadWarning =
    "CAN message handling initialization was late in completing. This usually causes problems. Please restart.";
inline constexpr qint64 LateThreadMs = 2000;
// How long a second start without a file, refused by a simulator whose
// window is closing, waits for it to give up the single start.
inline constexpr int ClosingSimulatorWaitMs = 1000;
// How long a second start with a file keeps trying to hand it over while the
// simulator that holds the single start lives (it may still be starting, not
// yet taking files), and how long it pauses between its tries.
inline constexpr int HandOverWaitMs = 10000;
inline constexpr int HandOverRetryMs = 100;

// Whether a release of the receive thread that took `elapsedMs` is late.
bool CanThreadReleaseLate(qint64 elapsedMs);

class TSimProgram {
public:
    explicit TSimProgram(QStringList arguments);
    ~TSimProgram();
    TSimProgram(const TSimProgram&) = delete;
    TSimProgram& operator=(const TSimProgram&) = delete;

    // Everything before the event loop; false when the program ends at once
    // (another simulator runs).
    bool Start();
    // After a Start that ended at once: the file of the command line went to
    // the running simulator.
    bool HandedOver() const { return handedOver_; }
    int RunEventLoop();
    void Finish();

    TMainWindow* MainWindow() const { return mainWindow_.get(); }
    // True when the program is to end as soon as the loop starts.
    bool Ending() const { return ending_; }

private:
    // All arguments joined by single blanks name one file: a name with blanks
    // may be given unquoted. Empty without arguments.
    QString CommandLineFile() const;
    void OpenCommandLineFile();
    // The single start is held by another simulator: until it takes this
    // start's file, or gives the single start up, or the wait is over. True
    // when this start is the simulator that runs after all.
    bool StartBesideRunningSimulator(const QString& folder);
    // The file goes to the running simulator (its full path, as this start
    // sees it), whose answer is waited for at most timeoutMs.
    TPeerSendResult HandFileToRunningSimulator(int timeoutMs) const;
    void ReleaseCanThread();

    QStringList arguments_;
    std::unique_ptr<TSingleInstance> instance_;
    std::unique_ptr<TMainWindow> mainWindow_;
    bool ending_ = false;
    bool handedOver_ = false;
};

// The program over the process's command line (without the program's name).
int RunSimulator(const QStringList& arguments);

} // namespace vexa::sim
