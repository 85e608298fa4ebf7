#pragma once
// TObjectListBox: one object list of the channel editor's Function page. It
// carries the list type in its tag, shows one row per object (analog lists
// with the picture of the object's mode), is a drag source and drop target for
// objects, focuses itself on a right press so that the popup acts on it,
// clears its selection when it loses the focus, and lets its hint follow the
// mouse. What a drag or drop may do is the owner's decision (OnDragOver,
// OnDragDrop).

#include "editors/ObjectListRules.h"

#include <QListWidget>

class QLabel;
#include <QPixmap>

#include <functional>

namespace vexa {

class TBaseObject;

class TObjectListBox : public QListWidget {
    Q_OBJECT

public:
    TObjectListBox(uint8_t tag, QWidget* parent = nullptr);

    // The list type of the list the box shows.
    uint8_t Tag() const { return tag_; }

    // Removes every row; adds one row for an object with its text and picture.
    void ClearObjects();
    void AddObject(const TBaseObject* object, const QString& text, const QPixmap& picture = {});
    const TBaseObject* ObjectAt(int row) const;
    // The first selected row (-1: none) and its object (null: none).
    int FirstSelectedRow() const;
    const TBaseObject* FirstSelectedObject() const;
    // The row under a point of the viewport; -1 below the last row.
    int RowAt(const QPoint& point) const;

    // A live value box over the right part of a row (40 % of the box's
    // width, 4 pixels from its right edge, one row high plus one pixel); it
    // keeps its place when the box changes size. The box owns it.
    QLabel* AddValueBox(int row);

    // Whether objects can be dragged from the box.
    void SetDraggable(bool draggable) { draggable_ = draggable; }
    bool Draggable() const { return draggable_; }
    // The height of every row.
    void SetRowHeight(int height);
    int RowHeight() const { return rowHeight_; }

    // Asked while an object from source hovers over the box (copy: Ctrl held).
    std::function<TObjectDrop(TObjectListBox* source, bool copy)> OnDragOver;
    // An object from source dropped on the row itemUnderPoint (-1: below the last row).
    std::function<void(TObjectListBox* source, int itemUnderPoint, bool copy)> OnDragDrop;

signals:
    void ObjectDoubleClicked(TObjectListBox* box);
    void PopupRequested(TObjectListBox* box, const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void StartDrag();
    void PlaceValueBox(QLabel* box);
    // Accepts (with the move or copy action) or refuses an object hovering over the box.
    bool AnswerDrag(QDropEvent* event);

    uint8_t tag_;
    bool draggable_ = false;
    bool dragPending_ = false;
    QPoint pressPos_;
    int rowHeight_ = 16;
};

} // namespace vexa
