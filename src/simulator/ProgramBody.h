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
// A simulator whose window has closed is no longer the one that runs, however
// long its end takes (an office it started may take seconds to go): the window
// has stored its settings and taken its link to the tools down, and the
// program gives up the single start, so a new start opens its own window.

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
// How long a second start, refused by a simulator whose window is closing,
// waits for it to give up the single start.
inline constexpr int ClosingSimulatorWaitMs = 1000;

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
    // A second start with a file: the file goes to the running simulator
    // (its full path, as this start sees it); true when it took it.
    bool HandFileToRunningSimulator() const;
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
