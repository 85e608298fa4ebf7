// The main window's keys and page changes: the key preview's commands, the
// steps of a page change and the window's activation and first showing.

#include "tool/MainWindow.h"

#include "tool/graph/GraphPage.h"

#include "desktop/KeyPressDrop.h"
#include "model/ApplInfo.h"
#include "tool/MainWindowKeyFilter.h"
#include "tool/pages/ModuleTabSheet.h"
#include "tool/pages/OverviewLayout.h"
#include "tool/pages/SystemOverview.h"
#include "tool/ToolMessages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

namespace vexa {

// pageControl_ is used here directly. The hooks reach modulePages_ and graphPage_ only when they
// are called, so those objects must exist before any page change or key arrives.
void TMainWindow::CreatePageSwitch()
{
    // The page control's own Ctrl+Tab and Ctrl+Shift+Tab are off: the window's
    // keys step the pages, once.
    DropKeyPresses(pageControl_, [](const QKeyEvent& key) {
        // The key preview still receives these keys and posts WM_NEXTPAGE; only the tab widget's
        // own switching is removed, so the pages do not step twice.
        return (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) &&
               key.modifiers().testFlag(Qt::ControlModifier);
    });
    // The filter is parented to the window, so it is freed with the window and takes itself off
    // the application then.
    keyFilter_ = new TMainWindowKeyFilter(this);

    // pageSwitch_ drives the steps of a page change through these callbacks. Each callback uses
    // the window's members at the moment it is called.
    TPageSwitchHooks& hooks = pageSwitch_.Hooks;
    hooks.stopMeasuring = [this] { StopMeasuring(); };
    hooks.freeLeftModulePage = [this] { modulePages_->FreeLeftPage(); };
    hooks.rebuildOverview = [this] { RebuildOverview(); };
    hooks.buildModulePage = [this] { return modulePages_->BuildActivePage(); };
    // The jump to the channel is posted, so it runs from the event loop after the current page
    // change has finished.
    hooks.postGotoChannel = [this](TChannelId id) { PostToolMessage(this, WM_GOTOCHANNEL, 0, id); };
    hooks.fillGraphChannels = [this] { graphPage_->FillGraphChannels(); };
    hooks.layoutGraph = [this] { graphPage_->LayoutGraph(); };
    hooks.drawGraph = [this] { graphPage_->DrawGraph(); };
    // Ctrl(+Shift)+F11/F12 move the graph's cursors.
    KeyHooks.moveLeftCursor = [this](int delta) { MoveLeftCursor(delta); };
    KeyHooks.moveRightCursor = [this](int delta) { MoveRightCursor(delta); };
    // The focus is checked at key time, so Ctrl+F11 and Ctrl+F12 act on whichever cursor button
    // holds the focus at that moment.
    KeyHooks.focusedCursor = [this] {
        const QWidget* focused = QApplication::focusWidget();
        if (focused && focused == graphPage_->LeftCursorButton())
            return TFocusedCursor::Left;
        if (focused && focused == graphPage_->RightCursorButton())
            return TFocusedCursor::Right;
        return TFocusedCursor::None;
    };
    // This seeds shownPage_, so the first PageChanged reports the correct page that was left.
    shownPage_ = pageControl_->currentWidget();
    connect(pageControl_, &QTabWidget::currentChanged, this, &TMainWindow::PageChanged);
}

TShownPage TMainWindow::PageKindOf(const QWidget* page) const
{
    if (page == tsGraph_)
        return TShownPage::Graph;
    // Any widget that is neither the graph page nor a module tab sheet, including null, counts as
    // Overview.
    if (page && page != tsOverview_ && qobject_cast<const TModuleTabSheet*>(page))
        return TShownPage::Module;
    return TShownPage::Overview;
}

TShownPage TMainWindow::ShownPage() const { return PageKindOf(pageControl_->currentWidget()); }

// The index is not used; pages are compared by widget.
void TMainWindow::PageChanged(int)
{
    // The page control has no event before a change: the page left is the
    // one shown before.
    pageSwitch_.Changing(PageKindOf(shownPage_));
    // This must happen between the two calls: Changing receives the old page's kind, and Changed
    // receives the new one.
    shownPage_ = pageControl_->currentWidget();
    pageSwitch_.Changed(ShownPage());
}

TKeyContext TMainWindow::KeyContext() const
{
    TKeyContext context;
    context.page = ShownPage();
    context.currentChannel = currentChannelId_;
    // When the hook is unset, no cursor is taken as focused.
    context.cursor = KeyHooks.focusedCursor ? KeyHooks.focusedCursor() : TFocusedCursor::None;
    return context;
}

void TMainWindow::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const TKeyAction action = MainWindowKeyAction(key, modifiers, KeyContext());
    // A cursor hook may be unset; a missing hook is skipped, and the other cursor still moves.
    auto move = [](const std::function<void(int)>& cursor, int delta) {
        if (cursor)
            cursor(delta);
    };
    switch (action.command) {
    case TKeyCommand::None:
        break;
    case TKeyCommand::ShowChannelEditor:
        if (KeyHooks.showChannelEditor)
            KeyHooks.showChannelEditor();
        break;
    case TKeyCommand::StopMeasuring:
        StopMeasuring();
        break;
    case TKeyCommand::ScrollUp:
        ScrollShownPage(-1);
        break;
    case TKeyCommand::ScrollDown:
        ScrollShownPage(1);
        break;
    case TKeyCommand::NextPage:
        // The page step is posted, so it runs through the WM_NEXTPAGE handler after this key's
        // delivery has returned.
        PostToolMessage(this, WM_NEXTPAGE, 1);
        break;
    case TKeyCommand::PreviousPage:
        PostToolMessage(this, WM_NEXTPAGE, 0);
        break;
    case TKeyCommand::MoveLeftThenRight:
        move(KeyHooks.moveLeftCursor, action.delta);
        move(KeyHooks.moveRightCursor, action.delta);
        break;
    case TKeyCommand::MoveRightThenLeft:
        move(KeyHooks.moveRightCursor, action.delta);
        move(KeyHooks.moveLeftCursor, action.delta);
        break;
    case TKeyCommand::MoveLeftCursor:
        move(KeyHooks.moveLeftCursor, action.delta);
        break;
    case TKeyCommand::MoveRightCursor:
        move(KeyHooks.moveRightCursor, action.delta);
        break;
    case TKeyCommand::GotoChannel:
        PostToolMessage(this, WM_GOTOCHANNEL, 0, action.channel);
        break;
    }
    // CtrlHeld is only set here. It is cleared by a key release without Ctrl or when the window
    // loses activation.
    if (action.ctrlHeld)
        CtrlHeld = true;
}

void TMainWindow::FormKeyUp(int, Qt::KeyboardModifiers modifiers)
{
    // Any release whose modifiers no longer include Ctrl clears the flag; a release while Ctrl is
    // still held keeps it.
    if (!modifiers.testFlag(Qt::ControlModifier))
        CtrlHeld = false;
}

void TMainWindow::ScrollShownPage(int direction)
{
    // The graph page has no scroll box, and a module page has one only once its body is built.
    QScrollArea* box = nullptr;
    if (ShownPage() == TShownPage::Overview)
        box = scOverview_;
    else if (TModuleTabSheet* page = modulePages_->ActivePage(); page && page->HasBody())
        box = page->ScrollBox();
    if (!box)
        return;
    QScrollBar* bar = box->verticalScrollBar();
    // Example: a box 415 pixels high scrolls 400 pixels per step. QScrollBar clamps the value to
    // its range.
    bar->setValue(bar->value() + direction * (box->height() - 15));
}

void TMainWindow::LayoutOverviewRows()
{
    // The row width is derived from the window's width, and only while the overview is shown.
    if (ShownPage() == TShownPage::Overview)
        scOverview_->SetRowWidth(OverviewRowWidth(width()));
}

void TMainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Shows from the window system, such as a restore from minimised, keep the page the user was
    // on; only the program's own show resets it.
    if (event->spontaneous())
        return;
    // The page control has the focus and shows the system overview.
    pageControl_->setFocus();
    // When another page was current, this change runs PageChanged with its page-switch steps.
    pageControl_->setCurrentWidget(tsOverview_);
}

void TMainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow()) {
        // The tool windows share the main window's activation: only the main
        // window itself being active makes it the tool window activated last.
        if (QApplication::activeWindow() == this)
            ActiveToolWindow = 0;
    } else {
        // The key-up of Ctrl goes to another window now: Ctrl must not stick.
        CtrlHeld = false;
    }
}

} // namespace vexa
