#pragma once
// TMainWindow of the simulator (not the development tool's class of that
// name): the scroll box that will hold the module panels, and the status bar
// with the CAN traffic bar, the CAN light and the CAN state. Creating it starts
// the CAN interface; the receive thread is created with it and started by the
// program once everything is ready (StartCanThread). The simulation engine
// lives as long as the window: the thread routes every frame to it and runs its
// watchdogs. Destroying it ends the thread. Its close (or its destruction,
// when it was not closed) writes the window's placement, the folders of the
// file dialogs, the popup hints and the recent files; the close also takes the
// link to the tools down, so no file comes to a window that has closed.

#include "desktop/SplashForm.h"
#include "model/Identities.h"
#include "simulator/CanLossNotes.h"
#include "simulator/CanStart.h"
#include "simulator/FileHistory.h"
#include "simulator/SimulationFiles.h"

#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

class QAction;
class QFileDialog;
class QMenu;
class QScrollArea;
class QSlider;
class QToolButton;
class QVBoxLayout;

namespace vexa {
class TApplInfo;
class TFileWriter;
class TSeqReader;
class TEnterAppCodeDlg;
class TGraphInfo;
} // namespace vexa

namespace vexa::sim {

class TLogReplayer;
class TExcelLinks;
class TModulePanel;
class TPopupHintFilter;
class TSimStatusBar;
class TToolLink;
struct TReplayValue;
class TVEXAExpansion;
class TThreadCAN;
class TCanReopen;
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
    void SetCanState(TCanState state, const QString& text);
    void ShowCanStatus(const QString& text);
    void ShowCanTraffic(int level);
    void ShowApplicationText(const QString& text);
    TCanState CanState() const { return canState_; }
    int TrafficLevel() const { return trafficLevel_; }

    // Starts a run of the receive thread.
    void StartCanThread();
    // A left click on the CAN light: stop, or reset and start (reopening a
    // closed interface, and starting the thread when it does not run).
    void CanLightClick();
    // The tries to open again an interface whose connection ended under it.
    const TCanReopen* CanReopen() const { return canReopen_; }
    // The number of poll requests the thread has made.
    int PollRequests() const { return pollRequests_; }

    // Opening (MainWindowOpen.cpp). An application (.idt), a simulation file
    // (.ist) or a graph log (.idl) is read and checked whole first; then every
    // panel and simulated module goes, the application read takes the place of
    // the open one and each module of it gets a panel and a simulated module,
    // wired together, while the receive thread is paused. An unknown extension
    // raises EFileError before anything changes; a file that cannot be read or
    // is damaged is refused with its name and leaves everything as it was
    // (false); a later failure is shown and the caption ends in " - NoName".
    // FromTool: the file comes from the development tool (its application code
    // is the tool's) and ToolDocument, the tool's document, becomes the
    // current file. True when the file opened.
    bool OpenSimulationFile(const QString& givenName, bool fromTool, const QString& toolDocument = QString());
    // A file named on a command line, this start's or a second start's that
    // handed it over: opened as the user's own; a failure is shown.
    void OpenNamedFile(const QString& fileName);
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
    // Reads a whole block as the reader would for Application, applying
    // nothing: raises EReadError where the reader would fail part-way (an
    // empty application reads none).
    static void CheckSettingsBlock(std::span<const uint8_t> Block, TApplInfo& Application);
    // Saving and the settings files (MainWindowSave.cpp). SaveSimulationFile
    // writes the application and its settings block for ".ist" (the file then
    // becomes the current one), the settings block alone for any other
    // extension; failures are shown. Import raises EFileError, naming the
    // file, when it cannot be opened; a file whose block cannot be read whole,
    // or an import without an application, is refused with a message and
    // changes nothing (false); otherwise the block is read (true). Export
    // returns false, writing nothing, when there is no panel.
    void SaveSimulationFile(const QString& givenName);
    bool ImportSettingsFile(const QString& givenName);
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

    // The link to the development tool (MainWindowToolLink.cpp): "Use
    // Automatic &Update" and "Update VEXAdevelop", the file notice.
    TToolLink* ToolLink() const { return toolLink_; }
    // The channel of the focused control, -1 for none.
    TChannelId GetFocusedChannelId() const;
    void miUpdateVEXAdevClick();
    // A file that arrives (the tool's, a second start's) opens only while the
    // program is free (desktop/PendingRequests.h): no modal window or menu
    // open, and no operation of the window running the event loop itself
    // (opening a file, waiting for the office, the desktop's own file dialogs
    // hold a TBusyScope); otherwise it waits.
    void FileNoticeReceived(const QByteArray& text);
    QString BackupSettingsPath() const;
    QAction* miAutoUpdate = nullptr;
    QAction* miUpdateVEXAdev = nullptr;
    // Log replay (MainWindowReplay.cpp).
    TLogReplayer* Replay() const { return replay_; }
    TGraphInfo* GraphLog() const { return graphLog_.get(); }
    QAction* miPlayback = nullptr;
    QToolButton* sbPlay = nullptr;
    QToolButton* sbStop = nullptr;
    QSlider* tbReplay = nullptr;

    // The menus (MainWindowMenus.cpp); each command's item is kept so that
    // further items can be placed beside it.
    QMenu* FileMenu() const { return fileMenu_; }
    QMenu* SystemMenu() const { return systemMenu_; }
    QMenu* ViewMenu() const { return viewMenu_; }
    QMenu* HelpMenu() const { return helpMenu_; }
    QAction* miExit = nullptr;
    QAction* miHistoryLine = nullptr;
    std::array<QAction*, HistorySize> miHistory{};
    QAction* NextModul = nullptr;
    QAction* PrevModul = nullptr;
    QAction* miLang1 = nullptr;
    QAction* miLang2 = nullptr;
    QAction* miPopupHints = nullptr;
    QAction* miAdjust = nullptr;
    QAction* miMinimize = nullptr;
    QAction* miSlim = nullptr;
    QAction* miReset = nullptr;
    QAction* miContents = nullptr;
    QAction* miAbout = nullptr;

    // The recent files (MainWindowHistory.cpp): an empty name only rebuilds
    // the menu. A chosen entry leaves the history and is opened again (an
    // ".iss" entry imported); a dropped file is opened or imported alike.
    void AddToHistory(const QString& fileName);
    // The open file enters the history only when the user opened or saved it
    // here: the tool's document of an automatic update never does.
    void AddCurrentFileToHistory();
    void UpdateHistoryMenu();
    void miHistoryClick(int tag);
    QStringList History() const { return history_.Entries(); }
    void OpenDroppedFile(const QString& fileName);

    // The view (MainWindowView.cpp). The display language chosen by the menu
    // or a settings block: 0 language 1, 1 language 2; the panels show their
    // channels in it.
    void SetDisplayLanguage(uint8_t language);
    void miLangClick(int tag);
    bool PopupHints() const;
    void SetPopupHints(bool shown);
    // Fits the window to the panels; fromMenu limits the height to the screen
    // below the window, otherwise to the current height.
    void miAdjustClick(bool fromMenu);
    void miMinimizeClick();
    // Slim fit: only the expanded panels, without frame, menu, tool panel and
    // status bar, at the bottom left of the work area; again: as before.
    void miSlimClick();
    bool SlimFit() const { return slimFit_; }
    void miResetClick();

    // Keys (MainWindowKeys.cpp): Ctrl+Shift+letter focuses that channel of the
    // focused control's kind on the active panel, Ctrl+Alt+S slim fit,
    // Ctrl+Space collapses or expands the active panel, Ctrl+N switches its
    // power. True when the key was taken.
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void NextModulClick();
    void PrevModulClick();
    // The position of the first panel that holds the focus, 0 when none does.
    int GetActivePanelIndex() const;

    // Help (MainWindowMenus.cpp).
    void miContentsClick();
    void miAboutClick();

    // The start-up splash window, freed when it asks to be.
    void AdoptSplash(TSplashForm* splash);
    TSplashForm* Splash() const { return splash_; }

signals:
    void TimeoutQueued(int moduleId, bool timedOut);
    // The window has closed: its settings are stored and it takes no file
    // any more; what is left is the program's end.
    void Closed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void StartCan();
    void OnCanTraffic(int level, int run);
    void OnCanStatus(const QString& text, int run);
    // The receive thread found an opening of the interface ended: the loss is
    // noted (TCanLossNotes) and shown, and unless the user has stopped the
    // interface it is opened again. A report of an opening older than the
    // latest, or of one already handled, is let be.
    void OnCanClosed(const QString& text, int run, quint64 opening);
    // A try (or the light's start) has opened the interface: green while it
    // is open; one that has ended already shows red, its loss is reported next.
    void OnCanReopened();
    void OnPollRequest(int run);
    void FitHintPanel();
    QString HintOf(int panel) const;
    void WriteSettings();
    void CreateOpenCommands();
    void CreateSaveCommands(QWidget* toolPanel);
    void CreateMenus();
    void CreateFileMenu();
    void CreateSystemMenu();
    void CreateViewMenu();
    void CreateHelpMenu();
    void ReadHistoryAndHints();
    void WMCloseSplash();
    void EnterSlimFit();
    void LeaveSlimFit();
    void PlaceSlimWindow();
    void FocusPanel(int position);
    void CreateToolLinkCommands(QMenu* file, QMenu* system);
    void CloseToolLink();
    void AddToolLinkItems(TModulePanel& panel);
    void CreateReplayCommands(QMenu* system, QWidget* toolPanel);
    void ApplyReplayValues(const std::vector<TReplayValue>& values);
    struct TReadFile;
    // The file read and checked whole; a refusal is shown and gives none.
    std::unique_ptr<TReadFile> ReadWholeFile(const QString& fileName, TSimFileKind kind, bool fromTool);
    QString SettingsFilePreset() const;
    // A file dialog's modal run (TBusyScope: the desktop's dialog is no window of Qt's);
    // what the run leaves behind is put right (desktop/ModalRunEnd.h).
    int ExecFileDialog(QFileDialog& dialog);
    // The open dialog: the file chosen, empty when none.
    QString ChooseFileToOpen();
    void DestroyPanels();
    void BuildPanel(uint8_t moduleType, uint8_t moduleNumber, bool simulationFile);
    // MainWindowJ1939.cpp: the J1939 gateway of a GJF2 module and its device panel.
    void AddJ1939Panel(TModulePanel* panel, TVEXAExpansion* module);
    void ModuleTimeoutNow(TModuleId moduleId, bool timedOut);
    void ResumeAndRestart();
    std::string ApplicationText() const;
    // The settings block's read on an open application (ReadSettingsBlock).
    void ApplySettingsBlock(TSeqReader& Reader, const QString& FileName);
    TModulePanel* FindStoredPanel(int32_t moduleType, int32_t moduleNumber) const;
    bool SkipStoredPanel(TSeqReader& Reader, int32_t moduleType, int32_t moduleNumber, int formatVersion);

    QString title_;
    TSimStatusBar* statusBar_ = nullptr;
    QScrollArea* scrollBox_ = nullptr;
    std::unique_ptr<TVEXAsystem> engine_;
    std::unique_ptr<TThreadCAN> canThread_;
    TCanReopen* canReopen_ = nullptr;
    TCanState canState_ = CanStopped;
    // The latest opening whose loss was handled; which losses and returns the
    // debug log is told of, and the notes of the return told last.
    uint64_t lostOpening_ = 0;
    TCanLossNotes lossNotes_;
    QStringList returnNotes_;
    int trafficLevel_ = 0;
    int pollRequests_ = 0;
    std::unique_ptr<TApplInfo> applInfo_;
    QWidget* panelBox_ = nullptr;
    QVBoxLayout* panelLayout_ = nullptr;
    std::vector<TModulePanel*> panelList_;
    std::array<TModulePanel*, 44> panelLookup_{};
    QString currentFile_;
    // currentFile_ names the tool's document (an automatic update), not a
    // file of the simulator's own.
    bool currentFileFromTool_ = false;
    QString lastFilePath_;
    QString settingsFile_;
    QString lastSettingsPath_;
    uint8_t language_ = 0;
    TEnterAppCodeDlg* enterAppCodeDlg_ = nullptr;
    TToolLink* toolLink_ = nullptr;
    // Why the link to the tool could not be set up (empty: it could).
    QString toolLinkRefused_;
    TLogReplayer* replay_ = nullptr;
    std::unique_ptr<TGraphInfo> graphLog_;
    QWidget* toolPanel_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QMenu* systemMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    TFileHistory history_;
    TPopupHintFilter* popupHintFilter_ = nullptr;
    QPointer<TSplashForm> splash_;
    bool slimFit_ = false;
    int slimPanel_ = 0;
    QRect savedGeometry_;
    // The frame's corner before slim fit.
    QPoint savedCorner_;
    TExcelLinks* excelLinks_ = nullptr;
    // The window has closed (its settings are written).
    bool closed_ = false;
};

} // namespace vexa::sim
