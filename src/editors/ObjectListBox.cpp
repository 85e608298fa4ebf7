/*
 * Draws and drives one object list of the Function page on top of QListWidget. Each row carries a
 * non-owning pointer to its object and an optional mode picture, which a private delegate paints
 * at the box's fixed row height. Dragging is done by hand: a left press on a row arms a pending
 * drag, and a move past the start distance runs a QDrag. A target box asks its owner, through
 * OnDragOver and OnDragDrop, whether and how to accept. Value boxes are labels on the viewport,
 * placed again on every resize.
 */
#include "editors/ObjectListBox.h"

#include "desktop/DragCursors.h"
#include "model/BaseObject.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>

#include <cmath>

namespace vexa {

namespace {

// This type only marks the drag as an object drag. The payload stays empty, and the drop handler
// receives the source box instead.
const QString ObjectMimeType = QStringLiteral("application/x-vexa-logic-object");
constexpr int ObjectRole = Qt::UserRole;
constexpr int PictureRole = Qt::UserRole + 1;
const char* const ValueBoxRow = "valueBoxRow";
constexpr double ValueBoxWidthShare = 0.4;
constexpr int ValueBoxRightGap = 4;

// A row: filled, the mode picture 2 pixels from the left, the text 4 pixels
// after it (2 pixels from the left without a picture).
class TObjectRowDelegate : public QStyledItemDelegate {
public:
    explicit TObjectRowDelegate(TObjectListBox* box) : QStyledItemDelegate(box), box_(box) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Every row takes the box's row height, so SetRowHeight changes all rows at once; the
        // width stays the one the style gives.
        return {QStyledItemDelegate::sizeHint(option, index).width(), box_->RowHeight()};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
        int x = option.rect.left() + 2;
        const QPixmap picture = index.data(PictureRole).value<QPixmap>();
        if (!picture.isNull()) {
            const int y = option.rect.top() + (option.rect.height() - picture.height()) / 2;
            painter->drawPixmap(x, y, picture);
            x += picture.width() + 4;
        }
        painter->setPen(selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text));
        const QRect text(x, option.rect.top(), option.rect.right() - x, option.rect.height());
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
        // The focus frame is a dotted rectangle just inside the row.
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(palette.color(QPalette::Text), 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
    }

private:
    TObjectListBox* box_;
};

} // namespace

TObjectListBox::TObjectListBox(uint8_t tag, QWidget* parent) : QListWidget(parent), tag_(tag)
{
    setItemDelegate(new TObjectRowDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // With tracking on, move events arrive without a pressed button, which the hint that follows
    // the mouse relies on.
    setMouseTracking(true);
    // The view's own drag and drop is off; the box answers drags itself
    // (after that, since switching it off refuses drops).
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TObjectListBox::ClearObjects() { clear(); }

void TObjectListBox::AddObject(const TBaseObject* object, const QString& text, const QPixmap& picture)
{
    auto* item = new QListWidgetItem(text, this);
    // The pointer is stored as an integer and the box does not own the object. ObjectAt hands back
    // whatever address was stored, so the object has to outlive its row.
    item->setData(ObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
    if (!picture.isNull())
        item->setData(PictureRole, picture);
}

const TBaseObject* TObjectListBox::ObjectAt(int row) const
{
    const QListWidgetItem* it = item(row);
    // item() returns null for a row out of range, so row -1 (no selection) gives null.
    return it ? reinterpret_cast<const TBaseObject*>(it->data(ObjectRole).value<quintptr>()) : nullptr;
}

int TObjectListBox::FirstSelectedRow() const
{
    for (int row = 0; row < count(); ++row)
        if (item(row)->isSelected())
            return row;
    return -1;
}

const TBaseObject* TObjectListBox::FirstSelectedObject() const { return ObjectAt(FirstSelectedRow()); }

int TObjectListBox::RowAt(const QPoint& point) const { return indexAt(point).row(); }

void TObjectListBox::SetRowHeight(int height)
{
    // The height is clamped to at least 1. doItemsLayout makes the delegate's new height take
    // effect at once.
    rowHeight_ = std::max(1, height);
    doItemsLayout();
}

QLabel* TObjectListBox::AddValueBox(int row)
{
    auto* box = new QLabel(viewport());
    box->setObjectName(QStringLiteral("ObjectValueBox"));
    // The row is kept as a property so PlaceValueBox can find the row again; the object name lets
    // resizeEvent find every value box.
    box->setProperty(ValueBoxRow, row);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    box->setLineWidth(1);
    box->setAutoFillBackground(true);
    box->setFocusPolicy(Qt::NoFocus);
    if (const QListWidgetItem* it = item(row))
        box->setToolTip(it->text());
    PlaceValueBox(box);
    box->show();
    return box;
}

void TObjectListBox::PlaceValueBox(QLabel* box)
{
    const QListWidgetItem* it = item(box->property(ValueBoxRow).toInt());
    if (!it)
        return;
    // The items are laid out first so that visualItemRect reflects the current row heights.
    doItemsLayout();
    const QRect rowRect = visualItemRect(it);
    // Example: a box 300 wide gives a value box 120 wide with its left edge at 300 - 4 - 120 = 176
    // in box coordinates, which is then mapped into the viewport.
    const int width = static_cast<int>(std::lround(this->width() * ValueBoxWidthShare));
    const QPoint origin = viewport()->mapFrom(this, QPoint(this->width() - ValueBoxRightGap - width, 0));
    box->setGeometry(origin.x(), rowRect.top(), width, rowRect.height() + 1);
}

void TObjectListBox::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    for (QLabel* box : viewport()->findChildren<QLabel*>(QStringLiteral("ObjectValueBox"), Qt::FindDirectChildrenOnly))
        PlaceValueBox(box);
}

void TObjectListBox::mousePressEvent(QMouseEvent* event)
{
    // A right press focuses the box first, so that its popup acts on it.
    if (event->button() == Qt::RightButton)
        setFocus(Qt::MouseFocusReason);
    QListWidget::mousePressEvent(event);
    // The base handler runs first, so the row is selected before the drag is armed. A press below
    // the last row arms nothing.
    if (event->button() == Qt::LeftButton && draggable_ && RowAt(event->position().toPoint()) >= 0) {
        dragPending_ = true;
        pressPos_ = event->position().toPoint();
    }
}

void TObjectListBox::mouseMoveEvent(QMouseEvent* event)
{
    // The hint follows the mouse: the object under it, nothing elsewhere.
    const QPoint pos = event->position().toPoint();
    const QListWidgetItem* under = itemAt(pos);
    const QString hint = under ? under->text() : QString();
    if (hint != toolTip()) {
        setToolTip(hint);
        if (QToolTip::isVisible())
            QToolTip::showText(event->globalPosition().toPoint(), hint, this);
    }
    // While a drag is armed, the view's own move handling is skipped. A move with the left button
    // already up disarms the drag.
    if (dragPending_) {
        if (!(event->buttons() & Qt::LeftButton))
            dragPending_ = false;
        else if ((pos - pressPos_).manhattanLength() >= QApplication::startDragDistance())
            StartDrag();
        return;
    }
    QListWidget::mouseMoveEvent(event);
}

void TObjectListBox::mouseReleaseEvent(QMouseEvent* event)
{
    // A click that does not move far enough never starts a drag.
    dragPending_ = false;
    QListWidget::mouseReleaseEvent(event);
}

void TObjectListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit ObjectDoubleClicked(this);
}

void TObjectListBox::contextMenuEvent(QContextMenuEvent* event)
{
    // A menu called up from the keyboard focuses the box here; a mouse menu was already focused by
    // the right press.
    if (event->reason() != QContextMenuEvent::Mouse)
        setFocus(Qt::OtherFocusReason);
    emit PopupRequested(this, event->globalPos());
}

void TObjectListBox::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    // Leaving for another control of the editor clears the selection (later,
    // so that a drag or command under way still sees it); a popup menu or
    // another window taking the focus does not.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    // The guarded pointer and the focus check cover the box being gone, or focused again, by the
    // time the timer runs.
    QTimer::singleShot(0, this, [box = QPointer<TObjectListBox>(this)] {
        if (box && !box->hasFocus())
            box->clearSelection();
    });
}

void TObjectListBox::StartDrag()
{
    dragPending_ = false;
    // Nothing is dragged unless a row is selected.
    if (FirstSelectedRow() < 0)
        return;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setData(ObjectMimeType, QByteArray());
    drag->setMimeData(data);
    // The program's move and copy cursors, once they are loaded.
    for (const auto& [action, cursor] : {std::pair{Qt::MoveAction, crDragMove}, std::pair{Qt::CopyAction, crDragCopy}})
        if (const QPixmap picture = DragCursorPicture(cursor); !picture.isNull())
            drag->setDragCursor(picture, action);
    // Move is the default action; the target's answer decides between move and copy.
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

bool TObjectListBox::AnswerDrag(QDropEvent* event)
{
    auto* source = qobject_cast<TObjectListBox*>(event->source());
    const bool copy = event->modifiers() & Qt::ControlModifier;
    // Drags from anything but a TObjectListBox have no source here and are refused. So is every
    // drag while OnDragOver is unset.
    const TObjectDrop verdict = source && OnDragOver ? OnDragOver(source, copy) : TObjectDrop::Refused;
    if (verdict == TObjectDrop::Refused) {
        event->ignore();
        return false;
    }
    event->setDropAction(verdict == TObjectDrop::Copy ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
    return true;
}

void TObjectListBox::dragEnterEvent(QDragEnterEvent* event) { AnswerDrag(event); }

void TObjectListBox::dragMoveEvent(QDragMoveEvent* event) { AnswerDrag(event); }

void TObjectListBox::dropEvent(QDropEvent* event)
{
    // The verdict is asked again at the drop, so the Ctrl state at release decides between copy
    // and move.
    if (!AnswerDrag(event))
        return;
    auto* source = qobject_cast<TObjectListBox*>(event->source());
    const bool copy = event->modifiers() & Qt::ControlModifier;
    if (OnDragDrop)
        OnDragDrop(source, RowAt(event->position().toPoint()), copy);
}

} // namespace vexa
