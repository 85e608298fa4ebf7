#pragma once
// The common ground of the lamp and the two bars: a canvas panel with a
// lowered bevel that takes the focus on a mouse press, repaints when the
// focus comes or goes and tells its owner about it.

#include "desktop/CanvasPanel.h"

#include <functional>

namespace vexa::sim {

class TIndicatorPanel : public TCanvasPanel {
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    explicit TIndicatorPanel(QWidget* parent = nullptr);

    void SetOnEnter(TNotifyEvent Value) { FOnEnter = std::move(Value); }
    void SetOnExit(TNotifyEvent Value) { FOnExit = std::move(Value); }

protected:
    // A white dotted focus rectangle over the pixels Left..Right-1, Top..Bottom-1.
    static void DrawFocusRect(QPainter& painter, int Left, int Top, int Right, int Bottom);

    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TNotifyEvent FOnEnter;
    TNotifyEvent FOnExit;
};

} // namespace vexa::sim
