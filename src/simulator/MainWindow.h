#pragma once
// TMainWindow of the simulator (not the development tool's class of that
// name): the scroll box that will hold the module panels, and the status bar
// with the CAN traffic bar, the CAN light and the CAN state. Creating it starts
// the CAN interface; the receive thread is created with it and started by the
// program once everything is ready (StartCanThread). The simulation engine
// lives as long as the window: the thread routes every frame to it and runs its
// watchdogs. Destroying it ends the thread and writes the window's placement.

#include "model/Identities.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class QAction;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace vexa {
class TApplInfo;
class TEnterAppCodeDlg;
} // namespace vexa

namespace vexa::sim {

class TModulePanel;
class TSimStatusBar;
class TVEXAExpansion;
class TThreadCAN;
class TVEXAsystem;

inline constexpr const char* SimulatorTitle = "VEXAsimulate";

class TMainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainWindow(QWidget* parent = nullptr);
    ~TMainWindow() override;

    QString Title() const { return title_; }
    TSimStatusBar* StatusBar() const { return statusBar_; }
    QScrollArea* ScrollBox() const { return scrollBox_; }
    TThreadCAN* CanThread() const { return canThread_.get(); }
    TVEXAsystem* Engine() const { return engine_.get(); }

    // The state of the interface and its text in the CAN panel.
    void SetCanState(int state, const QString& text);
    void ShowCanStatus(const QString& text);
    void ShowCanTraffic(int level);
    void ShowApplicationText(const QString& text);
    int CanState() const { return canState_; }
    int TrafficLevel() const { return trafficLevel_; }

    // Starts a run of the receive thread.
    void StartCanThread();
    // A left click on the CAN light: stop, or reset and start (reopening a
    // closed interface, and starting the thread when it does not run).
    void CanLightClick();
    // The number of poll requests the thread has made.
    int PollRequests() const { return pollRequests_; }

    // Opening (MainWindowOpen.cpp). An application (.idt) or a simulation
    // file (.ist): every panel and simulated module goes, the application is
    // read and each module of it gets a panel and a simulated module, wired
    // together, while the receive thread is paused. An unknown extension
    // raises EFileError before anything changes; any later failure is shown
    // and the caption ends in " - NoName". FromTool: the file comes from the
    // development tool (its name and application code are the tool's).
    void OpenSimulationFile(const QString& fileName, bool fromTool);
    // "&Open...": the open dialog, then the first panel takes the focus.
    void OpenCommand();
    // A simulated module's watchdog expired (or the master talks again).
    // Called on any thread; the steps run on the window's.
    void ModuleTimeout(TModuleId moduleId, bool timedOut);
    void PanelStatusText(QWidget* sender, const QString& text);
    int PanelCount() const { return int(panelList_.size()); }
    TModulePanel* GetPanel(int position) const;
    TModulePanel* FindPanel(TModuleId moduleId) const;
    TApplInfo& ApplInfo() const { return *applInfo_; }
    QString CurrentFile() const { return currentFile_; }
    QAction* miOpen = nullptr;
    QAction* miRestart = nullptr;
    QAction* miWYK = nullptr;
    QToolButton* sbOpen = nullptr;

signals:
    void TimeoutQueued(int moduleId, bool timedOut);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void StartCan();
    void OnCanTraffic(int level, int run);
    void OnCanStatus(const QString& text, int run);
    void OnPollRequest(int run);
    void FitHintPanel();
    QString HintOf(int panel) const;
    void WriteSettings();
    void CreateOpenCommands();
    void DestroyPanels();
    void BuildPanel(uint8_t moduleType, uint8_t moduleNumber, bool simulationFile);
    void ModuleTimeoutNow(TModuleId moduleId, bool timedOut);
    void ResumeAndRestart();

    QString title_;
    TSimStatusBar* statusBar_ = nullptr;
    QScrollArea* scrollBox_ = nullptr;
    std::unique_ptr<TVEXAsystem> engine_;
    std::unique_ptr<TThreadCAN> canThread_;
    int canState_ = 2;
    int trafficLevel_ = 0;
    int pollRequests_ = 0;
    std::unique_ptr<TApplInfo> applInfo_;
    QWidget* panelBox_ = nullptr;
    QVBoxLayout* panelLayout_ = nullptr;
    std::vector<TModulePanel*> panelList_;
    std::array<TModulePanel*, 44> panelLookup_{};
    QString currentFile_;
    QString lastFilePath_;
    TEnterAppCodeDlg* enterAppCodeDlg_ = nullptr;
};

} // namespace vexa::sim
