#include "tool/MainWindow.h"

#include "editors/ChannelDlg.h"
#include "link/ComInterface.h"
#include "linkui/CommInfoDlg.h"
#include "linkui/CommProgressDlg.h"
#include "linkui/EnterAppCodeDlg.h"
#include "model/AppCodeEntry.h"
#include "model/ApplInfo.h"
#include "model/ErrorLog.h"
#include "model/Exceptions.h"
#include "model/GraphInfo.h"
#include "desktop/AboutBox.h"
#include "tool/documents/BackupFile.h"
#include "desktop/DragCursors.h"
#include "desktop/FramePlacement.h"
#include "desktop/KeyRepeatRecognition.h"
#include "desktop/ModalShortcutBlock.h"
#include "desktop/PendingRequests.h"
#include "tool/documents/DocumentController.h"
#include "tool/HintPauses.h"
#include "tool/LinkStatusText.h"
#include "tool/LogDlg.h"
#include "tool/MainWindowEditorHost.h"
#include "tool/MainWindowNavigatorHost.h"
#include "tool/MainWindowKeyFilter.h"
#include "tool/MainWindowSettings.h"
#include "tool/measuring/MeasureReceivers.h"
#include "desktop/VersionLine.h"
#include "tool/ProgramTitle.h"
#include "desktop/SettingsStore.h"
#include "desktop/SplashForm.h"
#include "tool/StatusPanels.h"
#include "tool/ToolMessages.h"
#include "tool/SatelliteWindows.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QToolBar>

namespace vexa {

TMainWindow::TMainWindow(std::unique_ptr<TComInterface> link, TCommInfoDlg* commInfo, QWidget* parent)
    : QMainWindow(parent), link_(std::move(link)), commInfo_(commInfo)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QString::fromLatin1(ApplicationTitle));
    setMinimumSize(450, 300);
    framePlace_ = &FramePlace(this);
    // The module pages' drags show the program's own move and copy cursors.
    LoadDragCursors();
    ApplyHintPauses();
    // The window's commands wait while a progress window or a question is up,
    // also where a key comes before the window manager has activated it.
    BlockShortcutsBehindModalWindows();
    // A key held into a progress window does not press its Abort.
    RecogniseKeyRepeats();

    CreateMenus();
    CreateToolBar();
    CreateFileCommands();
    CreateInfoCommand();
    CreateAppCodeCommand();
    CreateSendCommands();
    CreateModemCommands();
    CreatePropertiesCommand();
    CreatePredefinedCommand();
    CreateHelpCommands();
    CreatePages();
    CreateModulePropertiesCommand();
    CreateCheckCommand();
    CreateStatusBar();
    // The link trace panel slides out of the status bar and stays with this window.
    MarkSatelliteWindow(commInfo_, this);

    autoStart_ = ReadBlockAutoStart();
    currentChannelId_ = -1;
    statusPanels_->SetMessage(QString::fromLatin1(WelcomeText));
    statusPanels_->SetWidths(StatusPanelWidthsFor(width()));
    ConnectLink();
    // The application, the error/event log and the document, which starts empty.
    CreateDocuments();
    CreateChannelEditor();
    CreateNavigator();
    CreatePageSwitch();
    CreateMeasuring();
    CreateEditCommands();
    CreateModuleCommands();
    CreateWindowRing();
    // Last: a simulator may answer the announcement at once.
    CreateSimulatorLink();
}

TMainWindow::~TMainWindow()
{
    terminating_ = true;
    // The views go before the application: it tells them nothing any more.
    if (applInfo_) {
        applInfo_->OnClearing = nullptr;
        applInfo_->OnChannelRemoving = nullptr;
    }
    CloseSimulatorLink();
    // No key reaches a window that is going, nor a change of the focused window.
    delete keyFilter_;
    keyFilter_ = nullptr;
    disconnect(qGuiApp, nullptr, this, nullptr);
    // A splash still up goes first: hiding stores its check box with the rest.
    delete splash_;
    // The channel editor stores its position as it hides, and goes before the application.
    if (channelDlg_)
        channelDlg_->hide();
    InstallChannelEditor(nullptr);
    delete channelDlg_;
    // The receivers leave the link before the link goes.
    if (link_) {
        link_->RemoveReceiver(blockMeasRec_.get());
        link_->RemoveReceiver(moduleMeasRec_.get());
    }
    // The log viewer stores its settings as it goes.
    delete logDlg_;
    logDlg_ = nullptr;
    // So does the navigator.
    if (navigator_)
        navigator_->hide();
    delete navigator_;
    pageControl_->setCurrentWidget(tsOverview_);
    // The pages go with the window's children, after the application: their
    // last changes must not reach this window any more.
    disconnect(pageControl_, nullptr, this, nullptr);
    SaveSettingsAndRelease();
    // Nobody may be asked through a dialog that is about to go.
    if (enterAppCodeDlg_ && &CurrentAppCodeEntry() == enterAppCodeDlg_)
        InstallAppCodeEntry(nullptr);
}

void TMainWindow::CreateSatelliteForms(bool hintsShown)
{
    commProgressDlg_ = new TCommProgressDlg(this);
    commProgressDlg_->setObjectName(QStringLiteral("CommProgressDlg"));
    connect(commProgressDlg_, &TCommProgressDlg::OnMessage, this, &TMainWindow::ShowLinkStatus);

    enterAppCodeDlg_ = new TEnterAppCodeDlg(this);
    enterAppCodeDlg_->setObjectName(QStringLiteral("EnterAppCodeDlg"));
    enterAppCodeDlg_->SetHintsShown(hintsShown);
    InstallAppCodeEntry(enterAppCodeDlg_);
    CreateLogDialog(hintsShown);
}

void TMainWindow::CreateMenus()
{
    fileMenu_ = menuBar()->addMenu(QStringLiteral("&File"));
    fileMenu_->setObjectName(QStringLiteral("FileMenu"));
    miExit_ = fileMenu_->addAction(QStringLiteral("E&xit"));
    miExit_->setObjectName(QStringLiteral("miExit"));
    miExit_->setStatusTip(QStringLiteral("Exit VEXAdevelop"));
    connect(miExit_, &QAction::triggered, this, &TMainWindow::miExitClick);

    helpMenu_ = menuBar()->addMenu(QStringLiteral("&Help"));
    helpMenu_->setObjectName(QStringLiteral("HelpMenu"));
    miAbout_ = helpMenu_->addAction(QStringLiteral("&About..."));
    miAbout_->setObjectName(QStringLiteral("miAbout"));
    miAbout_->setStatusTip(QStringLiteral("Show information about VEXAdevelop"));
    connect(miAbout_, &QAction::triggered, this, &TMainWindow::miAboutClick);
}

void TMainWindow::CreateToolBar()
{
    toolBar_ = addToolBar(QStringLiteral("ToolBar"));
    toolBar_->setObjectName(QStringLiteral("ToolBar"));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setIconSize(QSize(20, 20));
    toolBar_->setMinimumHeight(40);
    // The buttons come with their commands (AddToolButton); an empty bar is not shown.
    toolBar_->setVisible(false);
}

void TMainWindow::CreatePages()
{
    pageControl_ = new QTabWidget(this);
    pageControl_->setObjectName(QStringLiteral("PageControl"));
    tsOverview_ = new QWidget(pageControl_);
    tsOverview_->setObjectName(QStringLiteral("tsOverview"));
    tsGraph_ = new QWidget(pageControl_);
    tsGraph_->setObjectName(QStringLiteral("tsGraph"));
    pageControl_->addTab(tsOverview_, QStringLiteral("System overview"));
    pageControl_->addTab(tsGraph_, QStringLiteral("Graph"));
    setCentralWidget(pageControl_);
    CreateOverview();
}

void TMainWindow::ConnectLink()
{
    if (!link_)
        return;
    connect(link_.get(), &TComInterface::OnOpenChanged, this, &TMainWindow::OnlineChanged);
    connect(link_.get(), &TComInterface::OnStatus, this, &TMainWindow::LinkStatusChanged);
    CreateModemCall();
    // The trace panel follows the link's rate and retries itself (it was given
    // the link when it was made); it shows the rate the link has now at once.
    // Received frames reach it once it has been slid in.
    if (commInfo_) {
        commInfo_->BaudRateChanged(link_->GetBaudRate());
        commInfo_->SetFramesFollowed(false);
    }
}

void TMainWindow::LinkStatusChanged(const QString& text) { ShowLinkStatus(text); }

void TMainWindow::ShowLinkStatus(const QString& text)
{
    // The port's name never stands alone: without news the state is shown.
    if (text.isEmpty()) {
        ShowLinkStatus(LinkOnline ? QStringLiteral("Online") : QStringLiteral("Offline"));
        return;
    }
    if (!link_) {
        statusPanels_->SetLinkStatus(text);
        return;
    }
    statusPanels_->SetLinkStatus(LinkStatusText(link_->GetComPort(), link_->IsModem(), text));
}

void TMainWindow::ApplyPlacement(const TWindowPlacement& placement)
{
    appliedPlacement_ = placement;
    resize(placement.width, placement.height);
    framePlace_->Restore(QPoint(placement.left, placement.top));
    switch (placement.windowState) {
    case wsMaximized:
        setWindowState(Qt::WindowMaximized);
        break;
    case wsMinimized:
        setWindowState(Qt::WindowMinimized);
        break;
    default:
        setWindowState(Qt::WindowNoState);
        break;
    }
}

TWindowPlacement TMainWindow::CurrentPlacement() const
{
    TWindowPlacement placement;
    const Qt::WindowStates state = windowState();
    if (state & Qt::WindowMinimized)
        placement.windowState = wsMinimized;
    else if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
        placement.windowState = wsMaximized;
    else
        placement.windowState = wsNormal;

    // Left and Top are the frame's corner, in the normal state; the size is the client area's.
    const QPoint corner = framePlace_->Corner();
    placement.left = corner.x();
    placement.top = corner.y();
    if (placement.windowState == wsNormal) {
        placement.width = width();
        placement.height = height();
        return placement;
    }
    // Never seen in the normal state: it still has the size it was given.
    const QRect normal = normalGeometry();
    placement.width = normal.isValid() ? normal.width() : appliedPlacement_.width;
    placement.height = normal.isValid() ? normal.height() : appliedPlacement_.height;
    return placement;
}

void TMainWindow::AdoptSplash(TSplashForm* splash)
{
    splash_ = splash;
    if (splash_)
        splash_->SetCloseRequest([window = QPointer<TMainWindow>(this)] { PostToolMessage(window, WM_CLOSESPLASH); });
}

void TMainWindow::OpenFile(const QString& fileName) { documents_->OpenFile(fileName.toStdString()); }

bool TMainWindow::QuerySaveChanges(bool askSend) { return documents_->QuerySaveChanges(askSend); }

void TMainWindow::OnlineChanged(bool online)
{
    statusPanels_->SetOnline(online);
    ShowLinkStatus(online ? QStringLiteral("Online") : QStringLiteral("Offline"));
    MeasuringOnlineChanged(online);
    BroadcastToolMessage(WM_ONLINECHANGED, online ? 1 : 0);
    UpdateSendButtons();
}

void TMainWindow::miAboutClick()
{
    TAboutBox about(this, QString::fromLatin1(ApplicationTitle), VersionLine(), QString::fromLatin1(ApplicationPurpose));
    about.exec();
}

void TMainWindow::miExitClick()
{
    StopMeasuring();
    close();
}

bool TMainWindow::WaitsForSomething() const
{
    return BusyScopeHeld() || (link_ && (link_->Waiting() || link_->RunsNestedWait()));
}

void TMainWindow::closeEvent(QCloseEvent* event)
{
    // A close that comes while the tool waits (for the master, or in a pause
    // that keeps the windows painted) waits for the end of that wait: the
    // waiting code goes on with the window and the link it began with, and
    // the close then asks its questions and ends the program.
    if (WaitsForSomething()) {
        event->ignore();
        if (!closeAfterWait_) {
            closeAfterWait_ = true;
            if (!pendingClose_) {
                pendingClose_ = new TPendingRequests(this);
                pendingClose_->AlsoBusy = [this] { return WaitsForSomething(); };
            }
            pendingClose_->Post([this] {
                closeAfterWait_ = false;
                close();
            });
        }
        return;
    }
    closing_ = true;
    if (!QuerySaveChanges(true)) {
        closing_ = false;
        event->ignore();
        return;
    }
    StopMeasuring();
    if (channelDlg_)
        channelDlg_->hide();
    if (navigator_)
        navigator_->hide();
    if (link_)
        link_->DisconnectEvents();
    terminating_ = true;
    event->accept();
    // Closing the main window ends the program, whatever other windows are open.
    QCoreApplication::quit();
}

void TMainWindow::customEvent(QEvent* event)
{
    if (event->type() != TToolMessageEvent::EventType()) {
        QMainWindow::customEvent(event);
        return;
    }
    const auto* message = static_cast<TToolMessageEvent*>(event);
    switch (message->Message()) {
    case WM_CLOSESPLASH:
        WMCloseSplash();
        break;
    case WM_NEXTPAGE:
        WMNextPage(message->WParam());
        break;
    case WM_GOTOCHANNEL:
        WMGotoChannel(message->LParam());
        break;
    case WM_MODULEPROPERTIES:
        WMModuleProperties();
        break;
    case WM_REMOVEMODULE:
        WMRemoveModule();
        break;
    case WM_STARTTRIG:
        WMStartTrig();
        break;
    default:
        // Messages whose commands this window does not have yet are dropped.
        break;
    }
}

void TMainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    statusPanels_->SetWidths(StatusPanelWidthsFor(width()));
    LayoutOverviewRows();
    // The graph page is laid out whether it is shown or not.
    if (pageSwitch_.Hooks.layoutGraph)
        pageSwitch_.Hooks.layoutGraph();
}

bool TMainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        // Hints go into the message panel, which stays in place.
        statusPanels_->SetMessage(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TMainWindow::WMCloseSplash()
{
    delete splash_;
    splash_ = nullptr;
}

void TMainWindow::WMNextPage(std::intptr_t next)
{
    const int count = pageControl_->count();
    int index = pageControl_->currentIndex();
    for (int step = 0; step < count; ++step) {
        index = next != 0 ? (index + 1) % count : (index + count - 1) % count;
        if (pageControl_->isTabVisible(index)) {
            pageControl_->setCurrentIndex(index);
            return;
        }
    }
}

void TMainWindow::SaveSettingsAndRelease()
{
    if (commInfo_)
        commInfo_->AutoStop();
    WriteWindowPlacement(CurrentPlacement());
    WriteBlockAutoStart(autoStart_);
    WriteGraphSettingsOnExit();
    WriteToolPaths(ToolPaths);
    QStringList history;
    for (const std::string& entry : documents_->HistoryForExit())
        history.append(QString::fromStdString(entry));
    WriteHistory(history);
    DeleteBackupFile();
    // The trace panel outlives the link: it lets go of it first. Freeing the
    // link closes its port.
    if (commInfo_)
        commInfo_->SetLink(nullptr);
    link_.reset();
    SettingsStore().sync();
}

} // namespace vexa
