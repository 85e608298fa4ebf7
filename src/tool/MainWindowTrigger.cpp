// The main window's side of the graph's trigger: the "Trig" page, the wait for
// the start condition ("Start trig..."), the end by the stop condition and the
// stop timer.

#include "tool/MainWindow.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/GraphInfo.h"
#include "model/UserInteraction.h"
#include "tool/ToolMessages.h"
#include "tool/graph/GraphPage.h"
#include "tool/graph/StartTrigDlg.h"
#include "tool/graph/TrigStopTimer.h"
#include "tool/graph/TriggerPage.h"

#include <QTabWidget>

namespace vexa {

namespace {

constexpr const char* StopTimerText = "Stop condition for trig satisfied. Measure stopped.";

} // namespace

void TMainWindow::CreateTriggerPage()
{
    trigPage_ = new TTriggerPage(*graphLog_);
    graphPage_->AddNotebookPage(QStringLiteral("Trig"), trigPage_);
    trigStopTimer_ = new TTrigStopTimer(this);
    trigStopTimer_->OnTimer = [this] { TrigStopTimerTimer(); };
    graphLog_->StopTimer = trigStopTimer_;
    graphLog_->SetOnTrigger([this](TGraphInfo&) { StartTriggerReached(); });
    graphLog_->SetOnStop([this](TGraphInfo&) { StopMeasuring(); });
    graphLog_->SetOnWaitForTrigger([this](TGraphInfo&) { PostToolMessage(this, WM_STARTTRIG); });
    // The "Trig" page cannot be left while a field is invalid; shown, it is
    // filled from the log.
    graphPage_->OnNotebookPageLeaving = [this](QWidget* leaving) {
        return leaving != trigPage_ || ReadTriggerSettings();
    };
    graphPage_->OnNotebookPageShown = [this](QWidget* shown) {
        if (shown != trigPage_)
            return;
        ShowTriggerSettings();
        UpdateTriggerControls();
    };
    graphPage_->OnActiveSlotChanged = [this](int) {
        if (graphPage_->NotebookPage() != trigPage_)
            return;
        ShowTriggerSettings();
        UpdateTriggerControls();
    };
    // The slots filled again may have let the trigger go with its channel,
    // or put another channel in the active slot: the check box and the
    // levels' unit follow; what is typed in the fields stays.
    graphPage_->OnChannelsFilled = [this] {
        trigPage_->SetLevelUnit(ActiveChannelUnit());
        trigPage_->ShowTriggerChannel();
        UpdateTriggerControls();
    };
    ShowTriggerSettings();
}

QString TMainWindow::ActiveChannelUnit() const
{
    const int slot = graphLog_->ActiveSlot;
    if (slot >= graphLog_->ChannelCount || slot >= GraphSlotCount)
        return {};
    const TChannel* channel = graphLog_->Channels[static_cast<size_t>(slot)];
    return channel ? QString::fromStdString(channel->GetUnit()) : QString();
}

void TMainWindow::ShowTriggerSettings()
{
    trigPage_->SetLevelUnit(ActiveChannelUnit());
    trigPage_->ShowSettings();
}

bool TMainWindow::ReadTriggerSettings() { return trigPage_->ReadSettings(); }

void TMainWindow::UpdateTriggerControls()
{
    if (!trigPage_)
        return;
    trigPage_->UpdateControls(measuring_, !applInfo_->MeasuredChannels().empty(),
                              graphPage_->NotebookPage() == trigPage_);
}

void TMainWindow::DisableTriggerControls() { trigPage_->DisableControls(); }

void TMainWindow::WMStartTrig()
{
    // The notice may come after the measurement ended or the trigger came.
    if (!graphMeasuring_ || graphLog_->TriggerState != trsWaitForStart || startTrigDialog_)
        return;
    auto* dialog = new TStartTrigDlg(this);
    startTrigDialog_ = dialog;
    // Shown without a loop of its own: the stream goes on arriving while it waits.
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        const bool current = startTrigDialog_ == dialog;
        if (current)
            startTrigDialog_ = nullptr;
        dialog->deleteLater();
        if (current && result != QDialog::Accepted) {
            graphPage_->LastSampleIndex() = 0;
            StopMeasuring();
        }
    });
    dialog->open();
}

TStartTrigDlg* TMainWindow::StartTrigDialog() const { return startTrigDialog_; }

void TMainWindow::StartTriggerReached()
{
    if (TStartTrigDlg* dialog = startTrigDialog_) {
        startTrigDialog_ = nullptr;
        dialog->accept();
    }
}

void TMainWindow::CloseStartTrigDialog()
{
    if (TStartTrigDlg* dialog = startTrigDialog_) {
        startTrigDialog_ = nullptr;
        dialog->reject();
    }
}

void TMainWindow::TrigStopTimerTimer()
{
    trigStopTimer_->Disable();
    StopMeasuring();
    CurrentUserInteraction().ShowMessageBox(StopTimerText, mkInformation, mbOK, 0, 2);
}

} // namespace vexa
