// The simulator's main window: opening an application or simulation file,
// the panels and simulated modules built for it, and the modules' time-outs.
#include "simulator/MainWindow.h"

#include "desktop/FileHelpers.h"
#include "desktop/PendingRequests.h"
#include "linkui/EnterAppCodeDlg.h"
#include "model/ApplInfo.h"
#include "model/AppCodeEntry.h"
#include "model/Exceptions.h"
#include "model/FileNamedFailure.h"
#include "model/GraphInfo.h"
#include "model/MappedFile.h"
#include "model/SeqReader.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/UserInteraction.h"
#include "simulator/CanBinding.h"
#include "simulator/CanReopen.h"
#include "simulator/CanStart.h"
#include "simulator/DebugLog.h"
#include "simulator/FileRefusal.h"
#include "simulator/LogReplayer.h"
#include "simulator/SimStatusBar.h"
#include "simulator/SimulationFiles.h"
#include "simulator/ThreadCAN.h"
#include "simulator/engine/VEXAsystem.h"
#include "simulator/links/ExcelLinks.h"
#include "simulator/panels/GJA2Panel.h"
#include "simulator/panels/GJAPanel.h"
#include "simulator/panels/GJEPanel.h"
#include "simulator/panels/GJF2Panel.h"
#include "simulator/panels/GJHPanel.h"
#include "simulator/panels/NuvPanel.h"
#include "simulator/panels/WYK8Panel.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace vexa::sim {

namespace {

const char* const NoUsefulModuleMessage = "The opened application doesn't contain any useful module.";

} // namespace

// Panels are made without a parent; the caller gives them one. A type with no case here gives
// nullptr.
std::unique_ptr<TModulePanel> MakeModelPanel(uint8_t type, TApplInfo* applInfo, uint8_t number)
{
    switch (type) {
    case mtGJA:
        return std::make_unique<TGJAPanel>(nullptr, applInfo, number);
    case mtGJE:
        return std::make_unique<TGJEPanel>(nullptr, applInfo, number);
    case mtNuv:
        return std::make_unique<TNuvPanel>(nullptr, applInfo, number);
    case mtGJA2:
        return std::make_unique<TGJA2Panel>(nullptr, applInfo, number);
    case mtGJH:
        return std::make_unique<TGJHPanel>(nullptr, applInfo, number);
    case mtWYK8:
        return std::make_unique<TWYK8Panel>(nullptr, applInfo, number);
    case mtGJF2:
        return std::make_unique<TGJF2Panel>(nullptr, applInfo, number);
    default:
        return nullptr;
    }
}

// The app-code dialog is installed first. The tool panel and its save commands come next, then the
// menus. CreateMenus must run before the tool-link, replay and Excel commands, because those
// receive fileMenu_, systemMenu_, viewMenu_ and miPopupHints to add their items to.
void TMainWindow::CreateOpenCommands()
{
    enterAppCodeDlg_ = new TEnterAppCodeDlg(this);
    enterAppCodeDlg_->setObjectName(QStringLiteral("EnterAppCodeDlg"));
    InstallAppCodeEntry(enterAppCodeDlg_);
    // The dialog is uninstalled only if it is still the installed entry, so an entry installed
    // later by other code stays. The lambda compares addresses only.
    connect(this, &TMainWindow::destroyed, [dialog = enterAppCodeDlg_] {
        if (&CurrentAppCodeEntry() == dialog)
            InstallAppCodeEntry(nullptr);
    });

    // The tool panel above the module panels.
    auto* plG3 = new QWidget(centralWidget());
    toolPanel_ = plG3;
    plG3->setObjectName(QStringLiteral("plG3"));
    // 40 pixels fit the 32-pixel button placed at y 4, with 4 pixels above and below it.
    plG3->setFixedHeight(40);
    sbOpen = new QToolButton(plG3);
    sbOpen->setObjectName(QStringLiteral("sbOpen"));
    sbOpen->setAutoRaise(true);
    sbOpen->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    sbOpen->setIconSize(QSize(24, 24));
    sbOpen->setGeometry(4, 4, 32, 32);
    sbOpen->setToolTip(QStringLiteral("Open"));
    sbOpen->setStatusTip(QStringLiteral("Open an VEXA compatible file."));
    connect(sbOpen, &QToolButton::clicked, this, &TMainWindow::OpenCommand);
    // The tool panel goes to the top of the central layout, and only when that layout is a
    // QVBoxLayout.
    if (auto* layout = qobject_cast<QVBoxLayout*>(centralWidget()->layout()))
        layout->insertWidget(0, plG3);
    CreateSaveCommands(plG3);

    CreateMenus();
    CreateToolLinkCommands(fileMenu_, systemMenu_);
    CreateReplayCommands(systemMenu_, plG3);
    excelLinks_ = new TExcelLinks(*this);
    excelLinks_->CreateCommands(systemMenu_, miUpdateVEXAdev, viewMenu_, miPopupHints);

    // A time-out can be reported on the receive thread: the steps run here.
    connect(this, &TMainWindow::TimeoutQueued, this,
            [this](int moduleId, bool timedOut) { ModuleTimeoutNow(moduleId, timedOut); }, Qt::QueuedConnection);
}

// The dialog starts in the folder of the last opened file. ExistingFile mode takes only a file
// that exists. Cancel, or no selection, gives an empty string.
QString TMainWindow::ChooseFileToOpen()
{
    QFileDialog dialog(this, QString(), AbsoluteFileName(lastFilePath_),
                       QStringLiteral("VEXA files (*.idt *.vxt *.ist *.idl)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (ExecFileDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void TMainWindow::OpenCommand()
{
    // The dialog and what it had open are gone before the file opens (which
    // runs the event loop): this window takes the activation back from it.
    const QString fileName = ChooseFileToOpen();
    // A cancelled dialog leaves everything as it is.
    if (fileName.isEmpty())
        return;
    try {
        // False means the open was refused and already reported; the first panel then does not
        // take the focus.
        if (!OpenSimulationFile(fileName, false))
            return;
    } catch (...) {
        ShowFileRefusal(std::current_exception(), fileName);
        return;
    }
    if (TModulePanel* first = GetPanel(0))
        first->setFocus(Qt::OtherFocusReason);
}

// A position out of range, negative ones included, gives nullptr.
TModulePanel* TMainWindow::GetPanel(int position) const
{
    return position >= 0 && position < PanelCount() ? panelList_[size_t(position)] : nullptr;
}

// A negative id names no module. A lookup index at or past PanelLookupSize gives nullptr instead
// of reading outside the table.
TModulePanel* TMainWindow::FindPanel(TModuleId moduleId) const
{
    if (moduleId < 0)
        return nullptr;
    const int index = PanelLookupIndex(ModuleIdType(moduleId), ModuleIdNumber(moduleId));
    return index < PanelLookupSize ? panelLookup_[size_t(index)] : nullptr;
}

// The sending panel is ignored; every panel writes to the same hint slot of the status bar.
void TMainWindow::PanelStatusText(QWidget*, const QString& text) { statusBar_->SetPanelText(HintPanel, text); }

// The Excel links hear of it while the panels still exist. Each simulated module leaves the engine
// before its panel is deleted. Clearing the lookup makes FindPanel return nullptr for ids of
// panels that are gone.
void TMainWindow::DestroyPanels()
{
    if (excelLinks_)
        excelLinks_->PanelsGoing();
    for (TModulePanel* panel : panelList_) {
        engine_->DestroyExpansion(panel->ModuleId());
        delete panel;
    }
    panelList_.clear();
    panelLookup_.fill(nullptr);
}

// A module type the simulator cannot simulate gets no panel; HVQ, HVB and WYK2 modules are skipped
// without a debug line. A WYK8 switches the System menu over to reacquiring the WYK8 in place of
// restarting the master.
void TMainWindow::BuildPanel(uint8_t moduleType, uint8_t moduleNumber, bool simulationFile)
{
    const std::optional<TSimulatedModule> simulated = SimulatedModuleOf(moduleType, moduleNumber);
    if (!simulated) {
        if (moduleType != mtHVQ && moduleType != mtHVB && moduleType != mtWYK2)
            WriteDebugLine(QStringLiteral("No panel for module %1 number %2").arg(moduleType).arg(moduleNumber));
        return;
    }
    if (moduleType == mtWYK8) {
        miRestart->setEnabled(false);
        miWYK->setEnabled(true);
    }
    TModulePanel* panel = MakeModelPanel(simulated->PanelType, applInfo_.get(), simulated->Number).release();
    panel->setParent(panelBox_);
    panel->setFixedWidth(panel->LayoutWidth());
    // Inserted before the layout's last item, so panels keep the order in which they are built.
    panelLayout_->insertWidget(panelLayout_->count() - 1, panel, 0, Qt::AlignLeft);
    panelList_.push_back(panel);
    panelLookup_[size_t(PanelLookupIndex(simulated->PanelType, simulated->Number))] = panel;
    panel->SetPower(true);

    // CreateExpansion may give nullptr. Then the panel stays and is wired to the Excel links with
    // no module, but gets no module callbacks.
    TVEXAExpansion* module = engine_->CreateExpansion(panel->ModuleId());
    excelLinks_->WirePanel(panel, module);
    if (!module)
        return;
    // A direct connection: ModuleTimeout runs in the emitter's context and only emits
    // TimeoutQueued. CreateOpenCommands connects that signal queued, so ModuleTimeoutNow does the
    // work from this window's event loop.
    connect(module, &TVEXAExpansion::OnTimeout, this,
            [this](TModuleId moduleId, bool timedOut) { ModuleTimeout(moduleId, timedOut); }, Qt::DirectConnection);
    connect(module, &TVEXAExpansion::OnOutputChange, panel,
            [panel](TChannelType kind, quint8 index, int value) { panel->OutputChange(kind, index, value); },
            Qt::DirectConnection);
    panel->SetOnInputChange([module](TChannelType kind, int index, int value, uint32_t field) {
        module->SetInput(kind, index, value, field);
    });
    panel->SetOnErrorFlag([module](TChannelType kind, int index, uint8_t on, uint8_t flag) {
        module->SetErrorFlag(kind, index, on, flag);
    });
    panel->SetOnPowerChange([module](bool on) { module->SetEnabled(on); });
    panel->SetOnStatusText([this](QWidget* sender, const QString& text) { PanelStatusText(sender, text); });
    AddToolLinkItems(*panel);
    module->SetEnabled(true);
    // For a simulation file the channels are refreshed later, after the settings block is read or
    // found empty.
    if (!simulationFile)
        panel->RefreshChannels();
    // A GJF2 also gets its J1939 device panel.
    if (simulated->PanelType == mtGJF2)
        AddJ1939Panel(panel, module);
}

// What a file gives the simulation, read and checked whole before anything
// of the open simulation goes.
struct TMainWindow::TReadFile {
    // Allocated up front, so a graph log can point at the application before it loads.
    std::unique_ptr<TApplInfo> Application = std::make_unique<TApplInfo>();
    std::unique_ptr<TGraphInfo> Log;
    // The mapping keeps the file's bytes alive: Settings points into them, so it is only valid
    // while this object lives.
    std::optional<TMappedFile> File;
    // The settings block after the application of a simulation file; empty when none.
    std::span<const uint8_t> Settings;
};

// Gives nullptr once the refusal has been shown. A graph log is loaded by name, with no mapping.
// Any other file is mapped, and the application is loaded from its bytes. For a simulation file,
// the bytes after the application become the settings block and are checked against that
// application.
std::unique_ptr<TMainWindow::TReadFile> TMainWindow::ReadWholeFile(const QString& fileName, TSimFileKind kind,
                                                                   bool fromTool)
{
    auto read = std::make_unique<TReadFile>();
    try {
        if (kind == TSimFileKind::GraphLog) {
            read->Log = std::make_unique<TGraphInfo>();
            read->Log->ApplInfo = read->Application.get();
            read->Log->LoadFromFile(fileName.toStdString(), !fromTool);
            return read;
        }
        WriteDebugLine(QStringLiteral("Opening .idt"));
        const TMappedFile& file = read->File.emplace(fileName.toStdString());
        const std::span<const uint8_t> bytes(file.Data(), file.Size());
        // The application size is the count of bytes the application took. For example, a
        // 1000-byte file with an 800-byte application leaves a 200-byte settings block starting at
        // offset 800.
        const size_t applicationSize = read->Application->LoadFromBytes(bytes, fileName.toStdString(), !fromTool);
        WriteDebugLine(QStringLiteral("Opening .idt Done"));
        // A file that ends right after the application (one without modules
        // has no block) has no settings.
        if (kind == TSimFileKind::Simulation && applicationSize < bytes.size()) {
            read->Settings = bytes.subspan(applicationSize);
            CheckSettingsBlock(read->Settings, *read->Application);
        }
    } catch (...) {
        ShowFileRefusal(std::current_exception(), fileName);
        return nullptr;
    }
    return read;
}

bool TMainWindow::OpenSimulationFile(const QString& givenName, bool fromTool, const QString& toolDocument)
{
    // The caption and the recent files keep the name whichever folder the
    // simulator runs in later.
    // Nothing else opens while this runs the event loop (the pending messages below).
    const vexa::TBusyScope busy;
    // Relative names are made absolute before the kind is chosen and the file is read.
    const QString fileName = AbsoluteFileName(givenName);
    const TSimFileKind kind = SimFileKindOf(fileName.toStdString());
    // A file that cannot be read, or is damaged, leaves the simulation as it is.
    std::unique_ptr<TReadFile> read = ReadWholeFile(fileName, kind, fromTool);
    if (!read)
        return false;
    // A running replay ends before its log and panels go.
    replay_->StopRunning();

    // The CAN thread is paused only when it is not paused already; ResumeAndRestart resumes it
    // afterwards.
    if (CanActive) {
        WriteDebugLine(QStringLiteral("CANthread Suspending"));
        if (!canThread_->Paused())
            canThread_->Pause();
        WriteDebugLine(QStringLiteral("CANthread Suspended"));
    }
    bool opened = false;
    QString failure;
    // The scroll box stays hidden while panels are destroyed and rebuilt, and is shown again after
    // success or failure.
    scrollBox_->hide();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        DestroyPanels();
        replay_->SetLog(nullptr);
        graphLog_.reset();
        // The previous file enters the history before currentFile_ changes. A file that came from
        // a tool adds an empty name instead.
        AddCurrentFileToHistory();
        excelLinks_->ReleaseExcel();
        settingsFile_.clear();
        // For an open from a tool, the caption and the history use the tool's document name, not
        // the file that was read.
        currentFile_ = fromTool ? toolDocument : fileName;
        currentFileFromTool_ = fromTool;
        // Nothing refers to the previous application any more.
        applInfo_ = std::move(read->Application);
        if (read->Log) {
            graphLog_ = std::move(read->Log);
            replay_->SetLog(graphLog_.get());
        }
        const bool simulationFile = kind == TSimFileKind::Simulation;
        // Files that carry no settings start from reset simulated values.
        if (!simulationFile)
            ResetSimulatedValues(*applInfo_);
        // Reset before building; BuildPanel flips both items if a WYK8 is among the modules.
        miRestart->setEnabled(true);
        miWYK->setEnabled(false);
        for (const auto& module : applInfo_->Modules())
            BuildPanel(module->ModuleType, uint8_t(module->ModuleNumber), simulationFile);
        // Only a warning: the open still counts as done.
        if (panelList_.empty())
            CurrentUserInteraction().ShowMessageBox(NoUsefulModuleMessage, mkWarning, mbOK, 0, 0);
        // The settings block follows the application; reading it ends with
        // the panels showing their channels.
        if (simulationFile) {
            if (!read->Settings.empty()) {
                TSeqReader settings(read->Settings);
                ReadSettingsBlock(settings, fileName);
            } else {
                for (TModulePanel* panel : panelList_)
                    panel->RefreshChannels();
            }
        }
        ShowApplicationText(QString::fromStdString(applInfo_->GetDescription()) + QLatin1Char(' ') +
                            QString::fromStdString(applInfo_->Version.GetText()));
        setWindowTitle(title_ + QStringLiteral(" - ") + currentFile_);
        settingsFile_.clear();
        opened = true;
    } catch (const std::exception& error) {
        failure = QString::fromStdString(TextNamingFile(error.what(), fileName.toStdString()));
    }
    // Whatever happened: the window and the bus run again.
    QApplication::restoreOverrideCursor();
    scrollBox_->verticalScrollBar()->hide();
    scrollBox_->show();
    scrollBox_->verticalScrollBar()->show();
    // The next open dialog starts in this folder. It is updated even when the open failed after
    // currentFile_ was set.
    if (!currentFile_.isEmpty())
        lastFilePath_ = QFileInfo(AbsoluteFileName(currentFile_)).path();
    // Pending events run before the bus resumes; TBusyScope keeps another open from starting
    // meanwhile.
    QCoreApplication::processEvents();
    ResumeAndRestart();
    if (opened) {
        miFileClick();
        WriteDebugLine(QStringLiteral("Opened file: ") + fileName);
        WriteDebugLine(QStringLiteral("----"));
        return true;
    }
    // A failure is shown only after the bus runs again, so the message box does not hold it
    // paused.
    CurrentUserInteraction().ShowMessageBox(failure.toStdString(), mkError, mbOK, 0, 0);
    currentFile_.clear();
    setWindowTitle(title_ + QStringLiteral(" - NoName"));
    miFileClick();
    return false;
}

// Does nothing without an active CAN interface. Otherwise it resumes the thread, then resets and
// starts the interface; the state becomes Running only when Start gives Ok. Then the master is
// restarted for its type: an HVQ is reset, a WYK8 reacquired, any other master left alone.
void TMainWindow::ResumeAndRestart()
{
    if (!CanActive)
        return;
    WriteDebugLine(QStringLiteral("CANthread Resuming"));
    canThread_->Resume();
    WriteDebugLine(QStringLiteral("CANthread Done"));
    TCanInterface& bus = CanBus();
    WriteDebugLine(CanInterfaceName + QStringLiteral(" OP_RESET OP_START"));
    const TCanStatus reset = bus.Reset();
    WriteDebugLine(CanInterfaceName + QStringLiteral(" OP_RESET Done: ") + bus.StatusText(reset));
    const TCanStatus start = bus.Start();
    WriteDebugLine(CanInterfaceName + QStringLiteral(" OP_START Done: ") + bus.StatusText(start));
    if (start == TCanStatus::Ok)
        SetCanState(CanRunning, QStringLiteral("OK"));
    switch (applInfo_->GetMasterType()) {
    case mtHVQ:
        engine_->ResetHVQ();
        break;
    case mtWYK8:
        engine_->ReacquireWYK();
        break;
    default:
        break;
    }
}

// Only emits: the queued TimeoutQueued signal moves the work to ModuleTimeoutNow.
void TMainWindow::ModuleTimeout(TModuleId moduleId, bool timedOut) { emit TimeoutQueued(moduleId, timedOut); }

// The panel shows the time-out either way. Example: while Running, a time-out sets TimedOut and
// resets and starts the bus once; a second time-out then finds TimedOut and returns, so one
// restart per episode. A lost connection tries to reopen instead. When the time-out ends, TimedOut
// goes back to Running, while Lost stays Lost.
void TMainWindow::ModuleTimeoutNow(TModuleId moduleId, bool timedOut)
{
    if (TModulePanel* panel = FindPanel(moduleId))
        panel->ShowTimeout(timedOut);
    if (timedOut) {
        // One restart of the interface per time-out episode; a lost
        // connection's restart is a try to open it again.
        if (canState_ == CanLost)
            canReopen_->RestartOnTimeout();
        if (canState_ != CanRunning)
            return;
        SetCanState(CanTimedOut, QStringLiteral("Timeout error"));
        if (CanActive) {
            CanBus().Reset();
            CanBus().Start();
        }
        return;
    }
    if (canState_ != CanRunning && canState_ != CanLost)
        SetCanState(CanRunning, QStringLiteral("OK"));
}

} // namespace vexa::sim
