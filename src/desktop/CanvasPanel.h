#pragma once
// A panel its owner paints on: the panel draws itself as panels look
// (background, bevel, caption) and then fires `OnPaint`, during which
// `Canvas()` is the painter to draw with.

#include <QColor>
#include <QPainter>
#include <QString>
#include <QWidget>

#include <functional>

namespace vexa {

enum TBevelCut { bvNone, bvLowered, bvRaised };
enum TBorderStyle { bsNone, bsSingle };

class TCanvasPanel : public QWidget {
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;
    using TMouseEvent = std::function<void(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                           int X, int Y)>;

    explicit TCanvasPanel(QWidget* parent = nullptr);

    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment Value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    QColor Color() const { return FColor; }
    void SetColor(const QColor& Value);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);

    // The painter of the paint in progress; null outside OnPaint.
    QPainter* Canvas() const { return FCanvas; }

    void SetOnPaint(TNotifyEvent Value) { FOnPaint = std::move(Value); }
    void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }
    void SetOnMouseDown(TMouseEvent Value) { FOnMouseDown = std::move(Value); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Qt::Alignment FAlignment = Qt::AlignCenter;
    TBevelCut FBevelOuter = bvRaised;
    TBorderStyle FBorderStyle = bsNone;
    QColor FColor;
    QString FCaption;
    QPainter* FCanvas = nullptr;
    bool FPressed = false;
    TNotifyEvent FOnPaint;
    TNotifyEvent FOnClick;
    TMouseEvent FOnMouseDown;
};

} // namespace vexa
