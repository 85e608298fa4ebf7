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
#include <string>
#include <vector>

class QAction;
class QMenu;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace vexa {
class TApplInfo;
class TFileWriter;
class TSeqReader;
class TEnterAppCodeDlg;
} // namespace vexa

namespace vexa::sim {

class TExcelLinks;
class TModulePanel;
class TSimStatusBar;
class TVEXAExpansion;
class TThreadCAN;
class TVEXAsystem;

inline constexpr const char* SimulatorTitle = "VEXAsimulate";

// The panel of a module of the panel table's types (GJF2 also for the HZ2
// master's own inputs and outputs); none for any other type.
std::unique_ptr<TModulePanel> MakeModelPanel(uint8_t type, TApplInfo* applInfo, uint8_t number);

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

    // The settings block (MainWindowSettingsBlock.cpp). The writer writes it at
    // the writer's position and returns false, writing nothing, when there is
    // no panel. The reader applies a block to the open application and its
    // panels; FileName serves the extension test. A short read raises
    // EReadError with what was read so far applied.
    bool WriteSettingsBlock(TFileWriter& Writer);
    void ReadSettingsBlock(TSeqReader& Reader, const QString& FileName);
    // Saving and the settings files (MainWindowSave.cpp). SaveSimulationFile
    // writes the application and its settings block for ".ist" (the file then
    // becomes the current one), the settings block alone for any other
    // extension; failures are shown. Import raises EFileError when the file
    // cannot be opened, otherwise reads the block and returns true. Export
    // returns false, writing nothing, when there is no panel.
    void SaveSimulationFile(const QString& FileName);
    bool ImportSettingsFile(const QString& FileName);
    bool ExportSettingsFile(const QString& FileName);
    QString SettingsFile() const { return settingsFile_; }
    // Opening the File menu: the save and settings commands need a current file.
    void miFileClick();
    void SaveCommand();
    void SaveAsCommand();
    void ImportCommand();
    void ExportCommand();
    QAction* miSave = nullptr;
    QAction* miSaveAs = nullptr;
    QAction* miImport = nullptr;
    QAction* miExport = nullptr;
    QToolButton* sbSave = nullptr;
    // The display language: 0 language 1, 1 language 2.
    uint8_t DisplayLanguage() const { return language_; }
    // The spreadsheet link (links/ExcelLinks.h).
    TExcelLinks* ExcelLinks() const { return excelLinks_; }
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
    void CreateSaveCommands(QMenu* file, QWidget* toolPanel);
    QString SettingsFilePreset() const;
    void DestroyPanels();
    void BuildPanel(uint8_t moduleType, uint8_t moduleNumber, bool simulationFile);
    void ModuleTimeoutNow(TModuleId moduleId, bool timedOut);
    void ResumeAndRestart();
    std::string ApplicationText() const;
    TModulePanel* FindStoredPanel(int32_t moduleType, int32_t moduleNumber) const;
    bool SkipStoredPanel(TSeqReader& Reader, int32_t moduleType, int32_t moduleNumber, int formatVersion);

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
    QString settingsFile_;
    QString lastSettingsPath_;
    uint8_t language_ = 0;
    TEnterAppCodeDlg* enterAppCodeDlg_ = nullptr;
    TExcelLinks* excelLinks_ = nullptr;
};

} // namespace vexa::sim
