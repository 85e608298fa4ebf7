// The main window's update of a module's system software: the System menu's
// "&Update omKT...", the update file's information dialog, and the three-step
// update run inside the progress dialog with the offer to open the kept
// application after a failure.

#include "tool/MainWindow.h"

#include "desktop/FileHelpers.h"
#include "desktop/ModalRunEnd.h"
#include "link/ComInterface.h"
#include "link/CommProgress.h"
#include "link/SystemSoftwareUpdate.h"
#include "linkui/CommProgressDlg.h"
#include "linkui/LongOperationDlg.h"
#include "model/Exceptions.h"
#include "model/FileNamedFailure.h"
#include "model/MessageBoxTypes.h"
#include "model/TempPaths.h"
#include "model/UserInteraction.h"
#include "model/omKT.h"
#include "tool/CommandLine.h"
#include "tool/MainWindowSettings.h"
#include "desktop/SettingsStore.h"
#include "tool/ToolProperties.h"
#include "tool/documents/DocumentDialogs.h"
#include "tool/update/idoFileInfoDlg.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMenu>

namespace vexa {

namespace {

constexpr const char* UpdateHint = "Update omKT in the master module";
constexpr const char* UpdateFilter = "omKT files (*.ido)|*.ido|All files (*.*)|*.*";

// The folder of the boot-code files: "BootCodeFolder" in "Paths", beside the
// program unless set.
std::string BootCodeFolder()
{
    return ReadString(QStringLiteral("Paths"), QStringLiteral("BootCodeFolder"), QCoreApplication::applicationDirPath())
        .toStdString();
}

void ShowError(const Exception& e)
{
    CurrentUserInteraction().ShowMessageBox(e.Message(), mkError, mbOK, e.HelpContext(), 2);
}

} // namespace

void TMainWindow::CreateUpdateCommand()
{
    miUpdateomKT_ = new QAction(QStringLiteral("&Update omKT..."), this);
    miUpdateomKT_->setObjectName(QStringLiteral("miUpdateomKT"));
    miUpdateomKT_->setStatusTip(QString::fromLatin1(UpdateHint));
    miUpdateomKT_->setToolTip(QString::fromLatin1(UpdateHint));
    connect(miUpdateomKT_, &QAction::triggered, this, &TMainWindow::miUpdateomKTClick);
    systemMenu_->addAction(miUpdateomKT_);
    // Not over a modem: the module has to be switched off and on by hand.
    connect(systemMenu_, &QMenu::aboutToShow, this,
            [this] { miUpdateomKT_->setEnabled(!(link_ && link_->IsModem())); });
}

void TMainWindow::miUpdateomKTClick()
{
    StopMeasuring();
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(QtNameFilters(QString::fromLatin1(UpdateFilter)));
    dialog.setDefaultSuffix(QStringLiteral("ido"));
    dialog.setDirectory(AbsoluteFileName(ToolPaths.omKTFilePath));
    if (ExecSettled(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    UpdateSystemSoftware(dialog.selectedFiles().front());
}

bool TMainWindow::UpdateSystemSoftware(const QString& fileName)
{
    updateSucceeded_ = false;
    TomKT file;
    try {
        file.FileName = AbsoluteFileName(fileName).toStdString();
        ToolPaths.omKTFilePath = AbsoluteFolderOf(fileName);
        try {
            file.CheckUpdateFile(false);
        } catch (...) {
            RethrowNamingTheFile(std::current_exception(), file.FileName);
        }
        if (!CommandLineSend) {
            TidoFileInfoDlg info(ToolProperties.vxHints, this);
            info.ShowFile(file);
            if (info.exec() != QDialog::Accepted)
                return false;
        }
        if (!link_ || !commProgressDlg_)
            return false;
        TLongOperation operation;
        operation.Caption = "Updating omKT...";
        operation.Sending = true;
        operation.Transfer = [this, &file](TCommProgress& progress) { WMUpdateSystemSoftware(file, progress); };
        if (RunLongOperation(*commProgressDlg_, operation) != mrOk) {
            OfferKeptApplication(file);
            return false;
        }
        ShowLinkStatus(QStringLiteral("Send OK"));
        updateSucceeded_ = true;
    } catch (const Exception& e) {
        ShowError(e);
    }
    return updateSucceeded_;
}

void TMainWindow::WMUpdateSystemSoftware(TomKT& file, TCommProgress& progress)
{
    const TSendGetHooks hooks = TransferHooks();
    hooks.started();
    updateFailed_ = false;
    try {
        RunUpdate(file, *link_, progress, {UpdateBackupFileName(), BootCodeFolder()});
    } catch (const EOperationCancelled&) {
        hooks.finished();
        throw;
    } catch (...) {
        hooks.finished();
        // Only a failure shown to the user is followed by the offer.
        updateFailed_ = commProgressDlg_->isVisible();
        throw;
    }
    hooks.finished();
}

void TMainWindow::OfferKeptApplication(const TomKT& file)
{
    // A failure shown to the user is followed by the offer; so is every end
    // (an abort too) after the master lost its application to the download
    // and before it was sent back.
    if (!(updateFailed_ || file.ModuleRestarted) || !file.ApplicationSaved || CommandLineSend)
        return;
    const std::string backup = UpdateBackupFileName();
    if (CurrentUserInteraction().ShowMessageBox("The application that was loaded in the master is saved in file \""
                                                    + backup + "\". Do you want to open that file now?",
                                                mkConfirmation, mbYes | mbNo, 0, 2)
        != mrYes)
        return;
    if (!QuerySaveChanges(true))
        return;
    try {
        OpenFile(QString::fromStdString(backup));
    } catch (const Exception& e) {
        ShowError(e);
    }
}

} // namespace vexa
