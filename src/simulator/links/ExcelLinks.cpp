/*
 * Links module panels to a spreadsheet workbook kept beside the settings file or the current file,
 * through one TSpreadsheetLink created on first need. The link command opens the workbook and
 * reads the active cell on a worker thread. It then continues on the GUI thread once pending
 * requests allow, shows TExcelWindow, and adds, updates or removes the record in TExcelLinkList,
 * whose hooks map each record to its TModulePanel. While the simulation runs, panels write outputs
 * through WriteExcelOutput, and PollExcelInputs reads the input cells, with PollAnswered passing
 * their values back to the panels. Links are stored in settings files and dropped after reading
 * when the spreadsheet does not answer; EndLink stops everything, once.
 */
#include "simulator/links/ExcelLinks.h"

#include "desktop/PendingRequests.h"
#include "desktop/SettingsStore.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/FileWriter.h"
#include "model/SeqReader.h"
#include "model/UserInteraction.h"
#include "platform/peerlink/PeerSend.h"
#include "platform/spreadsheet/SpreadsheetLink.h"
#include "simulator/DebugLog.h"
#include "simulator/MainWindow.h"
#include "simulator/SimulationFiles.h"
#include "simulator/engine/VEXAExpansion.h"
#include "simulator/links/ExcelWindow.h"
#include "simulator/links/LinkWindow.h"
#include "simulator/links/PolledCellValue.h"
#include "model/Exceptions.h"
#include "simulator/panels/PanelSettings.h"
#include "simulator/panels/ModulePanel.h"

#include <QAction>
#include <QCheckBox>
#include <QRadioButton>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>

#include <exception>
#include <future>
#include <thread>

namespace vexa::sim {

using spreadsheet::ESpreadsheetConnectionLost;
using spreadsheet::ESpreadsheetError;
using spreadsheet::TCellPos;
using spreadsheet::TSpreadsheetLink;

namespace {

const char* const OpenFailedText =
    "Failed to open LibreOffice Calc. Install it (scripts/install-deps.sh) and start it with the accept string the "
    "README gives, or let VEXAsimulate start it.";
const char* const NoCalcText =
    "Can not find LibreOffice Calc. Please check that Calc runs with the accept string the README gives. If Calc is "
    "running and this still show, please restart VEXAsimulate.";
const char* const LinksIgnoredText =
    "The Excel links in the settings file will be ignored beacuase LibreOffice Calc is not running.\n\n"
    "Please start Calc as the README says and reload the settings file to get the links!";
// After a failed write, WriteExcelOutput stays quiet for this many ms.
constexpr qint64 SilenceMs = 1000;

// A PWM channel not found under its own id falls back to its pair's other id: one below for an odd
// number, one above for an even one.
TChannel* LinkedChannel(const TApplInfo& appl, TChannelId id)
{
    TChannel* channel = appl.FindChannel(id);
    if (!channel && ChannelIdKind(id) == ctPWM)
        channel = appl.FindChannel(ChannelIdNumber(id) % 2 ? id - 1 : id + 1);
    return channel;
}

} // namespace

// What a link command learnt from Calc on its own thread.
struct TExcelLinks::TCommandAnswer {
    // Set when opening the workbook failed. Failure belongs to reading the active cell, which is
    // asked only after a successful open.
    std::exception_ptr OpenFailure;
    std::exception_ptr Failure;
    // Empty when the office reported no active cell.
    std::optional<TCellPos> Active;
};

TExcelLinks::TExcelLinks(TMainWindow& Window) : QObject(&Window), FWindow(Window)
{
    FClock.start();
    // The list reaches panels only through these hooks: a record's panel, every panel of the
    // window, and Changed for hints and integrating marks.
    FList = std::make_unique<TExcelLinkList>(TExcelLinkList::THooks{
        [this](const TExcelCell& link) -> TPanelLinks* {
            TModulePanel* panel = PanelOf(link);
            return panel ? &panel->Links : nullptr;
        },
        [this](const std::function<void(TPanelLinks&)>& each) {
            for (int i = 0; i < FWindow.PanelCount(); ++i)
                each(FWindow.GetPanel(i)->Links);
        },
        [this](const TExcelCell& link, bool attached) { Changed(link, attached); }});
    FDialog = new TExcelWindow(&Window);
    FRunDialog = [](TExcelWindow& dialog) { return dialog.exec(); };
    FAnswers = new TPendingRequests(this);
    // As the tool link's requests: not while a message to a peer waits for its answer.
    FAnswers->AlsoBusy = [] { return PeerSendWaiting(); };
}

TExcelLinks::~TExcelLinks() { EndLink(); }

// Runs once, from the destructor or earlier. Pending answers are dropped so that no continuation
// runs afterwards. The worker thread is joined before the link is reset, because the thread holds
// the raw link pointer. A busy cursor the thread left set is restored.
void TExcelLinks::EndLink()
{
    if (FEnded)
        return;
    FEnded = true;
    FAnswers->Clear();
    if (FSpreadsheet)
        FSpreadsheet->Abandon();
    if (FCommand.joinable())
        FCommand.join();
    if (FWaitCursor)
        QApplication::restoreOverrideCursor();
    FWaitCursor = false;
    FAsking = false;
    ReleaseExcel();
    FSpreadsheet.reset();
}

bool TExcelLinks::AnswerWaiting() const { return !FAnswers->Empty(); }

void TExcelLinks::CreateCommands(QMenu* System, QAction* SystemBefore, QMenu* View, QAction* ViewBefore)
{
    miLinkToExcel = new QAction(QStringLiteral("Link To &Excel"), this);
    miLinkToExcel->setObjectName(QStringLiteral("miLinkToExcel"));
    System->insertAction(SystemBefore, miLinkToExcel);
    miLinkToExcel->setShortcut(QKeySequence(Qt::Key_Insert));
    miLinkToExcel->setStatusTip(QStringLiteral("Use 'Ins' to establish a data exchange link with Excel"));
    miLinkToExcel->setEnabled(false);
    connect(miLinkToExcel, &QAction::triggered, this, &TExcelLinks::miLinkToExcelClick);
    miResetLinks = new QAction(QStringLiteral("Reset all &links"), this);
    miResetLinks->setObjectName(QStringLiteral("miResetLinks"));
    System->insertAction(SystemBefore, miResetLinks);
    System->insertSeparator(SystemBefore);
    miResetLinks->setStatusTip(QStringLiteral("Remove all data exchange links to Excel"));
    connect(miResetLinks, &QAction::triggered, this, &TExcelLinks::miResetLinksClick);
    miViewLinks = new QAction(QStringLiteral("View &links"), this);
    miViewLinks->setObjectName(QStringLiteral("miViewLinks"));
    View->insertAction(ViewBefore, miViewLinks);
    View->insertSeparator(ViewBefore);
    miViewLinks->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    miViewLinks->setStatusTip(QStringLiteral("View all your Excel links"));
    connect(miViewLinks, &QAction::triggered, this, [this] { miViewLinksClick(true); });
    // Enabled while a file is open (Ins works without opening the menu).
    const auto follow = [this] { miLinkToExcel->setEnabled(!FWindow.CurrentFile().isEmpty()); };
    connect(System, &QMenu::aboutToShow, this, follow);
    connect(&FWindow, &QWidget::windowTitleChanged, this, follow);
}

// Joystick inputs sit on the panel whose number is 4 higher; other modules may be shown on a panel
// of another type and number, as given by SimulatedModuleOf.
TModulePanel* TExcelLinks::PanelOf(const TExcelCell& Link) const
{
    const TModuleId module = ChannelIdModuleId(Link.ChannelId);
    uint8_t type = ModuleIdType(module);
    uint8_t number = ModuleIdNumber(module);
    if (Link.Kind == ctJAIN || Link.Kind == ctJDIN)
        number = uint8_t(number + 4);
    else if (const auto simulated = SimulatedModuleOf(type, number))
        type = simulated->PanelType, number = simulated->Number;
    return FWindow.FindPanel(MakeModuleId(type, number));
}

void TExcelLinks::Changed(const TExcelCell& Link, bool Attached)
{
    TModulePanel* panel = PanelOf(Link);
    if (!panel)
        return;
    panel->UpdateChannelHints(TChannelType(Link.Kind), Link.Index);
    // Only output pairs carry the module's integrating mark. It is on only while the link is
    // attached and integrating, so a removal clears it.
    if (Link.Kind == ctCOUT || Link.Kind == ctDOUT) {
        const auto module = FModules.find(panel);
        if (module != FModules.end() && module->second)
            module->second->SetIntegrating(TChannelType(Link.Kind), Link.Index, Attached && Link.Integrating);
    }
}

void TExcelLinks::WirePanel(TModulePanel* Panel, TVEXAExpansion* Module)
{
    FModules[Panel] = Module;
    // The panel stores list positions for its rows and turns them into records through the list.
    Panel->SetLinkLookup([this](int position) { return FList->At(position); });
    Panel->SetOnExcelWrite([this](int row, int column, float value) { WriteExcelOutput(row, column, value); });
    if (Module)
        // The record is touched on this thread only: the module's report is queued.
        connect(Module, &TVEXAExpansion::OnIntegrate, Panel,
                [Panel](TChannelType kind, quint8 index, int value) { Panel->Integrate(kind, index, value); },
                Qt::QueuedConnection);
    AddLinkMenuItems(Panel);
}

void TExcelLinks::AddLinkMenuItems(TModulePanel* Panel)
{
    // Each popup menu gets the item once, marked by a property, and the module menu is left out.
    // The item goes at the top, followed by a separator when the menu already had items.
    for (QMenu* menu : Panel->findChildren<QMenu*>()) {
        if (menu == Panel->ModuleMenu() || menu->property("vexaLinkItems").toBool())
            continue;
        menu->setProperty("vexaLinkItems", true);
        QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().front();
        auto* item = new QAction(QStringLiteral("Link to &Excel..."), menu);
        item->setObjectName(QStringLiteral("miPopupLinkToExcel"));
        item->setShortcut(QKeySequence(Qt::Key_Insert));
        connect(item, &QAction::triggered, this, &TExcelLinks::miLinkToExcelClick);
        menu->insertAction(first, item);
        if (first)
            menu->insertSeparator(first);
    }
}

void TExcelLinks::PanelsGoing()
{
    // A poll under way answers into nothing: its cells belonged to these panels.
    FPolled.clear();
    // Links are reset before the modules are forgotten, because each removal calls Changed, which
    // looks the module up in FModules.
    miResetLinksClick();
    FModules.clear();
}

QString TExcelLinks::WorkbookPath() const
{
    // The settings file wins over the current file. The workbook has the same folder and base
    // name, so /x/plant.set gives /x/plant.xlsx and a.b.set gives a.b.xlsx.
    const QString base = FWindow.SettingsFile().isEmpty() ? FWindow.CurrentFile() : FWindow.SettingsFile();
    const QFileInfo file(base);
    return file.absolutePath() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral(".xlsx");
}

void TExcelLinks::Inform(const std::string& Text, int Kind) const
{
    CurrentUserInteraction().ShowMessageBox(Text, TMsgKind(Kind), mbOK, 0, 0);
}

bool TExcelLinks::MakeSpreadsheet()
{
    // The program ends: no new link.
    if (FEnded)
        return false;
    // Made once and kept. The pipe, the office command and the hidden mode come from the settings
    // store, falling back to the library's defaults.
    if (!FSpreadsheet) {
        spreadsheet::TLinkOptions options;
        QSettings& settings = SettingsStore();
        options.PipeName = settings.value(QStringLiteral("Spreadsheet/Pipe"), spreadsheet::DefaultPipeName()).toString();
        options.OfficeCommand = settings.value(QStringLiteral("Spreadsheet/Office"), options.OfficeCommand).toString();
        options.Hidden = settings.value(QStringLiteral("Spreadsheet/Hidden"), options.Hidden).toBool();
        try {
            FSpreadsheet = std::make_unique<TSpreadsheetLink>(options);
        } catch (const ESpreadsheetError& error) {
            // No office connection on this machine: only the link is missing.
            return OpenFailed(error);
        }
        // Cells picked in the workbook reach the dialog only while it is open for a link.
        connect(FSpreadsheet.get(), &TSpreadsheetLink::SelectionChanged, this, [this](int row, int column) {
            if (FPickActive)
                FDialog->CellSelected(row, column);
        });
        connect(FSpreadsheet.get(), &TSpreadsheetLink::WriteFailed, this,
                [this] { FSilentUntil = FClock.elapsed() + SilenceMs; });
        connect(FSpreadsheet.get(), &TSpreadsheetLink::PollAnswered, this, &TExcelLinks::PollAnswered);
        connect(FSpreadsheet.get(), &TSpreadsheetLink::BeforeClose, this,
                [] { WriteDebugLine(QStringLiteral("Excel workbook closing")); });
        connect(FSpreadsheet.get(), &TSpreadsheetLink::CalcGone, this, &TExcelLinks::CalcGone);
    }
    return true;
}

bool TExcelLinks::OpenExcel()
{
    if (!MakeSpreadsheet())
        return false;
    // The window keeps painting while Calc starts or opens the workbook.
    const QString path = WorkbookPath();
    TSpreadsheetLink* link = FSpreadsheet.get();
    // Exceptions other than ESpreadsheetError stay in the future and come out of get() below.
    std::future<std::exception_ptr> opened = std::async(std::launch::async, [link, path]() -> std::exception_ptr {
        try {
            link->Open(path);
            return nullptr;
        } catch (const ESpreadsheetError&) {
            return std::current_exception();
        }
    });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        const TBusyScope busy;
        // Waits in 20 ms steps, handling non-input events only, so the window repaints while user
        // input waits.
        while (opened.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    }
    QApplication::restoreOverrideCursor();
    if (const std::exception_ptr failure = opened.get()) {
        try {
            std::rethrow_exception(failure);
        } catch (const ESpreadsheetError& error) {
            // A failed open is reported and makes the caller give up, as when the link could not
            // be created.
            return OpenFailed(error);
        }
    }
    return true;
}

void TExcelLinks::AskOffice(std::function<void(TSpreadsheetLink&)> Ask, std::function<void()> Then)
{
    // The last command has gone on: its thread has ended, or is about to.
    if (FCommand.joinable())
        FCommand.join();
    // FAsking keeps the link command from starting again until the continuation has run; the busy
    // cursor stays until the answer reaches the GUI thread.
    FAsking = true;
    FWaitCursor = true;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // The thread ends before the link does (EndLink), and so before this.
    FCommand = std::thread([this, link = FSpreadsheet.get(), ask = std::move(Ask), then = std::move(Then)]() mutable {
        // The office call runs on the worker thread; only the continuation comes back, queued to
        // this object's thread.
        ask(*link);
        QMetaObject::invokeMethod(
            this,
            [this, then = std::move(then)]() mutable {
                // After EndLink nothing runs here: the cursor was restored there and the answers
                // were cleared.
                if (FEnded)
                    return;
                FWaitCursor = false;
                QApplication::restoreOverrideCursor();
                // It goes on once the program is free: not inside a file's
                // opening, a message box or another request.
                FAnswers->Post([this, then = std::move(then)] {
                    FAsking = false;
                    then();
                });
            },
            Qt::QueuedConnection);
    });
}

void TExcelLinks::CalcGone() const
{
    WriteDebugLine(QStringLiteral("Excel error! ") + QString::fromLatin1(ESpreadsheetConnectionLost::CalcGoneText));
    if (!QCoreApplication::closingDown())
        Inform(ESpreadsheetConnectionLost::CalcGoneText, mkWarning);
}

void TExcelLinks::CommandFailed(const ESpreadsheetError& error)
{
    // The dialog takes no more selections after a failed command.
    FPickActive = false;
    // A gone office is said once, by CalcGone.
    if (!dynamic_cast<const ESpreadsheetConnectionLost*>(&error))
        Inform(error.what(), mkWarning);
}

bool TExcelLinks::OpenFailed(const ESpreadsheetError& failure) const
{
    WriteDebugLine(QStringLiteral("Excel error! ") + QString::fromStdString(failure.what()));
    // A Calc that runs but does not answer is busy, not missing.
    if (dynamic_cast<const spreadsheet::ESpreadsheetNoAnswer*>(&failure))
        Inform(failure.what(), mkWarning);
    else
        Inform(std::string(OpenFailedText) + "\n\n" + failure.what(), mkError);
    return false;
}

void TExcelLinks::miLinkToExcelClick()
{
    // Ignored without an open file, while a command still waits for its answer, or when no link
    // can be made.
    if (FWindow.CurrentFile().isEmpty() || FAsking || !MakeSpreadsheet())
        return;
    const TChannelId id = FWindow.GetFocusedChannelId();
    const QString file = FWindow.CurrentFile();
    const QString path = WorkbookPath();
    // Shared by the worker's lambda and the continuation, so it lives until both are done; the
    // worker fills it before the continuation is queued.
    auto answer = std::make_shared<TCommandAnswer>();
    AskOffice(
        [path, answer](TSpreadsheetLink& link) {
            try {
                link.Open(path);
            } catch (const ESpreadsheetError&) {
                answer->OpenFailure = std::current_exception();
                // No active cell is asked for from a workbook that did not open.
                return;
            }
            try {
                answer->Active = link.ActiveCell();
            } catch (const ESpreadsheetError&) {
                answer->Failure = std::current_exception();
            }
        },
        [this, id, file, answer] { CommandAnswered(id, file, *answer); });
}

void TExcelLinks::CommandAnswered(TChannelId ChannelId, const QString& File, const TCommandAnswer& Answer)
{
    // Another file came meanwhile: its channels were not the one meant.
    if (FWindow.CurrentFile() != File)
        return;
    try {
        if (Answer.OpenFailure)
            std::rethrow_exception(Answer.OpenFailure);
    } catch (const ESpreadsheetError& error) {
        OpenFailed(error);
        return;
    }
    try {
        if (Answer.Failure)
            std::rethrow_exception(Answer.Failure);
        // No active cell means the office does not answer as expected.
        if (!Answer.Active) {
            Inform(NoCalcText, mkInformation);
            return;
        }
        // The channel focused when the command started is used, not the one focused now.
        if (ChannelId == NoChannelId)
            Inform("No channel selected. Please select a channel to use as link.", mkInformation);
        else
            LinkChannelToExcel(ChannelId, Answer.Active);
    } catch (const ESpreadsheetError& error) {
        CommandFailed(error);
    }
}

void TExcelLinks::LinkChannelToExcel(TChannelId ChannelId) { LinkChannelToExcel(ChannelId, std::nullopt); }

void TExcelLinks::LinkChannelToExcel(TChannelId ChannelId, std::optional<TCellPos> Active)
{
    const TApplInfo& appl = FWindow.ApplInfo();
    const uint8_t kind = ChannelIdKind(ChannelId);
    const uint8_t number = ChannelIdNumber(ChannelId);
    TChannel* channel = nullptr;
    int index = number;
    // Kinds outside these cases are refused with a message.
    switch (kind) {
    case ctVIN:
    case ctDIN:
    case ctFIN:
    case ctDAC:
    case ctEGAS:
    case ctPWM:
    case ctEPOS:
    case ctJAIN:
    case ctJDIN:
        channel = LinkedChannel(appl, ChannelId);
        break;
    // An output pair is found through its own id or the one above it. The row index is halved as
    // in TExcelCell::SetChannel, so number 7 gives 3.
    case ctCOUT:
    case ctDOUT:
        channel = appl.FindChannel(ChannelId);
        if (!channel)
            channel = appl.FindChannel(ChannelId + 1);
        index = number / 2;
        break;
    default:
        Inform("Channel type not implemented.", mkInformation);
        return;
    }
    // A missing channel ends silently. Without a workbook, one is opened here, blocking with
    // events handled; a failure to open has already been reported.
    if (!channel || (!(FSpreadsheet && FSpreadsheet->HasWorkbook()) && !OpenExcel()))
        return;
    try {
        LinkChannel(ChannelId, *channel, index, Active);
    } catch (const ESpreadsheetError& error) {
        CommandFailed(error);
    }
}

void TExcelLinks::LinkChannel(TChannelId ChannelId, const TChannel& Channel, int Index,
                              std::optional<TCellPos> Active)
{
    const TApplInfo& appl = FWindow.ApplInfo();
    const uint8_t kind = ChannelIdKind(ChannelId);
    const int index = Index;
    const TChannel* channel = &Channel;
    // A throw-away record, built only to find the panel and the link it already keeps for this
    // row.
    const TExcelCell probe(ChannelId, &appl);
    TModulePanel* panel = PanelOf(probe);
    TExcelCell* existing = panel ? panel->FindLink(TChannelType(kind), index) : nullptr;
    // The command read the selected cell already; a call from elsewhere reads it now.
    if (!Active)
        Active = FSpreadsheet->ActiveCell();
    if (Active)
        FDialog->SetCell(Active->Row, Active->Column);
    FDialog->SetChannelName(QString::fromStdString(channel->GetName()));
    FDialog->UpdateWindow(TChannelType(kind), existing);
    // While the modal dialog runs, selections in the workbook fill its cell.
    FPickActive = true;
    const int result = FRunDialog(*FDialog);
    FPickActive = false;
    if (result != QDialog::Accepted)
        return;
    bool linked = !FDialog->rgNone->isChecked();
    // Only an output writes into the cell. Declining to overwrite a formula counts as choosing
    // none, which removes an existing link.
    if (FDialog->rgOut->isChecked()) {
        const QString formula = FSpreadsheet->CellFormula({FDialog->Row(), FDialog->Column()});
        if (formula.startsWith(QLatin1Char('=')) &&
            CurrentUserInteraction().ShowMessageBox(
                "The selected cell contains a formula. Do you want to use it anyway?", mkWarning, mbYes | mbNo, 0,
                0) != mrYes)
            linked = false;
    }
    if (!linked) {
        if (existing)
            RemoveExcelLink(existing);
    } else {
        std::unique_ptr<TExcelCell> fresh;
        TExcelCell* link = existing;
        if (!link) {
            fresh = std::make_unique<TExcelCell>(ChannelId, &appl);
            link = fresh.get();
        }
        // An input turned into an output frees its slot before Update; otherwise Attach would find
        // and keep the old slot.
        const bool wasInput = link->IsInput;
        link->IsInput = FDialog->rgIn->isChecked() ? 1 : 0;
        link->Row = FDialog->Row();
        link->Column = FDialog->Column();
        link->Integrating = FDialog->cbIntegrating->isChecked() ? 1 : 0;
        // Comes after Integrating is set, because SetIntegrationTime does nothing for a link that
        // does not integrate.
        link->SetIntegrationTime(FDialog->TimeToMax(), MasterCycleMs(&appl));
        link->AsPercent = FDialog->cbUniVal->isChecked() ? 1 : 0;
        if (fresh) {
            AddExcelLink(std::move(fresh), false);
        } else {
            if (wasInput && !link->IsInput)
                FList->FreeInputSlot(link);
            // A refused update has already removed and destroyed the link, and it is not used
            // after this; only the slot shortage is reported.
            const TExcelLinkList::TAddResult added = FList->Update(link);
            if (added == TExcelLinkList::TAddResult::NoSlot)
                Inform("Max 20 channels as inputs.", mkInformation);
        }
    }
    // An open link view is refilled to show the change.
    if (FLinkWindow && FLinkWindow->isVisible())
        miViewLinksClick(false);
}

bool TExcelLinks::AddExcelLink(std::unique_ptr<TExcelCell> Link, bool Quiet)
{
    // Quiet suppresses the messages, as when links are read from a file; a refused link is
    // discarded by the list either way.
    switch (FList->Add(std::move(Link))) {
    case TExcelLinkList::TAddResult::Added:
        return true;
    case TExcelLinkList::TAddResult::NoPanel:
        if (!Quiet)
            Inform("Couldn't add Excel link beacuse Module not found.", mkWarning);
        return false;
    case TExcelLinkList::TAddResult::NoSlot:
        if (!Quiet)
            Inform("Max " + std::to_string(InputSlotCount) + " channels as inputs.", mkInformation);
        return false;
    }
    return false;
}

void TExcelLinks::RemoveExcelLink(TExcelCell* Link) { FList->Remove(Link); }

void TExcelLinks::miResetLinksClick()
{
    FList->Reset();
    if (FLinkWindow && FLinkWindow->isVisible())
        miViewLinksClick(false);
}

// No panels means no links, even if records remain in the list.
bool TExcelLinks::HasExcelLinks() const { return FWindow.PanelCount() > 0 && FList->HasLinks(); }

void TExcelLinks::miViewLinksClick(bool Show)
{
    // Created on first use. Names come through LinkedChannel, so a PWM record finds its pair
    // partner.
    if (!FLinkWindow)
        FLinkWindow = new TLinkWindow(
            [this](TChannelId id) {
                const TChannel* channel = LinkedChannel(FWindow.ApplInfo(), id);
                return channel ? QString::fromStdString(channel->GetName()) : QString();
            },
            &FWindow);
    // Refilled in list order, so the rows follow the link numbers the panels hold.
    FLinkWindow->Clear();
    for (int i = 0; i < FList->Count(); ++i) {
        const TExcelCell* link = FList->At(i);
        FLinkWindow->AddLink(link->ChannelId, QString::fromStdString(link->GetCell()), link->IsInput);
    }
    if (Show) {
        FLinkWindow->show();
        FLinkWindow->raise();
    }
}

void TExcelLinks::WriteExcelOutput(int Row, int Column, float Value)
{
    // Writes stop while the application closes and for SilenceMs after a failed write; without a
    // workbook they are dropped.
    if (QCoreApplication::closingDown() || FClock.elapsed() < FSilentUntil)
        return;
    if (FSpreadsheet && FSpreadsheet->HasWorkbook())
        FSpreadsheet->WriteNumber({Row, Column}, double(Value));
}

void TExcelLinks::PollExcelInputs(std::function<void()> Done)
{
    if (FPollDone)
        return; // one poll at a time: this request is answered by the running one
    const std::vector<TExcelCell*> inputs = FList->InputLinks();
    // With nothing to read, the caller is released at once, within this call.
    if (inputs.empty() || !FSpreadsheet || !FSpreadsheet->HasWorkbook()) {
        Done();
        return;
    }
    std::vector<TCellPos> cells;
    // Channel ids are kept instead of records, so a link removed before the answer arrives is
    // never touched; the i-th id belongs to the i-th cell.
    FPolled.clear();
    for (const TExcelCell* link : inputs) {
        cells.push_back({link->Row, link->Column});
        FPolled.push_back(link->ChannelId);
    }
    FPollDone = std::move(Done);
    // The cells are read in the workbook open now: should another one be
    // opened before the poll's turn comes, none of them is read there.
    FSpreadsheet->Poll(std::move(cells), FSpreadsheet->WorkbookPath());
}

void TExcelLinks::PollAnswered(const QVector<std::optional<double>>& Values)
{
    const TApplInfo& appl = FWindow.ApplInfo();
    // Only as many entries as both the ids and the answer have are used.
    for (size_t i = 0; i < FPolled.size() && i < size_t(Values.size()); ++i) {
        // A cell that was not read leaves its input as it is.
        const std::optional<double> cell = Values[qsizetype(i)];
        if (!cell)
            continue;
        const TChannel* channel = LinkedChannel(appl, FPolled[i]);
        if (!channel)
            continue;
        // A probe record gives the kind and the panel without reaching into the list, whose links
        // may have changed since the poll.
        const TExcelCell probe(FPolled[i], &appl);
        TModulePanel* panel = PanelOf(probe);
        if (!panel)
            continue;
        // A value that PolledCellValue cannot turn into a channel value leaves the channel
        // unchanged.
        if (const std::optional<int> value = PolledCellValue(*channel, probe.Kind, *cell))
            panel->OutputChange(TChannelType(probe.Kind), channel->Number, *value);
    }
    ++FPollsAnswered;
    // Moved out and cleared before the call, so done may start the next poll.
    std::function<void()> done = std::move(FPollDone);
    FPollDone = nullptr;
    if (done)
        done();
}

void TExcelLinks::ReleaseExcel()
{
    if (!FSpreadsheet)
        return;
    WriteDebugLine(QStringLiteral("Excel Closing"));
    // Release reports a failure as text, and empty means it went well; either way the log records
    // the end.
    const QString failure = FSpreadsheet->Release();
    if (!failure.isEmpty())
        WriteDebugLine(QStringLiteral("Excel error! ") + failure);
    WriteDebugLine(QStringLiteral("Excel Done"));
}

// Saved under the settings file's folder and base name; a failure is only logged, not thrown.
void TExcelLinks::SaveBeside(const QString& SettingsPath)
{
    if (!FSpreadsheet || !FSpreadsheet->HasWorkbook())
        return;
    const QFileInfo file(SettingsPath);
    try {
        FSpreadsheet->SaveAs(file.absolutePath() + QLatin1Char('/') + file.completeBaseName() +
                             QStringLiteral(".xlsx"));
    } catch (const ESpreadsheetError& error) {
        WriteDebugLine(QStringLiteral("Excel error! ") + QString::fromStdString(error.what()));
    }
}

void TExcelLinks::WriteLinks(TFileWriter& Writer) const
{
    // A count, then one 23-byte record per link in list order; ReadLinks expects the same.
    WriteInt32(Writer, FList->Count());
    for (int i = 0; i < FList->Count(); ++i)
        FList->At(i)->WriteToFile(Writer);
}

void TExcelLinks::ReadLinks(TSeqReader& Reader, int FormatVersion, bool& AllFound)
{
    // Formats before 1.02 hold no link block, so nothing is read.
    if (FormatVersion < 102)
        return;
    const int32_t count = ReadInt32(Reader);
    // A negative count cannot come from WriteLinks, and it ends the read.
    if (count < 0)
        throw EReadError("Cannot read from file");
    const TApplInfo& appl = FWindow.ApplInfo();
    for (int32_t i = 0; i < count; ++i) {
        auto link = std::make_unique<TExcelCell>();
        link->ReadFromFile(Reader, FormatVersion, &appl);
        // A record of an unknown channel is still read in full, keeping the reader in step, then
        // dropped, and AllFound tells the caller.
        if (!LinkedChannel(appl, link->ChannelId)) {
            AllFound = false;
            continue;
        }
        // Quiet, so a refused link is skipped without a message.
        AddExcelLink(std::move(link), true);
    }
}

void TExcelLinks::AfterSettingsRead()
{
    // Without links the workbook is let go instead of being opened.
    if (FList->Count() == 0) {
        ReleaseExcel();
        return;
    }
    bool active = false;
    // Links are kept only if the workbook opens and an active cell can be read; otherwise every
    // link read is removed after a warning.
    if (OpenExcel()) {
        try {
            active = FSpreadsheet->ActiveCell().has_value();
        } catch (const ESpreadsheetError&) {
        }
    }
    if (!active) {
        Inform(LinksIgnoredText, mkWarning);
        miResetLinksClick();
    }
}

} // namespace vexa::sim
