/*
 * A widget that holds the curve image and repaints it only when the scene key from its source
 * differs from the key it was drawn with. Live samples are drawn straight into the kept image.
 * Each paint refreshes the image if needed, copies it to the widget and then runs the overlay
 * painter.
 */
#include "tool/graph/GraphLayer.h"

#include <QPainter>

namespace vexa {

TGraphLayer::TGraphLayer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GraphLayer"));
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void TGraphLayer::RefreshCurveImage()
{
    if (!sceneSource_)
        return;
    const TCurveScene scene = sceneSource_();
    // With the key unchanged, the image stays as it is, including any live segments drawn into it.
    if (imageValid_ && scene.Key == imageKey_)
        return;
    PaintCurveImage(image_.Image(scene.Key.View.W, scene.Key.View.H), scene, drawing_);
    imageKey_ = scene.Key;
    imageValid_ = true;
    ++builds_;
}

void TGraphLayer::AddSampleSegment(int slot, int64_t fromMs, int64_t toMs, float value, float previous)
{
    // Refreshes first, so the segment lands on an image of the current scene. Without a scene
    // source, nothing is drawn.
    RefreshCurveImage();
    if (!imageValid_)
        return;
    PaintSampleSegment(image_.Current(), imageKey_, slot, fromMs, toMs, value, previous);
    update();
}

void TGraphLayer::paintEvent(QPaintEvent*)
{
    ++paints_;
    RefreshCurveImage();
    QPainter painter(this);
    if (imageValid_)
        painter.drawImage(0, 0, image_.Current());
    else
        painter.fillRect(rect(), Qt::black);
    if (overlayPainter_)
        overlayPainter_(painter);
}

} // namespace vexa
