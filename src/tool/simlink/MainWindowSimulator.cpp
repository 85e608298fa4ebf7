// The main window's side of the link to the simulator, and the file-open
// service through which other programs make the tool open a file.

#include "tool/MainWindow.h"

#include "desktop/PendingRequests.h"
#include "link/ComInterface.h"
#include "model/ApplInfo.h"
#include "model/Exceptions.h"
#include "model/TempPaths.h"
#include "platform/peerlink/PeerFolder.h"
#include "platform/peerlink/PeerSend.h"
#include "platform/peerlink/PeerServer.h"
#include "tool/documents/BackupFile.h"
#include "tool/documents/DocumentController.h"
#include "tool/documents/DocumentState.h"
#include "tool/graph/GraphPage.h"
#include "tool/simlink/FileOpenMacro.h"
#include "tool/simlink/FileOpenService.h"
#include "tool/simlink/SimulatorLedBlink.h"
#include "tool/simlink/SimulatorLink.h"
#include "tool/simlink/SimulatorNotice.h"
#include "tool/StatusPanels.h"
#include "tool/ToolMessages.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace vexa {

void TMainWindow::CreateSimulatorLink()
{
    // A request that another program makes while a transfer runs, or a dialog
    // or popup is open, waits: they hold the application, the channel or the
    // editor's buffer the request would replace.
    otherProgramRequests_ = new TPendingRequests(this);
    otherProgramRequests_->AlsoBusy = [this] {
        return PeerSendWaiting() || (link_ && (link_->Waiting() || link_->RunsNestedWait()));
    };

    TSimulatorLink::THooks hooks;
    hooks.terminating = [this] { return terminating_; };
    hooks.holdsChannel = [this](TChannelId id) { return applInfo_ && applInfo_->FindChannel(id) != nullptr; };
    // Not under a dialog or popup of the channel editor, which hold its edit
    // buffer, nor under a transfer.
    hooks.gotoChannel = [this](TChannelId id) { otherProgramRequests_->Post([this, id] { WMGotoChannel(id); }); };
    hooks.timeMarker = [this](int32_t sample) { graphPage_->ShowTimeMarker(sample); };
    hooks.repaintStatus = [this] {
        statusPanels_->SetSimulatorConnected(simulatorLink_->SimulatorConnected());
        statusPanels_->repaint();
    };
    simulatorLink_ = new TSimulatorLink(std::move(hooks), this);
    simulatorLedBlink_ = new TSimulatorLedBlink(
        [this](bool hidden) {
            statusPanels_->SetSimulatorLedHidden(hidden);
            statusPanels_->repaint();
        },
        this);
    SimulatorFieldClick = [this] { NotifySimulatorOnRequest(); };

    const QString folder = DefaultPeerFolder();
    if (!simulatorLink_->Open(folder)) {
        qWarning().noquote() << "VEXAdevelop: no link to the simulator:" << simulatorLink_->ErrorText();
        // Where the user looks for the simulator: its field and the field's hint.
        statusPanels_->SetSimulatorLinkRefused(simulatorLink_->ErrorText());
        return;
    }
    // Another tool of the user may serve the file-open macro already.
    fileOpenService_ = new TPeerServer(simulatorLink_->Id(), this);
    fileOpenService_->OnFrame = [this](const TPeerFrame& frame) {
        // The other program has its answer at once; the questions and the
        // open come once the tool is free.
        if (frame.Kind == TPeerFrameKind::Execute && !terminating_)
            otherProgramRequests_->Post([this, text = QString::fromUtf8(frame.Data)] {
                if (!terminating_)
                    SystemExecuteMacro(text);
            });
    };
    fileOpenService_->ListenReplacingStale(folder, FileOpenServiceName());
    simulatorLink_->Announce();
}

void TMainWindow::CloseSimulatorLink()
{
    if (otherProgramRequests_)
        otherProgramRequests_->Clear();
    if (simulatorLink_ && simulatorLink_->IsOpen())
        simulatorLink_->AnnounceClosing();
    delete fileOpenService_;
    fileOpenService_ = nullptr;
    delete simulatorLink_;
    simulatorLink_ = nullptr;
    delete simulatorLedBlink_;
    simulatorLedBlink_ = nullptr;
}

bool TMainWindow::ServesFileOpen() const { return fileOpenService_ && fileOpenService_->IsListening(); }

void TMainWindow::NotifySimulator(const QString& fileName, bool written, const QString& failure)
{
    if (!simulatorLink_)
        return;
    const TSimulatorLink::THandOver handOver = simulatorLink_->HandOver(
        written ? FileNoticeText(fileName, QString::fromStdString(applInfo_->FileName)) : ErrorNoticeText(failure));
    // A file that no simulator took is said, unless none was expected (a send
    // or get without a simulator says nothing of it).
    if (handOver == TSimulatorLink::THandOver::NotTaken)
        statusPanels_->SetMessage(QString::fromLatin1(SimulatorNotTakenText));
    simulatorLedBlink_->Start();
}

void TMainWindow::NotifySimulatorOnRequest()
{
    QString fileName;
    try {
        const QString backup = QString::fromStdString(BackupFileName());
        if (DocumentKind() == dkGraphFile) {
            const QFileInfo info(backup);
            fileName = info.dir().filePath(info.completeBaseName() + QStringLiteral(".idl"));
            SaveGraphFile(fileName);
        } else {
            QString failure;
            if (!SaveBackupFile(*applInfo_, &failure)) {
                statusPanels_->SetMessage(failure);
                return;
            }
            fileName = backup;
        }
    } catch (const std::exception& failure) {
        statusPanels_->SetMessage(QString::fromStdString(failure.what()));
        return;
    }
    NotifySimulator(fileName, true);
}

void TMainWindow::SystemExecuteMacro(const QString& text)
{
    const std::optional<QString> path = FileOpenMacroPath(text);
    if (!path)
        return;
    try {
        if (QuerySaveChanges(true))
            OpenFile(*path);
    } catch (...) {
        ShowFileCommandFailure(std::current_exception());
    }
}

} // namespace vexa
