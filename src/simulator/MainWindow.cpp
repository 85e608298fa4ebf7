#include "simulator/MainWindow.h"

#include "desktop/FormHelpers.h"
#include "desktop/FramePlacement.h"
#include "desktop/HistorySettings.h"
#include "desktop/KeyRepeatRecognition.h"
#include "desktop/ModalShortcutBlock.h"
#include "desktop/SettingsStore.h"
#include "desktop/SplashForm.h"
#include "desktop/TextShortening.h"
#include "model/ApplInfo.h"
#include "model/GraphInfo.h"
#include "model/UserInteraction.h"
#include "simulator/CanBinding.h"
#include "simulator/CanReopen.h"
#include "simulator/CanStart.h"
#include "simulator/DebugLog.h"
#include "simulator/LogReplayer.h"
#include "simulator/SimStatusBar.h"
#include "simulator/SimWindowPlacement.h"
#include "simulator/ThreadCAN.h"
#include "simulator/engine/VEXAsystem.h"
#include "simulator/links/ExcelLinks.h"
#include "simulator/panels/ModulePanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStatusTipEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace vexa::sim {

TMainWindow::TMainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    title_ = QString::fromLatin1(SimulatorTitle);
    setWindowTitle(title_);
    setAcceptDrops(true);
    // Its stored place is its frame's, followed from the start.
    FramePlace(this);
    // Where the file dialogs start; the program's folder until a file was used.
    const QString programFolder = QCoreApplication::applicationDirPath();
    lastFilePath_ = SettingsStore().value(QStringLiteral("Paths/LastFile"), programFolder).toString();
    lastSettingsPath_ = SettingsStore().value(QStringLiteral("Paths/LastSettings"), programFolder).toString();

    // The module panels' scroll box above the status bar.
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    scrollBox_ = new QScrollArea(central);
    scrollBox_->setObjectName(QStringLiteral("ScrollBox"));
    scrollBox_->setFrameShape(QFrame::NoFrame);
    scrollBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollBox_->setWidgetResizable(true);
    scrollBox_->verticalScrollBar()->setSingleStep(16);
    // As low as its panels when they are all collapsed (Adjust, slim fit).
    scrollBox_->setMinimumHeight(1);
    // The module panels, stacked from the top.
    panelBox_ = new QWidget(scrollBox_);
    panelLayout_ = new QVBoxLayout(panelBox_);
    panelLayout_->setContentsMargins(0, 0, 0, 0);
    panelLayout_->setSpacing(0);
    panelLayout_->addStretch(1);
    scrollBox_->setWidget(panelBox_);
    statusBar_ = new TSimStatusBar(central);
    statusBar_->SetHintSource([this](int panel) { return HintOf(panel); });
    connect(statusBar_, &TSimStatusBar::LightClicked, this, &TMainWindow::CanLightClick);
    layout->addWidget(scrollBox_, 1);
    layout->addWidget(statusBar_, 0);
    setCentralWidget(central);

    SetupForm(this);
    statusBar_->setFont(MessageFont());

    ShowCanTraffic(0);

    engine_ = std::make_unique<TVEXAsystem>(CanBus());
    canThread_ = std::make_unique<TThreadCAN>(CanBus());
    canThread_->SetRouting([engine = engine_.get()](const CanRxFrame& frame) { engine->DispatchFrame(frame); });
    canThread_->SetTimers([engine = engine_.get()](TThreadCAN::TimerClock::time_point now) {
        return engine->CheckWatchdogs(now);
    });
    connect(canThread_.get(), &TThreadCAN::CanTraffic, this, &TMainWindow::OnCanTraffic, Qt::QueuedConnection);
    connect(canThread_.get(), &TThreadCAN::CanStatus, this, &TMainWindow::OnCanStatus, Qt::QueuedConnection);
    connect(canThread_.get(), &TThreadCAN::CanClosed, this, &TMainWindow::OnCanClosed, Qt::QueuedConnection);
    canReopen_ = new TCanReopen(BeginCanReopen, CancelCanReopen, this);
    connect(canReopen_, &TCanReopen::Reopened, this, &TMainWindow::OnCanReopened);
    connect(canThread_.get(), &TThreadCAN::PollRequest, this, &TMainWindow::OnPollRequest, Qt::QueuedConnection);

    applInfo_ = std::make_unique<TApplInfo>();
    CreateOpenCommands();
    // The window previews the keys of its controls (FormKeyDown).
    qApp->installEventFilter(this);
    // Its commands wait while one of its dialogs is up.
    BlockShortcutsBehindModalWindows();
    // A key held into one of its dialogs does not press a button there.
    RecogniseKeyRepeats();
    StartCan();
}

TMainWindow::~TMainWindow()
{
    // A running replay ends, then the tool hears of the close.
    replay_->SetLog(nullptr);
    CloseToolLink();
    // The thread ends before anything it could reach goes.
    if (canThread_) {
        canThread_->Terminate();
        canThread_->Resume();
        canThread_->wait();
    }
    excelLinks_->EndLink();
    DestroyPanels();
    engine_->DestroyAllExpansions();
    // A window that closed wrote them then; a new start may have run since.
    if (!closed_)
        WriteSettings();
    delete splash_;
}

void TMainWindow::StartCan()
{
    CanBus().SetDebugSink([](const QString& line) { WriteDebugLine(line); });
    const TCanStartResult result = StartCanInterface();
    if (!result.active)
        CanActive = false;
    SetCanState(result.state, result.text);
    if (!result.message.isEmpty())
        CurrentUserInteraction().ShowMessageBox(result.message.toStdString(), mkError, mbOK, result.helpContext, 2);
}

void TMainWindow::SetCanState(TCanState state, const QString& text)
{
    canState_ = state;
    ShowCanStatus(text);
    statusBar_->ClearHint();
    statusBar_->SetCanState(state);
    statusBar_->repaint();
}

void TMainWindow::ShowCanStatus(const QString& text)
{
    const QString panelText = CanInterfaceName + QStringLiteral(": ") + text;
    statusBar_->SetPanelText(CanPanel, panelText);
    statusBar_->SetPanelWidth(CanPanel, CanPanelWidth(statusBar_->fontMetrics().horizontalAdvance(panelText)));
    FitHintPanel();
}

void TMainWindow::ShowCanTraffic(int level)
{
    if (level == trafficLevel_ && level == statusBar_->TrafficLevel())
        return;
    trafficLevel_ = level;
    statusBar_->SetTrafficLevel(level);
    statusBar_->repaint();
}

void TMainWindow::ShowApplicationText(const QString& text)
{
    statusBar_->SetPanelText(ApplicationPanel, FitTextToWidth(text, statusBar_->fontMetrics(), ApplicationTextWidth));
}

void TMainWindow::FitHintPanel()
{
    statusBar_->SetPanelWidth(HintPanel, HintPanelWidth(width(), statusBar_->PanelWidth(CanPanel)));
}

QString TMainWindow::HintOf(int panel) const
{
    switch (panel) {
    case ApplicationPanel:
        return ApplicationHint(applInfo_->IsEmpty(), applInfo_->HasApplicationCode());
    case TrafficPanel:
        return TrafficHint(trafficLevel_);
    case LightPanel:
    case CanPanel:
        return statusBar_->PanelText(panel);
    case HintPanel:
        return toolLinkRefused_;
    default:
        return QString();
    }
}

void TMainWindow::StartCanThread() { canThread_->StartRun(); }

void TMainWindow::CanLightClick()
{
    // The user's stop, or his own restart, ends the tries to reopen.
    canReopen_->End();
    const TCanLightResult result = ClickCanLight(canState_, [this] {
        // The thread of a closed interface ends (or has ended); a new run follows.
        canThread_->Terminate();
        canThread_->Resume();
        canThread_->wait();
    });
    SetCanState(result.state, result.text);
    // The opening itself runs beside the window: "OK" once it has opened.
    if (result.openToBegin) {
        canReopen_->TryOnce();
        return;
    }
    if (result.state == CanRunning && !canThread_->isRunning()) {
        CanActive = true;
        canThread_->StartRun();
    }
}

void TMainWindow::OnCanClosed(const QString& text, int run, quint64 opening)
{
    if (run != canThread_->Run() || opening != CanBus().Opening() || opening == lostOpening_)
        return;
    lostOpening_ = opening;
    int unnoted = 0;
    if (lossNotes_.Loss(TCanLossNotes::Clock::now(), &unnoted))
        WriteDebugLine(CanLossLine(text, unnoted));
    // A stopped interface stays stopped; the light's click opens it again.
    if (canState_ == CanStopped) {
        SetCanState(CanStopped, text);
        return;
    }
    SetCanState(CanLost, text);
    canReopen_->Begin();
}

void TMainWindow::OnCanReopened()
{
    LogCanReturn(lossNotes_.NoteReturn(), &returnNotes_);
    if (!canThread_->isRunning()) {
        CanActive = true;
        canThread_->StartRun();
    }
    // Green only while open; an opening that has ended already is a loss,
    // which the thread reports next.
    if (CanBus().IsOpen())
        SetCanState(CanRunning, QStringLiteral("OK"));
    else
        SetCanState(CanLost, CanBus().StatusText(TCanStatus::Closed));
}

void TMainWindow::OnCanTraffic(int level, int run)
{
    if (run == canThread_->Run())
        ShowCanTraffic(level);
}

void TMainWindow::OnCanStatus(const QString& text, int run)
{
    if (run == canThread_->Run())
        ShowCanStatus(text);
}

void TMainWindow::OnPollRequest(int run)
{
    if (run != canThread_->Run())
        return;
    // The spreadsheet answers later; the thread never waits for it.
    ++pollRequests_;
    excelLinks_->PollExcelInputs([thread = canThread_.get()] { thread->PollDone(); });
}

void TMainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FitHintPanel();
    tbReplay->resize(std::max(50, width() - tbReplay->x() - 20), tbReplay->height());
}

void TMainWindow::closeEvent(QCloseEvent* event)
{
    replay_->StopRunning();
    WriteDebugLine(QStringLiteral("CANthread: ") +
                   QStringLiteral("%1").arg(reinterpret_cast<quintptr>(canThread_.get()) & 0xFFFFFFFFu, 8, 16,
                                            QLatin1Char('0')).toUpper());
    if (canThread_) {
        WriteDebugLine(QStringLiteral("CANthread suspended: ") + BoolToText(canThread_->Paused()));
        WriteDebugLine(QStringLiteral("CANthread premature terminating: ") +
                       BoolToText(canThread_->TerminateRequested()));
    }
    event->accept();
    // From here on the program only ends, and a new start may come before it
    // has: that start finds this window's settings, and no file or notice of
    // another program comes here any more.
    if (!closed_) {
        closed_ = true;
        WriteSettings();
        SettingsStore().sync();
        CloseToolLink();
        emit Closed();
    }
}

void TMainWindow::WriteSettings()
{
    TSimWindowPlacement placement;
    // In slim fit the window keeps the place it had before.
    const QRect normal = slimFit_ ? savedGeometry_ : normalGeometry().isValid() ? normalGeometry() : geometry();
    placement.windowState = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    // Top and left of the frame, as the next start places it.
    const QPoint corner = slimFit_ ? savedCorner_ : FramePlace(this).Corner();
    placement.top = corner.y();
    placement.left = corner.x();
    placement.height = normal.height();
    placement.width = normal.width();
    WriteSimWindowPlacement(SettingsStore(), placement);
    SettingsStore().setValue(QStringLiteral("MainWindow/AutomaticUpdate"), miAutoUpdate->isChecked());
    SettingsStore().remove(QStringLiteral("Paths"));
    SettingsStore().setValue(QStringLiteral("Paths/LastFile"), lastFilePath_);
    SettingsStore().setValue(QStringLiteral("Paths/LastSettings"), lastSettingsPath_);
    WriteBool(QStringLiteral("MainWindow"), QStringLiteral("PopupHints"), PopupHints());
    // The file open at the end is the first of the next start's history.
    if (!currentFileFromTool_)
        history_.Add(currentFile_);
    WriteHistory(history_.Entries());
}

bool TMainWindow::event(QEvent* event)
{
    // The hints of menu items and controls go to the status bar's first panel.
    if (event->type() == QEvent::StatusTip) {
        statusBar_->SetPanelText(HintPanel, static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TMainWindow::AdoptSplash(TSplashForm* splash)
{
    splash_ = splash;
    if (splash_)
        splash_->SetCloseRequest([window = QPointer<TMainWindow>(this)] {
            if (window)
                QMetaObject::invokeMethod(window, &TMainWindow::WMCloseSplash, Qt::QueuedConnection);
        });
}

void TMainWindow::WMCloseSplash()
{
    delete splash_;
    splash_ = nullptr;
}

} // namespace vexa::sim
