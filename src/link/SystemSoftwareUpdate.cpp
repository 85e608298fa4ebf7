#include "link/SystemSoftwareUpdate.h"

#include "link/ApplicationReceive.h"
#include "link/ApplicationSend.h"
#include "link/BootDownload.h"
#include "link/ComInterface.h"
#include "link/CommProgress.h"
#include "link/IdentifyMaster.h"
#include "model/ApplInfo.h"
#include "model/Exceptions.h"
#include "model/FileNamedFailure.h"
#include "model/IDPCommands.h"
#include "model/UpdateRecords.h"
#include "model/UserInteraction.h"
#include "model/omKT.h"

namespace vexa {

namespace {

constexpr int YesNoDefaultButton = 2;
constexpr int NoButtonIndex = 1;

bool AskYes(const std::string& text, int defaultButton)
{
    return CurrentUserInteraction().ShowMessageBox(text, mkConfirmation, mbYes | mbNo, 0, defaultButton) == mrYes;
}

// The master must run system software of the file's type; a newer or the same
// version in the master is only replaced when the user agrees.
void CheckMaster(const TomKT& omkt, TComInterface& link, TCommProgress& progress)
{
    const TVersion& expected = ExpectedIdpVersions[omkt.ModuleType];
    IdentifyMessage.SetByte(1, expected.Major());
    IdentifyMessage.SetByte(2, expected.Minor());
    const TIDPMsg& reply = link.SendAndWaitOrRaise(IdentifyMessage, cmdIdentifyReply, ReplyTimeout, true);
    if (reply.GetWord(2) != omkt.OsId)
        throw EIdError("The master module is not compatible with this omKT update file. Please use correct omKT type.");
    const TVersion master(reply.GetByte(4), reply.GetByte(5));
    // An abort taken during the identification asks no question.
    progress.CheckAborted();
    if (master > omkt.SystemVersion) {
        if (!AskYes("The master module contains omKT version " + master.GetText()
                        + ". You are about to download an older version, " + omkt.SystemVersion.GetText()
                        + ". Do you want to continue?",
                    YesNoDefaultButton))
            throw EOperationCancelled(TransmissionAbortedText);
    } else if (master == omkt.SystemVersion) {
        if (!AskYes("The master module already contains omKT version " + master.GetText()
                        + ". You are about to download the same version. Do you want to continue?",
                    YesNoDefaultButton))
            throw EOperationCancelled(TransmissionAbortedText);
    }
}

// Without the master's application the update can only go on when the user
// accepts to lose it.
void AcceptLosingApplication(TCommProgress& progress)
{
    progress.CheckAborted();
    if (!AskYes("Do you want to continue to update omKT? If you continue, the current application will be lost. "
                "This cannot be undone.",
                NoButtonIndex))
        throw EOperationCancelled("Operation cancelled.");
}

} // namespace

void RunUpdate(TomKT& omkt, TComInterface& link, TCommProgress& progress, const TUpdateLocations& locations)
{
    if (!omkt.Loaded)
        return;
    TApplInfo application;
    // The file is read whole before anything is sent; a refusal names it.
    std::unique_ptr<TSeqReader> file;
    uint16_t dataSum = 0;
    try {
        file = omkt.CheckUpdateFile(true);
        dataSum = ValidateUpdateRecords(*file);
    } catch (...) {
        RethrowNamingTheFile(std::current_exception(), omkt.FileName);
    }
    CheckBootModeKnown(omkt.ModuleType);
    const TBootCode code = LoadBootCode(locations.BootCodeFolder, omkt.ModuleType);

    progress.CheckAborted();
    progress.SetOperation("Receiving...", false);
    progress.SetMessage("Checking compatibility...");
    progress.ResetProgress();
    try {
        CheckMaster(omkt, link, progress);
        ReceiveApplicationFromMaster(link, application, progress, false, "Step 1 of 3: Receiving application...");
        progress.CheckAborted();
        application.SaveToFile(locations.BackupFileName);
        omkt.ApplicationSaved = true;
        // The save runs without a wait: a click on Abort meanwhile is taken here.
        progress.CheckAborted();
    } catch (const EOperationCancelled&) {
        throw;
    } catch (const EIdError&) {
        throw;
    } catch (const Exception&) {
        application.Clear();
        AcceptLosingApplication(progress);
    }

    DownloadSystemSoftware(link, progress, omkt.ModuleType, *file, dataSum, code,
                           [&omkt] { omkt.ModuleRestarted = true; });

    if (!application.IsEmpty()) {
        TApplicationSendOptions options;
        options.SendAdjustables = true;
        options.SkipDefaultsImport = true;
        options.Caption = "Step 3 of 3: Sending application...";
        // Once the master has answered the send's last request it holds its
        // application again, whatever the abort does after it.
        options.Delivered = [&omkt] { omkt.ModuleRestarted = false; };
        SendApplicationToMaster(link, application, progress, options);
    }
    omkt.ModuleRestarted = false;
}

} // namespace vexa
