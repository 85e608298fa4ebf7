#pragma once
// The development tool's program body: what is created, read and shown before
// the event loop runs, in this order, and what is freed after it ends.
//
//   the settings store and the main window's saved placement; the link to the
//   master (offline when its port is busy or missing); the known application
//   codes from "AppCodes.ini"; the splash window unless "Splash"/"DontShow";
//   the link trace panel; "Paths"; the main window with that placement; the
//   message about a port that did not open; the link's code table;
//   "Properties"; the progress and code dialogs; the command line; the offer
//   to reopen "backup.idt"; the event loop.
//
// The questions and messages of the start-up (port, command line, backup) have
// the main window as their parent: the port message waits until the window is
// shown, and the splash steps back before a box comes up (TSplashForm).

#include "link/ComInterface.h"
#include "link/LinkPort.h"
#include "model/ConsoleUserInteraction.h"
#include "tool/CommandLine.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace vexa {

class TCommInfoDlg;
class TMainWindow;
class TSplashForm;

struct TStartOptions {
    // The command line without the program's name.
    QStringList arguments;
    // The port under the link; without it the serial port the settings name.
    std::function<std::unique_ptr<TLinkPort>()> makeLinkPort;
};

class TProgramBody {
public:
    explicit TProgramBody(TStartOptions options);
    ~TProgramBody();
    TProgramBody(const TProgramBody&) = delete;
    TProgramBody& operator=(const TProgramBody&) = delete;

    // Everything before the event loop. Needs a QApplication.
    void Start();
    // The event loop; returns at once when a "/send" command line ends the
    // program, with 0 when the file was sent and 1 when it was not.
    int RunEventLoop();
    // After the loop: the main window is destroyed (it writes its settings) and
    // the process-wide objects are freed.
    void Finish();

    TMainWindow* MainWindow() const { return mainWindow_.get(); }
    // The link trace panel, from start-up until after the main window is gone.
    TCommInfoDlg* CommInfoDlg() const { return commInfo_.get(); }
    // True once a "/send" command line has run: the program is ending.
    bool Ending() const { return ending_; }

private:
    void ReadKnownAppCodes();
    void CreateSplash();
    void CreateCommInfoDlg();
    void CreateMainWindow();
    void FillLinkCodeTable();
    void ShowPortMessage();
    void RunCommandLine();
    void OfferBackupFile();
    void RestoreCursor();

    TStartOptions options_;
    std::unique_ptr<TMainWindow> mainWindow_;
    TSplashForm* splash_ = nullptr;
    std::unique_ptr<TCommInfoDlg> commInfo_;
    // The link from its creation until the main window takes it over.
    std::unique_ptr<TComInterface> link_;
    // A "/send" where nobody can answer a box: messages go to standard error.
    std::unique_ptr<ConsoleUserInteraction> console_;
    bool busyCursor_ = false;
    bool ending_ = false;
    int exitCode_ = 0;
};


// The program: a TProgramBody over the process's command line.
int RunDevelopTool(const QStringList& arguments);

} // namespace vexa
