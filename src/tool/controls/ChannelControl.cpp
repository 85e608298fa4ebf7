#include "tool/controls/ChannelControl.h"

#include "desktop/FormHelpers.h"
#include "desktop/TextShortening.h"
#include "tool/controls/ChannelCellMouse.h"
#include "desktop/DragCursors.h"
#include "tool/pages/ChannelDragData.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace vexa {

namespace {

// The focus goes to another window, a popup or the menu bar (Alt, F10, a
// menu opened by its key) and comes back from there: the cell stays the
// current one, as it does for a menu opened with the mouse.
bool FocusStaysWithTheCell(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
           reason == Qt::MenuBarFocusReason;
}

} // namespace

QColor CellColourValue(TCellColour colour, const QPalette& palette)
{
    switch (colour) {
    case TCellColour::Black:
        return QColor(0, 0, 0);
    case TCellColour::White:
        return QColor(255, 255, 255);
    case TCellColour::Teal:
        return QColor(0, 128, 128);
    case TCellColour::Gray:
        return QColor(128, 128, 128);
    case TCellColour::Lime:
        return QColor(0, 255, 0);
    case TCellColour::Yellow:
        return QColor(255, 255, 0);
    case TCellColour::Red:
        return QColor(255, 0, 0);
    case TCellColour::Highlight:
        return palette.color(QPalette::Active, QPalette::Highlight);
    case TCellColour::HighlightText:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case TCellColour::Window:
        return palette.color(QPalette::Active, QPalette::Base);
    case TCellColour::WindowText:
        return palette.color(QPalette::Active, QPalette::Text);
    case TCellColour::ButtonFace:
        return palette.color(QPalette::Active, QPalette::Button);
    }
    return {};
}

namespace {

QRect ToQRect(const TCellRect& r)
{
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

int PixelsPerInch(const QWidget* widget)
{
    const QScreen* screen = widget->screen();
    return screen ? qRound(screen->logicalDotsPerInchX()) : 96;
}

// The font's height in pixels, as the font size on this screen.
int FontPixelHeight(const QFont& font, int pixelsPerInch)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return qRound(font.pointSizeF() * pixelsPerInch / 72.0);
}

// How far the letters of the font reach above the base line: the font's
// ascent, or the top of its accented capitals where they stand higher (as
// they do in the fonts of a Linux desktop).
int RealAscent(const QFontMetrics& metrics)
{
    const QRect accented = metrics.tightBoundingRect(QStringLiteral("\u00C5\u00C2\u00C9\u00CA\u00D6\u00DC"));
    return std::max(metrics.ascent(), -accented.top());
}

class TCellPainter {
public:
    TCellPainter(QWidget* widget, const QPalette& palette, int height)
        : painter_(widget), palette_(palette)
    {
        const QFontMetrics metrics = painter_.fontMetrics();
        baseline_ = CellTextBaseline(height, RealAscent(metrics), metrics.descent());
    }

    void Fill(const TCellRect& area, TCellColour colour)
    {
        painter_.fillRect(ToQRect(area), CellColourValue(colour, palette_));
    }

    // A box with a black border just inside its rectangle.
    void Box(const TCellRect& box, TCellColour brush)
    {
        painter_.setPen(CellColourValue(CellBorderColour, palette_));
        painter_.setBrush(CellColourValue(brush, palette_));
        painter_.drawRect(box.Left, box.Top, box.Width() - 1, box.Height() - 1);
    }

    void TextCentred(const QString& text, int centre, TCellColour colour)
    {
        Text(text, centre - painter_.fontMetrics().horizontalAdvance(text) / 2, colour);
    }

    void TextRightAligned(const QString& text, int right, const TCellRect& clip, TCellColour colour)
    {
        painter_.save();
        painter_.setClipRect(ToQRect(clip), Qt::IntersectClip);
        Text(text, right - painter_.fontMetrics().horizontalAdvance(text), colour);
        painter_.restore();
    }

private:
    void Text(const QString& text, int left, TCellColour colour)
    {
        painter_.setPen(CellColourValue(colour, palette_));
        painter_.drawText(left, baseline_, text);
    }

    QPainter painter_;
    const QPalette& palette_;
    int baseline_ = 0;
};

} // namespace

TChannelControl::TChannelControl(QWidget* owner)
    : QWidget(owner)
{
    const int pixelsPerInch = PixelsPerInch(this);
    nameWidth_ = CellNameWidth(pixelsPerInch);
    valueWidth_ = CellValueWidth(pixelsPerInch);
    setFont(MessageFont());
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
    setAcceptDrops(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    FollowFont();
}

QWidget* TChannelControl::OwningForm() const
{
    QWidget* form = window();
    return form == this ? nullptr : form;
}

TChannelCellLayout TChannelControl::Layout() const
{
    return {nameWidth_, valueWidth_, CellHeight(FontPixelHeight(font(), PixelsPerInch(this))), side_};
}

bool TChannelControl::Focused() const
{
    if (hasFocus())
        return true;
    const QWidget* form = OwningForm();
    return form && form->focusWidget() == this;
}

QSize TChannelControl::sizeHint() const
{
    const TChannelCellLayout layout = Layout();
    return {layout.Width(), layout.Height};
}

void TChannelControl::FollowFont()
{
    const QSize size = sizeHint();
    if (size != this->size() || minimumSize() != size || maximumSize() != size)
        setFixedSize(size);
}

void TChannelControl::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        FollowFont();
    QWidget::changeEvent(event);
}

bool TChannelControl::event(QEvent* event)
{
    // The focus can move between the cells of a window that is not active (a
    // question box is up, or a click comes from another window) without focus
    // events; when the window becomes active again, or stops being active, a
    // cell painted with the wrong colours paints itself anew.
    if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) &&
        paintedFocused_ != Focused())
        update();
    return QWidget::event(event);
}

void TChannelControl::SetStatus(TChannelStatus status)
{
    if (status == status_)
        return;
    status_ = status;
    PaintValue();
}

void TChannelControl::SetDeclared(bool declared)
{
    if (declared == declared_)
        return;
    declared_ = declared;
    update();
}

void TChannelControl::SetShowValue(bool showValue)
{
    if (showValue == showValue_)
        return;
    showValue_ = showValue;
    status_ = csNone;
    PaintValue();
}

void TChannelControl::SetValue(const QString& value)
{
    if (value == value_)
        return;
    value_ = value;
    PaintValue();
}

void TChannelControl::SetChannelName(const QString& name)
{
    const QString shown = FitTextToWidth(name, fontMetrics(), nameWidth_ - 3);
    if (shown == channelName_)
        return;
    channelName_ = shown;
    PaintName();
}

void TChannelControl::SetIndexName(const QString& name)
{
    if (name == indexName_)
        return;
    indexName_ = name;
    update();
}

void TChannelControl::SetInternal(bool internal)
{
    if (internal == internal_)
        return;
    internal_ = internal;
    update();
}

void TChannelControl::SetHighLighted(bool highLighted)
{
    if (highLighted == highLighted_)
        return;
    highLighted_ = highLighted;
    update();
}

void TChannelControl::SetSide(TLeftRight side)
{
    if (side == side_)
        return;
    side_ = side;
    update();
}

void TChannelControl::SetRight(int right)
{
    right_ = right;
    move(right - width(), y());
}

void TChannelControl::ShowSlot(const TChannelCellSlot& slot)
{
    SetHintIndex(QString::fromStdString(slot.HintIndex));
    SetInternal(slot.Internal);
}

void TChannelControl::ShowContent(const TChannelCellContent& content)
{
    if (content.Declared) {
        SetChannelName(QString::fromStdString(content.ChannelName));
        SetHintName(QString::fromStdString(content.HintName));
        SetValue(QString::fromStdString(content.Value));
        SetHintValue(QString::fromStdString(content.HintValue));
        SetShowValue(content.ShowValue);
        SetStatus(content.Status);
    }
    SetDeclared(content.Declared);
}

void TChannelControl::Repaint(const TCellRect& area)
{
    update(ToQRect(area));
}

void TChannelControl::PaintName()
{
    Repaint(Layout().NameBox());
}

void TChannelControl::PaintValue()
{
    if (declared_)
        Repaint(Layout().ValueArea());
}

void TChannelControl::paintEvent(QPaintEvent* event)
{
    const TChannelCellLayout layout = Layout();
    const bool focused = Focused();
    // The focus colours are never left half changed: a partial repaint after
    // the focus moved brings the whole cell.
    if ((QRegion(rect()) - event->region()).isEmpty())
        paintedFocused_ = focused;
    else if (focused != paintedFocused_)
        update();
    TCellPainter painter(this, palette(), layout.Height);
    // What no box covers shows the control's own colour.
    painter.Fill({0, 0, width(), height()}, HiddenValueAreaColour);

    const TCellBoxColours index = IndexBoxColours(internal_, focused);
    painter.Box(layout.IndexBox(), index.Brush);
    painter.TextCentred(indexName_, layout.IndexTextCentre(), index.Text);

    if (!declared_) {
        if (highLighted_)
            painter.Fill(layout.DragMark(), DragMarkColour);
        return;
    }
    const TCellBoxColours name = NameBoxColours(focused, highLighted_);
    painter.Box(layout.NameBox(), name.Brush);
    painter.TextCentred(channelName_, layout.NameTextCentre(), name.Text);
    if (showValue_) {
        const TCellBoxColours value = ValueBoxColours();
        painter.Box(layout.ValueBox(), value.Brush);
        painter.TextRightAligned(value_, layout.ValueTextRight(), layout.ValueTextClip(), value.Text);
    }
    painter.Box(layout.StatusSquare(showValue_), StatusColour(status_));
}

void TChannelControl::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
    // Coming back to its window leaves the cell the control it already was.
    if (!FocusStaysWithTheCell(event->reason()))
        emit OnEnter(this);
}

void TChannelControl::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
    if (!FocusStaysWithTheCell(event->reason()))
        emit OnExit(this);
}

void TChannelControl::mousePressEvent(QMouseEvent* event)
{
    MouseDown(event, false);
}

void TChannelControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is a press like any other.
    MouseDown(event, true);
    emit OnDblClick(this);
}

void TChannelControl::MouseDown(QMouseEvent* event, bool doubleClick)
{
    const QPoint pos = event->position().toPoint();
    pressPos_ = pos;
    const TShiftState shift{event->modifiers(), event->buttons(), doubleClick};
    const TCellMouseDown action = CellMouseDown(Layout(), declared_, showValue_, pos.x());
    if (action.TakeFocus) {
        setFocus(Qt::MouseFocusReason);
        // Also when the window is not active yet, and so sends no focus event.
        update();
    }
    if (action.NameMouseDown)
        emit OnNameMouseDown(this, event->button(), shift, pos.x(), pos.y());
    if (dragMode_ == dmAutomatic && event->button() == Qt::LeftButton && !dragPending_)
        BeginDrag(false);
    emit OnMouseDown(this, event->button(), shift, pos.x(), pos.y());
}

void TChannelControl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    setToolTip(HintAt(pos.x()));
    if (dragPending_) {
        if (!(event->buttons() & Qt::LeftButton))
            dragPending_ = false;
        else if (DragThresholdReached(pos.x() - pressPos_.x(), pos.y() - pressPos_.y(), dragThreshold_))
            StartDrag();
    }
    QWidget::mouseMoveEvent(event);
}

void TChannelControl::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing before the mouse went far enough makes it a click, not a drag.
    dragPending_ = false;
    const int x = qRound(event->position().x());
    switch (CellMouseUp(Layout(), declared_, showValue_, event->button() == Qt::LeftButton, x)) {
    case TCellClick::Name:
        emit OnNameClick(this);
        break;
    case TCellClick::Value:
        emit OnValueClick(this);
        break;
    case TCellClick::None:
        break;
    }
    QWidget::mouseReleaseEvent(event);
}

void TChannelControl::contextMenuEvent(QContextMenuEvent* event)
{
    if (popupMenu_) {
        popupMenu_->popup(event->globalPos());
        event->accept();
        return;
    }
    QWidget::contextMenuEvent(event);
}

QString TChannelControl::HintAt(int x) const
{
    switch (CellHintAt(Layout(), declared_, showValue_, x)) {
    case TCellHint::Index:
        return hintIndex_;
    case TCellHint::Name:
        return hintName_;
    case TCellHint::Value:
        return hintValue_;
    case TCellHint::None:
        break;
    }
    return {};
}

void TChannelControl::BeginDrag(bool immediate, int threshold)
{
    if (immediate) {
        StartDrag();
        return;
    }
    dragThreshold_ = threshold < 0 ? DefaultDragThreshold : threshold;
    dragPending_ = true;
}

void TChannelControl::StartDrag()
{
    dragPending_ = false;
    auto* drag = new QDrag(this);
    drag->setMimeData(new TChannelDragData(this));
    // The program's move and copy cursors, once they are loaded.
    for (const auto& [action, cursor] : {std::pair{Qt::MoveAction, crDragMove}, std::pair{Qt::CopyAction, crDragCopy}})
        if (const QPixmap picture = DragCursorPicture(cursor); !picture.isNull())
            drag->setDragCursor(picture, action);
    emit OnStartDrag(this);
    drag->exec(Qt::MoveAction | Qt::CopyAction, dragCursor_ == 2 ? Qt::CopyAction : Qt::MoveAction);
}

bool TChannelControl::AskDragOver(QObject* source, QPoint pos, TDragState state)
{
    // Without a handler no drag is welcome.
    bool accept = isSignalConnected(QMetaMethod::fromSignal(&TChannelControl::OnDragOver));
    emit OnDragOver(this, source, pos.x(), pos.y(), state, accept);
    return accept;
}

void TChannelControl::AnswerDrag(QDragMoveEvent* event, QObject* source, bool accept)
{
    if (!accept) {
        event->ignore();
        return;
    }
    // The dragged cell's cursor choice tells a copy from a move.
    const auto* cell = qobject_cast<const TChannelControl*>(source);
    event->setDropAction(cell && cell->DragCursor() == 2 ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
}

void TChannelControl::dragEnterEvent(QDragEnterEvent* event)
{
    QObject* source = TChannelDragData::SourceOf(event->mimeData());
    dragOverSource_ = source;
    const bool accept = AskDragOver(source, event->position().toPoint(), dsDragEnter);
    if (accept)
        SetHighLighted(true);
    AnswerDrag(event, source, accept);
}

void TChannelControl::dragMoveEvent(QDragMoveEvent* event)
{
    QObject* source = TChannelDragData::SourceOf(event->mimeData());
    AnswerDrag(event, source, AskDragOver(source, event->position().toPoint(), dsDragMove));
}

void TChannelControl::dragLeaveEvent(QDragLeaveEvent* event)
{
    const QPoint pos = mapFromGlobal(QCursor::pos());
    AskDragOver(dragOverSource_.data(), pos, dsDragLeave);
    // However the handler answers, a cell the drag has left is no target any more.
    SetHighLighted(false);
    dragOverSource_ = nullptr;
    event->accept();
}

void TChannelControl::dropEvent(QDropEvent* event)
{
    QObject* source = TChannelDragData::SourceOf(event->mimeData());
    const QPoint pos = event->position().toPoint();
    // The drag leaves the cell before it is dropped on it.
    AskDragOver(source, pos, dsDragLeave);
    SetHighLighted(false);
    dragOverSource_ = nullptr;
    const auto* cell = qobject_cast<const TChannelControl*>(source);
    event->setDropAction(cell && cell->DragCursor() == 2 ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
    emit OnDragDrop(this, source, pos.x(), pos.y());
}

} // namespace vexa
