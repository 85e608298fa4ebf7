/*
 * Draws and drives a strip of tabs along one side of the widget, working in along-strip and
 * from-base coordinates. Band and the mouse handler turn those coordinates into widget pixels for
 * whichever side the subclass reports. Each paint places the scroller and lays out the tabs with
 * PlanTabStrip. It then draws the background, base line, edge pictures and faces into an
 * off-screen pixmap, which is copied to the widget in one go. Selection changes pass through
 * OnChanging, then OnClick and OnChange, and clicks, printable keys and window-wide Alt shortcuts
 * all end in SetTabIndex. The edge pictures and the background tile are cached and rebuilt only
 * when depth, colours, style, font or palette change.
 */
#include "tool/controls/HVTabSet.h"

#include "model/Exceptions.h"
#include "tool/controls/TabScroller.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPalette>
#include <QPixmap>
#include <QShortcut>

#include <algorithm>

namespace vexa {

namespace {

// The slot of a piece in the four-entry FEdgePieces array is the piece's enumerator value.
int PieceSlot(TTabEdgePiece piece)
{
    return int(piece);
}

} // namespace

THVTabSet::THVTabSet(TTabScroller* scroller, QWidget* parent)
    : QWidget(parent), FTabs(this), FScroller(scroller)
{
    // Selected faces and the background start as the palette's Button colour, and unselected faces
    // as Base.
    const QPalette& colors = palette();
    FBackgroundColor = colors.color(QPalette::Button);
    FSelectedColor = colors.color(QPalette::Button);
    FUnselectedColor = colors.color(QPalette::Base);
    // Everything is painted from the off-screen picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    // The scroller becomes a hidden child of the tab set, and its clicks come back through
    // ScrollerClicked.
    FScroller->setParent(this);
    FScroller->hide();
    FScroller->SetOnClick([this](QObject*) { ScrollerClicked(); });
}

THVTabSet::~THVTabSet() = default;

void THVTabSet::SetTabs(const QStringList& Value)
{
    // Writes the captions directly, bypassing TTabList's change path. Resetting the index to -1
    // makes the SetTabIndex(0) below differ from the current value, so that call is not skipped.
    FTabs.FStrings = Value;
    FTabIndex = -1;
    FFirstVisibleTab = 0;
    RebuildShortcuts();
    if (FTabs.Count() > 0)
        SetTabIndex(0);
    else
        update();
}

void THVTabSet::SetTabIndex(int Value)
{
    // An unchanged index returns at once, so no events fire; -1 means no tab and passes the range
    // check.
    if (Value == FTabIndex)
        return;
    if (Value < -1 || Value >= FTabs.Count())
        throw Exception("Tab index out of bounds");
    if (!CanChangeTo(Value))
        return;
    // Order after the change: keep the tab in view, fire OnClick, request a repaint, then fire
    // OnChange.
    FTabIndex = Value;
    KeepSelectedVisible();
    Click();
    update();
    if (FOnChange)
        FOnChange(this);
}

bool THVTabSet::CanChangeTo(int NewTab)
{
    // With no OnChanging handler, every change is allowed.
    bool allowChange = true;
    if (FOnChanging)
        FOnChanging(this, NewTab, allowChange);
    return allowChange;
}

void THVTabSet::Click()
{
    if (FOnClick)
        FOnClick(this);
}

void THVTabSet::TabsChanged()
{
    // New captions may carry different accelerators, so the shortcuts are rebuilt before the
    // repaint.
    RebuildShortcuts();
    update();
}

void THVTabSet::ScrollerClicked()
{
    const int position = FScroller->Position();
    // Positions that name no tab are ignored, and the first visible tab stays as it was.
    if (position >= 0 && position < FTabs.Count()) {
        FFirstVisibleTab = position;
        update();
    }
}

int THVTabSet::StripLength() const
{
    return Side() == TTabStripSide::BaseLeft ? height() : width();
}

int THVTabSet::ScrollerLength() const
{
    return Side() == TTabStripSide::BaseLeft ? FScroller->height() : FScroller->width();
}

void THVTabSet::PlaceScroller()
{
    // The scroller sits 2 pixels in from the far end of the strip, and 3 pixels from the left edge
    // (vertical) or the top edge.
    if (Side() == TTabStripSide::BaseLeft)
        FScroller->move(3, height() - FScroller->height() - 2);
    else
        FScroller->move(width() - FScroller->width() - 2, 3);
}

TTabStripMetrics THVTabSet::Metrics() const
{
    TTabStripMetrics metrics;
    metrics.StripLength = StripLength();
    metrics.StartMargin = FStartMargin;
    metrics.EndMargin = FEndMargin;
    metrics.AutoScroll = FAutoScroll;
    metrics.ScrollerLength = ScrollerLength();
    return metrics;
}

// Not const, because owner-draw measuring goes through the virtual FireMeasureTab.
std::vector<int> THVTabSet::TabLengths()
{
    std::vector<int> lengths;
    lengths.reserve(size_t(FTabs.Count()));
    const QFontMetrics metrics = fontMetrics();
    for (int i = 0; i < FTabs.Count(); ++i) {
        // The caption's width as drawn, with the mnemonic ampersand not counted; an owner-draw
        // handler may replace it.
        int length = metrics.size(Qt::TextShowMnemonic, FTabs.Strings(i)).width();
        if (FStyle == tsOwnerDraw)
            FireMeasureTab(i, length);
        lengths.push_back(length);
    }
    return lengths;
}

void THVTabSet::KeepSelectedVisibleAlongStrip()
{
    // Without a window the strip has no size yet to keep anything visible in.
    if (FTabs.Count() == 0 || !testAttribute(Qt::WA_WState_Created))
        return;
    // Uses the visible count from the last layout, so the result is only as current as the last
    // paint.
    FFirstVisibleTab = FirstVisibleKeepingSelected(TabLengths(), FTabIndex, FFirstVisibleTab, FVisibleTabs, Metrics());
}

void THVTabSet::FireDrawTab(QPainter* Canvas, QRect R, bool Selected, int Index)
{
    // The handler takes Index before Selected, the reverse of this method's parameter order.
    if (FOnDrawTab)
        FOnDrawTab(this, Canvas, R, Index, Selected);
}

void THVTabSet::FireMeasureTab(int Index, int& Length)
{
    if (FOnMeasureTab)
        FOnMeasureTab(this, Index, Length);
}

TTabEdgeColors THVTabSet::EdgeColors() const
{
    const QPalette& colors = palette();
    return {FSelectedColor, FUnselectedColor, colors.color(QPalette::WindowText), colors.color(QPalette::Dark),
            colors.color(QPalette::Light)};
}

void THVTabSet::RebuildEdges()
{
    // The depth is set before the pieces are built. If a build throws, the depth and any pieces
    // already replaced keep their new values.
    FStripDepth = FStyle == tsOwnerDraw ? OwnerDrawDepth() : StandardDepth();
    const TTabEdgeColors colors = EdgeColors();
    for (TTabEdgePiece piece : {TTabEdgePiece::SelectedLeading, TTabEdgePiece::UnselectedLeading,
                                TTabEdgePiece::SelectedTrailing, TTabEdgePiece::UnselectedTrailing}) {
        // TabEdgePicture draws the piece with its base on top, then mirrors or transposes it to
        // the strip's side.
        QImage picture = TabEdgePicture(piece, FStripDepth, colors, Look3D(), Side());
        if (picture.isNull())
            throw Exception("Out of memory while building the tab pictures");
        FEdgePieces[PieceSlot(piece)] = std::move(picture);
    }
}

void THVTabSet::RebuildBackground()
{
    // An 8 by 8 tile in the background colour, checkered with white when dithering is on.
    FBackgroundPattern = TabBackgroundPattern(FBackgroundColor, FDitherBackground);
}

void THVTabSet::Lay()
{
    // FDrawnTabs and FVisibleTabs from this plan are what hit-testing, VisibleTabs() and later
    // keep-visible calls read.
    const TTabStripPlan plan = PlanTabStrip(TabLengths(), FFirstVisibleTab, Metrics());
    FDrawnTabs = plan.Tabs;
    FVisibleTabs = int(plan.Tabs.size());
    // When the plan neither shows nor hides the scroller, the scroller keeps its current state and
    // range.
    if (plan.ShowScroller) {
        FScroller->SetMin(0);
        FScroller->SetMax(plan.ScrollerMax);
        FScroller->SetPosition(plan.ScrollerPosition);
        FScroller->show();
    } else if (plan.HideScroller) {
        FScroller->hide();
    }
}

// Along runs down the strip, fromBase measures away from the base line, and acrossSize is the
// extent across. For example, BaseBottom with acrossSize 21, fromBase 0 and acrossLength 1 gives y
// = 20, the bottom row.
QRect THVTabSet::Band(int along, int alongLength, int fromBase, int acrossLength, int acrossSize) const
{
    switch (Side()) {
    case TTabStripSide::BaseTop: return QRect(along, fromBase, alongLength, acrossLength);
    case TTabStripSide::BaseBottom: return QRect(along, acrossSize - fromBase - acrossLength, alongLength, acrossLength);
    case TTabStripSide::BaseLeft: return QRect(fromBase, along, acrossLength, alongLength);
    }
    return {};
}

void THVTabSet::DrawEdge(QPainter& painter, TTabEdgeKind kind, int along, int acrossSize) const
{
    // The pieces of this edge are drawn in PiecesOf order, each over the last, in a TabEdgeWidth
    // by depth band at the base.
    const QPoint at = Band(along, TabEdgeWidth, 0, FStripDepth, acrossSize).topLeft();
    for (TTabEdgePiece piece : PiecesOf(kind))
        painter.drawImage(at, FEdgePieces[PieceSlot(piece)]);
}

void THVTabSet::paintEvent(QPaintEvent*)
{
    PlaceScroller();
    Lay();
    // After a resize, the first visible tab was chosen with the old visible count. Now that Lay
    // has counted for the new size, the selection is kept visible and the tabs are laid out again.
    if (FRecheckFirstVisible) {
        KeepSelectedVisible();
        Lay();
        FRecheckFirstVisible = false;
    }

    const bool vertical = Side() == TTabStripSide::BaseLeft;
    QSize pictureSize = size();
    // The picture is at least depth plus 5 pixels across, so even a thin widget gets whole tabs;
    // whatever exceeds the widget is cut off on screen.
    if (vertical)
        pictureSize.setWidth(std::max(pictureSize.width(), FStripDepth + 5));
    else
        pictureSize.setHeight(std::max(pictureSize.height(), FStripDepth + 5));
    const int acrossSize = vertical ? pictureSize.width() : pictureSize.height();
    const int stripLength = StripLength();

    QPixmap picture(pictureSize);
    QPainter painter(&picture);
    // The tile repeats over the whole picture, which matters because the widget paints opaquely.
    painter.fillRect(picture.rect(), QBrush(FBackgroundPattern));

    const QPalette& colors = palette();
    const QColor frame = colors.color(QPalette::WindowText);
    const QColor shadow = colors.color(QPalette::Dark);
    // The base line the tabs stand on.
    if (Look3D()) {
        // In 3-D, the base line is a shadow row on the base with a frame row just inside it.
        painter.fillRect(Band(0, stripLength, 0, 1, acrossSize), shadow);
        painter.fillRect(Band(0, stripLength, 1, 1, acrossSize), frame);
    } else {
        painter.fillRect(Band(0, stripLength, 0, 1, acrossSize), frame);
    }

    painter.setFont(font());
    for (size_t position = 0; position < FDrawnTabs.size(); ++position) {
        const TDrawnTab& tab = FDrawnTabs[position];
        const int index = FFirstVisibleTab + int(position);
        const bool selected = index == FTabIndex;
        // Each tab's leading edge fills the TabEdgeWidth gap just before its face. Its kind
        // depends on the tab's place among those drawn and on the selection.
        DrawEdge(painter, LeadingEdgeKind(int(position), index, FTabIndex), tab.Start - TabEdgeWidth, acrossSize);

        const QRect face = Band(tab.Start, tab.Length, 0, FStripDepth, acrossSize);
        // Filling the face from the base outward covers the base line under this tab. Unselected
        // tabs get that line back below, while the selected tab stays open.
        painter.fillRect(face, selected ? FSelectedColor : FUnselectedColor);
        if (FStyle == tsOwnerDraw) {
            // Saved and restored, so pen, font or clip changes made by the handler do not carry
            // into later tabs.
            painter.save();
            FireDrawTab(&painter, face, selected, index);
            painter.restore();
        } else {
            // The caption starts 2 pixels in from the face's top, or from its left on a vertical
            // strip.
            const QRect textRect = vertical ? face.adjusted(2, 0, 0, 0) : face.adjusted(0, 2, 0, 0);
            painter.setPen(colors.color(QPalette::ButtonText));
            painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextDontClip,
                             FTabs.Strings(index));
        }
        // Only the last drawn tab gets a trailing edge; every other tab is closed by the next
        // tab's leading piece.
        if (position + 1 == FDrawnTabs.size())
            DrawEdge(painter, TrailingEdgeKind(index, FTabIndex), tab.Start + tab.Length, acrossSize);

        // The outer edge; the selected tab looks raised and open towards the
        // base line, the others lie behind it.
        painter.fillRect(Band(tab.Start, tab.Length, FStripDepth - 1, 1, acrossSize), frame);
        if (selected) {
            if (Look3D())
                painter.fillRect(Band(tab.Start, tab.Length, FStripDepth - 2, 1, acrossSize), shadow);
        } else if (Look3D()) {
            // Unselected in 3-D: the base line is redrawn under the tab, with its shadow row one
            // pixel longer than the face.
            painter.fillRect(Band(tab.Start, tab.Length, 1, 1, acrossSize), frame);
            painter.fillRect(Band(tab.Start, tab.Length + 1, 0, 1, acrossSize), shadow);
        } else {
            painter.fillRect(Band(tab.Start, tab.Length, 0, 1, acrossSize), frame);
        }
    }
    // The pixmap's painter must end before the pixmap is drawn onto the widget.
    painter.end();

    QPainter onScreen(this);
    onScreen.drawPixmap(0, 0, picture);
}

void THVTabSet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only with two or more tabs can the first visible one move. The flag makes the next paint
    // check again once it has laid out at the new size.
    if (FTabs.Count() >= 2) {
        FFirstVisibleTab = FirstVisibleAfterResize(TabLengths(), FTabIndex, FFirstVisibleTab, FVisibleTabs, Metrics());
        FRecheckFirstVisible = true;
    }
    update();
}

void THVTabSet::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // The press belongs to the tab set; it does not travel on to the parent.
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    // Converted into Band's along and from-base terms. For example, BaseBottom with height 21
    // turns y 20 into fromBase 0, and BaseLeft swaps the axes.
    int along = point.x();
    int fromBase = point.y();
    switch (Side()) {
    case TTabStripSide::BaseTop: break;
    case TTabStripSide::BaseBottom: fromBase = height() - 1 - point.y(); break;
    case TTabStripSide::BaseLeft:
        along = point.y();
        fromBase = point.x();
        break;
    }
    const int tab = TabAtPoint(FDrawnTabs, FFirstVisibleTab, along, fromBase, FStripDepth);
    // TabAtPoint gives a negative index for a press outside every drawn tab.
    if (tab >= 0)
        SetTabIndex(tab);
}

bool THVTabSet::SelectAccelerator(QChar ch)
{
    const int tab = TabOfAccelerator(FTabs.ToStringList(), ch);
    if (tab < 0)
        return false;
    // Returns true whenever some tab has the character, even if that tab was already selected or
    // OnChanging refuses, so the key counts as handled.
    if (tab != FTabIndex)
        SetTabIndex(tab);
    return true;
}

void THVTabSet::keyPressEvent(QKeyEvent* event)
{
    // The focused tab set takes every key, Tab, Return and Escape included, so
    // that a dialog around it does not act on them.
    const QString text = event->text();
    // Only a single printable character is tried as an accelerator; every key is accepted either
    // way.
    const QChar ch = text.size() == 1 ? text[0] : QChar();
    if (!ch.isNull() && ch.isPrint())
        SelectAccelerator(ch);
    event->accept();
}

bool THVTabSet::focusNextPrevChild(bool)
{
    // Refusing to move focus makes Qt hand Tab and Backtab to keyPressEvent, which swallows them.
    return false;
}

void THVTabSet::RebuildShortcuts()
{
    // The old shortcuts are deleted first, so a rebuild never leaves two shortcuts for one
    // character.
    for (QShortcut* shortcut : FShortcuts)
        delete shortcut;
    FShortcuts.clear();
    // One window-wide Alt shortcut per accelerator character: the form's
    // accelerators select tabs wherever the focus is.
    QString seen;
    for (const QString& caption : FTabs.ToStringList()) {
        // Accelerators are compared in upper case, so '&a' and '&A' share one shortcut, created
        // for the first caption that has the letter.
        const QChar accelerator = AcceleratorOf(caption).toUpper();
        if (accelerator.isNull() || seen.contains(accelerator))
            continue;
        seen.append(accelerator);
        auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Alt+") + accelerator), this);
        connect(shortcut, &QShortcut::activated, this, [this, accelerator] { SelectAccelerator(accelerator); });
        FShortcuts.push_back(shortcut);
    }
}

void THVTabSet::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A font change rebuilds the edges because the standard depth follows the font. A palette
    // change also rebuilds the tile, but keeps the stored background, selected and unselected
    // colours.
    if (event->type() == QEvent::FontChange) {
        RebuildEdges();
        update();
    } else if (event->type() == QEvent::PaletteChange) {
        RebuildEdges();
        RebuildBackground();
        update();
    }
}

// Each setter ignores an unchanged value, stores the new one, rebuilds what depends on it and asks
// for a repaint.
#define VEXA_TABSET_SETTER(Name, Type, Field, Rebuild)  \
    void THVTabSet::Set##Name(Type Value)                \
    {                                                    \
        if (Field == Value)                              \
            return;                                      \
        Field = Value;                                   \
        Rebuild;                                         \
        update();                                        \
    }

// The margins rebuild nothing, because Metrics reads them at each layout. AutoScroll only hides
// the scroller, and the next Lay shows it again if the plan asks.
VEXA_TABSET_SETTER(BackgroundColor, const QColor&, FBackgroundColor, RebuildBackground())
VEXA_TABSET_SETTER(DitherBackground, bool, FDitherBackground, RebuildBackground())
VEXA_TABSET_SETTER(StartMargin, int, FStartMargin, (void)0)
VEXA_TABSET_SETTER(EndMargin, int, FEndMargin, (void)0)
VEXA_TABSET_SETTER(SelectedColor, const QColor&, FSelectedColor, RebuildEdges())
VEXA_TABSET_SETTER(UnselectedColor, const QColor&, FUnselectedColor, RebuildEdges())
VEXA_TABSET_SETTER(Style, TTabStyle, FStyle, RebuildEdges())
VEXA_TABSET_SETTER(AutoScroll, bool, FAutoScroll, FScroller->hide())

#undef VEXA_TABSET_SETTER

} // namespace vexa
