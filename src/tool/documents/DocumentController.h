#pragma once
// TDocumentController: the File commands of the development tool without their
// widgets. It holds the document state (kind, name, recent files), opens files
// by their extension, asks whether to save or send changes, saves and saves as,
// and reports every failure of a file command in the error box. The main window
// gives it the application and the hooks below; it shows nothing itself but
// through the model's user interaction.
//
// A failed open leaves the previous document when the checks made before
// anything changes refuse the file (missing file, unknown type, an error/event
// log while the log window shows), and the empty document otherwise; the error
// box says why.

#include "tool/documents/DocumentFiles.h"
#include "tool/documents/DocumentState.h"
#include "tool/documents/SaveAsChoice.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vexa {

class TApplInfo;
class TErrorLog;
class TGraphInfo;

inline constexpr const char* NotSavedQuestion = "Your changes are not saved. Do you want to save your changes to ";
inline constexpr const char* LogNotSavedQuestion = "The graph log has not been saved. Do you want to save it?";
inline constexpr const char* NotSentQuestion =
    "Your changes have not been sent to your VEXA system. Do you want to send your changes now?";
inline constexpr const char* OlderFormatWarning =
    "The original file was created with an older version of VEXAdevelop. After you save it with this version of "
    "VEXAdevelop, it will not be possible to open it with the older version again.";
inline constexpr const char* ViaModemText = "This operation cannot be executed via modem.";
inline constexpr const char* NoLogDataText = "Log file contains no data.";
inline constexpr const char* LogWindowShowingText =
    "The error and event log window is open. Close it before you open another error log file.";

// What the controller asks of the main window and of the other parts of the
// tool. A hook that is not set does nothing (a question hook answers false).
struct TDocumentHooks {
    // Before a file is opened: the graph view is reset, no channel is current,
    // the views are refreshed and the graph is drawn empty.
    std::function<void()> dropViews;
    // The graph view is reset (its log is cleared by the controller).
    std::function<void()> resetGraphView;
    // A graph-log file became the document: the graph page shows it.
    std::function<void()> graphFileOpened;
    // A new document became current with reset: editors, navigator, multimeter,
    // pages and trigger controls forget the old channels.
    std::function<void()> resetViews;
    // After every change of document: caption, status bar, toolbar, history menu.
    std::function<void()> documentShown;
    std::function<void(bool)> enableSaveButton;
    // 0 "off", 1 "ready".
    std::function<void(int)> setMeasureControls;
    std::function<void()> stopMeasuring;
    // The channel editor settles its pending edits (it may ask to apply them).
    std::function<void()> settleChannelEdits;
    std::function<void()> clearChannelClipboard;
    std::function<void()> processEvents;
    // The link.
    std::function<bool()> linkOnline;
    std::function<bool()> linkIsModem;
    // The send command: true when the application went to the master.
    // Without it the "have not been sent" question is not asked.
    std::function<bool()> send;
    // The error/event log window.
    std::function<bool()> errorLogWindowShowing;
    std::function<void()> showErrorLogWindow;
    // The system-software update from an .ido file.
    std::function<void(const std::string&)> updateSystemSoftware;
    // The application as a text report; without it the save dialog has no text filter.
    std::function<void(const std::string&)> exportText;
    // File dialogs: the chosen full name, or none when cancelled. The save
    // dialog also returns the filter the user chose in state.filterIndex.
    std::function<std::optional<std::string>(const std::string& folder)> chooseFileToOpen;
    std::function<std::optional<std::string>(TSaveDialogState& state)> chooseFileToSave;
    // The folder of documents changed (a successful open through the dialog or Save As).
    std::function<void(const std::string&)> filePathChanged;
    // The print options and the printing of the application.
    std::function<void()> print;
    // What the trigger page shows goes into the graph log before the log is
    // written (its settings travel in the file): false, after the message of
    // an invalid field, stops the save before anything is written.
    std::function<bool()> readTriggerSettings;
};

class TDocumentController {
public:
    // The graph log and the error/event log work on applInfo; without one of
    // them its files are refused as of an unknown type.
    TDocumentController(TApplInfo& applInfo, TGraphInfo* graphLog, TErrorLog* errorLog,
                        std::vector<std::string> history, std::string filePath);

    TDocumentHooks Hooks;

    uint8_t DocumentKind() const { return state_.Kind(); }
    const std::string& DocumentName() const { return state_.Name(); }
    // The file Save writes: the document's own, but the application file
    // beside an error/event log. Whatever names the file a save writes (the
    // save question) takes it from here. A document without a file has its
    // name, which Save As offers.
    std::string SaveTarget() const;
    const std::vector<std::string>& History() const { return state_.History(); }
    std::vector<std::string> HistoryForExit() const { return state_.HistoryForExit(); }
    const std::string& FilePath() const { return filePath_; }
    // The folder of documents becomes that of a file chosen elsewhere (the
    // measure-settings files).
    void SetFilePathFrom(const std::string& fileName);
    std::string Caption() const;
    TApplInfo& ApplInfo() const { return applInfo_; }
    bool SaveButtonEnabled() const { return saveEnabled_; }

    void SetDocument(uint8_t kind, const std::string& name, bool reset);
    // False (after a change): the Save button is enabled. True: enabled exactly
    // while the application is not saved. Returns the new state.
    bool UpdateSaveButton(bool fromApplication);
    // Opens a document by its extension; raises on failure. The private
    // backup file is opened as by OpenFileAsNew: it never becomes the document.
    void OpenFile(const std::string& fileName);
    // Opens an application file as a new, changed application without a name
    // (the backup offered at start): Save asks for a name, the close query
    // asks to save it, and the file neither names the document nor enters the
    // recent files. Raises on failure.
    void OpenFileAsNew(const std::string& fileName);
    // True when the caller may go on and replace the current document.
    // Measuring stops first (its log is finished then). A measured log that
    // was not saved is offered for saving too, unless the user already
    // declined to save the document that is that log.
    bool QuerySaveChanges(bool askSend);
    // True when the caller may go on and drop the graph log: it holds no
    // measurement that was not saved, or the user saved it (as a graph log
    // file, the document staying as it is) or chose not to.
    bool QuerySaveGraphLog();
    bool SaveDocument();
    bool SaveDocumentAs();
    void WriteDocument(const std::string& fileName);

    // The File commands. Failures are shown in the error box, but New's.
    void NewCommand();
    void OpenCommand();
    bool SaveCommand();
    bool SaveAsCommand();
    void HistoryCommand(size_t index);
    // Print: measuring stops; an application that is not empty is printed
    // through the print hook.
    void PrintCommand();
    // Files dropped on the main window: only the first is opened.
    void DropFilesCommand(const std::vector<std::string>& fileNames);
    // Opens a file and shows a failure; true when it opened.
    bool OpenAndReport(const std::string& fileName);

private:
    void Call(const std::function<void()>& hook) const;
    bool Ask(const std::function<bool()>& hook) const;
    void SettleChannelEdits() const;
    // A type whose reader this program has not got is refused like an unknown one.
    bool CanOpen(TDocumentFileType type) const;
    void ResetGraphView();
    void OpenGraphFile(const std::string& fileName);
    void OpenDocument(const std::string& fileName, bool named);
    bool GraphLogHasData() const;
    bool SaveGraphLogAs();
    // The graph log file with the settings the trigger page shows; a refused
    // field is a silent cancel (its message was shown), nothing is written.
    void WriteGraphLog(const std::string& fileName);

    TApplInfo& applInfo_;
    TGraphInfo* graphLog_;
    TErrorLog* errorLog_;
    TDocumentState state_;
    std::string filePath_;
    bool saveEnabled_ = false;
};

// Shows a failed file command in the error box: the program's own and the
// general exceptions with their text and help context; a cancelled operation
// silently; anything else with the general text of unexpected problems.
void ShowFileCommandFailure(std::exception_ptr failure);

} // namespace vexa
