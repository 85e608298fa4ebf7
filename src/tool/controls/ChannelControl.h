#pragma once
// The cell of a module page's block diagram: one slot for a channel of one kind
// and number. It shows the slot's index box and, when a channel sits in the
// slot, the channel's name, optionally its measured value, and a status square.
// The cell knows nothing of channels: the page sets its texts and states and
// answers its events. Measured values arrive many times a second, so every
// setter returns at once when nothing changes and repaints only its own area.

#include "tool/controls/ChannelCellColours.h"
#include "tool/controls/ChannelCellContent.h"
#include "tool/controls/ChannelCellLayout.h"
#include "tool/controls/ChannelStatus.h"
#include "tool/controls/ShiftState.h"

#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>


class QMimeData;
class QPalette;

namespace vexa {

enum TDragMode { dmManual, dmAutomatic };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

// The colour a cell colour stands for in this palette.
QColor CellColourValue(TCellColour colour, const QPalette& palette);

class TChannelControl : public QWidget {
    Q_OBJECT

public:
    explicit TChannelControl(QWidget* owner = nullptr);

    TChannelStatus Status() const { return status_; }
    void SetStatus(TChannelStatus status);
    bool Declared() const { return declared_; }
    void SetDeclared(bool declared);
    // Showing or hiding the value box forgets the status.
    bool ShowValue() const { return showValue_; }
    void SetShowValue(bool showValue);
    QString Value() const { return value_; }
    void SetValue(const QString& value);
    // The name as shown: a name wider than the name box keeps its beginning
    // and its end around "...".
    QString ChannelName() const { return channelName_; }
    void SetChannelName(const QString& name);
    QString IndexName() const { return indexName_; }
    void SetIndexName(const QString& name);
    bool Internal() const { return internal_; }
    void SetInternal(bool internal);
    // A dragged cell is over this one.
    bool HighLighted() const { return highLighted_; }
    void SetHighLighted(bool highLighted);
    QString HintIndex() const { return hintIndex_; }
    void SetHintIndex(const QString& hint) { hintIndex_ = hint; }
    QString HintName() const { return hintName_; }
    void SetHintName(const QString& hint) { hintName_ = hint; }
    QString HintValue() const { return hintValue_; }
    void SetHintValue(const QString& hint) { hintValue_ = hint; }
    TLeftRight Side() const { return side_; }
    void SetSide(TLeftRight side);
    // Places the cell by its right edge.
    int Right() const { return right_; }
    void SetRight(int right);
    // 1 shows a move, 2 a copy while the cell is dragged.
    int DragCursor() const { return dragCursor_; }
    void SetDragCursor(int cursor) { dragCursor_ = cursor; }
    TDragMode DragMode() const { return dragMode_; }
    void SetDragMode(TDragMode mode) { dragMode_ = mode; }
    QMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(QMenu* menu) { popupMenu_ = menu; }

    int NameWidth() const { return nameWidth_; }
    int ValueWidth() const { return valueWidth_; }
    // The window the cell sits in, or null while it has none.
    QWidget* OwningForm() const;
    TChannelCellLayout Layout() const;
    // It has the keyboard focus or is the control its window gives the focus to.
    bool Focused() const;

    // Puts the page's texts for the slot and for the channel in it into the cell.
    void ShowSlot(const TChannelCellSlot& slot);
    void ShowContent(const TChannelCellContent& content);

    // Starts dragging the cell now, or once the mouse, still pressed, has moved
    // threshold pixels (a negative threshold means the usual 5) from where it
    // was last pressed.
    void BeginDrag(bool immediate, int threshold = -1);
    bool DragPending() const { return dragPending_; }

    // Redraw only the name box (or the drag mark) and only the value area.
    void PaintName();
    void PaintValue();

    QSize sizeHint() const override;

signals:
    void OnNameClick(vexa::TChannelControl* sender);
    void OnNameMouseDown(vexa::TChannelControl* sender, Qt::MouseButton button, vexa::TShiftState shift, int x, int y);
    void OnValueClick(vexa::TChannelControl* sender);
    void OnDblClick(vexa::TChannelControl* sender);
    void OnEnter(vexa::TChannelControl* sender);
    void OnExit(vexa::TChannelControl* sender);
    void OnMouseDown(vexa::TChannelControl* sender, Qt::MouseButton button, vexa::TShiftState shift, int x, int y);
    // Connected handlers decide with accept (true when they leave it alone);
    // with no handler connected nothing is accepted. Handlers must be connected
    // directly. source is the dragged cell, or null for any other drag.
    void OnDragOver(vexa::TChannelControl* sender, QObject* source, int x, int y, vexa::TDragState state, bool& accept);
    void OnDragDrop(vexa::TChannelControl* sender, QObject* source, int x, int y);
    // A drag of this cell begins.
    void OnStartDrag(vexa::TChannelControl* sender);

protected:
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void FollowFont();
    void MouseDown(QMouseEvent* event, bool doubleClick);
    void StartDrag();
    bool AskDragOver(QObject* source, QPoint pos, TDragState state);
    void AnswerDrag(QDragMoveEvent* event, QObject* source, bool accept);
    QString HintAt(int x) const;
    void Repaint(const TCellRect& area);

    int nameWidth_;
    int valueWidth_;
    TChannelStatus status_ = csNone;
    bool declared_ = false;
    bool showValue_ = false;
    QString channelName_;
    QString value_;
    QString indexName_;
    bool internal_ = false;
    bool highLighted_ = false;
    QString hintValue_;
    QString hintIndex_;
    QString hintName_;
    TLeftRight side_ = taRightJustify;
    int right_ = 0;
    int dragCursor_ = 1;
    TDragMode dragMode_ = dmManual;
    QPointer<QMenu> popupMenu_;

    QPoint pressPos_;
    bool dragPending_ = false;
    int dragThreshold_ = 5;
    QPointer<QObject> dragOverSource_;
    // Whether the cell was last painted with the focus colours.
    bool paintedFocused_ = false;
};

} // namespace vexa
