// The main window's side of measuring: the Measure menu and its buttons, the
// start (with its compatibility check inside the progress dialog) and stop,
// the replies of the module-status poll and of the channel-value stream, a
// channel joining or leaving the measured set, and the multimeter.

#include "tool/MainWindow.h"
#include "tool/graph/GraphPage.h"
#include "tool/graph/TrigStopTimer.h"

#include "link/ApplicationCompare.h"
#include "link/ApplicationReceive.h"
#include "link/CommProgress.h"
#include "link/ModuleTransfer.h"
#include "link/RunningTransfer.h"
#include "linkui/CommProgressDlg.h"
#include "linkui/LongOperationDlg.h"
#include "desktop/HeldClose.h"
#include "desktop/WaitProcessingMessages.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelEditorInterface.h"
#include "model/Exceptions.h"
#include "model/GraphInfo.h"
#include "model/IDPCommands.h"
#include "model/Module.h"
#include "model/UserInteraction.h"
#include "tool/documents/DocumentController.h"
#include "tool/measuring/CellValue.h"
#include "tool/measuring/MeasValuesApply.h"
#include "tool/measuring/MeasureButtonPictures.h"
#include "tool/measuring/MeasureMessages.h"
#include "tool/measuring/MeasureReceivers.h"
#include "tool/measuring/Multimeter.h"
#include "tool/MainWindowSettings.h"
#include "tool/pages/ModulePanel.h"
#include "tool/pages/ModuleTabSheet.h"
#include "tool/pages/SystemOverview.h"
#include "tool/ToolMessages.h"
#include "tool/ToolProperties.h"
#include "tool/SatelliteWindows.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolBar>

namespace vexa {

namespace {

constexpr const char* SendQuestion =
    "Your changes have not been sent to your VEXA system. Do you want to send your changes now?";
constexpr const char* LogClearedQuestion = "The log will be cleared. This cannot be undone. Do you want to continue?";
// The pause after the send offered at a start, before the master is asked.
constexpr int32_t SendSettleMs = 1500;

void ShowError(const std::string& text, int helpContext)
{
    CurrentUserInteraction().ShowMessageBox(text, mkError, mbOK, helpContext, 2);
}

bool ConfirmLogCleared()
{
    return CurrentUserInteraction().ShowMessageBox(LogClearedQuestion, mkConfirmation, mbYes | mbNo, 0, 2) == mrYes;
}

} // namespace

void TMainWindow::CreateMeasuring()
{
    channelRequest_.SetCommand(cmdGetMeasValues);
    statusRequest_.SetCommand(cmdGetModuleStatus);
    moduleMeasRec_ = std::make_unique<TModuleMeasRec>(
        TMeasureCallbacks{[this] { return measuring_; }, [this](const TIDPMsg& msg) { ModuleStatusReply(msg); },
                          [this] { StopMeasuring(); }});
    blockMeasRec_ = std::make_unique<TBlockMeasRec>(
        TMeasureCallbacks{[this] { return measuring_; }, [this](const TIDPMsg& msg) { MeasValuesReply(msg); },
                          [this] { StopMeasuring(); }});

    // The View menu is the channel editor's (made before).
    miShowMultimeter_ = viewMenu_->addAction(QStringLiteral("Show &multimeter"));
    miShowMultimeter_->setObjectName(QStringLiteral("miMultimeter"));
    miShowMultimeter_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_3));
    miShowMultimeter_->setStatusTip(QStringLiteral("Show multimeter"));
    connect(miShowMultimeter_, &QAction::triggered, this, &TMainWindow::miShowMultimeterClick);

    measureMenu_ = new QMenu(QStringLiteral("&Measure"), this);
    measureMenu_->setObjectName(QStringLiteral("MeasureMenu"));
    miMeasure_ = measureMenu_->addAction(QStringLiteral("&Start measure"));
    miMeasure_->setObjectName(QStringLiteral("miMeasure"));
    miMeasure_->setShortcut(QKeySequence(Qt::Key_F4));
    connect(miMeasure_, &QAction::triggered, this, &TMainWindow::miMeasureClick);
    miAutoStart_ = measureMenu_->addAction(QStringLiteral("Start &automatically"));
    miAutoStart_->setObjectName(QStringLiteral("miAutoStart"));
    miAutoStart_->setCheckable(true);
    miAutoStart_->setChecked(autoStart_);
    connect(miAutoStart_, &QAction::triggered, this, &TMainWindow::miAutoStartClick);
    miReset_ = measureMenu_->addAction(QStringLiteral("&Reset selected"));
    miReset_->setObjectName(QStringLiteral("miReset"));
    connect(miReset_, &QAction::triggered, this, &TMainWindow::miResetClick);
    // The graph's log, zoom and settings commands follow.
    measureMenu_->addSeparator();
    graphPage_->AddMeasureMenuItems(measureMenu_, [this] { miClearLogClick(); });
    CreateGraphSettingsCommands();
    connect(measureMenu_, &QMenu::aboutToShow, this, &TMainWindow::MeasureMenuClick);
    menuBar()->insertMenu(viewMenu_->menuAction(), measureMenu_);

    sbStart_ = new QAction(StartMeasurePicture(), QStringLiteral("Start measure"), this);
    sbStart_->setObjectName(QStringLiteral("sbStart"));
    connect(sbStart_, &QAction::triggered, this, &TMainWindow::sbStartClick);
    sbStop_ = new QAction(StopMeasurePicture(), QStringLiteral("Stop measure"), this);
    sbStop_->setObjectName(QStringLiteral("sbStop"));
    connect(sbStop_, &QAction::triggered, this, &TMainWindow::sbStopClick);
    sbMeas_ = new QAction(MultimeterPicture(), QStringLiteral("Show  multimeter"), this);
    sbMeas_->setObjectName(QStringLiteral("sbMeas"));
    connect(sbMeas_, &QAction::triggered, this, &TMainWindow::miShowMultimeterClick);
    AddToolButton(sbMeas_);
    AddToolButton(sbStart_);
    AddToolButton(sbStop_);

    // A page change stops measuring and starts it again on the new page
    // (checked again there) once that page is built.
    TPageSwitchHooks& pageHooks = pageSwitch_.Hooks;
    pageHooks.measuring = [this] { return measuring_; };
    pageHooks.setMeasureControls = [this](int state) { SetMeasureControls(state); };
    pageHooks.startMeasuring = [this] {
        QMetaObject::invokeMethod(
            this, [this] { StartMeasuring(); }, Qt::QueuedConnection);
    };

    TMeasureFormHost host;
    host.measuring = [this] { return measuring_; };
    host.graphMeasuring = [this] { return graphMeasuring_; };
    host.graphHasData = [this] { return graphLog_->HasData; };
    host.clearGraphLog = [this] { ClearGraphLog(); };
    host.refreshViews = [this] { RefreshViews(); };
    host.resetSelected = [this] { miResetClick(); };
    host.gotoChannel = [this](int channelId) { PostToolMessage(this, WM_GOTOCHANNEL, 0, channelId); };
    host.setButtonHint = [this](const QString& hint) {
        sbMeas_->setText(hint);
        sbMeas_->setToolTip(hint);
    };
    measureForm_ = new TMeasureForm(this, *applInfo_, std::move(host));
    MarkSatelliteWindow(measureForm_, this);
    measureForm_->SetFirstPlace(
        [this](QSize frame, QSize least) { return SatelliteFirstPlace(TSatelliteKind::Multimeter, frame, least); });
    SetMeasureControls(0);
}

void TMainWindow::SetMeasureControls(int state)
{
    if (!sbStart_)
        return;
    const bool measuring = state == 2;
    bool ready = false;
    if (state == 1) {
        const bool overview = pageControl_->currentWidget() == tsOverview_;
        ready = LinkOnline && link_ && (!applInfo_->MeasuredChannels().empty() || (overview && !applInfo_->IsEmpty()));
    }
    sbStart_->setEnabled(ready);
    sbStop_->setEnabled(measuring);
    miMeasure_->setEnabled(measuring || ready);
    miMeasure_->setText(measuring ? QStringLiteral("&Stop measure") : QStringLiteral("&Start measure"));
    miMeasure_->setStatusTip(measuring ? QStringLiteral("Stop measure") : QStringLiteral("Start measure"));
}

void TMainWindow::MeasureMenuClick()
{
    miAutoStart_->setChecked(autoStart_);
    miReset_->setEnabled(!measuring_ && !applInfo_->MeasuredChannels().empty());
}

void TMainWindow::miMeasureClick()
{
    if (measuring_)
        StopMeasuring();
    else
        StartMeasuring();
}

void TMainWindow::miAutoStartClick()
{
    autoStart_ = !autoStart_;
    miAutoStart_->setChecked(autoStart_);
}

void TMainWindow::sbStartClick() { StartMeasuring(); }

void TMainWindow::sbStopClick() { StopMeasuring(); }

void TMainWindow::miShowMultimeterClick() { measureForm_->setVisible(!measureForm_->isVisible()); }

bool TMainWindow::AskToSendBeforeMeasuring()
{
    // Asked once per change, and only once there is a send command to run.
    const TDocumentHooks& hooks = documents_->Hooks;
    if (!applInfo_->Sent && hooks.send && ReadToolProperties().sendWarnings &&
        CurrentUserInteraction().ShowMessageBox(SendQuestion, mkConfirmation, mbYes | mbNo, 0, 2) == mrYes) {
        // A send that did not end with success (aborted, failed, or its own
        // dialog cancelled) ends the start: the master may hold part of the
        // application, which the check would not see.
        if (!hooks.send())
            return false;
        WaitProcessingMessages(SendSettleMs);
        // The check's progress window comes next and would drop a close held
        // by the pause: the window takes it now, as a close during a wait.
        TakeHeldClose();
        return true;
    }
    applInfo_->Sent = true;
    return true;
}

bool TMainWindow::TransferBusy() const
{
    return commProgressDlg_ ? commProgressDlg_->Busy() : TransferRuns();
}

void TMainWindow::StartMeasuring()
{
    // One start, and one transfer, at a time: a start asked for meanwhile (a
    // held key's repeat, the automatic start, the restart after a page change)
    // does nothing; the one under way decides whether measuring runs.
    if (!LinkOnline || !link_ || measuring_ || startingMeasuring_ || TransferBusy())
        return;
    startingMeasuring_ = true;
    const auto started = qScopeGuard([this] { startingMeasuring_ = false; });
    const bool overview = pageControl_->currentWidget() == tsOverview_;
    if (applInfo_->MeasuredChannels().empty() && !(overview && !applInfo_->IsEmpty()))
        return;
    TChannelEditorInterface& editor = ChannelEditor();
    if (editor.Visible())
        editor.ShowChannel(GetCurrentChannel(), true);
    // A start clears the graph log: a measured log is offered for saving first.
    if (!documents_->QuerySaveGraphLog())
        return;
    if (!AskToSendBeforeMeasuring())
        return;
    // The send and its pause ran the event loop: the port may have gone, or a
    // close come that waits for the end of the pause.
    if (!LinkOnline || !link_ || measuring_ || closeAfterWait_)
        return;
    // One message 222 carries the values of at most so many channels.
    if (!overview && applInfo_->MeasuredChannels().size() > MaxMeasuredChannels) {
        ShowError(TooManyMeasuredText(applInfo_->MeasuredChannels().size()), 0);
        return;
    }

    QWidget* page = pageControl_->currentWidget();
    // Nothing to log, or a trigger field to mend first (its own message):
    // the master is not asked.
    if (page == tsGraph_ && (graphLog_->ChannelCount == 0 || !ReadTriggerSettings()))
        return;

    if (commInfo_) {
        commInfo_->AutoReset();
        commInfo_->AutoWait();
    }
    // The check and the page's reads run in the progress window: nothing of
    // the main window acts while they wait for the master, and Abort ends them.
    uint16_t sampleInterval = 0;
    TLongOperation check{"Receiving...", false, -1, [this, page, &sampleInterval](TCommProgress& progress) {
                             WMStartMeasuring(progress);
                             ReadForMeasuring(page, progress, sampleInterval);
                         }};
    int result = mrCancel;
    if (commProgressDlg_) {
        result = RunLongOperation(*commProgressDlg_, check);
    } else {
        THeadlessCommProgress progress;
        result = RunTransfer(progress, check.Transfer, [this](const TTransferFailure& failure) {
            ShowTransferFailure(failure,
                                [this](const std::string& text) { ShowLinkStatus(QString::fromStdString(text)); });
        });
    }
    // A close that waited for the check's end may have ended the program as
    // the progress window went.
    if (result != mrOk || terminating_)
        return;

    // Measuring fills the graph log anew. A log with data goes as "Clear log"
    // takes it: a graph-log document whose log is gone is that file no more.
    if (graphLog_->HasData)
        ClearGraphLog();
    else
        graphLog_->Clear();
    ShowLinkStatus(QStringLiteral("Measuring..."));
    SetMeasureControls(2);
    measuring_ = true;
    measuredPage_ = page;
    setWindowTitle(QString::fromStdString(documents_->Caption()) + QStringLiteral(" [Measuring]"));
    try {
        StartOnPage(page, sampleInterval);
    } catch (const Exception& e) {
        ShowError(e.Message(), e.HelpContext());
        ShowLinkStatus(QString::fromLatin1(TransmissionAbortedText));
        StopMeasuring();
    }
}

void TMainWindow::WMStartMeasuring(TCommProgress& progress)
{
    progress.SetOperation("Receiving...", false);
    progress.SetMessage("Checking compatibility...");
    int masterType = applInfo_->GetMasterType();
    const TIDPMsg& reply = link_->IdentifyMaster(true, masterType);
    if (reply.GetShortInt(6) == 0)
        throw ECommError(InvalidApplicationText);
    CompareApplicationWithMaster(*link_, *applInfo_, &progress);
}

void TMainWindow::ReadForMeasuring(const QWidget* page, TCommProgress& progress, uint16_t& sampleInterval)
{
    if (page == tsOverview_) {
        progress.ResetProgress();
        progress.SetProgressMax(static_cast<int>(applInfo_->GetModuleCount()));
        ReceiveApplicationModules(*link_, *applInfo_, progress);
        return;
    }
    if (page != tsGraph_)
        return;
    // The master's cycle time is the sample interval; the application's when
    // the master cannot be read.
    const TModule* master = applInfo_->GetMasterModule();
    if (!master)
        return;
    try {
        TModule held(master->GetId());
        held.Assign(*master);
        ReceiveModuleFromMaster(*link_, held, progress);
        sampleInterval = held.CycleTime;
    } catch (const EOperationCancelled&) {
        throw;
    } catch (const std::exception&) {
        sampleInterval = master->CycleTime;
    }
}

void TMainWindow::StartOnPage(const QWidget* page, uint16_t sampleInterval)
{
    if (page == tsOverview_) {
        for (int row = 0; row < scOverview_->PanelCount(); ++row)
            scOverview_->Panel(row)->UpdateFromModule(*applInfo_);
        FillModuleStatusRequest(statusRequest_, *applInfo_);
        link_->StartRequest(statusRequest_, moduleMeasRec_.get(), cmdModuleStatus, ReplyTimeout);
        return;
    }
    if (page == tsGraph_) {
        DisableTriggerControls();
        graphPage_->GraphMeasuringStarted();
        graphMeasuring_ = true;
        // A cycle time of 0 is no interval.
        if (sampleInterval != 0)
            SampleInterval = sampleInterval;
    }
    TChannelEditorInterface& editor = ChannelEditor();
    if (editor.Visible())
        editor.ShowChannel(GetCurrentChannel(), false);
    RequestChannelValues();
}

void TMainWindow::RequestChannelValues()
{
    applInfo_->CollectMeasuredChannels();
    TObjectValuesWanted wanted;
    TChannelEditorInterface& editor = ChannelEditor();
    if (editor.ShowsLiveObjectValues()) {
        wanted.View = true;
        wanted.StateIndex = editor.CurrentStateIndex();
        const TChannel* current = GetCurrentChannel();
        wanted.ChannelId = current ? current->GetId() : 0;
    }
    const std::vector<TChannel*>& channels = applInfo_->MeasuredChannels();
    FillChannelValuesRequest(channelRequest_, wanted, channels);
    for (TChannel* channel : channels)
        channel->MeasuredStatus = 255;
    if (!measuring_)
        return;
    // The request replaces the one that runs: the link stops that stream and
    // lets the line fall quiet as part of this request, without a wait here,
    // so a stop meanwhile ends this request too.
    link_->StartCyclicRequest(channelRequest_, blockMeasRec_.get(), cmdAck, cmdMeasValues, ReplyTimeout);
}

void TMainWindow::ModuleStatusReply(const TIDPMsg& reply)
{
    if (reply.GetDataLength() == 0) {
        StopMeasuring();
        return;
    }
    // The next poll goes out before this reply is decoded.
    const TIDPMsg msg(reply);
    try {
        link_->StartRequest(statusRequest_, moduleMeasRec_.get(), cmdModuleStatus, ReplyTimeout);
    } catch (const Exception& e) {
        StopMeasuring();
        ShowError(e.Message(), e.HelpContext());
        return;
    }
    for (const TModuleStatusRecord& record : DecodeModuleStatus(msg, ConnectedIdpVersion))
        if (TModulePanel* panel = FindModulePanel(record.ModuleId))
            panel->ShowStatus(record.Status);
}

void TMainWindow::ShowValueInCell(const TChannel& channel)
{
    TModuleTabSheet* page = modulePages_->ActivePage();
    const TChannelId id = channel.GetId();
    if (!page || !page->HasBody() || ChannelIdModuleId(id) != page->Tag())
        return;
    // Only the cells of the view shown exist.
    TChannelControl* cell = page->Cell(ChannelIdKind(id), ChannelIdNumber(id));
    if (!cell)
        return;
    try {
        ShowMeasuredValue(*cell, channel);
    } catch (const std::exception&) {
        // A value the cell cannot show waits for the next message.
    }
}

void TMainWindow::MeasValuesReply(const TIDPMsg& msg)
{
    if (EndsMeasuring(msg)) {
        StopMeasuring();
        return;
    }
    const TMeasApplyResult result =
        ApplyMeasValues(msg, *applInfo_, GetCurrentChannel(), ChannelEditor(), SampleInterval);
    if (pageControl_->currentWidget() != tsOverview_ && pageControl_->currentWidget() != tsGraph_)
        for (const TChannel* channel : result.Applied)
            ShowValueInCell(*channel);
    if (measureForm_->isVisible())
        measureForm_->UpdateValues();
    if (pageControl_->currentWidget() == tsGraph_) {
        const bool moved = graphLog_->AddSample(result.TimeMs, graphPage_->LastSampleIndex());
        graphPage_->SampleAdded(moved);
    }
    if (!result.Rerequest)
        return;
    try {
        RequestChannelValues();
    } catch (const Exception& e) {
        StopMeasuring();
        ShowError(e.Message(), e.HelpContext());
    }
}

void TMainWindow::StopMeasuring()
{
    // A measurement still waiting for its start condition has logged nothing.
    const bool waitingForStart = graphMeasuring_ && graphLog_->TriggerState == trsWaitForStart;
    graphMeasuring_ = false;
    // The stop timer belongs to the measurement that armed it.
    if (trigStopTimer_)
        trigStopTimer_->Disable();
    CloseStartTrigDialog();
    if (!measuring_)
        return;
    measuring_ = false;
    // The receivers go first: a request of theirs still settling the line is
    // never sent.
    if (link_) {
        link_->RemoveReceiver(moduleMeasRec_.get());
        link_->RemoveReceiver(blockMeasRec_.get());
    }
    if (commInfo_)
        commInfo_->AutoStop();
    ShowLinkStatus(LinkOnline ? QStringLiteral("Online") : QStringLiteral("Offline"));
    SetMeasureControls(1);
    setWindowTitle(QString::fromStdString(documents_->Caption()));

    QWidget* page = measuredPage_;
    measuredPage_ = nullptr;
    if (page == tsOverview_) {
        for (int row = 0; row < scOverview_->PanelCount(); ++row)
            scOverview_->Panel(row)->UpdateFromModule(*applInfo_);
    } else if (page == tsGraph_) {
        UpdateTriggerControls();
        if (waitingForStart)
            graphPage_->LastSampleIndex() = 0;
        // A log of enough samples is finished and drawn; a shorter one is dropped.
        if (graphPage_->GraphMeasuringStopped()) {
            applInfo_->Saved = false;
            UpdateSaveButton(false);
        }
    } else if (TModuleTabSheet* modulePage = modulePages_->ActivePage(); modulePage && modulePage == page) {
        modulePage->FillChannelControls();
    }
    if (measureForm_->isVisible())
        measureForm_->UpdateRowLayouts();
    TChannelEditorInterface& editor = ChannelEditor();
    if (editor.Visible())
        editor.ShowLiveValue();
    // The channel the editor shows stays: only its live value goes, and what
    // the user typed there and has not applied is kept.
    TChannel* current = GetCurrentChannel();
    if (!current || editor.CurrentChannelId() != current->GetId())
        editor.ShowChannel(current, false);
    // The stop frame goes out; the line falls quiet as the link's own state,
    // and a start meanwhile waits for the rest of that time.
    if (link_)
        link_->StopCyclicRequest();
}

void TMainWindow::ToggleChannelMeasuring(TChannel* channel)
{
    if (!channel)
        return;
    const bool wasSelected = channel->Selected;
    if (!wasSelected && applInfo_->MeasuredChannels().size() >= MaxMeasuredChannels) {
        ShowError(TooManyMeasuredText(applInfo_->MeasuredChannels().size() + 1), 0);
        return;
    }
    if (graphLog_->HasData) {
        if (!ConfirmLogCleared())
            return;
        ClearGraphLog();
    }
    if (TModuleTabSheet* page = modulePages_->ActivePage(); page && page->HasBody())
        if (TChannelControl* cell = page->Cell(channel->Kind, channel->Number))
            if (ChannelIdModuleId(channel->GetId()) == page->Tag())
                cell->SetShowValue(!wasSelected);
    TChannelEditorInterface& editor = ChannelEditor();
    if (wasSelected) {
        applInfo_->RemoveMeasuredChannel(channel);
        editor.ShowChannel(channel, false);
        if (editor.Visible())
            editor.ShowLiveValue();
        if (applInfo_->MeasuredChannels().empty()) {
            StopMeasuring();
            SetMeasureControls(0);
        }
    } else {
        applInfo_->AddMeasuredChannel(channel);
        if (!measuring_) {
            SetMeasureControls(1);
            if (autoStart_)
                StartMeasuring();
        }
    }
    measureForm_->RebuildRows();
}

void TMainWindow::miResetClick()
{
    StopMeasuring();
    if (graphLog_->HasData) {
        if (!ConfirmLogCleared())
            return;
        ClearGraphLog();
    }
    applInfo_->ClearMeasuredChannels();
    RefreshViews();
    SetMeasureControls(1);
}

void TMainWindow::MeasuringOnlineChanged(bool online)
{
    if (!online) {
        StopMeasuring();
        SetMeasureControls(0);
    } else {
        SetMeasureControls(1);
    }
}

} // namespace vexa
