#pragma once
// The page of one module in the main window's page control: a header with the
// module's caption and, while the page is shown, its block diagram: a
// light-yellow picture strip with the channel cells of the chosen view on both
// sides and a tab set of the module type's views above it. The body exists
// only while the page is shown (BuildModulePage / FreeModulePage), so at most
// one view's cells exist at a time. Cells select the current channel, and
// dragging one onto another moves, copies or swaps channels. The header's
// two buttons and the picture's popup menu act on the page's module through the
// main window (PopupModuleId and a posted message).

#include "editors/ChannelDlg.h"
#include "model/ChannelKinds.h"
#include "model/Identities.h"
#include "tool/controls/ChannelControl.h"
#include "tool/pages/ChannelDragData.h"
#include "tool/pages/ChannelEditing.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <array>
#include <vector>

class QAction;
class QLabel;
class QScrollArea;
class QToolButton;

namespace vexa {

class TApplInfo;
class TCanvasPanel;
class TChannel;
class THorzTabSet;
struct TShiftState;

class TModuleTabSheet : public QWidget {
    Q_OBJECT

public:
    static constexpr int MaxCellNumbers = 64;

    // currentChannelId is the main window's current channel, shared by every page.
    TModuleTabSheet(QWidget* parent, TApplInfo& appl, TModuleId moduleId, TChannelId& currentChannelId);

    TModuleId Tag() const { return moduleId_; }
    QString Caption() const { return windowTitle(); }
    QString HeaderText() const;
    TChannelId LastChannelId = NoChannelId;

    void BuildModulePage();
    void FreeModulePage();
    void RebuildModulePage();
    void FreeChannelControls();
    void LayoutChannelControls();
    void FillChannelControls();
    void FocusChannelControl(TChannelId id);

    // The popup menu of the block picture (the system overview's).
    void SetBlockPopupMenu(QMenu* menu) { blockPopupMenu_ = menu; }
    // The cells' popup menu, and the commands whose keys work while a cell of
    // the page has the focus (for bodies built from now on).
    void SetCellPopupMenu(QMenu* menu) { cellPopupMenu_ = menu; }
    void SetCellKeyActions(const QList<QAction*>& actions) { cellKeyActions_ = actions; }
    // The cells of the current view in layout (tab) order.
    std::vector<TChannelControl*> CellsInLayoutOrder() const;
    QToolButton* PropertiesButton() const { return propertiesButton_; }
    QToolButton* RemoveButton() const { return removeButton_; }

    bool HasBody() const { return scrollBox_ != nullptr; }
    THorzTabSet* ViewTabSet() const { return viewTabSet_; }
    TCanvasPanel* BlockPicture() const { return blockPicture_; }
    QScrollArea* ScrollBox() const { return scrollBox_; }
    // The cell of the slot in the current view, or null.
    TChannelControl* Cell(uint8_t kind, uint8_t number) const;
    // The slot a cell of this page stands for, or NoChannelId.
    static TChannelId CellId(const QObject* cell);
    // The channel editor the cells settle with before the selection changes.
    void SetChannelDlg(TChannelDlg* channelDlg) { channelDlg_ = channelDlg; }
    // The graph log a drop that changes the measured channels asks about.
    void SetGraphLogGuard(TGraphLogGuard guard) { graphLogGuard_ = std::move(guard); }

signals:
    // The current channel changed through a cell's focus.
    void CurrentChannelChanged(vexa::TChannelId id);
    // A drop brought a channel into the cell, or took one away from it.
    void ChannelAdded(vexa::TChannelControl* cell);
    void ChannelRemoved(vexa::TChannelControl* cell);
    // A double click on a cell's index or name.
    void OpenChannelEditor();
    // A click on the value area of a cell whose slot holds a channel.
    void ChannelValueClick(vexa::TChannelControl* cell);
    // A drop is about to change channels: measuring must stop first.
    void StopMeasuringRequested();

private:
    void BuildHeader();
    void ViewTabChange();
    void ChannelControlEnter(TChannelControl* cell);
    void ChannelControlExit(TChannelControl* cell);
    void ChannelControlDblClick();
    // True unless a visible channel editor refuses to show the channel.
    bool EditorLetsGo(TChannel* channel);
    bool EditorShows(TChannel* channel);
    void RestoreFocus(TChannelControl* cell);
    // Once the events of a cell's exit have settled, the cell that holds the
    // page's focus is the current one: a focus-in that the editor's question
    // took (its box held the activation, the window got it back later) is made good.
    void FollowFocusedCell();
    void ChannelNameClick(TChannelControl* cell);
    void ChannelNameMouseDown(TChannelControl* cell, Qt::MouseButton button, const TShiftState& shift);
    void ChannelDragOver(TChannelControl* target, QObject* source, bool& accept);
    void DropChannel(TChannelControl* target, QObject* source);
    void PaintBlockPicture();
    void BlockPictureMouseDown();
    void ShowBlockPopup(const QPoint& pos);
    void PropertiesButtonClick();
    void RemoveButtonClick();
    int Scaled(int pixels) const;

    TApplInfo& appl_;
    TModuleId moduleId_;
    TChannelId& currentChannelId_;
    bool scrollFlag_ = true;
    bool freeing_ = false;
    // A double click on a cell was seen; the click that follows opens the editor.
    bool doubleClickFlag_ = false;
    // The next name mouse-down is ignored (a refused exit or the apply question took it).
    bool exitRefusedFlag_ = false;
    // The next name mouse-down first gives the focus to the main window.
    bool refocusFlag_ = false;
    // The focus goes back to the cell whose exit was refused: the visits on the way change nothing.
    QPointer<TChannelControl> restoring_;
    // The editor is asked (its boxes run their own event loops): focus moves meanwhile change nothing.
    bool settling_ = false;
    QPointer<TChannelDlg> channelDlg_;
    TGraphLogGuard graphLogGuard_;

    QLabel* captionLabel_ = nullptr;
    QToolButton* propertiesButton_ = nullptr;
    QToolButton* removeButton_ = nullptr;
    QPointer<QMenu> blockPopupMenu_;
    QPointer<QMenu> cellPopupMenu_;
    QList<QAction*> cellKeyActions_;
    std::vector<QPointer<TChannelControl>> layoutOrder_;
    QScrollArea* scrollBox_ = nullptr;
    QWidget* scrollContent_ = nullptr;
    TCanvasPanel* blockPicture_ = nullptr;
    THorzTabSet* viewTabSet_ = nullptr;
    QWidget* bottomPanel_ = nullptr;
    std::array<std::array<QPointer<TChannelControl>, MaxCellNumbers>, ChannelKindCount> cells_{};
};

} // namespace vexa
