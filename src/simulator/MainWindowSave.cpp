// The simulator's main window: saving a simulation file, importing and
// exporting settings files, and the File menu's commands for them. Every
// file is written beside its target and renamed into place, so a failed
// save leaves the old file whole.
#include "simulator/MainWindow.h"
#include "simulator/FileRefusal.h"
#include "simulator/links/ExcelLinks.h"
#include "desktop/FileHelpers.h"
#include "desktop/PendingRequests.h"
#include "desktop/ModalRunEnd.h"

#include "model/ApplInfo.h"
#include "model/Exceptions.h"
#include "model/FileNamedFailure.h"
#include "model/FileWriter.h"
#include "model/MappedFile.h"
#include "model/SafeSave.h"
#include "model/SeqReader.h"
#include "model/UserInteraction.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

#include <optional>
#include <span>

namespace vexa::sim {

namespace {

// Only a case-insensitive ".ist" suffix marks a simulation file, so "plant.IST" counts; any other
// name is handled as a settings file that holds only the settings block.
bool IsSimulationName(const QString& fileName) { return fileName.endsWith(QStringLiteral(".ist"), Qt::CaseInsensitive); }

// Shows the exception's what() text in an error box with an OK button; the callers then carry on
// instead of passing the error up.
void ShowError(const std::exception& error)
{
    CurrentUserInteraction().ShowMessageBox(error.what(), mkError, mbOK, 0, 0);
}

// The same filter is used by both the import and export dialogs.
const QString SettingsFilter = QStringLiteral("Settings (*.iss)");

} // namespace

// Places the save button at x 36 in the tool panel; clicking it runs SaveCommand, which saves to
// the current file or asks for a name.
void TMainWindow::CreateSaveCommands(QWidget* toolPanel)
{
    sbSave = new QToolButton(toolPanel);
    sbSave->setObjectName(QStringLiteral("sbSave"));
    sbSave->setAutoRaise(true);
    sbSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    sbSave->setIconSize(QSize(24, 24));
    sbSave->setGeometry(36, 4, 32, 32);
    sbSave->setToolTip(QStringLiteral("Save"));
    sbSave->setStatusTip(QStringLiteral("Save application with VEXAsimulate settings."));
    connect(sbSave, &QToolButton::clicked, this, &TMainWindow::SaveCommand);
}

// Save, Save As, Import and Export are enabled only while currentFile_ is non-empty;
// SaveSimulationFile calls this at its end so the menu follows a new current file.
void TMainWindow::miFileClick()
{
    const bool open = !currentFile_.isEmpty();
    for (QAction* action : {miSave, miSaveAs, miImport, miExport})
        action->setEnabled(open);
}

// For an ".ist" name the application is written and then the settings block; for any other name
// only the block is written. Errors are shown, not thrown, and only a successful ".ist" save
// changes currentFile_ and the title.
void TMainWindow::SaveSimulationFile(const QString& givenName)
{
    const QString FileName = AbsoluteFileName(givenName);
    const bool simulation = IsSimulationName(FileName);
    try {
        // A settings file without a panel has no block: nothing is written.
        if (!simulation && panelList_.empty())
            return;
        // Both parts go through one writer with the application first, so the settings block
        // directly follows it in the file.
        SaveFileSafely(FileName.toStdString(), [&](TFileWriter& writer) {
            if (simulation)
                applInfo_->WriteToFile(writer, FileName.toStdString());
            WriteSettingsBlock(writer);
        });
        // Reached only when SaveFileSafely returned without throwing.
        if (simulation) {
            currentFile_ = FileName;
            currentFileFromTool_ = false;
            setWindowTitle(title_ + QStringLiteral(" - ") + currentFile_);
        }
    } catch (const std::exception& error) {
        ShowError(error);
    }
    // This also runs after a failed or skipped save, so lastFilePath_ always follows whichever
    // file is current.
    if (!currentFile_.isEmpty())
        lastFilePath_ = QFileInfo(AbsoluteFileName(currentFile_)).path();
    miFileClick();
}

// Returns true only when the whole block passed the check and was read. Read refusals are shown
// here and give false; other open failures are rethrown naming the file, for ImportCommand to
// show.
bool TMainWindow::ImportSettingsFile(const QString& givenName)
{
    const QString FileName = AbsoluteFileName(givenName);
    if (applInfo_->IsEmpty()) {
        CurrentUserInteraction().ShowMessageBox("No application is currently open.\rPlease open an application.",
                                                mkInformation, mbOK, 0, 0);
        return false;
    }
    // A file that cannot be opened is the caller's to show.
    std::optional<TMappedFile> file;
    try {
        file.emplace(FileName.toStdString());
    } catch (const EReadError&) {
        ShowFileRefusal(std::current_exception(), FileName);
        return false;
    } catch (...) {
        RethrowNamingTheFile(std::current_exception(), FileName.toStdString());
    }
    // The whole block is read and checked first: a damaged file changes nothing.
    const std::span<const uint8_t> block(file->Data(), file->Size());
    try {
        CheckSettingsBlock(block, *applInfo_);
    } catch (...) {
        ShowFileRefusal(std::current_exception(), FileName);
        return false;
    }
    excelLinks_->miResetLinksClick();
    // The tool link's backup of the panels never becomes the settings file.
    const QString previousSettingsFile = settingsFile_;
    if (FileName != BackupSettingsPath())
        settingsFile_ = FileName;
    try {
        TSeqReader reader(block);
        ReadSettingsBlock(reader, FileName);
    } catch (...) {
        settingsFile_ = previousSettingsFile;
        ShowFileRefusal(std::current_exception(), FileName);
        return false;
    }
    return true;
}

// Returns false when there is no panel or when writing fails (the error is shown); ExportCommand
// records the path only on true.
bool TMainWindow::ExportSettingsFile(const QString& FileName)
{
    // Without a panel there is no block: an existing file stays as it is.
    if (panelList_.empty())
        return false;
    try {
        SaveFileSafely(FileName.toStdString(), [this](TFileWriter& writer) { WriteSettingsBlock(writer); });
    } catch (const std::exception& error) {
        ShowError(error);
        return false;
    }
    return true;
}

// Saves in place only when the current file is a simulation file; with no file or a settings file
// it opens Save As instead.
void TMainWindow::SaveCommand()
{
    if (IsSimulationName(currentFile_))
        SaveSimulationFile(currentFile_);
    else
        SaveAsCommand();
}

// The busy scope is held for the whole run of the dialog; the result is the dialog's code, e.g.
// QDialog::Accepted.
int TMainWindow::ExecFileDialog(QFileDialog& dialog)
{
    const vexa::TBusyScope busy;
    // Before anything runs the event loop again: the dialog's completion list
    // closed, and this window the active one once more.
    return ExecSettled(dialog);
}

void TMainWindow::SaveAsCommand()
{
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets ".ist", e.g. "plant" becomes "plant.ist", so the
    // application is written too.
    dialog.setDefaultSuffix(QStringLiteral("ist"));
    dialog.setNameFilter(QStringLiteral("VEXAsimulate file (*.ist)"));
    dialog.setDirectory(AbsoluteFileName(lastFilePath_));
    dialog.selectFile(QFileInfo(currentFile_).completeBaseName());
    // The current file is added to the history before the dialog runs, so this happens even when
    // the dialog is cancelled.
    AddCurrentFileToHistory();
    if (ExecFileDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    SaveSimulationFile(dialog.selectedFiles().constFirst());
}

// The name offered by the settings dialogs: for example, with no settings file and current file
// "C:/x/plant.ist", the result is "plant.iss"; with no current file it is just ".iss".
QString TMainWindow::SettingsFilePreset() const
{
    if (!settingsFile_.isEmpty())
        return QFileInfo(settingsFile_).fileName();
    return QFileInfo(currentFile_).completeBaseName() + QStringLiteral(".iss");
}

// Only a successful import updates lastSettingsPath_ and the history. Exceptions that
// ImportSettingsFile passes up are shown here.
void TMainWindow::ImportCommand()
{
    QFileDialog dialog(this, QStringLiteral("Import settings"), AbsoluteFileName(lastSettingsPath_), SettingsFilter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.selectFile(SettingsFilePreset());
    if (ExecFileDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString fileName = AbsoluteFileName(dialog.selectedFiles().constFirst());
    try {
        if (ImportSettingsFile(fileName)) {
            lastSettingsPath_ = QFileInfo(fileName).path();
            AddToHistory(fileName);
        }
    } catch (...) {
        ShowFileRefusal(std::current_exception(), fileName);
    }
}

// After a successful export the file becomes settingsFile_ for later presets, and the spreadsheet
// links are saved beside it.
void TMainWindow::ExportCommand()
{
    QFileDialog dialog(this, QStringLiteral("Export settings"), AbsoluteFileName(lastSettingsPath_), SettingsFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("iss"));
    dialog.selectFile(SettingsFilePreset());
    if (ExecFileDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString fileName = AbsoluteFileName(dialog.selectedFiles().constFirst());
    if (!ExportSettingsFile(fileName))
        return;
    lastSettingsPath_ = QFileInfo(fileName).path();
    settingsFile_ = fileName;
    excelLinks_->SaveBeside(settingsFile_);
}

} // namespace vexa::sim
