/*
 * Builds and runs the page of one module: the constructor makes only the header, BuildModulePage
 * adds the scrollable body once, and FreeModulePage deletes it again. LayoutChannelControls asks
 * LayoutModulePage where the selected view's captions and cells go, creates them, and
 * FillChannelControls then shows each slot's channel. Focus moves on the cells set the current
 * channel id shared with the main window. The flags freeing_, restoring_ and settling_ keep
 * teardown, refused exits and the channel editor's own boxes from changing that id. A drop between
 * cells goes through the model's DropChannel, then the cells are refilled and signals are sent.
 */
#include "tool/pages/ModuleTabSheet.h"

#include "tool/pages/PageKeysToWindow.h"

#include "desktop/LocaleDecimalSeparator.h"
#include "editors/ChannelDlg.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/MaxChannels.h"
#include "model/Module.h"
#include "model/ModulePages.h"
#include "model/UserInteraction.h"
#include "desktop/CanvasPanel.h"
#include "tool/controls/ChannelCellContent.h"
#include "tool/controls/ChannelControl.h"
#include "tool/controls/HorzTabSet.h"
#include "tool/pages/ChannelDrop.h"
#include "tool/pages/HeaderGlyphs.h"
#include "tool/pages/ModulePageLayout.h"
#include "tool/pages/PopupModuleId.h"
#include "tool/ToolMessages.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vexa {

namespace {

// The sunken line takes the header's bottom 5 pixels, so the caption gets 31 - 5 = 26 pixels of
// height.
constexpr int HeaderHeight = 31;
constexpr int HeaderLineHeight = 5;
constexpr int BottomPanelHeight = 10;
// The index boxes lie on the picture's edges, this deep inside it.
constexpr int IndexDepth = 40;
// Group captions start 5 pixels from the picture's left edge, and right-column captions end 6
// pixels short of its right edge.
constexpr int LabelLeft = 5;
constexpr int LabelRightGap = 6;
// The least room between a left and a right group caption on one row.
constexpr int CaptionGap = 8;

// Gives the caption at most width pixels: the text is cut with an ellipsis
// and the whole caption becomes its hint.
void FitCaption(QLabel* label, int width)
{
    // A caption that already fits keeps its text and gets no hint; the caller must have sized the
    // label (adjustSize) so that width() reflects its text.
    if (label->width() <= width)
        return;
    const QString whole = label->text();
    // Measuring with TextShowMnemonic treats an '&' as a mnemonic marker rather than as a drawn
    // character, and the hint drops the ampersands.
    label->setText(label->fontMetrics().elidedText(whole, Qt::ElideRight, width, Qt::TextShowMnemonic));
    label->setToolTip(QString(whole).remove(QLatin1Char('&')));
    label->adjustSize();
}
constexpr int HeaderButtonSize = 25;
// The properties button stands first in the header, the remove button right of it.
constexpr int PropertiesButtonLeft = 1;
// 1 + 25 = 26, so the remove button touches the right edge of the properties button.
constexpr int RemoveButtonLeft = PropertiesButtonLeft + HeaderButtonSize;
const QColor PictureColour(0xFF, 0xFF, 0x80);
// Name of the dynamic property that carries each cell's channel id; CellId reads it back in every
// handler.
const char* const TagProperty = "channelId";

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// A module with no name in the given language is shown by its designation.
QString ModuleCaption(const TModule& module, uint8_t language)
{
    const std::string name = module.GetNameFor(language);
    return Text(name.empty() ? module.GetDesignation() : name);
}

} // namespace

// Only the header is built here; the body waits for BuildModulePage. currentChannelId is held by
// reference, so it must outlive the sheet.
TModuleTabSheet::TModuleTabSheet(QWidget* parent, TApplInfo& appl, TModuleId moduleId, TChannelId& currentChannelId)
    : QWidget(parent), appl_(appl), moduleId_(moduleId), currentChannelId_(currentChannelId)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildHeader();
    if (const TModule* module = appl_.FindModule(moduleId_))
        setWindowTitle(ModuleCaption(*module, appl_.GetDefaultLanguage()));
}

// Scales from 96 DPI with integer division: at 144 DPI, Scaled(200) = 200 * 144 / 96 = 300.
int TModuleTabSheet::Scaled(int pixels) const
{
    return pixels * logicalDpiX() / 96;
}

// Requires the QVBoxLayout made in the constructor; the header is added first and so stays above
// the scroll box added later.
void TModuleTabSheet::BuildHeader()
{
    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("headerPanel"));
    header->setFixedHeight(HeaderHeight);
    auto* line = new QFrame(header);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // The line has a fixed 5000-pixel width instead of following the header's resizes.
    line->setGeometry(0, HeaderHeight - HeaderLineHeight, 5000, HeaderLineHeight);
    propertiesButton_ = new QToolButton(header);
    propertiesButton_->setObjectName(QStringLiteral("propertiesButton"));
    propertiesButton_->setAutoRaise(true);
    propertiesButton_->setIcon(PropertiesGlyph());
    propertiesButton_->setToolTip(QStringLiteral("Module properties"));
    propertiesButton_->setGeometry(PropertiesButtonLeft, 1, HeaderButtonSize, HeaderButtonSize);
    connect(propertiesButton_, &QToolButton::clicked, this, &TModuleTabSheet::PropertiesButtonClick);
    removeButton_ = new QToolButton(header);
    removeButton_->setObjectName(QStringLiteral("removeButton"));
    removeButton_->setAutoRaise(true);
    removeButton_->setIcon(TrashGlyph());
    removeButton_->setToolTip(QStringLiteral("Remove module"));
    removeButton_->setGeometry(RemoveButtonLeft, 1, HeaderButtonSize, HeaderButtonSize);
    connect(removeButton_, &QToolButton::clicked, this, &TModuleTabSheet::RemoveButtonClick);
    captionLabel_ = new QLabel(header);
    captionLabel_->setObjectName(QStringLiteral("captionLabel"));
    QFont bold = captionLabel_->font();
    bold.setBold(true);
    captionLabel_->setFont(bold);
    captionLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The caption starts at Scaled(200), the same left edge as the block picture in the body.
    captionLabel_->setGeometry(Scaled(200), 0, 5000, HeaderHeight - HeaderLineHeight);
    if (const TModule* module = appl_.FindModule(moduleId_))
        captionLabel_->setText(Text(module->GetFullCaptionFor(appl_.GetDefaultLanguage())));
    static_cast<QVBoxLayout*>(layout())->addWidget(header);
}

QString TModuleTabSheet::HeaderText() const
{
    return captionLabel_->text();
}

// Gives NoChannelId for a null object or one without the property, so any QObject can be passed
// safely.
TChannelId TModuleTabSheet::CellId(const QObject* cell)
{
    const QVariant id = cell ? cell->property(TagProperty) : QVariant();
    return id.isValid() ? id.toInt() : NoChannelId;
}

std::vector<TChannelControl*> TModuleTabSheet::CellsInLayoutOrder() const
{
    std::vector<TChannelControl*> cells;
    // Entries whose cell has already been deleted are null through QPointer and are skipped.
    for (const QPointer<TChannelControl>& cell : layoutOrder_)
        if (cell)
            cells.push_back(cell.data());
    return cells;
}

TChannelControl* TModuleTabSheet::Cell(uint8_t kind, uint8_t number) const
{
    // Out-of-range kinds or numbers give null instead of reading past the arrays.
    if (kind >= ChannelKindCount || number >= MaxCellNumbers)
        return nullptr;
    return cells_[kind][number].data();
}

void TModuleTabSheet::BuildModulePage()
{
    // A second call while the body exists does nothing. Updates are off until the end, so the
    // half-built body is never painted.
    if (scrollBox_)
        return;
    setUpdatesEnabled(false);
    scrollBox_ = new QScrollArea(this);
    scrollBox_->setObjectName(QStringLiteral("scrollBox"));
    scrollBox_->setFrameShape(QFrame::NoFrame);
    scrollBox_->horizontalScrollBar()->setSingleStep(5);
    scrollBox_->verticalScrollBar()->setSingleStep(150);
    LeavePageKeysToTheWindow(scrollBox_);
    // Created without a parent: setWidget gives it to the scroll area, so deleting scrollBox_ also
    // frees the content and everything in it.
    scrollContent_ = new QWidget;
    // The cells' commands answer their keys while a cell has the focus.
    scrollContent_->addActions(cellKeyActions_);
    scrollBox_->setWidget(scrollContent_);
    static_cast<QVBoxLayout*>(layout())->addWidget(scrollBox_, 1);

    blockPicture_ = new TCanvasPanel(scrollContent_);
    blockPicture_->setObjectName(QStringLiteral("blockPicture"));
    blockPicture_->SetBevelOuter(bvNone);
    blockPicture_->SetBorderStyle(bsSingle);
    blockPicture_->SetColor(PictureColour);
    // The height of 1000 lasts only until LayoutChannelControls resizes the picture to the
    // layout's PictureHeight.
    blockPicture_->setGeometry(Scaled(200), Scaled(24), Scaled(200), 1000);
    blockPicture_->SetOnPaint([this](QObject*) { PaintBlockPicture(); });
    // A mouse-down records this module in PopupModuleId before the context menu opens, so the
    // menu's commands act on it.
    blockPicture_->SetOnMouseDown(
        [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { BlockPictureMouseDown(); });
    blockPicture_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(blockPicture_, &QWidget::customContextMenuRequested, this, &TModuleTabSheet::ShowBlockPopup);

    viewTabSet_ = new THorzTabSet(scrollContent_);
    viewTabSet_->setObjectName(QStringLiteral("viewTabSet"));
    viewTabSet_->setFont(font());
    viewTabSet_->SetCtl3D(false);
    viewTabSet_->SetDitherBackground(false);
    viewTabSet_->SetSelectedColor(PictureColour);
    // Same left edge and width as the picture, and 1 pixel taller than the picture's top, so the
    // tabs overlap its top border by one pixel.
    viewTabSet_->setGeometry(blockPicture_->x(), 0, blockPicture_->width(), blockPicture_->y() + 1);
    const uint8_t moduleType = ModuleIdType(moduleId_);
    QStringList captions;
    for (const std::string& caption : ModulePageViewCaptions(moduleType))
        captions << Text(caption);
    viewTabSet_->SetTabs(captions);
    // A type without views gets no selected tab. Otherwise ModulePageStartView picks the tab from
    // the module type and LastChannelId.
    if (!captions.isEmpty())
        viewTabSet_->SetTabIndex(ModulePageStartView(moduleType, LastChannelId));
    viewTabSet_->SetOnChange([this](QObject*) { ViewTabChange(); });

    bottomPanel_ = new QWidget(scrollContent_);
    bottomPanel_->setObjectName(QStringLiteral("bottomPanel"));

    // Runs last because it needs scrollContent_, blockPicture_, viewTabSet_ and bottomPanel_ to
    // exist already.
    LayoutChannelControls();
    // Built while the page is shown: the body shows with it.
    scrollBox_->show();
    setUpdatesEnabled(true);
}

void TModuleTabSheet::FreeModulePage()
{
    // The cells go first, while freeing_ silences their focus events. Deleting the scroll box then
    // frees the rest, and the pointers are nulled so HasBody turns false and BuildModulePage can
    // build again.
    FreeChannelControls();
    delete scrollBox_;
    scrollBox_ = nullptr;
    scrollContent_ = nullptr;
    blockPicture_ = nullptr;
    viewTabSet_ = nullptr;
    bottomPanel_ = nullptr;
}

void TModuleTabSheet::ViewTabChange()
{
    RebuildModulePage();
}

void TModuleTabSheet::RebuildModulePage()
{
    // Replaces the cells and captions with those of the now selected tab, without repainting in
    // between.
    setUpdatesEnabled(false);
    FreeChannelControls();
    LayoutChannelControls();
    setUpdatesEnabled(true);
}

void TModuleTabSheet::FreeChannelControls()
{
    if (!scrollContent_)
        return;
    // The picture's direct QLabel children are the group captions from LayoutChannelControls.
    for (QLabel* label : blockPicture_->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        delete label;
    // The focus leaves a freed cell for the next one, which is about to go too:
    // such a visit makes no channel current.
    freeing_ = true;
    // Deleting a focused cell passes the focus to another cell that is about to go too; freeing_
    // makes ChannelControlEnter ignore such visits.
    for (auto& row : cells_)
        for (QPointer<TChannelControl>& cell : row) {
            delete cell.data();
            cell = nullptr;
        }
    layoutOrder_.clear();
    freeing_ = false;
}

void TModuleTabSheet::LayoutChannelControls()
{
    if (!scrollContent_)
        return;
    const uint8_t moduleType = ModuleIdType(moduleId_);
    const uint8_t moduleNumber = ModuleIdNumber(moduleId_);
    // A temporary control measures the cell height that LayoutModulePage spaces the slots by.
    const int cellHeight = TChannelControl().sizeHint().height();
    const TModulePageLayout layout =
        LayoutModulePage(moduleType, moduleNumber, viewTabSet_->TabIndex(), cellHeight);
    const int pictureLeft = blockPicture_->x();
    const int pictureTop = blockPicture_->y();
    const int pictureWidth = blockPicture_->width();

    std::vector<QLabel*> labels;
    for (const TModulePageGroup& group : layout.Groups) {
        auto* label = new QLabel(Text(group.Caption), blockPicture_);
        label->adjustSize();
        // For a right caption 60 pixels wide on a 200-pixel picture: 200 - 60 - 6 = 134.
        const int left = group.Column == pcLeft ? LabelLeft : pictureWidth - label->width() - LabelRightGap;
        label->move(left, group.LabelTop);
        label->show();
        labels.push_back(label);
    }
    // A left and a right caption on one row share the picture's width.
    const int room = pictureWidth - LabelLeft - LabelRightGap - CaptionGap;
    // Each right caption is paired with every left caption whose rectangle, widened by CaptionGap,
    // touches it.
    for (size_t r = 0; r < labels.size(); ++r) {
        if (layout.Groups[r].Column != pcRight)
            continue;
        for (size_t l = 0; l < labels.size(); ++l) {
            QLabel* left = labels[l];
            QLabel* right = labels[r];
            if (layout.Groups[l].Column != pcLeft ||
                !left->geometry().adjusted(0, 0, CaptionGap, 0).intersects(right->geometry()))
                continue;
            // A caption that needs no more than half of the room keeps its width. Otherwise the
            // left one gets what the right leaves, or half. With room 181 and widths 120 and 100,
            // the left is cut to 90 and the right to 181 - 90 = 91.
            const int leftWidth = left->width() <= room / 2 ? left->width()
                                  : right->width() <= room / 2 ? room - right->width()
                                                              : room / 2;
            FitCaption(left, leftWidth);
            // The right caption gets what the left caption actually uses after eliding, which may
            // be less than its limit.
            FitCaption(right, room - left->width());
            // Keeps a shortened right caption flush with the right edge.
            right->move(pictureWidth - right->width() - LabelRightGap, right->y());
        }
    }
    // Starts from the picture and the tab set and grows with each cell, to size the scroll
    // content.
    QRect extent = blockPicture_->geometry().united(viewTabSet_->geometry());
    for (const TModulePageCell& slot : layout.Cells) {
        auto* cell = new TChannelControl(scrollContent_);
        cells_[slot.Kind][slot.Number] = cell;
        layoutOrder_.emplace_back(cell);
        cell->SetPopupMenu(cellPopupMenu_);
        // The slot's id travels with the cell, so every handler recovers it through CellId.
        cell->setProperty(TagProperty, slot.Id);
        cell->SetSide(slot.Column == pcRight ? taRightJustify : taLeftJustify);
        cell->ShowSlot(ChannelCellSlot(slot.Kind, moduleType, moduleNumber, slot.Number));
        cell->SetIndexName(Text(slot.IndexName));
        cell->resize(cell->sizeHint());
        // Index boxes reach IndexDepth into the picture. With the picture at x 200 and 200 wide,
        // right cells start at 360 and left cells end at 240.
        if (slot.Column == pcRight)
            cell->move(pictureLeft + pictureWidth - IndexDepth, pictureTop + slot.Top);
        else {
            cell->move(cell->x(), pictureTop + slot.Top);
            cell->SetRight(pictureLeft + IndexDepth);
        }
        // A caption's mnemonic focuses the first cell of its group; slot.Group must index labels.
        if (labels[slot.Group]->buddy() == nullptr)
            labels[slot.Group]->setBuddy(cell);
        connect(cell, &TChannelControl::OnEnter, this, &TModuleTabSheet::ChannelControlEnter);
        connect(cell, &TChannelControl::OnExit, this, &TModuleTabSheet::ChannelControlExit);
        connect(cell, &TChannelControl::OnNameClick, this, &TModuleTabSheet::ChannelNameClick);
        connect(cell, &TChannelControl::OnDblClick, this, &TModuleTabSheet::ChannelControlDblClick);
        connect(cell, &TChannelControl::OnValueClick, this, [this](TChannelControl* sender) {
            // Clicks on an empty slot's value area send nothing.
            if (appl_.FindChannel(CellId(sender)))
                emit ChannelValueClick(sender);
        });
        connect(cell, &TChannelControl::OnNameMouseDown, this,
                [this](TChannelControl* sender, Qt::MouseButton button, TShiftState shift, int, int) {
                    ChannelNameMouseDown(sender, button, shift);
                });
        // Direct, so the lambda runs inside the emit and accept is written before the cell reads
        // it.
        connect(
            cell, &TChannelControl::OnDragOver, this,
            [this](TChannelControl* target, QObject* source, int, int, TDragState, bool& accept) {
                ChannelDragOver(target, source, accept);
            },
            Qt::DirectConnection);
        connect(cell, &TChannelControl::OnDragDrop, this,
                [this](TChannelControl* target, QObject* source, int, int) { DropChannel(target, source); });
        cell->show();
        extent = extent.united(cell->geometry());
    }
    // lower() keeps the picture behind the cells that overlap its edges.
    blockPicture_->resize(pictureWidth, layout.PictureHeight);
    blockPicture_->lower();
    extent = extent.united(blockPicture_->geometry());
    // QRect's bottom() and right() are inclusive, hence the +1. The 10-pixel panel leaves a margin
    // below the lowest part.
    bottomPanel_->setGeometry(0, extent.bottom() + 1, extent.right() + 1, BottomPanelHeight);
    scrollContent_->resize(extent.right() + 1, extent.bottom() + 1 + BottomPanelHeight);
    FillChannelControls();
}

void TModuleTabSheet::FillChannelControls()
{
    BusyScope busy;
    const TModule* module = appl_.FindModule(moduleId_);
    // Without the module, the titles show error texts and the cells keep their old content.
    if (!module) {
        setWindowTitle(QStringLiteral("!"));
        captionLabel_->setText(QStringLiteral("E R R O R !"));
        return;
    }
    setWindowTitle(ModuleCaption(*module, appl_.GetDefaultLanguage()));
    captionLabel_->setText(Text(module->GetFullCaptionFor(appl_.GetDefaultLanguage())));
    for (auto& row : cells_)
        for (const QPointer<TChannelControl>& cell : row) {
            if (!cell)
                continue;
            const TChannelId id = CellId(cell);
            const TChannel* channel = appl_.FindChannel(id);
            // An empty slot passes a null channel to ChannelCellContent.
            cell->ShowContent(ChannelCellContent(channel, LocaleDecimalSeparator()));
            // After a name click has cleared scrollFlag_, the next fill does not scroll to the
            // current cell; it rearms the flag, so later fills do.
            if (channel && id == currentChannelId_) {
                if (scrollFlag_ && scrollBox_)
                    scrollBox_->ensureWidgetVisible(cell);
                scrollFlag_ = true;
            }
        }
}

void TModuleTabSheet::FocusChannelControl(TChannelId id)
{
    // Ignores ids of other modules and pages without a body.
    if (!scrollContent_ || ChannelIdModuleId(id) != moduleId_)
        return;
    const uint8_t kind = ChannelIdKind(id);
    const uint8_t moduleType = ModuleIdType(moduleId_);
    if (kind >= ChannelKindCount)
        return;
    const int tab = viewTabSet_->TabIndex();
    // tab < 0 means no tab is selected. If the current view lacks the kind, the first view that
    // has it is selected before the cell is looked up.
    if (tab < 0 || !InKindSet(ModulePageKinds[moduleType][static_cast<size_t>(tab)], kind)) {
        const int view = ModulePageViewOfKind(moduleType, kind);
        if (view < 0)
            return;
        viewTabSet_->SetTabIndex(view);
    }
    if (TChannelControl* cell = Cell(kind, ChannelIdNumber(id)); cell && !cell->hasFocus())
        cell->setFocus(Qt::OtherFocusReason);
}

bool TModuleTabSheet::EditorShows(TChannel* channel)
{
    // The editor's boxes run their own event loops, and focus moves meanwhile must change nothing.
    settling_ = true;
    const bool shown = channelDlg_->ShowChannel(channel, true);
    settling_ = false;
    return shown;
}

bool TModuleTabSheet::EditorLetsGo(TChannel* channel)
{
    // Asks only a visible editor; without one, or with it hidden, the selection may always change.
    return !channelDlg_ || !channelDlg_->isVisible() || EditorShows(channel);
}

void TModuleTabSheet::RestoreFocus(TChannelControl* cell)
{
    // restoring_ stays set until the queued call runs, so the exits and enters on the way back are
    // ignored.
    restoring_ = cell;
    QTimer::singleShot(0, this, [this, guard = QPointer<TChannelControl>(cell)] {
        // The cell may have been deleted (the QPointer is null) or may already have the focus;
        // restoring_ is cleared on every path.
        if (!guard || guard->hasFocus()) {
            restoring_ = nullptr;
            return;
        }
        guard->setFocus(Qt::OtherFocusReason);
        restoring_ = nullptr;
    });
}

void TModuleTabSheet::FollowFocusedCell()
{
    // Deferred until the exit's events have run, so the focus widget is the cell the user went to.
    QTimer::singleShot(0, this, [this] {
        auto* cell = qobject_cast<TChannelControl*>(window()->focusWidget());
        if (!cell || freeing_)
            return;
        const TChannelId id = CellId(cell);
        // Nothing to do if that cell is already current or is not one of this page's present
        // cells.
        if (id == currentChannelId_ || Cell(ChannelIdKind(id), ChannelIdNumber(id)) != cell)
            return;
        ChannelControlEnter(cell);
    });
}

void TModuleTabSheet::ChannelControlEnter(TChannelControl* cell)
{
    if (freeing_ || restoring_ || settling_)
        return;
    const TChannelId id = CellId(cell);
    // The editor may refuse the new channel; the shared id then stays unchanged.
    if (!EditorLetsGo(appl_.FindChannel(id)))
        return;
    currentChannelId_ = id;
    // LastChannelId records the channel so the start tab can be chosen from it when the page is
    // built again.
    LastChannelId = id;
    emit CurrentChannelChanged(id);
}

void TModuleTabSheet::ChannelControlExit(TChannelControl* cell)
{
    if (restoring_ || settling_)
        return;
    exitRefusedFlag_ = false;
    // During teardown the editor is not asked; the current channel is simply cleared.
    if (!freeing_ && channelDlg_ && channelDlg_->isVisible()) {
        if (!EditorShows(nullptr)) {
            // The edit does not pass its checks: the cell keeps the focus.
            exitRefusedFlag_ = true;
            RestoreFocus(cell);
            return;
        }
        // The apply question took the focus-in of the click that caused this exit, so the next
        // name mouse-down must make up for it.
        if (channelDlg_->AskedToApply())
            exitRefusedFlag_ = refocusFlag_ = true;
        FollowFocusedCell();
    }
    currentChannelId_ = NoChannelId;
    emit CurrentChannelChanged(NoChannelId);
}

void TModuleTabSheet::ChannelControlDblClick()
{
    // The click that arrives after a double click opens the editor.
    doubleClickFlag_ = true;
}

void TModuleTabSheet::ChannelNameClick(TChannelControl*)
{
    // A name click already shows its cell, so the next fill does not scroll.
    scrollFlag_ = false;
    if (doubleClickFlag_) {
        doubleClickFlag_ = false;
        emit OpenChannelEditor();
    }
}

void TModuleTabSheet::ChannelNameMouseDown(TChannelControl* cell, Qt::MouseButton, const TShiftState& shift)
{
    if (settling_)
        return;
    // Read before it is cleared, because the refused-exit branch needs to know whether the
    // question was asked.
    const bool asked = refocusFlag_;
    if (refocusFlag_) {
        refocusFlag_ = false;
        window()->activateWindow();
    }
    if (exitRefusedFlag_) {
        exitRefusedFlag_ = false;
        // The apply question took the click's focus-in: the clicked cell
        // becomes current now, whatever the answer was.
        if (asked && CellId(cell) != currentChannelId_) {
            cell->setFocus(Qt::MouseFocusReason);
            // setFocus may already have made the cell current through ChannelControlEnter; it is
            // entered by hand only if not.
            if (CellId(cell) != currentChannelId_)
                ChannelControlEnter(cell);
        }
        return;
    }
    const int cursor = ChannelDragCursor(shift);
    // Modifiers that give cursor 0 start no drag.
    if (cursor == 0)
        return;
    // A pending edit that does not pass its checks holds the drag back.
    if (!EditorLetsGo(appl_.FindChannel(currentChannelId_)))
        return;
    cell->SetDragCursor(cursor);
    // An empty slot gets the cursor but starts no drag.
    if (appl_.FindChannel(CellId(cell)))
        cell->BeginDrag(false, 5);
}

void TModuleTabSheet::ChannelDragOver(TChannelControl* target, QObject* source, bool& accept)
{
    auto* sourceCell = qobject_cast<TChannelControl*>(source);
    // The source must be one of this page's present cells (cells of other pages or deleted ones
    // are refused), and AcceptsChannelDrop must agree. The cursor becomes 2 with Ctrl held,
    // otherwise 1.
    accept = sourceCell && Cell(ChannelIdKind(CellId(sourceCell)), ChannelIdNumber(CellId(sourceCell))) == sourceCell &&
             AcceptsChannelDrop(CellId(sourceCell), CellId(target));
    if (accept)
        sourceCell->SetDragCursor(QGuiApplication::keyboardModifiers() & Qt::ControlModifier ? 2 : 1);
}

void TModuleTabSheet::DropChannel(TChannelControl* target, QObject* source)
{
    auto* sourceCell = qobject_cast<TChannelControl*>(source);
    if (!sourceCell)
        return;
    // Sent before the editor is asked, so measuring also stops for a drop that is then held back.
    emit StopMeasuringRequested();
    // The editor's pending edit goes with its channel as the user answers;
    // an edit that fails its checks holds the drop back.
    if (channelDlg_ && channelDlg_->isVisible() && !EditorShows(channelDlg_->CurrentChannel()))
        return;
    // The drag cursor followed Ctrl until the drop: it tells a copy from a move.
    const bool ctrl = sourceCell->DragCursor() == 2;
    // Decided before the model changes, while the target still shows whether it held a channel.
    const TChannelDropKind kind = ChannelDropKind(ctrl, appl_.FindChannel(CellId(target)) != nullptr);
    const TChannelDropResult result = vexa::DropChannel(appl_, CellId(sourceCell), CellId(target), ctrl, graphLogGuard_);
    // A drop that changed nothing refills nothing and sends no signals.
    if (!result.Changed)
        return;
    FillChannelControls();
    // Two channels that switched places stay where they are; a moved channel
    // or a copy is followed by the focus.
    if (kind != cdSwap)
        if (TChannelControl* cell = Cell(ChannelIdKind(result.Focus), ChannelIdNumber(result.Focus)))
            cell->setFocus(Qt::OtherFocusReason);
    // A copy changes only the target; a move empties the source and fills the target; a swap
    // changes both.
    switch (kind) {
    case cdCopy:
        emit ChannelAdded(target);
        break;
    case cdMove:
        emit ChannelRemoved(sourceCell);
        emit ChannelAdded(target);
        break;
    case cdSwap:
        emit ChannelAdded(sourceCell);
        emit ChannelAdded(target);
        break;
    }
}

void TModuleTabSheet::BlockPictureMouseDown() { PopupModuleId = moduleId_; }

void TModuleTabSheet::ShowBlockPopup(const QPoint& pos)
{
    if (blockPopupMenu_ && blockPicture_)
        blockPopupMenu_->popup(blockPicture_->mapToGlobal(pos));
}

// PopupModuleId is set before the message goes out, so the main window handles it for this module;
// the remove button does the same.
void TModuleTabSheet::PropertiesButtonClick()
{
    PopupModuleId = moduleId_;
    PostToolMessage(window(), WM_MODULEPROPERTIES);
}

void TModuleTabSheet::RemoveButtonClick()
{
    PopupModuleId = moduleId_;
    PostToolMessage(window(), WM_REMOVEMODULE);
}

// Under each even-numbered cell of the four kinds, a 40-pixel line runs from its bottom-left
// corner, in picture coordinates. A corner at (360, 530) with the picture at (200, 24) gives a
// line at y 506 from x 359 to 398.
void TModuleTabSheet::PaintBlockPicture()
{
    QPainter* canvas = blockPicture_->Canvas();
    if (!canvas)
        return;
    canvas->setPen(QColor(0x00, 0x80, 0x80));
    for (uint8_t kind : {uint8_t{ctCOUT}, uint8_t{ctDOUT}, uint8_t{ctALRM}, uint8_t{ctPWM}})
        for (uint8_t number = 0; number < MaxCellNumbers; number += 2) {
            const TChannelControl* cell = Cell(kind, number);
            if (!cell)
                continue;
            const QPoint at = cell->geometry().bottomLeft() - blockPicture_->pos();
            canvas->drawLine(at.x() - 1, at.y(), at.x() + 38, at.y());
        }
}

} // namespace vexa
