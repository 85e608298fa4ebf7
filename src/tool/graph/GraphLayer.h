#pragma once
// The graph's drawing surface. It keeps the curves in an image and draws that
// image again only when its scene key changed; the cursors, the rubber band
// and the print tags are painted over the image at every paint, so moving a
// cursor or the band never draws the curves again.

#include "tool/graph/GraphCurvePainter.h"
#include "tool/graph/PixelBuffer.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace vexa {

class TGraphLayer : public QWidget {
    Q_OBJECT

public:
    explicit TGraphLayer(QWidget* parent = nullptr);

    // The scene of the curves now; asked at every paint.
    void SetSceneSource(std::function<TCurveScene()> source) { sceneSource_ = std::move(source); }
    // Paints the cursors, band and tags over the curves.
    void SetOverlayPainter(std::function<void(QPainter&)> painter) { overlayPainter_ = std::move(painter); }

    // Draws one new segment of a live curve into the image.
    void AddSampleSegment(int slot, int64_t fromMs, int64_t toMs, float value, float previous);

    // How often the curve image was drawn whole.
    uint64_t CurveImageBuilds() const { return builds_; }
    // How often the layer was painted.
    uint64_t Paints() const { return paints_; }
    const QImage& CurveImage() const { return image_.Current(); }
    // The slots' lines the image is drawn with.
    const TCurveLines& CurveLines() const { return drawing_.Lines; }
    // Draws the image now when its scene changed.
    void RefreshCurveImage();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<TCurveScene()> sceneSource_;
    std::function<void(QPainter&)> overlayPainter_;
    TPixelBuffer image_;
    TCurveDrawing drawing_;
    TCurveSceneKey imageKey_;
    bool imageValid_ = false;
    uint64_t builds_ = 0;
    uint64_t paints_ = 0;
};

} // namespace vexa
