#pragma once
// TMainWindow: the development tool's main window. Its constructor and
// destructor are the window's creation and destruction (the destructor writes
// the window's settings and frees what the window owns); closeEvent() is the
// close query; customEvent() handles the private messages posted to it.

#include "editors/ChannelDlg.h"
#include "editors/NavigatorForm.h"
#include "link/ComInterface.h"
#include "link/ModemCall.h"
#include "link/SendGetCommands.h"
#include "linkui/CommInfoDlg.h"
#include "model/Identities.h"
#include "tool/MainWindowKeys.h"
#include "tool/ModemDevices.h"
#include "tool/PageSwitch.h"
#include "tool/PropertiesChoice.h"
#include "tool/pages/ModulePageSet.h"
#include "desktop/SatellitePlacement.h"
#include "desktop/SplashForm.h"
#include "tool/WindowPlacement.h"
#include "reports/GraphPrintView.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QDialog;
class QMenu;
class QTabWidget;
class QToolBar;

namespace vexa {

class TApplInfo;
class TFramePlace;
class TChannel;
class TChannelControl;
class TCommProgressDlg;
class TDialDlg;
class TDocumentController;
class TMainWindowKeyFilter;
class TEnterAppCodeDlg;
class TErrorLog;
class TLogDialog;
class TGraphInfo;
class TMainWindowEditorHost;
class TBlockMeasRec;
class TCommProgress;
class TMeasureForm;
class TModuleMeasRec;
class TGraphPage;
struct TGraphLogGuard;
class THCNTValueDlg;
class TMainWindowNavigatorHost;
class TModulePanel;
class TomKT;
class TPeerServer;
class TPendingRequests;
class TPrintCommand;
class TSimulatorLedBlink;
class TSimulatorLink;
class TStatusPanels;
class TSystemOverview;
class TStartTrigDlg;
class TTriggerPage;
class TTrigStopTimer;

class TMainWindow : public QMainWindow {
    Q_OBJECT

public:
    // The document kind before the first document is made current.
    static constexpr int NoDocumentKind = 255;
    static constexpr const char* WelcomeText = "Welcome to VEXAdevelop";

    // The window takes over the link (none for a window without one) and frees
    // it when it is destroyed, which closes the port. The link trace panel (none
    // for a window without one) stays its maker's; the window shows the link's
    // rate in it at once, slides it in and out, stops its counting at shutdown
    // and detaches it from the link before the link goes.
    explicit TMainWindow(std::unique_ptr<TComInterface> link = nullptr, TCommInfoDlg* commInfo = nullptr,
                         QWidget* parent = nullptr);
    ~TMainWindow() override;

    // Placement: the saved rectangle and state are given before the window is
    // shown; CurrentPlacement() gives the normal (restored) rectangle even while
    // the window is maximised or minimised.
    void ApplyPlacement(const TWindowPlacement& placement);
    TWindowPlacement CurrentPlacement() const;

    // The splash window, freed by WM_CLOSESPLASH.
    void AdoptSplash(TSplashForm* splash);
    TSplashForm* Splash() const { return splash_; }

    // Opens an application, log or update file (command line, backup offer,
    // history, dropped files). Raises on failure; the callers show the error.
    void OpenFile(const QString& fileName);

    // Asks whether to save unsaved changes (and, with askSend, whether to send
    // unsent ones); false when the user cancels.
    bool QuerySaveChanges(bool askSend);

    // Measuring (measuring/MainWindowMeasuring.cpp). StopMeasuring is safe at
    // any time; when it returns the link is idle and the receivers detached.
    void StartMeasuring();
    void StopMeasuring();
    // 0 off, 1 ready, 2 measuring.
    void SetMeasureControls(int state);
    // Builds the channel-value request anew and, while measuring, restarts it.
    void RequestChannelValues();
    // A channel joins the measured set or leaves it (a click on its cell's value area).
    void ToggleChannelMeasuring(TChannel* channel);
    bool Measuring() const { return measuring_; }
    bool GraphMeasuring() const { return graphMeasuring_; }
    int32_t LastSampleIndex() const;
    void MeasureMenuClick();
    void miMeasureClick();
    void miAutoStartClick();
    void miResetClick();
    void sbStartClick();
    void sbStopClick();
    void miShowMultimeterClick();
    TMeasureForm* MeasureForm() const { return measureForm_; }
    QMenu* MeasureMenu() const { return measureMenu_; }
    // Shows the link's online state in the status bar and tells every window.
    void OnlineChanged(bool online);
    // The link-status panel shows text after the name of the line.
    void ShowLinkStatus(const QString& text);

    // The satellite windows the program makes once the window exists: the
    // progress dialog of the transfers, whose status lines also go to the
    // link-status panel, and the code dialog, installed as the program's one
    // way of asking for application codes (with its hint as "VXHints" says).
    // Both are freed with the window, the code dialog uninstalled first.
    void CreateSatelliteForms(bool hintsShown);
    TCommProgressDlg* CommProgressDlg() const { return commProgressDlg_; }
    TEnterAppCodeDlg* EnterAppCodeDlg() const { return enterAppCodeDlg_; }
    TCommInfoDlg* CommInfoDlg() const { return commInfo_; }
    // A right click on the link's status panels: the trace panel slides out when
    // it is shown, in otherwise.
    void ToggleCommInfo();

    // The document: kind, name, recent files and the File commands (MainWindowFile.cpp).
    TDocumentController& Documents() const { return *documents_; }
    TApplInfo& ApplInfo() const { return *applInfo_; }
    TErrorLog& ErrorLog() const { return *errorLog_; }
    TGraphInfo& GraphLog() const { return *graphLog_; }
    void SetDocument(int kind, const QString& name, bool reset);
    bool UpdateSaveButton(bool fromApplication);
    void UpdateHistoryMenu();

    bool Closing() const { return closing_; }
    int DocumentKind() const;
    QStringList History() const;
    int CurrentChannelId() const { return currentChannelId_; }
    // One page per module after the fixed pages (ModulePageSet.h).
    TModulePageSet& ModulePages() const { return *modulePages_; }
    bool SelectChannel(int channelId);
    // The module pages' side of the window (MainWindowModulePages.cpp).
    // Makes the page at index active through the page-change handling; false
    // for an index the page control has not got.
    bool SelectPage(int index);
    // The channel of the current cell, or null.
    TChannel* GetCurrentChannel() const;
    // A channel came into the cell or left it: the application is changed and
    // the cell shows what its slot holds now.
    void ChannelAdded(TChannelControl* cell);
    void ChannelRemoved(TChannelControl* cell);
    // A click on a cell's value area: its channel joins or leaves the measured set.
    void ChannelValueClick(TChannelControl* cell);
    // After a rename: the cell (without one: the current channel's cell on the
    // page shown, when its view holds it) shows the channel's name.
    void ShowChannelName(TChannelControl* cell, const TChannel* channel);
    // The module page shown fills its cells again (after the channels' state changed).
    void RefreshViews();
    // After a change of the name language: the overview rows and the cells
    // of the page shown take the names again.
    void RefreshNames();
    bool AutoStart() const { return autoStart_; }

    // The channel editor (MainWindowChannelEditor.cpp), made with the window.
    TChannelDlg* ChannelDlg() const { return channelDlg_; }
    TNavigatorForm* Navigator() const { return navigator_; }
    void SetNavigatorButtonHint(const QString& hint);
    // The navigator, while shown, rebuilds around the current channel.
    void ShowNavigatorChannel();
    // After a rename: the navigator, while shown, captions its channel anew.
    void UpdateNavigatorCaption();
    // Shows the editor when it is hidden and focuses it.
    void ShowChannelEditor();
    // The View menu's channel-info command: a shown editor is closed, a hidden one shown.
    void miChanDlgClick();
    void ViewMenuClick();
    void SetChannelButtonHint(const QString& hint);
    // The editor settles its pending edit (it may ask to apply it).
    void SettleChannelEdits();
    // A visible channel editor's pending edit is applied or dropped, as the
    // user answers; false when it fails its checks (the command then stops).
    bool ChannelEditorLetsGo();
    // The editor shows the current channel again without asking.
    void RefreshChannelEditor();
    // Which window the Edit commands act on: 0 the main window, 1 the channel editor.
    int ActiveToolWindow = 0;

    QTabWidget* PageControl() const { return pageControl_; }
    QWidget* OverviewPage() const { return tsOverview_; }
    QWidget* GraphPage() const { return tsGraph_; }
    // The system overview (SystemOverviewPage.cpp): one row per module of the
    // application, rebuilt when the page is shown and when a new document
    // becomes current; a click on a row's picture or name selects the
    // module's page.
    TSystemOverview* Overview() const { return scOverview_; }
    void RebuildOverview();
    TModulePanel* FindModulePanel(TModuleId moduleId) const;
    void ShowModulePage(TModuleId moduleId);
    // The overview's popup menu, also the module pages' block picture's.
    QMenu* OverviewPopupMenu() const { return pmSystemOverview_; }
    // "Properties..." of the popup menu (and of a module page's header):
    // the properties of the module that PopupModuleId names; the pages are
    // rebuilt after OK.
    void pmiPropertiesClick();
    // "Remove module" of the popup menu (and of a module page's header):
    // removes the module that PopupModuleId names after its checks and the
    // user's confirmation.
    void pmiRemoveModClick();
    TStatusPanels* StatusPanels() const { return statusPanels_; }
    QToolBar* ToolBar() const { return toolBar_; }
    TComInterface* Link() const { return link_.get(); }
    // The satellites' first places (MainWindowSatellitePlaces.cpp): the
    // window's frame, the bottom of its menu bar and tool bar, its screen.
    TSatelliteSurroundings SatelliteSurroundings() const;
    // The frame of a satellite without a stored place, of that frame size or
    // smaller, down to its least frame size.
    QRect SatelliteFirstPlace(TSatelliteKind kind, QSize frameSize, QSize leastFrameSize) const;

    // The tool bar's buttons in their fixed order (ToolBarButtons.h): a command
    // puts its button in with this; false for a name the bar has no place for.
    bool AddToolButton(QAction* action);

    // Keys pressed anywhere in the window (MainWindowKeysAndPages.cpp). They
    // are seen before the focused control, which still gets them.
    void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void FormKeyUp(int key, Qt::KeyboardModifiers modifiers);
    // Ctrl is held: a key came with Ctrl alone and no key without Ctrl was
    // released since, nor did the window lose the focus.
    bool CtrlHeld = false;
    // The commands of the keys whose windows other parts of the program bring:
    // the channel editor (Enter) and the graph's cursor buttons (Ctrl+F11/F12).
    struct TKeyHooks {
        std::function<void()> showChannelEditor;
        std::function<TFocusedCursor()> focusedCursor;
        std::function<void(int)> moveLeftCursor;
        std::function<void(int)> moveRightCursor;
    };
    TKeyHooks KeyHooks;
    // What the keys act on now.
    TKeyContext KeyContext() const;
    TShownPage ShownPage() const;
    // The page change's steps; measuring and the graph give their hooks.
    TPageSwitch& PageSwitch() { return pageSwitch_; }

    // The status bar (MainWindowStatusBar.cpp): a plain left click on the link
    // lamp stops measuring and closes or opens the port.
    void LinkLampClick();
    // A plain left click on the simulator field while a simulator is connected:
    // the simulator link gives its notice here.
    std::function<void()> SimulatorFieldClick;

    // The link to the simulator (simlink/MainWindowSimulator.cpp): the tool's
    // side of the peer messages and its file-open service for other programs.
    TSimulatorLink* SimulatorLink() const { return simulatorLink_; }
    // Whether this tool serves the file-open macro (the first tool of the user does).
    bool ServesFileOpen() const;
    // Tells the simulator about a file: announces the tool, sends the file
    // (or, when it could not be written, the reason) to a simulator that
    // answered, and blinks the simulator field.
    void NotifySimulator(const QString& fileName, bool written, const QString& failure = {});
    // A click on the simulator field: the graph log or the application is
    // written beside the backup and notified; a failure is told in the status bar.
    void NotifySimulatorOnRequest();
    // The macro of the file-open service: [FileOpen("path")] opens the path
    // after the save question; failures are shown; any other text is ignored.
    void SystemExecuteMacro(const QString& text);

    // The modem layer's devices for the properties dialog.
    void SetModemDevices(TModemDevices devices) { modemDevices_ = std::move(devices); }
    // The views of other windows that show names again when the name language changes.
    TPropertiesViews PropertiesViews;

    void miContentsClick();
    void miPrefsClick();
    // The File menu's "Pre&defined..." (MainWindowPredefined.cpp).
    void miPredefEditClick();
    // The graph page (MainWindowGraph.cpp). Measuring on the graph page tells
    // the view through GraphView(): GraphMeasuringStarted, SampleAdded,
    // GraphMeasuringStopped, and keeps the last sample index in
    // GraphView()->LastSampleIndex().
    TGraphPage* GraphView() const { return graphPage_; }
    // "Clear &log" asks first; ClearGraphLog resets the view and the log and,
    // unless an application file is the document, makes the document an
    // application without a file.
    void miClearLogClick();
    void ClearGraphLog();
    void ResetGraphView();
    // Opens a graph log file; a failure leaves the empty document and reaches the caller.
    void OpenGraphFile(const QString& fileName);
    void SaveGraphFile(const QString& fileName);
    // The cursors, moved by delta pixels (clamped in place; Ctrl+F11/F12).
    void MoveLeftCursor(int& delta);
    void MoveRightCursor(int& delta);
    // For the print command: the print tags and what the printout takes from the view.
    bool HasPrintTags() const;
    void CreatePrintTags();
    TGraphPrintView GraphPrintView() const;
    // The Edit menu (MainWindowEditCommands.cpp): its enabling follows the
    // current cell, the page, the clipboard channel and the active tool window
    // (UpdateEditCommands); on the graph page with a log Copy puts the log on
    // the clipboard as text.
    void EditMenuClick();
    void UpdateEditCommands();
    void miUndoClick();
    void miCutClick();
    void miCopyClick();
    void miPasteClick();
    void miDeleteClick();
    void miMoveChannelClick(TModuleId target);
    void miCopyDefToAdjClick();
    void miCopyAdjToDefClick();
    QMenu* EditMenu() const { return editMenu_; }
    // The cells' popup menu and its commands.
    QMenu* BlockPopupMenu() const { return pmBlock_; }
    void pmBlockPopup();
    void pmiAddChannelClick();
    void pmiEditChannelClick();
    void pmiDelChannelClick();
    void pmiSelChannelClick();
    void pmiNextChannelClick();
    void pmiPrevChannelClick();
    // The System menu's module commands (MainWindowModuleCommands.cpp).
    void miAddModuleClick();
    void miRemModuleClick();
    // The View menu's "Next window" (F11) and "Previous window" (F12).
    void miNextWindowClick();
    void miPrevWindowClick();

    // The graph's trigger page and its settings commands (MainWindowTrigger.cpp,
    // MainWindowGraphSettings.cpp). ReadTriggerSettings takes the trigger
    // page's fields that take part (those their conditions leave editable)
    // into the log (measuring's start, leaving the page, the saves of the
    // settings and of the log); it is false after the message of the first
    // invalid one. A greyed-out field keeps its last valid value. Settings read from a file reach the page at
    // once, shown or not, so its fields are never older than the log.
    void ShowTriggerSettings();
    bool ReadTriggerSettings();
    void UpdateTriggerControls();
    void DisableTriggerControls();
    TTriggerPage* TriggerPage() const { return trigPage_; }
    // The graph log waits for its start condition: the wait dialog opens
    // (WM_STARTTRIG); the trigger closes it, Cancel ends the measurement.
    void WMStartTrig();
    void StartTriggerReached();
    TStartTrigDlg* StartTrigDialog() const;
    TTrigStopTimer* TrigStopTimer() const { return trigStopTimer_; }
    void TrigStopTimerTimer();
    void miGraphPropClick();
    void miChanPropClick();
    void miGraphCommClick();
    void EditGraphChannel(int slot);
    void miOpenSettingsClick();
    void miSaveSettingsClick();
    void OpenMeasureSettings(const QString& fileName);
    void SaveMeasureSettings(const QString& fileName);
    // The measure-settings file dialogs: the chosen name or none (tests answer them).
    std::function<std::optional<QString>(const QString& folder)> ChooseSettingsToOpen;
    std::function<std::optional<QString>(const QString& folder)> ChooseSettingsToSave;
    // Shows the graph's dialogs modally (tests answer them); exec() by default.
    std::function<int(QDialog&)> ExecGraphDialog;

    void miAboutClick();
    void miExitClick();
    void FileMenuClick();
    void miNewClick();
    void miOpenClick();
    void miSaveClick();
    void miSaveAsClick();
    void miAppCodesClick();
    void miPrintClick();
    // The print command on the application and the graph log (MainWindowPrint.cpp).
    void PrintDocument();
    void miHistoryClick(int tag);

    // The System menu's Send and Get commands (MainWindowSend.cpp). The send
    // returns true when the application went to the master; the save question's
    // send-now answer and a "/send" command line run it too.
    bool miSendClick();
    void miGetClick();
    // The last get ended with "Get OK".
    bool GetSucceeded() const { return getSucceeded_; }
    // Send and Get are enabled by the application and the link.
    void UpdateSendButtons();
    QMenu* SystemMenu() const { return systemMenu_; }
    // The error/event log commands of the System menu (MainWindowErrorLog.cpp).
    void miGetErrorEventLogClick();
    void miClearErrorLogClick();
    void miClearEventLogClick();
    TLogDialog* LogDialog() const { return logDlg_; }

    // The modem connection (MainWindowModem.cpp).
    void miConnectClick();
    void WMDial();
    void AbortDial();
    void miDisconnectClick();
    void TapiPortOpened(int32_t rate);
    void TapiStatus(const QString& text);
    TModemCall* ModemCall() const { return modemCall_.get(); }
    // Shows the dial dialog and returns its modal result (tests answer it).
    std::function<int(TDialDlg&)> ExecDialDialog;
    // The channel editor's "Change value..." of an hour counter
    // (MainWindowHourCounter.cpp): reads the value in the master, then lets the
    // user send a new one; true when the master took it.
    bool ChangeHourCounterValue(int32_t channelId);

    // The System menu's "&Update omKT..." and the update of the master's
    // system software from an update file (MainWindowUpdate.cpp); true when
    // the update ended OK, as UpdateSucceeded() tells afterwards.
    void miUpdateomKTClick();
    bool UpdateSystemSoftware(const QString& fileName);
    bool UpdateSucceeded() const { return updateSucceeded_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // The program runs the event loop inside a wait: for the master's reply, a
    // quiet line, or a pause (a TBusyScope is held).
    bool WaitsForSomething() const;
    void customEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateChannelEditor();
    void CreateEditCommands();
    void CreateBlockPopup();
    void FillMoveMenu(QMenu* menu, TChannelId channelId);
    void EditTextCommand(int command);
    bool GraphLogCopyable() const;
    void CopyGraphLog();
    // The cell of the slot on the page shown, or null.
    TChannelControl* CellOf(TChannelId id) const;
    void CreateModuleCommands();
    void CreateWindowRing();
    void StepToolWindows(bool forward);
    void StepCells(bool forward);
    TGraphLogGuard GraphLogGuard();
    // After channels came or went: the measured views take the application's
    // channels again (the graph's slots only while its log is empty: a log
    // keeps its channels, which moves re-point).
    void FollowChannelChanges();
    void CreateMenus();
    void CreateFileCommands();
    void CreateDocuments();
    void DocumentShown();
    void CreateToolBar();
    void CreateModemCommands();
    void CreateModemCall();
    void UpdateModemCommands();
    void CreatePages();
    void CreateOverview();
    void CreateGraphPage();
    void GraphPageShown();
    void GraphFileOpened();
    void WriteGraphSettingsOnExit();
    void CreateTriggerPage();
    void CreateGraphSettingsCommands();
    void GraphSettingsMenuClick();
    void CloseStartTrigDialog();
    QString ActiveChannelUnit() const;
    void PageChanged(int index);
    void CreateHelpCommands();
    void CreatePropertiesCommand();
    void CreatePredefinedCommand();
    void CreatePageSwitch();
    void ScrollShownPage(int direction);
    void LayoutOverviewRows();
    TShownPage PageKindOf(const QWidget* page) const;
    void CreateMeasuring();
    void WMStartMeasuring(TCommProgress& progress);
    // What a start reads for its page after the check, in the same progress
    // window: the overview's modules, the graph's sample interval (0: none).
    void ReadForMeasuring(const QWidget* page, TCommProgress& progress, uint16_t& sampleInterval);
    void StartOnPage(const QWidget* page, uint16_t sampleInterval);
    void ModuleStatusReply(const TIDPMsg& msg);
    void MeasValuesReply(const TIDPMsg& msg);
    void ShowValueInCell(const TChannel& channel);
    // The send offered before a start; false when the start ends here.
    bool AskToSendBeforeMeasuring();
    // A transfer with the master runs, or the progress window is up for one.
    bool TransferBusy() const;
    void MeasuringOnlineChanged(bool online);
    void RebuildPages();
    void CreateStatusBar();
    void ConnectLink();
    void LinkStatusChanged(const QString& text);
    void WMCloseSplash();
    void WMNextPage(std::intptr_t next);
    void WMGotoChannel(std::intptr_t channelId);
    void WMRemoveModule();
    void WMModuleProperties();
    // The System menu's "Module properties...": the active module page's module.
    void CreateModulePropertiesCommand();
    void miModPropClick();
    // The navigator (MainWindowNavigator.cpp).
    void CreateNavigator();
    void UpdateNavigatorCommand();
    void miNavigatorClick();
    // The File menu's "In&fo..." (MainWindowInfo.cpp).
    void CreateInfoCommand();
    void miInfoClick();
    // The File menu's "Application &code..." (MainWindowAppCode.cpp).
    void CreateAppCodeCommand();
    void miAppCodeClick();
    // The System menu's "C&heck application..." (MainWindowCheck.cpp).
    void CreateCheckCommand();
    void miCheckClick();
    // The one place where the views that hold channels by pointer follow a
    // channel that a move replaced.
    void ChannelReplaced(const TChannel* old, TChannel* replacement);
    // Before the application empties itself: the views let go of its channels.
    void LetGoOfChannels();
    // The views holding that channel, about to be removed, let go of it.
    void LetGoOfChannel(const TChannel* channel);
    void RemoveModule(TModuleId moduleId);
    void MarkApplicationChanged();
    void SaveSettingsAndRelease();
    void CreateSendCommands();
    void CreateErrorLogCommands();
    void CreateLogDialog(bool hintsShown);
    void ClearLogCommand(int which);
    void CreateUpdateCommand();
    void WMUpdateSystemSoftware(TomKT& file, TCommProgress& progress);
    void OfferKeptApplication(const TomKT& file);
    void WMSendApplication(TSendMessageParams params, TCommProgress& progress);
    void WMGetApplication(TCommProgress& progress);
    // The System menu's "Set clock" and "Restart master" (MainWindowClock.cpp).
    void CreateClockCommands();
    void miSetClockClick();
    void WMSetClock(TCommProgress& progress);
    void miRestartClick();
    void WMRestartMaster(TCommProgress& progress);
    // The System menu's chat with the operator and display control (MainWindowChat.cpp).
    void CreateChatCommands();
    void miChatClick();
    void miScreendumpClick();
    void WMReadHourCounter(int32_t channelId, THCNTValueDlg& dialog, TCommProgress& progress);
    TSendGetHooks TransferHooks();
    void CreateSimulatorLink();
    void CloseSimulatorLink();

    bool closing_ = false;
    // The close went ahead: messages from the simulator are dropped.
    bool terminating_ = false;
    // A close came during a wait and is carried out when the program is free.
    bool closeAfterWait_ = false;
    TPendingRequests* pendingClose_ = nullptr;
    TSimulatorLink* simulatorLink_ = nullptr;
    TSimulatorLedBlink* simulatorLedBlink_ = nullptr;
    TPeerServer* fileOpenService_ = nullptr;
    // What other programs ask (a file to open, a channel to show) and files
    // dropped on the window, carried out once the tool is free.
    TPendingRequests* otherProgramRequests_ = nullptr;
    std::unique_ptr<TApplInfo> applInfo_;
    std::unique_ptr<TErrorLog> errorLog_;
    std::unique_ptr<TGraphInfo> graphLog_;
    std::unique_ptr<TDocumentController> documents_;
    int currentChannelId_ = -1;
    // Goes before the pages and the application: no page is built while they go.
    std::unique_ptr<TModulePageSet> modulePages_;
    bool autoStart_ = true;
    QPointer<TSplashForm> splash_;
    std::unique_ptr<TComInterface> link_;
    QPointer<TCommInfoDlg> commInfo_;
    // Measuring: the state, the two requests kept for the window's life, the
    // receivers and the page measuring runs on.
    bool measuring_ = false;
    // A start under way: its questions, send and check run the event loop.
    bool startingMeasuring_ = false;
    bool graphMeasuring_ = false;
    TIDPMsg channelRequest_{0};
    TIDPMsg statusRequest_{0};
    std::unique_ptr<TBlockMeasRec> blockMeasRec_;
    std::unique_ptr<TModuleMeasRec> moduleMeasRec_;
    QPointer<QWidget> measuredPage_;
    TMeasureForm* measureForm_ = nullptr;
    QMenu* measureMenu_ = nullptr;
    QAction* miMeasure_ = nullptr;
    QAction* miAutoStart_ = nullptr;
    QAction* miReset_ = nullptr;
    QAction* miShowMultimeter_ = nullptr;
    QAction* sbStart_ = nullptr;
    QAction* sbStop_ = nullptr;
    QAction* sbMeas_ = nullptr;
    TCommProgressDlg* commProgressDlg_ = nullptr;
    TEnterAppCodeDlg* enterAppCodeDlg_ = nullptr;
    std::unique_ptr<TMainWindowEditorHost> editorHost_;
    QPointer<TChannelDlg> channelDlg_;
    std::unique_ptr<TMainWindowNavigatorHost> navigatorHost_;
    QPointer<TNavigatorForm> navigator_;
    QAction* miNavigator_ = nullptr;
    QAction* sbNavigator_ = nullptr;
    // The placement given at start: the restored size of a window never seen
    // in the normal state.
    TWindowPlacement appliedPlacement_;
    // Its stored place is its frame's.
    TFramePlace* framePlace_ = nullptr;

    QMenu* fileMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QAction* miChanDlg_ = nullptr;
    QAction* sbChannel_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QAction* miUndo_ = nullptr;
    QAction* miCut_ = nullptr;
    QAction* miCopy_ = nullptr;
    QAction* miPaste_ = nullptr;
    QAction* miDelete_ = nullptr;
    QMenu* miMoveChannel_ = nullptr;
    QMenu* miCopyProps_ = nullptr;
    // The channel of the current cell when the Edit menu or the popup opened last.
    TChannelId menuChannelId_ = NoChannelId;
    QMenu* pmBlock_ = nullptr;
    QAction* pmiAddChannel_ = nullptr;
    QAction* pmiEditChannel_ = nullptr;
    QAction* pmiDelChannel_ = nullptr;
    QAction* pmiSelChannel_ = nullptr;
    QAction* pmiCutChannel_ = nullptr;
    QAction* pmiCopyChannel_ = nullptr;
    QAction* pmiPasteChannel_ = nullptr;
    QMenu* pmiMoveChannel_ = nullptr;
    QAction* pmiNextChannel_ = nullptr;
    QAction* pmiPrevChannel_ = nullptr;
    QAction* miAddModule_ = nullptr;
    QAction* miRemModule_ = nullptr;
    QAction* miNextWindow_ = nullptr;
    QAction* miPrevWindow_ = nullptr;
    QAction* miNew_ = nullptr;
    QAction* miOpen_ = nullptr;
    QAction* miSave_ = nullptr;
    QAction* miSaveAs_ = nullptr;
    QAction* miHistoryLine_ = nullptr;
    QAction* miHistory_[4] = {};
    QAction* sbOpen_ = nullptr;
    QAction* sbSave_ = nullptr;
    QAction* miExit_ = nullptr;
    QAction* miAppCodes_ = nullptr;
    QAction* miPrint_ = nullptr;
    QAction* sbPrint_ = nullptr;
    TPrintCommand* printCommand_ = nullptr;
    QAction* miAbout_ = nullptr;
    QMenu* systemMenu_ = nullptr;
    QAction* miModProp_ = nullptr;
    QAction* miCheck_ = nullptr;
    QAction* miInfo_ = nullptr;
    QAction* sbInfo_ = nullptr;
    QAction* miAppCode_ = nullptr;
    QAction* miSend_ = nullptr;
    QAction* miGet_ = nullptr;
    QAction* sbSend_ = nullptr;
    QAction* sbGet_ = nullptr;
    bool getSucceeded_ = false;
    QAction* miGetErrorEventLog_ = nullptr;
    QAction* miClearErrorLog_ = nullptr;
    QAction* miClearEventLog_ = nullptr;
    TLogDialog* logDlg_ = nullptr;
    QAction* miUpdateomKT_ = nullptr;
    bool updateSucceeded_ = false;
    // The running update failed while its progress dialog was shown.
    bool updateFailed_ = false;
    QToolBar* toolBar_ = nullptr;
    QTabWidget* pageControl_ = nullptr;
    QWidget* tsOverview_ = nullptr;
    QWidget* tsGraph_ = nullptr;
    TGraphPage* graphPage_ = nullptr;
    TTriggerPage* trigPage_ = nullptr;
    QPointer<TStartTrigDlg> startTrigDialog_;
    TTrigStopTimer* trigStopTimer_ = nullptr;
    QAction* miGraphProp_ = nullptr;
    QAction* pmiGraphProp_ = nullptr;
    QAction* miChanProp_ = nullptr;
    QAction* miGraphComm_ = nullptr;
    QAction* miOpenSettings_ = nullptr;
    QAction* miSaveSettings_ = nullptr;
    TSystemOverview* scOverview_ = nullptr;
    QMenu* pmSystemOverview_ = nullptr;
    QAction* pmiProperties_ = nullptr;
    QAction* pmiRemoveMod_ = nullptr;
    TStatusPanels* statusPanels_ = nullptr;
    QAction* miContents_ = nullptr;
    QAction* sbHelp_ = nullptr;
    QAction* miPrefs_ = nullptr;
    QAction* miPredefEdit_ = nullptr;
    TModemDevices modemDevices_;
    std::unique_ptr<TModemCall> modemCall_;
    QAction* miConnect_ = nullptr;
    QAction* miDisconnect_ = nullptr;
    // The number being dialled.
    QString dialNumber_;
    TPageSwitch pageSwitch_;
    // The page shown before the current change.
    QPointer<QWidget> shownPage_;
    TMainWindowKeyFilter* keyFilter_ = nullptr;
};

} // namespace vexa
