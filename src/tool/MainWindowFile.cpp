// The main window's File menu, its toolbar buttons, the recent files and files
// dropped on the window. The commands themselves are the document controller's;
// the window gives it the application, the dialogs and its views.

#include "tool/MainWindow.h"

#include "tool/measuring/Multimeter.h"

#include "desktop/PendingRequests.h"
#include "desktop/SettingsStore.h"
#include "desktop/TextShortening.h"
#include "link/ComInterface.h"
#include "linkui/AppCodesDlg.h"
#include "model/ApplInfo.h"
#include "model/ErrorLog.h"
#include "model/GraphInfo.h"
#include "reports/ApplTextReport.h"
#include "reports/PrintCommand.h"
#include "tool/documents/DocumentController.h"
#include "tool/documents/DocumentDialogs.h"
#include "tool/MainWindowSettings.h"
#include "tool/ProgramTitle.h"
#include "desktop/SplashForm.h"
#include "tool/StatusPanels.h"
#include "tool/ToolProperties.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QMenu>
#include <QMimeData>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QUrl>

namespace vexa {

namespace {

// The action is owned by parent and gets the same hint as status tip and tool tip; the caption is
// used as given.
QAction* MakeAction(QObject* parent, const char* objectName, const QString& caption, const QString& hint)
{
    auto* action = new QAction(caption, parent);
    action->setObjectName(QString::fromLatin1(objectName));
    action->setStatusTip(hint);
    action->setToolTip(hint);
    return action;
}

// The first local file among dropped URLs; empty when there is none.
QString FirstDroppedFile(const QMimeData* data)
{
    // Null data, or data without URLs, gives an empty name. Non-local URLs are skipped, so a drag
    // of web links alone gives empty as well.
    if (!data || !data->hasUrls())
        return {};
    // Only the first local file counts; later files in a multi-file drop are ignored.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

} // namespace

// Every insert goes before miExit_, so the menu reads New to Save as, Print, the code manager, the
// history block, then Exit. fileMenu_ and miExit_ must exist before this runs.
void TMainWindow::CreateFileCommands()
{
    miNew_ = MakeAction(this, "miNew", QStringLiteral("&New"), QStringLiteral("Create new application"));
    miNew_->setShortcut(QKeySequence::New);
    miOpen_ = MakeAction(this, "miOpen", QStringLiteral("&Open..."),
                         QStringLiteral("Open an existing VEXAdevelop file"));
    miOpen_->setShortcut(QKeySequence::Open);
    miSave_ = MakeAction(this, "miSave", QStringLiteral("&Save"), QStringLiteral("Save current data"));
    miSave_->setShortcut(QKeySequence::Save);
    miSaveAs_ = MakeAction(this, "miSaveAs", QStringLiteral("Save &as..."),
                           QStringLiteral("Save current data in new file"));
    connect(miNew_, &QAction::triggered, this, &TMainWindow::miNewClick);
    connect(miOpen_, &QAction::triggered, this, &TMainWindow::miOpenClick);
    connect(miSave_, &QAction::triggered, this, &TMainWindow::miSaveClick);
    connect(miSaveAs_, &QAction::triggered, this, &TMainWindow::miSaveAsClick);
    miAppCodes_ = MakeAction(this, "miAppCodes", QStringLiteral("Application code &manager..."),
                             QStringLiteral("Manage all stored application codes"));
    connect(miAppCodes_, &QAction::triggered, this, &TMainWindow::miAppCodesClick);
    miPrint_ = MakeAction(this, "miPrint", QStringLiteral("&Print..."), QStringLiteral("Print current data"));
    miPrint_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(miPrint_, &QAction::triggered, this, &TMainWindow::miPrintClick);

    fileMenu_->insertActions(miExit_, {miNew_, miOpen_, miSave_, miSaveAs_});
    fileMenu_->insertSeparator(miExit_);
    fileMenu_->insertAction(miExit_, miPrint_);
    fileMenu_->insertSeparator(miExit_);
    fileMenu_->insertAction(miExit_, miAppCodes_);
    // This separator is kept so UpdateHistoryMenu can hide it while the history is empty.
    miHistoryLine_ = fileMenu_->insertSeparator(miExit_);
    miHistoryLine_->setObjectName(QStringLiteral("miHistoryLine"));
    // Four fixed history slots; tag is captured by value, so each item opens its own entry by
    // index.
    for (int tag = 0; tag < 4; ++tag) {
        miHistory_[tag] = new QAction(this);
        miHistory_[tag]->setObjectName(QStringLiteral("miHistory") + QString::number(tag + 1));
        connect(miHistory_[tag], &QAction::triggered, this, [this, tag] { miHistoryClick(tag); });
        fileMenu_->insertAction(miExit_, miHistory_[tag]);
    }
    fileMenu_->insertSeparator(miExit_);
    // Save, Save as and Print are re-enabled each time the menu opens, from whether the
    // application holds anything.
    connect(fileMenu_, &QMenu::aboutToShow, this, &TMainWindow::FileMenuClick);

    sbOpen_ = MakeAction(this, "sbOpen", QStringLiteral("Open"), QStringLiteral("Open an existing VEXAdevelop file"));
    sbOpen_->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    sbSave_ = MakeAction(this, "sbSave", QStringLiteral("Save"), QStringLiteral("Save current application"));
    sbSave_->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    // The toolbar buttons reuse the menu handlers, so each button does exactly what its menu item
    // does.
    connect(sbOpen_, &QAction::triggered, this, &TMainWindow::miOpenClick);
    connect(sbSave_, &QAction::triggered, this, &TMainWindow::miSaveClick);
    sbPrint_ = MakeAction(this, "sbPrint", QStringLiteral("Print"), QStringLiteral("Print current application"));
    // The print icon is taken from the desktop theme when one exists, otherwise from the style's
    // generic file icon.
    sbPrint_->setIcon(QIcon::fromTheme(QStringLiteral("document-print"), style()->standardIcon(QStyle::SP_FileIcon)));
    connect(sbPrint_, &QAction::triggered, this, &TMainWindow::miPrintClick);
    AddToolButton(sbOpen_);
    AddToolButton(sbSave_);
    AddToolButton(sbPrint_);

    // Drops are accepted only after the commands exist, because dropEvent hands them to
    // documents_.
    setAcceptDrops(true);
}

// Order matters here. The application, the logs and the graph page are built before the
// controller, which takes references to them. Every hook is filled before the final SetDocument
// call.
void TMainWindow::CreateDocuments()
{
    applInfo_ = std::make_unique<TApplInfo>();
    SetCurrentApplInfo(applInfo_.get());
    errorLog_ = std::make_unique<TErrorLog>();
    graphLog_ = std::make_unique<TGraphInfo>();
    // These callbacks let the window let go of its channel pointers before the application
    // replaces, clears or removes those channels.
    applInfo_->OnChannelReplaced = [this](const TChannel* old, TChannel* replacement) {
        ChannelReplaced(old, replacement);
    };
    applInfo_->OnClearing = [this] { LetGoOfChannels(); };
    applInfo_->OnChannelRemoving = [this](const TChannel* channel) { LetGoOfChannel(channel); };
    CreateGraphPage();

    // The stored history is converted to std::string and moved into the controller, which keeps it
    // from then on.
    std::vector<std::string> history;
    for (const QString& entry : ReadHistory())
        history.push_back(entry.toStdString());
    documents_ = std::make_unique<TDocumentController>(*applInfo_, graphLog_.get(), errorLog_.get(), std::move(history),
                                                       ToolPaths.filePath.toStdString());

    TDocumentHooks& hooks = documents_->Hooks;
    // The page change's steps free and build the module pages' bodies.
    modulePages_ = std::make_unique<TModulePageSet>(*pageControl_, *applInfo_, currentChannelId_, 2, false);
    modulePages_->SetBlockPopupMenu(pmSystemOverview_);
    connect(modulePages_.get(), &TModulePageSet::ChannelAdded, this, &TMainWindow::ChannelAdded);
    connect(modulePages_.get(), &TModulePageSet::ChannelRemoved, this, &TMainWindow::ChannelRemoved);
    connect(modulePages_.get(), &TModulePageSet::ChannelValueClick, this, &TMainWindow::ChannelValueClick);
    connect(modulePages_.get(), &TModulePageSet::StopMeasuringRequested, this, &TMainWindow::StopMeasuring);
    hooks.dropViews = [this] {
        currentChannelId_ = -1;
        modulePages_->DropPages();
    };
    // Only a new document rebuilds the pages: a save keeps the page and the
    // channel the user is at.
    hooks.resetViews = [this] {
        modulePages_->RebuildPages();
        RebuildPages();
        // Reset after both rebuilds and before the editor refresh, so the refresh sees no current
        // channel.
        currentChannelId_ = -1;
        RefreshChannelEditor();
        UpdateTriggerControls();
    };
    hooks.settleChannelEdits = [this] { SettleChannelEdits(); };
    hooks.resetGraphView = [this] { ResetGraphView(); };
    hooks.graphFileOpened = [this] { GraphFileOpened(); };
    hooks.documentShown = [this] { DocumentShown(); };
    hooks.enableSaveButton = [this](bool enabled) { sbSave_->setEnabled(enabled); };
    hooks.stopMeasuring = [this] { StopMeasuring(); };
    hooks.setMeasureControls = [this](int state) { SetMeasureControls(state); };
    // The empty document is painted before the file is read; what the user
    // does meanwhile waits for the end of the open.
    hooks.processEvents = [] {
        // The busy state lasts only for this pass of pending events, and user input stays queued.
        const TBusyScope busy;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // Read on every call, so the controller always sees the link's current state rather than a
    // copy.
    hooks.linkOnline = [] { return LinkOnline; };
    hooks.linkIsModem = [this] { return link_ && link_->IsModem(); };
    hooks.exportText = [this](const std::string& fileName) { ExportText(*applInfo_, fileName); };
    hooks.send = [this] { return miSendClick(); };
    hooks.updateSystemSoftware = [this](const std::string& fileName) {
        UpdateSystemSoftware(QString::fromStdString(fileName));
    };
    hooks.chooseFileToOpen = [this](const std::string& folder) { return ChooseFileToOpen(this, folder); };
    hooks.chooseFileToSave = [this](TSaveDialogState& state) {
        // The save dialog is told whether exportText is set; it is set above, so export is
        // offered.
        return ChooseFileToSave(this, state, bool(documents_->Hooks.exportText));
    };
    // Keeps ToolPaths.filePath in step with the controller's folder; the log dialog's save folder
    // reads that path.
    hooks.filePathChanged = [](const std::string& folder) { ToolPaths.filePath = QString::fromStdString(folder); };
    // The print command is owned by the window and reads the shared settings store and the
    // installed printers.
    printCommand_ = new TPrintCommand(this, &SettingsStore(), InstalledSystemPrinters());
    hooks.print = [this] { PrintDocument(); };
    hooks.readTriggerSettings = [this] { return ReadTriggerSettings(); };

    // Called last, once every hook is filled, with reset set to true.
    documents_->SetDocument(0, {}, true);
}

int TMainWindow::DocumentKind() const { return documents_->DocumentKind(); }

// Builds a fresh copy of the controller's history on each call.
QStringList TMainWindow::History() const
{
    QStringList history;
    for (const std::string& entry : documents_->History())
        history.append(QString::fromStdString(entry));
    return history;
}

void TMainWindow::SetDocument(int kind, const QString& name, bool reset)
{
    // kind is narrowed to uint8_t, so only values 0 to 255 arrive unchanged.
    documents_->SetDocument(static_cast<uint8_t>(kind), name.toStdString(), reset);
}

bool TMainWindow::SelectChannel(int channelId) { return modulePages_->SelectChannel(channelId); }

bool TMainWindow::UpdateSaveButton(bool fromApplication)
{
    // The controller's answer is returned unchanged; the other buttons and commands are refreshed
    // whatever it is.
    const bool result = documents_->UpdateSaveButton(fromApplication);
    // Print and send follow whether the application holds anything.
    if (sbPrint_)
        sbPrint_->setEnabled(!applInfo_->IsEmpty());
    // Skipped while sbPrint_ has not yet been created.
    UpdateSendButtons();
    // The edit commands follow the channels and the graph log.
    UpdateEditCommands();
    return result;
}

// Used as the documentShown hook. It refreshes caption, status, history and commands from the
// controller. Unlike UpdateSaveButton it uses sbPrint_ without a null check, so the toolbar
// buttons must already exist.
void TMainWindow::DocumentShown()
{
    setWindowTitle(QString::fromStdString(documents_->Caption()));
    statusPanels_->update();
    sbPrint_->setEnabled(!applInfo_->IsEmpty());
    UpdateHistoryMenu();
    UpdateSendButtons();
    UpdateEditCommands();
    if (measureForm_)
        measureForm_->RebuildRows();
}

// With two history entries, items 1 and 2 read "&1 " and "&2 " plus each name shortened to 25,
// with the full path as tips. Items 3 and 4 are hidden. With no entries the separator is hidden as
// well.
void TMainWindow::UpdateHistoryMenu()
{
    const QStringList history = History();
    miHistoryLine_->setVisible(!history.isEmpty());
    for (int tag = 0; tag < 4; ++tag) {
        QAction* item = miHistory_[tag];
        item->setVisible(tag < history.size());
        if (tag >= history.size())
            continue;
        item->setText(QStringLiteral("&") + QString::number(tag + 1) + QLatin1Char(' ') +
                      ShortenFileName(history[tag], 25));
        item->setStatusTip(history[tag]);
        item->setToolTip(history[tag]);
    }
}

void TMainWindow::FileMenuClick()
{
    // Runs on aboutToShow, so the state is right each time the menu opens, without tracking
    // changes.
    const bool hasApplication = !applInfo_->IsEmpty();
    miSave_->setEnabled(hasApplication);
    miSaveAs_->setEnabled(hasApplication);
    miPrint_->setEnabled(hasApplication);
}

void TMainWindow::miNewClick()
{
    documents_->NewCommand();
}

void TMainWindow::miOpenClick() { documents_->OpenCommand(); }

void TMainWindow::miSaveClick() { documents_->SaveCommand(); }

void TMainWindow::miSaveAsClick() { documents_->SaveAsCommand(); }

void TMainWindow::miPrintClick() { documents_->PrintCommand(); }

void TMainWindow::miAppCodesClick()
{
    // The link's code table is built at start-up only; the manager tells the
    // user so when the list has changed.
    RunAppCodeManager(this);
}

// tag is 0 to 3, taken from the slot's own captured index.
void TMainWindow::miHistoryClick(int tag) { documents_->HistoryCommand(static_cast<size_t>(tag)); }

void TMainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Refusing a drag with no local file keeps the cursor from offering a drop the window would
    // ignore.
    if (!FirstDroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TMainWindow::dropEvent(QDropEvent* event)
{
    // Copied out now, because the event and its mime data are gone by the time the posted request
    // runs.
    const QString fileName = FirstDroppedFile(event->mimeData());
    // Accepted before the check, so a drop with no local file is taken and then ignored.
    event->acceptProposedAction();
    if (fileName.isEmpty())
        return;
    // The drop is released first: the save question and the open may show
    // boxes, which must not hold up the program the file was dragged from.
    // A drop is no user input for the waits: it may come while the program
    // waits outside a progress window, and, like other programs' requests, is
    // carried out once the program is free.
    otherProgramRequests_->Post([this, fileName] { documents_->DropFilesCommand({fileName.toStdString()}); });
}

} // namespace vexa
