/*
 * Shows one face picture, sizing the widget to that picture whenever the face changes and pulling
 * it back when anything else resizes it.
 */
#include "desktop/VX.h"

#include "desktop/FacePictures.h"

#include <QPainter>
#include <QResizeEvent>

namespace vexa {

TVX::TVX(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(FacePicture(face_).size());
}

void TVX::SetFace(TFaces value)
{
    // An out-of-range face, such as an unknown integer set through the Face property, falls back
    // to feHappy.
    if (value < 0 || value >= FaceCount)
        value = feHappy;
    face_ = value;
    setFixedSize(FacePicture(face_).size());
    update();
}

void TVX::SetMirror(bool value)
{
    if (mirror_ == value)
        return;
    mirror_ = value;
    update();
}

QSize TVX::sizeHint() const
{
    return FacePicture(face_).size();
}

void TVX::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The parent's background shows through the transparent parts of the picture.
    p.fillRect(rect(), palette().window());
    const QImage& picture = FacePicture(face_);
    if (mirror_) {
        // Shifting by the width and then scaling x by -1 flips the picture in place, within the
        // widget.
        p.translate(picture.width(), 0);
        p.scale(-1, 1);
    }
    p.drawImage(QPoint(0, 0), picture);
}

void TVX::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize pictureSize = FacePicture(face_).size();
    if (event->size() != pictureSize)
        resize(pictureSize);
}

} // namespace vexa
