#pragma once
// The module pages of the main window's page control: after its fixed pages,
// one page per module of the application in module-id order. Only the page
// shown has a body; leaving it frees its cells. It keeps the main window's
// current channel in step with the cells and shows a channel on request.

#include "editors/ChannelDlg.h"
#include "model/Identities.h"
#include "tool/controls/ChannelControl.h"
#include "tool/pages/ChannelEditing.h"

#include <QMenu>
#include <QObject>
#include <QPointer>

class QTabWidget;

namespace vexa {

class TApplInfo;
class TModuleTabSheet;

class TModulePageSet : public QObject {
    Q_OBJECT

public:
    // The owner keeps the set no longer than the page control and the
    // application. The pages before firstModulePage are the window's own and stay.
    // Unless ownPageChanges is false the set follows the page control's page
    // changes itself; otherwise its owner calls FreeLeftPage and
    // BuildActivePage in its own page-change steps.
    TModulePageSet(QTabWidget& pageControl, TApplInfo& appl, TChannelId& currentChannelId, int firstModulePage,
                   bool ownPageChanges = true);

    // Frees every module page and makes one per module; the first page becomes active.
    void RebuildPages();
    // Frees every module page (the application is about to change).
    void DropPages();
    // Frees the first module page of the module (the module is about to go).
    // The page control shows another page without the page-change handling.
    void FreePage(TModuleId moduleId);
    // Makes the page at index active without the page-change handling; a
    // module page left loses its body all the same.
    void SelectPageQuietly(int index);
    // The popup menu of every page's block picture, for pages made from now on.
    void SetBlockPopupMenu(QMenu* menu) { blockPopupMenu_ = menu; }
    // The cells' popup menu and the commands whose keys work on a focused cell,
    // for pages made from now on.
    void SetCellPopupMenu(QMenu* menu) { cellPopupMenu_ = menu; }
    void SetCellKeyActions(const QList<QAction*>& actions) { cellKeyActions_ = actions; }
    // A page for a module just added, placed in module-id order among the
    // module pages; the active page stays.
    TModuleTabSheet* InsertPage(TModuleId moduleId);
    // Makes the channel id current and shows its module's page and its cell.
    // False when there is no application or the id is current already.
    bool SelectChannel(TChannelId id);
    // The module page of that module, or null.
    TModuleTabSheet* PageOf(TModuleId moduleId) const;
    TModuleTabSheet* ActivePage() const;
    // Refills the cells of the page shown (after the channels' state changed).
    void FillActivePage();
    // The channel editor, which may refuse to let a channel go (its edit fails
    // its checks): then the selection stays.
    void SetChannelDlg(TChannelDlg* channelDlg);
    // The graph log that the pages' drops ask about.
    void SetGraphLogGuard(const TGraphLogGuard& guard);
    // The module page that had a body and is no longer shown frees it.
    void FreeLeftPage();
    // The module page shown builds its body (its last cell takes the focus once
    // it is on screen); gives the page's last channel, NoChannelId for none.
    TChannelId BuildActivePage();

signals:
    // A drop on a page brought a channel into a cell or took one from it.
    void ChannelAdded(vexa::TChannelControl* cell);
    void ChannelRemoved(vexa::TChannelControl* cell);
    // A double click on a cell's index or name: the channel editor opens.
    void OpenChannelEditor();
    // A click on a cell's value area.
    void ChannelValueClick(vexa::TChannelControl* cell);
    // A drop is about to change channels.
    void StopMeasuringRequested();
    // A page's cell took the focus (its channel id) or gave it up (none).
    void CurrentChannelChanged(vexa::TChannelId id);

private:
    void PageChanged(int index);
    TModuleTabSheet* MakePage(TModuleId moduleId);

    QTabWidget& pageControl_;
    TApplInfo& appl_;
    TChannelId& currentChannelId_;
    int firstModulePage_;
    QPointer<TModuleTabSheet> shown_;
    QPointer<QMenu> blockPopupMenu_;
    QPointer<QMenu> cellPopupMenu_;
    QList<QAction*> cellKeyActions_;
    QPointer<TChannelDlg> channelDlg_;
    TGraphLogGuard graphLogGuard_;
};

} // namespace vexa
