// The main window's Edit menu and the cells' popup menu: cut, copy, paste,
// delete and add channels on the current cell, move a channel to another
// module, copy between factory defaults and adjustables, and the channel's
// measuring, editor and neighbours. While the channel editor was the tool
// window activated last, the first five commands act on its focused text box.

#include "tool/MainWindow.h"

#include "editors/ChannelDlg.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelClipboard.h"
#include "model/GraphInfo.h"
#include "model/Module.h"
#include "tool/controls/ChannelControl.h"
#include "tool/documents/DocumentController.h"
#include "tool/pages/ChannelEditing.h"
#include "tool/pages/ModulePageSet.h"
#include "tool/pages/ModuleTabSheet.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

namespace vexa {

namespace {

// EditTextCommand switches on these values, which the Edit handlers pass as plain ints.
enum TTextCommand { tcUndo, tcCut, tcCopy, tcPaste, tcDelete };

// Empties a move submenu. Its items go later: one of them may be running.
void ClearMoveMenu(QMenu* menu)
{
    // actions() returns a list by value, so removing items inside the loop does not disturb it.
    for (QAction* item : menu->actions()) {
        menu->removeAction(item);
        item->deleteLater();
    }
    // The submenu stays disabled until FillMoveMenu adds at least one target.
    menu->setEnabled(false);
}

// An empty key or hint leaves the shortcut or status tip unset. The popup passes both empty for
// items whose keys belong to the Edit menu.
QAction* MakeCommand(QObject* parent, const char* name, const QString& caption, const QKeySequence& key,
                     const QString& hint)
{
    auto* action = new QAction(caption, parent);
    action->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty())
        action->setShortcut(key);
    if (!hint.isEmpty())
        action->setStatusTip(hint);
    return action;
}

// The channel editor's text box that the Edit commands act on, or null.
QLineEdit* EditorTextBox(const TChannelDlg* editor)
{
    // Only a focused QLineEdit counts. Focus on any other widget, or a null editor, gives null,
    // and the text commands then do nothing.
    return editor ? qobject_cast<QLineEdit*>(editor->focusWidget()) : nullptr;
}

} // namespace

void TMainWindow::CreateEditCommands()
{
    // The Edit menu holds Copy already (the graph log's).
    miUndo_ = MakeCommand(this, "miUndo", QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                          QStringLiteral("Undo"));
    miCut_ = MakeCommand(this, "miCut", QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X),
                         QStringLiteral("Cut"));
    miPaste_ = MakeCommand(this, "miPaste", QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
                           QStringLiteral("Paste"));
    miDelete_ = MakeCommand(this, "miDelete", QStringLiteral("&Delete"), QKeySequence(Qt::Key_Delete),
                            QStringLiteral("Delete"));
    // Undo and Cut go in front of the existing Copy. Paste and Delete are appended at the menu's
    // end.
    editMenu_->insertAction(miCopy_, miUndo_);
    editMenu_->insertAction(miCopy_, miCut_);
    editMenu_->addAction(miPaste_);
    editMenu_->addAction(miDelete_);
    editMenu_->addSeparator();
    // The move submenu starts empty; UpdateEditCommands and FillMoveMenu fill it for the current
    // channel.
    miMoveChannel_ = editMenu_->addMenu(QStringLiteral("&Move channel to"));
    miMoveChannel_->setObjectName(QStringLiteral("miMoveChannel"));
    miMoveChannel_->menuAction()->setStatusTip(QStringLiteral("Move channel to other module"));
    miCopyProps_ = editMenu_->addMenu(QStringLiteral("Copy properties"));
    miCopyProps_->setObjectName(QStringLiteral("miCopyProps"));
    QAction* defToAdj = miCopyProps_->addAction(QStringLiteral("Factory defaults to adjustables"));
    defToAdj->setObjectName(QStringLiteral("miCopyDefToAdj"));
    QAction* adjToDef = miCopyProps_->addAction(QStringLiteral("Adjustables to factory defaults"));
    adjToDef->setObjectName(QStringLiteral("miCopyAdjToDef"));
    connect(miUndo_, &QAction::triggered, this, &TMainWindow::miUndoClick);
    connect(miCut_, &QAction::triggered, this, &TMainWindow::miCutClick);
    connect(miPaste_, &QAction::triggered, this, &TMainWindow::miPasteClick);
    connect(miDelete_, &QAction::triggered, this, &TMainWindow::miDeleteClick);
    connect(defToAdj, &QAction::triggered, this, &TMainWindow::miCopyDefToAdjClick);
    connect(adjToDef, &QAction::triggered, this, &TMainWindow::miCopyAdjToDefClick);
    connect(editMenu_, &QMenu::aboutToShow, this, &TMainWindow::EditMenuClick);

    // The popup is created before the first UpdateEditCommands below, which sets the enabling and
    // check state of the popup's actions.
    CreateBlockPopup();

    // The enabling follows the cell, the page and the window, so that the keys
    // work with no menu opened.
    connect(modulePages_.get(), &TModulePageSet::CurrentChannelChanged, this, &TMainWindow::UpdateEditCommands);
    connect(pageControl_, &QTabWidget::currentChanged, this, &TMainWindow::UpdateEditCommands);
    // The clipboard channel belongs to the document it was taken from.
    documents_->Hooks.clearChannelClipboard = [this] {
        ChannelClipboard.reset();
        UpdateEditCommands();
    };
    // Sets the initial enabling before any cell or page change has fired.
    UpdateEditCommands();
}

void TMainWindow::CreateBlockPopup()
{
    pmBlock_ = new QMenu(this);
    pmBlock_->setObjectName(QStringLiteral("pmBlock"));
    // The keys of the popup's own commands work while a cell has the focus;
    // Del and Ctrl+X/C/V are the Edit menu's (shown here as text only).
    const auto cellKey = [this](const char* name, const QString& caption, const QKeySequence& key) {
        QAction* action = MakeCommand(this, name, caption, key, {});
        // With this context, the key fires only while the focus is inside a widget the action was
        // added to.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        return action;
    };
    pmiAddChannel_ = cellKey("pmiAddChannel", QStringLiteral("&Add channel"), QKeySequence(Qt::Key_Insert));
    pmiEditChannel_ = cellKey("pmiEditChannel", QStringLiteral("&Edit channel..."),
                              QKeySequence(Qt::ALT | Qt::Key_Return));
    // The key appears only as tab text. A real shortcut here would duplicate the Edit menu's Del,
    // and Qt treats the same key on two active actions as ambiguous.
    pmiDelChannel_ = MakeCommand(this, "pmiDelChannel", QStringLiteral("&Delete channel\tDel"), {}, {});
    pmiSelChannel_ = cellKey("pmiSelChannel", QStringLiteral("&Select channel"), QKeySequence(Qt::Key_Space));
    // The check mark mirrors the channel's Selected flag; UpdateEditCommands and pmBlockPopup set
    // it.
    pmiSelChannel_->setCheckable(true);
    pmiCutChannel_ = MakeCommand(this, "pmiCutChannel", QStringLiteral("Cu&t channel\tCtrl+X"), {}, {});
    pmiCopyChannel_ = MakeCommand(this, "pmiCopyChannel", QStringLiteral("&Copy channel\tCtrl+C"), {}, {});
    pmiPasteChannel_ = MakeCommand(this, "pmiPasteChannel", QStringLiteral("&Paste channel\tCtrl+V"), {}, {});
    // Next and Previous are never added to the popup; they reach the cells only through
    // SetCellKeyActions, so they work as keys alone.
    pmiNextChannel_ = cellKey("pmiNextChannel", QStringLiteral("Next channel (invisible)"),
                              QKeySequence(Qt::CTRL | Qt::Key_Right));
    pmiPrevChannel_ = cellKey("pmiPrevChannel", QStringLiteral("Previous channel (invisible)"),
                              QKeySequence(Qt::CTRL | Qt::Key_Left));
    pmBlock_->addAction(pmiAddChannel_);
    pmBlock_->addAction(pmiEditChannel_);
    pmBlock_->addAction(pmiDelChannel_);
    pmBlock_->addSeparator();
    pmBlock_->addAction(pmiSelChannel_);
    pmBlock_->addSeparator();
    pmBlock_->addAction(pmiCutChannel_);
    pmBlock_->addAction(pmiCopyChannel_);
    pmBlock_->addAction(pmiPasteChannel_);
    pmBlock_->addSeparator();
    pmiMoveChannel_ = pmBlock_->addMenu(QStringLiteral("&Move channel to"));
    pmiMoveChannel_->setObjectName(QStringLiteral("pmiMoveChannel"));
    connect(pmBlock_, &QMenu::aboutToShow, this, &TMainWindow::pmBlockPopup);
    connect(pmiAddChannel_, &QAction::triggered, this, &TMainWindow::pmiAddChannelClick);
    connect(pmiEditChannel_, &QAction::triggered, this, &TMainWindow::pmiEditChannelClick);
    connect(pmiDelChannel_, &QAction::triggered, this, &TMainWindow::pmiDelChannelClick);
    connect(pmiSelChannel_, &QAction::triggered, this, &TMainWindow::pmiSelChannelClick);
    connect(pmiCutChannel_, &QAction::triggered, this, &TMainWindow::miCutClick);
    connect(pmiCopyChannel_, &QAction::triggered, this, &TMainWindow::miCopyClick);
    connect(pmiPasteChannel_, &QAction::triggered, this, &TMainWindow::miPasteClick);
    connect(pmiNextChannel_, &QAction::triggered, this, &TMainWindow::pmiNextChannelClick);
    connect(pmiPrevChannel_, &QAction::triggered, this, &TMainWindow::pmiPrevChannelClick);
    modulePages_->SetCellPopupMenu(pmBlock_);
    modulePages_->SetCellKeyActions(
        {pmiAddChannel_, pmiEditChannel_, pmiSelChannel_, pmiNextChannel_, pmiPrevChannel_});
    modulePages_->SetGraphLogGuard(GraphLogGuard());
}

// Returns a cell only for a channel id whose module is the active page's Tag and whose page has a
// body. Otherwise it returns null, which ChannelAdded and ChannelRemoved then receive.
TChannelControl* TMainWindow::CellOf(TChannelId id) const
{
    TModuleTabSheet* page = modulePages_->ActivePage();
    if (id == NoChannelId || !page || !page->HasBody() || ChannelIdModuleId(id) != page->Tag())
        return nullptr;
    return page->Cell(ChannelIdKind(id), ChannelIdNumber(id));
}

// Rebuilds the menu with one item per module that MoveTargetModules offers for the channel's kind,
// starting from the active page's module. Each item carries its target module in its data and in
// its lambda.
void TMainWindow::FillMoveMenu(QMenu* menu, TChannelId channelId)
{
    ClearMoveMenu(menu);
    const TChannel* channel = applInfo_->FindChannel(channelId);
    TModuleTabSheet* page = modulePages_->ActivePage();
    if (!channel || !page)
        return;
    for (TModuleId target : MoveTargetModules(*applInfo_, channel->Kind, page->Tag())) {
        const TModule* module = applInfo_->FindModule(target);
        QAction* item = menu->addAction(QString::fromStdString(module->GetCaption()));
        item->setData(int(target));
        connect(item, &QAction::triggered, this, [this, target] { miMoveChannelClick(target); });
    }
    // The submenu is enabled only when at least one target was added.
    menu->setEnabled(!menu->isEmpty());
}

void TMainWindow::UpdateEditCommands()
{
    // Signals can arrive before CreateEditCommands has made the actions; until then there is
    // nothing to update.
    if (!miUndo_)
        return;
    // All five start disabled and the move submenu empty. Only ActiveToolWindow values 0 (the
    // cells) and 1 (the channel editor) enable any of them again.
    for (QAction* item : {miUndo_, miCut_, miCopy_, miPaste_, miDelete_})
        item->setEnabled(false);
    ClearMoveMenu(miMoveChannel_);
    miCopyProps_->setEnabled(!applInfo_->IsEmpty());
    if (ActiveToolWindow == 0) {
        // While the graph log can be copied, Copy alone is enabled and acts on the log, as
        // miCopyClick does.
        if (GraphLogCopyable()) {
            miCopy_->setEnabled(true);
        } else {
            const TChannel* channel = GetCurrentChannel();
            // menuChannelId_ records the channel that the move items will act on.
            menuChannelId_ = channel ? currentChannelId_ : NoChannelId;
            for (QAction* item : {miCut_, miCopy_, miDelete_})
                item->setEnabled(channel != nullptr);
            // Paste can be enabled on an empty slot as well as on a channel, as CanPasteInto
            // decides.
            miPaste_->setEnabled(CanPasteInto(currentChannelId_));
            if (channel)
                FillMoveMenu(miMoveChannel_, currentChannelId_);
        }
    } else if (ActiveToolWindow == 1) {
        if (const QLineEdit* box = EditorTextBox(channelDlg_)) {
            miUndo_->setEnabled(box->isUndoAvailable());
            miCut_->setEnabled(box->hasSelectedText());
            miCopy_->setEnabled(box->hasSelectedText());
            // Paste follows the clipboard's text alone, whether or not the box is read-only.
            miPaste_->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
            miDelete_->setEnabled(!box->text().isEmpty());
        }
    }
    // The popup's keys follow the current cell too.
    const TChannel* channel = GetCurrentChannel();
    // Add needs an empty slot: a current id with no channel at it.
    pmiAddChannel_->setEnabled(!channel && currentChannelId_ != NoChannelId);
    pmiEditChannel_->setEnabled(channel != nullptr);
    pmiSelChannel_->setEnabled(channel != nullptr);
    pmiSelChannel_->setChecked(channel && channel->Selected);
}

void TMainWindow::EditMenuClick() { UpdateEditCommands(); }

void TMainWindow::EditTextCommand(int command)
{
    // With no focused text box in the editor, every text command does nothing.
    QLineEdit* box = EditorTextBox(channelDlg_);
    if (!box)
        return;
    switch (command) {
    case tcUndo:
        box->undo();
        break;
    case tcCut:
        box->cut();
        break;
    case tcCopy:
        box->copy();
        break;
    case tcPaste:
        box->paste();
        break;
    case tcDelete:
        // Only in a box the user may edit.
        if (!box->isReadOnly() && (box->focusPolicy() & Qt::TabFocus))
            box->del();
        break;
    }
}

void TMainWindow::miUndoClick()
{
    // Undo acts only on the editor's text box; on the cells it does nothing.
    if (ActiveToolWindow == 1)
        EditTextCommand(tcUndo);
}

TGraphLogGuard TMainWindow::GraphLogGuard()
{
    // Bundles three callbacks that tell the channel operations whether the log holds data, clear
    // it, and report whether a channel has a slot in it, so those operations need no access to
    // graphLog_.
    const auto records = [this](const TChannel& channel) { return graphLog_->SlotOfChannel(&channel) >= 0; };
    return {[this] { return graphLog_->HasData; }, [this] { ClearGraphLog(); }, records};
}

void TMainWindow::miCutClick()
{
    // When a tool window is active, only the channel editor's text box is handled; any other
    // window makes the command do nothing.
    if (ActiveToolWindow != 0) {
        if (ActiveToolWindow == 1) {
            StopMeasuring();
            EditTextCommand(tcCut);
        }
        return;
    }
    StopMeasuring();
    // The editor's pending edit is applied or dropped first, as the user
    // answers: the clipboard takes the channel as it then is. An edit that
    // fails its checks holds the cut back.
    if (!ChannelEditorLetsGo())
        return;
    TChannel* channel = GetCurrentChannel();
    menuChannelId_ = channel ? currentChannelId_ : NoChannelId;
    // The cell is told of the removal only when CutChannel reports that it took the channel.
    if (channel && CutChannel(*applInfo_, channel, GraphLogGuard()))
        ChannelRemoved(CellOf(currentChannelId_));
    UpdateEditCommands();
}

void TMainWindow::miCopyClick()
{
    if (ActiveToolWindow != 0) {
        if (ActiveToolWindow == 1) {
            StopMeasuring();
            EditTextCommand(tcCopy);
        }
        return;
    }
    StopMeasuring();
    // Copying the graph log takes precedence over the channel, matching the enabling in
    // UpdateEditCommands.
    if (GraphLogCopyable()) {
        CopyGraphLog();
        return;
    }
    // A pending edit that fails its checks holds the copy back: the clipboard
    // would take the channel without it.
    if (!ChannelEditorLetsGo())
        return;
    if (const TChannel* channel = GetCurrentChannel()) {
        menuChannelId_ = currentChannelId_;
        CopyChannel(*channel);
    }
    UpdateEditCommands();
}

void TMainWindow::miPasteClick()
{
    if (ActiveToolWindow != 0) {
        if (ActiveToolWindow == 1) {
            StopMeasuring();
            EditTextCommand(tcPaste);
        }
        return;
    }
    StopMeasuring();
    if (currentChannelId_ == NoChannelId)
        return;
    // A result other than None means a channel now sits in the current slot, so its cell is
    // updated.
    const TPasteResult result = PasteChannel(*applInfo_, currentChannelId_, GraphLogGuard());
    if (result != TPasteResult::None)
        ChannelAdded(CellOf(currentChannelId_));
    UpdateEditCommands();
}

void TMainWindow::miDeleteClick()
{
    if (ActiveToolWindow != 0) {
        if (ActiveToolWindow == 1) {
            StopMeasuring();
            EditTextCommand(tcDelete);
        }
        return;
    }
    // On the cells, the Delete key does the same as the popup's Delete channel.
    pmiDelChannelClick();
}

void TMainWindow::pmiDelChannelClick()
{
    StopMeasuring();
    TChannel* channel = GetCurrentChannel();
    if (channel && DeleteChannel(*applInfo_, channel, GraphLogGuard()))
        ChannelRemoved(CellOf(currentChannelId_));
    UpdateEditCommands();
}

void TMainWindow::miMoveChannelClick(TModuleId target)
{
    StopMeasuring();
    // The moved channel takes the editor's pending edit as the user answers;
    // an edit that fails its checks holds the move back.
    if (!ChannelEditorLetsGo())
        return;
    // Uses the channel recorded when the menu was filled, not whatever cell is current now.
    const TChannelId from = menuChannelId_;
    TChannel* channel = applInfo_->FindChannel(from);
    if (channel && MoveChannelToModule(*applInfo_, channel, target))
        ChannelRemoved(CellOf(from));
    UpdateEditCommands();
}

void TMainWindow::miCopyDefToAdjClick()
{
    // The pending edit is settled first so the copy includes it. The editor is refreshed
    // afterwards to show the copied values. Passing true copies defaults to adjustables; false, as
    // the next handler passes, copies the other way.
    SettleChannelEdits();
    if (CopyChannelProperties(*applInfo_, true))
        UpdateSaveButton(false);
    RefreshChannelEditor();
}

void TMainWindow::miCopyAdjToDefClick()
{
    SettleChannelEdits();
    if (CopyChannelProperties(*applInfo_, false))
        UpdateSaveButton(false);
    RefreshChannelEditor();
}

void TMainWindow::pmBlockPopup()
{
    // The loop also disables the move submenu's menu action, since it is one of the popup's
    // actions.
    for (QAction* item : pmBlock_->actions())
        item->setEnabled(false);
    pmiSelChannel_->setChecked(false);
    ClearMoveMenu(pmiMoveChannel_);
    const TChannel* channel = GetCurrentChannel();
    menuChannelId_ = channel ? currentChannelId_ : NoChannelId;
    if (channel) {
        for (QAction* item : {pmiEditChannel_, pmiSelChannel_, pmiDelChannel_, pmiCutChannel_, pmiCopyChannel_})
            item->setEnabled(true);
        pmiSelChannel_->setChecked(channel->Selected);
        FillMoveMenu(pmiMoveChannel_, currentChannelId_);
        // Re-enables the submenu's entry in the popup to match the state FillMoveMenu gave the
        // submenu.
        pmiMoveChannel_->menuAction()->setEnabled(pmiMoveChannel_->isEnabled());
    } else if (currentChannelId_ != NoChannelId) {
        pmiAddChannel_->setEnabled(true);
    }
    pmiPasteChannel_->setEnabled(CanPasteInto(currentChannelId_));
}

void TMainWindow::pmiAddChannelClick()
{
    if (currentChannelId_ == NoChannelId || GetCurrentChannel())
        return;
    const TChannelId slot = currentChannelId_;
    // Measuring stops only when FindChannelOnSamePin returns 0 for the slot.
    if (applInfo_->FindChannelOnSamePin(slot) == 0)
        StopMeasuring();
    if (AddChannelInSlot(*applInfo_, slot))
        ChannelAdded(CellOf(slot));
    UpdateEditCommands();
}

void TMainWindow::pmiEditChannelClick()
{
    if (GetCurrentChannel())
        ShowChannelEditor();
}

void TMainWindow::pmiSelChannelClick()
{
    TChannel* channel = GetCurrentChannel();
    // Measuring is toggled only while a module page is active.
    if (channel && modulePages_->ActivePage())
        ToggleChannelMeasuring(channel);
    UpdateEditCommands();
}

void TMainWindow::pmiNextChannelClick() { StepCells(true); }

void TMainWindow::pmiPrevChannelClick() { StepCells(false); }

void TMainWindow::StepCells(bool forward)
{
    TModuleTabSheet* page = modulePages_->ActivePage();
    if (!page || !page->HasBody())
        return;
    // Collects each cell's declared flag in layout order, with the focused cell's index or -1 when
    // no cell has focus. StepDeclaredCell picks the index to move to.
    const std::vector<TChannelControl*> cells = page->CellsInLayoutOrder();
    std::vector<bool> declared;
    int focused = -1;
    for (size_t at = 0; at < cells.size(); ++at) {
        declared.push_back(cells[at]->Declared());
        if (cells[at]->hasFocus())
            focused = static_cast<int>(at);
    }
    const int next = StepDeclaredCell(declared, focused, forward);
    // A negative index leaves the focus where it is.
    if (next >= 0)
        cells[static_cast<size_t>(next)]->setFocus(Qt::TabFocusReason);
}

} // namespace vexa
