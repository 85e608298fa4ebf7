#include "tool/documents/DocumentController.h"

#include "model/AbsoluteFileName.h"
#include "model/ApplInfo.h"
#include "model/ErrorLog.h"
#include "model/FileNamedFailure.h"
#include "model/GraphInfo.h"
#include "model/Exceptions.h"
#include "model/UserInteraction.h"
#include "model/Version.h"
#include "tool/CommandLine.h"
#include "tool/documents/DocumentFiles.h"
#include "tool/LastChanceHandler.h"
#include "tool/ProgramTitle.h"
#include "tool/ToolProperties.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace vexa {

namespace {

void ShowError(const std::string& text, int helpContext)
{
    CurrentUserInteraction().ShowMessageBox(text, mkError, mbOK, helpContext, 2);
}

// Never shown: the refused field has said why.
constexpr const char* SaveStoppedText = "Operation cancelled.";

// "No" is the default answer: nothing is replaced by a hasty Return.
constexpr int NoButtonIndex = 1;

// Anything under the name, a link that leads nowhere included: a save there replaces it.
bool FileOrLinkExists(const std::string& fileName)
{
    std::error_code error;
    return std::filesystem::symlink_status(fileName, error).type() != std::filesystem::file_type::not_found &&
           !error;
}

} // namespace

void ShowFileCommandFailure(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const EOperationCancelled&) {
    } catch (const Exception& e) {
        ShowError(e.Message(), e.HelpContext());
    } catch (...) {
        ShowError(UnexpectedProblemText, 0);
    }
}

TDocumentController::TDocumentController(TApplInfo& applInfo, TGraphInfo* graphLog, TErrorLog* errorLog,
                                         std::vector<std::string> history, std::string filePath)
    : applInfo_(applInfo), graphLog_(graphLog), errorLog_(errorLog), state_(std::move(history)),
      filePath_(std::move(filePath))
{
    if (graphLog_)
        graphLog_->ApplInfo = &applInfo_;
}

void TDocumentController::ResetGraphView()
{
    if (graphLog_)
        graphLog_->Clear();
    Call(Hooks.resetGraphView);
}

bool TDocumentController::GraphLogHasData() const { return graphLog_ && graphLog_->HasData; }

void TDocumentController::OpenGraphFile(const std::string& fileName)
{
    graphLog_->LoadFromFile(fileName, true);
    // A log needs two samples to be drawn; without a sample interval it has none.
    const int32_t lastSampleIndex = SampleInterval == 0 ? 0 : graphLog_->ViewEnd / SampleInterval - 1;
    if (lastSampleIndex <= 0)
        throw EFileError(NoLogDataText);
    SetDocument(dkGraphFile, fileName, true);
    Call(Hooks.graphFileOpened);
}

void TDocumentController::Call(const std::function<void()>& hook) const
{
    if (hook)
        hook();
}

bool TDocumentController::Ask(const std::function<bool()>& hook) const { return hook && hook(); }

void TDocumentController::SettleChannelEdits() const { Call(Hooks.settleChannelEdits); }

std::string TDocumentController::SaveTarget() const { return DocumentFileFor(state_.Name()); }

std::string TDocumentController::Caption() const { return DocumentCaption(ApplicationTitle, state_.Name()); }

bool TDocumentController::UpdateSaveButton(bool fromApplication)
{
    saveEnabled_ = !fromApplication || !applInfo_.Saved;
    if (Hooks.enableSaveButton)
        Hooks.enableSaveButton(saveEnabled_);
    return saveEnabled_;
}

void TDocumentController::SetFilePathFrom(const std::string& fileName)
{
    filePath_ = FileFolder(AbsoluteFileName(fileName));
    if (Hooks.filePathChanged)
        Hooks.filePathChanged(filePath_);
}

void TDocumentController::SetDocument(uint8_t kind, const std::string& name, bool reset)
{
    BusyScope busy;
    state_.Enter(kind, name);
    applInfo_.FileName = state_.Name();
    switch (state_.Kind()) {
    case dkNoFile:
        ResetGraphView();
        UpdateSaveButton(false);
        break;
    case dkApplicationFile:
    case dkGraphFile:
        UpdateSaveButton(true);
        break;
    default:
        ResetGraphView();
        // A kind the tool does not know empties nothing: it only shows no document.
        if (kind == dkEmpty)
            applInfo_.Clear();
        UpdateSaveButton(true);
        break;
    }
    if (Hooks.setMeasureControls)
        Hooks.setMeasureControls(state_.Kind() == dkEmpty ? 0 : 1);
    if (reset)
        Call(Hooks.resetViews);
    Call(Hooks.documentShown);
}

bool TDocumentController::CanOpen(TDocumentFileType type) const
{
    switch (type) {
    case TDocumentFileType::GraphLog: return graphLog_ != nullptr;
    case TDocumentFileType::ErrorLog: return errorLog_ != nullptr;
    case TDocumentFileType::Update: return bool(Hooks.updateSystemSoftware);
    case TDocumentFileType::Application: return true;
    }
    return false;
}

void TDocumentController::OpenFile(const std::string& fileName)
{
    OpenDocument(fileName, !IsBackupFile(fileName));
}

void TDocumentController::OpenFileAsNew(const std::string& fileName)
{
    OpenDocument(fileName, false);
}

void TDocumentController::OpenDocument(const std::string& givenName, bool named)
{
    // The document and the recent files keep the name whichever folder the
    // program runs in later.
    const std::string fileName = AbsoluteFileName(givenName);
    // Checks that refuse the file before anything changes.
    const TDocumentFileType type = CheckFileToOpen(fileName);
    if (!CanOpen(type) || (!named && type != TDocumentFileType::Application))
        throw Exception("Unknown file type: " + FileExtension(fileName));
    if (type == TDocumentFileType::ErrorLog && Ask(Hooks.errorLogWindowShowing))
        throw EFileError(LogWindowShowingText);

    BusyScope busy;
    try {
        ResetGraphView();
        Call(Hooks.dropViews);
        SetDocument(dkEmpty, {}, true);
        Call(Hooks.processEvents);
        switch (type) {
        case TDocumentFileType::GraphLog:
            OpenGraphFile(fileName);
            break;
        case TDocumentFileType::Application:
            applInfo_.LoadFromFile(fileName, true);
            if (named) {
                SetDocument(dkApplicationFile, fileName, true);
            } else {
                applInfo_.Saved = false;
                SetDocument(dkNoFile, {}, true);
            }
            break;
        case TDocumentFileType::ErrorLog:
            // The log holds the entries of one file: those of a previous file
            // would name channels of another application.
            errorLog_->Clear();
            errorLog_->LoadFromFile(fileName, applInfo_, true);
            SetDocument(dkApplicationFile, fileName, true);
            if (!CommandLineSend)
                Call(Hooks.showErrorLogWindow);
            break;
        case TDocumentFileType::Update:
            if (Ask(Hooks.linkIsModem)) {
                CurrentUserInteraction().ShowMessageBox(ViaModemText, mkError, mbOK, 0, 2);
                break;
            }
            Hooks.updateSystemSoftware(fileName);
            break;
        }
    } catch (...) {
        // Whatever was read in part is dropped: the empty document remains.
        // The refusal names the file, so the user knows which one to look at.
        SetDocument(dkEmpty, {}, true);
        RethrowNamingTheFile(std::current_exception(), fileName);
    }
}

bool TDocumentController::QuerySaveChanges(bool askSend)
{
    // Whatever is to replace the application (a command, a recent file, a
    // drop, another program's request, the close) stops measuring first: a
    // measured graph log is complete, and so asked about, only then.
    Call(Hooks.stopMeasuring);
    SettleChannelEdits();
    bool documentDeclined = false;
    if (!applInfo_.Saved) {
        const int answer = CurrentUserInteraction().ShowMessageBox(
            std::string(NotSavedQuestion) + "\"" + SaveTarget() + "\"?", mkConfirmation, mbYes | mbNo | mbCancel, 0,
            2);
        if (answer == mrCancel)
            return false;
        if (answer == mrYes && !SaveDocument())
            return false;
        documentDeclined = answer == mrNo;
    }
    // Beside an application file the log is not part of the document and gets
    // its own question; a document without a file or a graph-log document is
    // the log, so a "No" above covers it.
    if (!(documentDeclined && state_.Kind() != dkApplicationFile) && !QuerySaveGraphLog())
        return false;
    // Without a send command there is nothing to offer: the question is not asked.
    if (askSend && Hooks.send && !applInfo_.Sent && Ask(Hooks.linkOnline) && ToolProperties.sendWarnings) {
        const int answer =
            CurrentUserInteraction().ShowMessageBox(NotSentQuestion, mkConfirmation, mbYes | mbNo | mbCancel, 0, 2);
        if (answer == mrCancel)
            return false;
        // The command goes on whatever the send's outcome: the send is a
        // command of its own, and its abort or failure ends only the send.
        if (answer == mrYes)
            Hooks.send();
        else
            applInfo_.Sent = true;
    }
    Call(Hooks.clearChannelClipboard);
    return true;
}

bool TDocumentController::QuerySaveGraphLog()
{
    if (!graphLog_ || !graphLog_->HasData || graphLog_->Saved)
        return true;
    const int answer =
        CurrentUserInteraction().ShowMessageBox(LogNotSavedQuestion, mkConfirmation, mbYes | mbNo | mbCancel, 0, 2);
    if (answer == mrCancel)
        return false;
    return answer == mrNo || SaveGraphLogAs();
}

bool TDocumentController::SaveGraphLogAs()
{
    try {
        TSaveDialogState dialog = FirstSaveDialogState(true, true, state_.Name(), filePath_);
        for (;;) {
            const std::optional<std::string> chosen =
                Hooks.chooseFileToSave ? Hooks.chooseFileToSave(dialog) : std::nullopt;
            if (!chosen)
                return false;
            TSaveAsStep step = CheckSaveAsChoice(dialog, *chosen, false);
            // The log goes into a graph log file only.
            if (step.action != TSaveAsStep::ShowAgain &&
                !SameFileText(FileExtension(step.fileName), GraphLogExtension)) {
                step.action = TSaveAsStep::ShowAgain;
                step.message = InvalidExtensionText(step.fileName);
                dialog = FirstSaveDialogState(true, true, step.fileName, FileFolder(step.fileName));
            }
            if (step.action == TSaveAsStep::ShowAgain) {
                ShowError(step.message, 0);
                continue;
            }
            WriteGraphLog(step.fileName);
            SetFilePathFrom(step.fileName);
            return true;
        }
    } catch (...) {
        ShowFileCommandFailure(std::current_exception());
        return false;
    }
}

bool TDocumentController::SaveDocument()
{
    try {
        SettleChannelEdits();
        if (!state_.FromFile())
            return SaveDocumentAs();
        if (applInfo_.FileFormatVersion < WriteFormatVersion &&
            CurrentUserInteraction().ShowMessageBox(OlderFormatWarning, mkInformation, mbOK | mbCancel, 0, 2) ==
                mrCancel)
            return false;
        // An error/event log is saved as the application file beside it: a
        // file of that name is replaced only when the user says so.
        const std::string target = SaveTarget();
        if (target != state_.Name() && FileOrLinkExists(target) &&
            CurrentUserInteraction().ShowMessageBox(ReplaceFileQuestion(target), mkWarning, mbYes | mbNo, 0,
                                                    NoButtonIndex) != mrYes)
            return false;
        WriteDocument(state_.Name());
        return true;
    } catch (...) {
        ShowFileCommandFailure(std::current_exception());
        return false;
    }
}

bool TDocumentController::SaveDocumentAs()
{
    try {
        SettleChannelEdits();
        const bool graphHasData = GraphLogHasData();
        TSaveDialogState dialog =
            FirstSaveDialogState(state_.Kind() == dkGraphFile, graphHasData, state_.Name(), filePath_);
        for (;;) {
            const std::optional<std::string> chosen =
                Hooks.chooseFileToSave ? Hooks.chooseFileToSave(dialog) : std::nullopt;
            if (!chosen)
                return false;
            const TSaveAsStep step = CheckSaveAsChoice(dialog, *chosen, !graphHasData);
            if (step.action == TSaveAsStep::ShowAgain) {
                ShowError(step.message, 0);
                continue;
            }
            if (step.action == TSaveAsStep::ExportText) {
                BusyScope busy;
                if (!Hooks.exportText)
                    throw Exception(InvalidExtensionText(step.fileName));
                Hooks.exportText(step.fileName);
            } else {
                WriteDocument(step.fileName);
            }
            SetFilePathFrom(step.fileName);
            return true;
        }
    } catch (...) {
        ShowFileCommandFailure(std::current_exception());
        return false;
    }
}

void TDocumentController::WriteDocument(const std::string& givenName)
{
    const std::string fileName = AbsoluteFileName(givenName);
    if (SameFileText(FileExtension(fileName), GraphLogExtension)) {
        if (!graphLog_)
            throw Exception(InvalidExtensionText(fileName));
        WriteGraphLog(fileName);
        // The graph log file holds the application as well: the document is saved.
        applInfo_.Saved = true;
        SetDocument(dkGraphFile, fileName, false);
        return;
    }
    BusyScope busy;
    // An application opened from an error/event log is saved as an application file beside it.
    const std::string applicationFile = DocumentFileFor(fileName);
    applInfo_.SaveToFile(applicationFile);
    SetDocument(dkApplicationFile, applicationFile, false);
}

void TDocumentController::WriteGraphLog(const std::string& fileName)
{
    if (Hooks.readTriggerSettings && !Hooks.readTriggerSettings())
        throw EOperationCancelled(SaveStoppedText);
    BusyScope busy;
    graphLog_->SaveToFile(fileName);
}

void TDocumentController::NewCommand()
{
    if (QuerySaveChanges(true))
        SetDocument(dkEmpty, {}, true);
}

bool TDocumentController::OpenAndReport(const std::string& fileName)
{
    try {
        BusyScope busy;
        OpenFile(fileName);
        return true;
    } catch (...) {
        ShowFileCommandFailure(std::current_exception());
        return false;
    }
}

void TDocumentController::OpenCommand()
{
    if (!QuerySaveChanges(true))
        return;
    const std::optional<std::string> chosen =
        Hooks.chooseFileToOpen ? Hooks.chooseFileToOpen(filePath_) : std::nullopt;
    if (!chosen)
        return;
    if (OpenAndReport(*chosen))
        SetFilePathFrom(*chosen);
}

bool TDocumentController::SaveCommand()
{
    Call(Hooks.stopMeasuring);
    return SaveDocument();
}

bool TDocumentController::SaveAsCommand()
{
    Call(Hooks.stopMeasuring);
    return SaveDocumentAs();
}

void TDocumentController::HistoryCommand(size_t index)
{
    if (!QuerySaveChanges(true) || index >= state_.History().size())
        return;
    const std::string fileName = state_.History()[index];
    try {
        BusyScope busy;
        OpenFile(fileName);
    } catch (const EOperationCancelled&) {
    } catch (...) {
        ShowFileCommandFailure(std::current_exception());
        state_.RemoveFromHistory(fileName);
    }
    Call(Hooks.documentShown);
}

void TDocumentController::PrintCommand()
{
    Call(Hooks.stopMeasuring);
    if (!applInfo_.IsEmpty())
        Call(Hooks.print);
}

void TDocumentController::DropFilesCommand(const std::vector<std::string>& fileNames)
{
    if (fileNames.empty() || fileNames.front().empty())
        return;
    if (QuerySaveChanges(true))
        OpenAndReport(fileNames.front());
}

} // namespace vexa
