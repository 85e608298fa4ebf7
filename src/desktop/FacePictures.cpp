/*
 * Draws each face with antialiasing on a transparent 96-pixel image: a shaded head, eyes and
 * brows, a curved mouth, an optional tear and then an optional corner badge, all at coordinates
 * fixed for that size. StyleOf turns a face into a skin colour and expression values, which the
 * drawing steps only read. FacePicture draws a face the first time it is asked for and keeps it in
 * a static array.
 */
#include "desktop/FacePictures.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace vexa {

namespace {

// None draws no badge.
enum class Badge { None, Error, Warning, Info, Question };

struct FaceStyle {
    QColor skin;
    double mouthCurve;  // -1 deep frown ... +1 broad smile
    double browTilt;    // > 0: inner ends down (angry), < 0: inner ends up (sad)
    double eyeOpen;     // 1 round eyes, smaller: narrowed lids
    bool tear;
    Badge badge;
};

// A value outside the listed faces reaches the fallback after the switch and gets the happy style.
FaceStyle StyleOf(TFaces face)
{
    const QColor sunny(255, 214, 64);
    switch (face) {
    case feHappy:
        return {sunny, 1.0, 0.0, 1.0, false, Badge::None};
    case feAngry:
        return {QColor(236, 108, 72), -0.7, 0.9, 0.7, false, Badge::None};
    case feSad:
        return {QColor(150, 190, 235), -0.8, -0.8, 1.0, true, Badge::None};
    case feSullen:
        return {QColor(200, 196, 170), -0.15, 0.25, 0.45, false, Badge::None};
    case feError:
        return {sunny, -0.6, 0.5, 1.0, false, Badge::Error};
    case feWarning:
        return {sunny, -0.1, -0.3, 1.0, false, Badge::Warning};
    case feInfo:
        return {sunny, 0.5, 0.0, 1.0, false, Badge::Info};
    case feConfirm:
        return {sunny, 0.1, -0.4, 1.0, false, Badge::Question};
    }
    return {sunny, 1.0, 0.0, 1.0, false, Badge::None};
}

void DrawHead(QPainter& p, const FaceStyle& style)
{
    // The gradient centre (36,30) lies above and left of the head's centre (46,44), so the
    // highlight falls top-left, lighter at the centre and darker at the edge.
    QRadialGradient shade(QPointF(36, 30), 60);
    shade.setColorAt(0, style.skin.lighter(130));
    shade.setColorAt(1, style.skin.darker(115));
    p.setPen(QPen(QColor(70, 50, 20), 2.5));
    p.setBrush(shade);
    p.drawEllipse(QRectF(8, 6, 76, 76));
}

void DrawEyes(QPainter& p, const FaceStyle& style)
{
    // Eye height is 14 times eyeOpen: 9.8 px for angry (0.7), 6.3 px for sullen (0.45).
    const double eyeHeight = 14 * style.eyeOpen;
    p.setPen(Qt::NoPen);
    for (const double x : {32.0, 60.0}) {
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(x - 6, 38 - eyeHeight / 2, 12, eyeHeight));
        p.setBrush(QColor(40, 30, 20));
        // The pupil is capped at 6 px and at 60% of the eye's height so it fits a narrowed eye:
        // sullen gives 3.78 px.
        const double pupil = std::min(6.0, eyeHeight * 0.6);
        p.drawEllipse(QRectF(x - pupil / 2, 38 - pupil / 2 + 1, pupil, pupil));
    }
    // Brows: the inner ends move by the tilt.
    p.setPen(QPen(QColor(60, 40, 15), 3, Qt::SolidLine, Qt::RoundCap));
    // The inner end moves down by tilt and the outer end up by 0.3 of it: angry (0.9) gives a tilt
    // of 5.4, inner y 31.4, outer y 24.38.
    const double tilt = style.browTilt * 6;
    p.drawLine(QPointF(24, 26 - tilt * 0.3), QPointF(39, 26 + tilt));
    p.drawLine(QPointF(68, 26 - tilt * 0.3), QPointF(53, 26 + tilt));
}

void DrawMouth(QPainter& p, const FaceStyle& style)
{
    QPainterPath mouth;
    // The control point lies depth below the ends, and the ends rise by depth/3 to keep the mouth
    // near y 62. Happy has depth 14, ends at 57.33 and middle at 64.33, which is lower than the
    // ends on screen: a smile.
    const double depth = style.mouthCurve * 14;
    const double y = 62 - depth / 3;
    mouth.moveTo(30, y);
    mouth.quadTo(46, y + depth, 62, y);
    p.setPen(QPen(QColor(90, 30, 20), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(mouth);
}

void DrawTear(QPainter& p)
{
    QPainterPath drop;
    drop.moveTo(62, 46);
    drop.cubicTo(57, 55, 58, 60, 62, 60);
    drop.cubicTo(66, 60, 67, 55, 62, 46);
    p.setPen(QPen(QColor(30, 90, 200), 1));
    p.setBrush(QColor(90, 160, 255));
    p.drawPath(drop);
}

void DrawBadgeText(QPainter& p, const QRectF& box, const QString& text, const QColor& colour)
{
    QFont font;
    font.setBold(true);
    // The glyph is 70% of the box height: a 34-pixel box gives 23 px.
    font.setPixelSize(static_cast<int>(box.height() * 0.7));
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

void DrawBadge(QPainter& p, Badge badge)
{
    // The badge box spans 58 to 92 and overlaps the head's lower right.
    const QRectF box(58, 58, 34, 34);
    const QPen rim(QColor(40, 40, 40), 2);
    switch (badge) {
    case Badge::None:
        return;
    case Badge::Error: {
        p.setPen(rim);
        p.setBrush(QColor(210, 30, 30));
        p.drawEllipse(box);
        p.setPen(QPen(Qt::white, 4.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(box.center() + QPointF(-8, -8), box.center() + QPointF(8, 8));
        p.drawLine(box.center() + QPointF(8, -8), box.center() + QPointF(-8, 8));
        return;
    }
    case Badge::Warning: {
        QPolygonF triangle;
        triangle << QPointF(box.center().x(), box.top()) << box.bottomRight() << box.bottomLeft();
        p.setPen(QPen(QColor(40, 40, 40), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(255, 190, 0));
        p.drawPolygon(triangle);
        // The text box moves down 8 so the "!" sits in the triangle's wider lower part.
        DrawBadgeText(p, box.adjusted(0, 8, 0, 2), QStringLiteral("!"), Qt::black);
        return;
    }
    case Badge::Info:
        p.setPen(rim);
        p.setBrush(QColor(30, 100, 220));
        p.drawEllipse(box);
        DrawBadgeText(p, box, QStringLiteral("i"), Qt::white);
        return;
    case Badge::Question:
        p.setPen(rim);
        p.setBrush(QColor(40, 150, 70));
        p.drawEllipse(box);
        DrawBadgeText(p, box, QStringLiteral("?"), Qt::white);
        return;
    }
}

QImage DrawFace(TFaces face)
{
    QImage image(FacePictureWidth, FacePictureHeight, QImage::Format_ARGB32_Premultiplied);
    // The image is cleared to transparent so everything outside the head stays see-through.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const FaceStyle style = StyleOf(face);
    DrawHead(p, style);
    DrawEyes(p, style);
    DrawMouth(p, style);
    if (style.tear)
        DrawTear(p);
    // The badge is drawn last so it lies over the head.
    DrawBadge(p, style.badge);
    return image;
}

} // namespace

const QImage& FacePicture(TFaces face)
{
    static std::array<QImage, FaceCount> pictures;
    // A face out of range is drawn and cached as the happy face.
    const int index = (face >= 0 && face < FaceCount) ? face : feHappy;
    QImage& picture = pictures[static_cast<size_t>(index)];
    // A null image means the face is not drawn yet.
    if (picture.isNull())
        picture = DrawFace(static_cast<TFaces>(index));
    // The array is static, so the returned reference stays valid afterwards.
    return picture;
}

} // namespace vexa
