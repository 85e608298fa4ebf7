/*
 * Keeps the module pages of a tab widget in step with the application's modules and with the
 * current channel. Every tab from firstModulePage on is a module page made by MakePage, which
 * wires its signals through to this set and hands it the menus, key actions, channel dialog and
 * graph log guard stored here. Only the page in shown_ holds a built body: on a page change the
 * page left is freed first, then the current one is built. Inserting and freeing pages block the
 * tab widget's signals so no page change runs, while SelectChannel switches pages normally and
 * lets the connected page-change handling build the target.
 */
#include "tool/pages/ModulePageSet.h"

#include "editors/ChannelDlg.h"
#include "model/ApplInfo.h"
#include "model/Module.h"
#include "model/UserInteraction.h"
#include "tool/pages/ModuleTabSheet.h"

#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>

namespace vexa {

TModulePageSet::TModulePageSet(QTabWidget& pageControl, TApplInfo& appl, TChannelId& currentChannelId,
                               int firstModulePage, bool ownPageChanges)
    : pageControl_(pageControl), appl_(appl), currentChannelId_(currentChannelId),
      firstModulePage_(firstModulePage)
{
    // Without this connection the owner must call FreeLeftPage and BuildActivePage itself.
    if (ownPageChanges)
        connect(&pageControl_, &QTabWidget::currentChanged, this, &TModulePageSet::PageChanged);
}

void TModulePageSet::DropPages()
{
    // Switching to page 0 first runs the page-change handling (when connected), which frees the
    // shown module page's body before its tab goes.
    if (pageControl_.currentIndex() >= firstModulePage_)
        pageControl_.setCurrentIndex(0);
    // Always removes the tab at firstModulePage, so the later ones move up into it; the widget is
    // deleted here because removeTab does not delete it.
    while (pageControl_.count() > firstModulePage_) {
        QWidget* page = pageControl_.widget(firstModulePage_);
        pageControl_.removeTab(firstModulePage_);
        delete page;
    }
}

void TModulePageSet::RebuildPages()
{
    DropPages();
    // Pages are added in the order Modules() yields the modules.
    for (const auto& module : appl_.Modules()) {
        TModuleTabSheet* page = MakePage(module->GetId());
        pageControl_.addTab(page, page->Caption());
    }
}

TModuleTabSheet* TModulePageSet::MakePage(TModuleId moduleId)
{
    auto* page = new TModuleTabSheet(&pageControl_, appl_, moduleId, currentChannelId_);
    // The tab text follows the page's window title; the lookup skips a page that is no longer a
    // tab.
    connect(page, &QWidget::windowTitleChanged, this, [this, page](const QString& title) {
        const int at = pageControl_.indexOf(page);
        if (at >= 0)
            pageControl_.setTabText(at, title);
    });
    connect(page, &TModuleTabSheet::ChannelAdded, this, &TModulePageSet::ChannelAdded);
    connect(page, &TModuleTabSheet::ChannelRemoved, this, &TModulePageSet::ChannelRemoved);
    connect(page, &TModuleTabSheet::ChannelValueClick, this, &TModulePageSet::ChannelValueClick);
    connect(page, &TModuleTabSheet::StopMeasuringRequested, this, &TModulePageSet::StopMeasuringRequested);
    // Menus and key actions are handed over only at creation, so changing them later reaches new
    // pages only; the channel dialog and guard setters also update the existing pages.
    page->SetBlockPopupMenu(blockPopupMenu_);
    page->SetCellPopupMenu(cellPopupMenu_);
    page->SetCellKeyActions(cellKeyActions_);
    connect(page, &TModuleTabSheet::OpenChannelEditor, this, &TModulePageSet::OpenChannelEditor);
    connect(page, &TModuleTabSheet::CurrentChannelChanged, this, &TModulePageSet::CurrentChannelChanged);
    page->SetChannelDlg(channelDlg_);
    page->SetGraphLogGuard(graphLogGuard_);
    return page;
}

TModuleTabSheet* TModulePageSet::InsertPage(TModuleId moduleId)
{
    // Stops at the first module page with a larger module id; other widgets are passed over, and
    // an equal id goes after the existing page.
    int at = firstModulePage_;
    while (at < pageControl_.count()) {
        const auto* page = qobject_cast<TModuleTabSheet*>(pageControl_.widget(at));
        if (page && page->Tag() > moduleId)
            break;
        ++at;
    }
    TModuleTabSheet* page = MakePage(moduleId);
    // The page shown stays shown: no page change runs.
    QWidget* shown = pageControl_.currentWidget();
    {
        // With signals blocked the insert runs no page change, and setCurrentWidget puts back the
        // previously shown page in case the insert made the new one current.
        const QSignalBlocker quiet(&pageControl_);
        pageControl_.insertTab(at, page, page->Caption());
        pageControl_.setCurrentWidget(shown);
    }
    return page;
}

void TModulePageSet::FreePage(TModuleId moduleId)
{
    TModuleTabSheet* page = PageOf(moduleId);
    if (!page)
        return;
    // Its cells go first, as when the page is left.
    page->FreeModulePage();
    // Removing the current tab lets the tab widget pick another page without PageChanged; shown_,
    // a QPointer, turns null once the page is deleted.
    const QSignalBlocker quiet(&pageControl_);
    pageControl_.removeTab(pageControl_.indexOf(page));
    delete page;
}

void TModulePageSet::SelectPageQuietly(int index)
{
    if (index < 0 || index >= pageControl_.count())
        return;
    // The blocked signal will not run FreeLeftPage, so the page left loses its body here;
    // reselecting the shown page keeps its body, though shown_ is cleared either way.
    if (shown_ && shown_ != pageControl_.widget(index))
        shown_->FreeModulePage();
    shown_ = nullptr;
    const QSignalBlocker quiet(&pageControl_);
    pageControl_.setCurrentIndex(index);
}

TModuleTabSheet* TModulePageSet::PageOf(TModuleId moduleId) const
{
    // A linear search from firstModulePage; with duplicate ids the first page wins.
    for (int index = firstModulePage_; index < pageControl_.count(); ++index)
        if (auto* page = qobject_cast<TModuleTabSheet*>(pageControl_.widget(index)); page && page->Tag() == moduleId)
            return page;
    return nullptr;
}

TModuleTabSheet* TModulePageSet::ActivePage() const
{
    return qobject_cast<TModuleTabSheet*>(pageControl_.currentWidget());
}

void TModulePageSet::FillActivePage()
{
    // A page without a built body has no cells to fill.
    if (TModuleTabSheet* page = ActivePage(); page && page->HasBody())
        page->FillChannelControls();
}

void TModulePageSet::SetChannelDlg(TChannelDlg* channelDlg)
{
    channelDlg_ = channelDlg;
    for (int index = firstModulePage_; index < pageControl_.count(); ++index)
        if (auto* page = qobject_cast<TModuleTabSheet*>(pageControl_.widget(index)))
            page->SetChannelDlg(channelDlg);
}

void TModulePageSet::SetGraphLogGuard(const TGraphLogGuard& guard)
{
    graphLogGuard_ = guard;
    for (int index = firstModulePage_; index < pageControl_.count(); ++index)
        if (auto* page = qobject_cast<TModuleTabSheet*>(pageControl_.widget(index)))
            page->SetGraphLogGuard(guard);
}

void TModulePageSet::PageChanged(int)
{
    // Freeing before building means the old and the new page never both hold a body.
    FreeLeftPage();
    BuildActivePage();
}

void TModulePageSet::FreeLeftPage()
{
    // Only the page shown keeps a body.
    if (shown_ && shown_ != pageControl_.currentWidget())
        shown_->FreeModulePage();
    // shown_ is kept only while it is still the current page, so a repeated call on the same page
    // leaves its body alone.
    if (shown_ != pageControl_.currentWidget())
        shown_ = nullptr;
}

TChannelId TModulePageSet::BuildActivePage()
{
    // A non-module current page makes shown_ null and gives NoChannelId.
    shown_ = ActivePage();
    if (!shown_)
        return NoChannelId;
    shown_->BuildModulePage();
    // Once the page is on screen, its last cell takes the focus again.
    QTimer::singleShot(0, shown_, [page = shown_] {
        if (page && page->HasBody() && page->LastChannelId != NoChannelId)
            page->FocusChannelControl(page->LastChannelId);
    });
    return shown_->LastChannelId;
}

bool TModulePageSet::SelectChannel(TChannelId id)
{
    // Selecting the current id again changes nothing and gives false.
    if (appl_.IsEmpty() || id == currentChannelId_)
        return false;
    BusyScope busy;
    // A visible channel editor that refuses to let its channel go keeps the selection, and nothing
    // has changed yet.
    if (channelDlg_ && channelDlg_->isVisible() && !channelDlg_->ShowChannel(appl_.FindChannel(id), true))
        return false;
    // The id becomes current even for NoChannelId or a channel whose module or page is missing;
    // those cases give true without switching pages.
    currentChannelId_ = id;
    const TModuleId moduleId = ChannelIdModuleId(id);
    if (id == NoChannelId || !appl_.FindModule(moduleId))
        return true;
    TModuleTabSheet* page = PageOf(moduleId);
    if (!page)
        return true;
    page->LastChannelId = id;
    // Switching runs the page-change handling, which builds the page and, once it is shown,
    // focuses LastChannelId, set just above.
    if (pageControl_.currentWidget() != page)
        pageControl_.setCurrentWidget(page);
    // Focuses at once only when the page is the current one, as it is after a successful switch or
    // when it was current already.
    if (ActivePage() == page)
        page->FocusChannelControl(id);
    return true;
}

} // namespace vexa
