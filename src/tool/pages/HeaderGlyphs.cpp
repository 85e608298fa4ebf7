/*
 * Paints two 16 by 16 header icons, a properties sheet with a pen and a trash bin. Each is drawn
 * on the first call into a function-local static pixmap, which later calls return by value.
 */
#include "tool/pages/HeaderGlyphs.h"

#include <QPainter>
#include <QPolygonF>

namespace vexa {

QPixmap PropertiesGlyph()
{
    // The lambda runs only on the first call; later calls copy the stored pixmap.
    static const QPixmap glyph = [] {
        QPixmap picture(16, 16);
        // Filled transparent, so only the drawn shapes show over whatever lies beneath the icon.
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor outline(60, 60, 70);
        // The sheet with its lines of text.
        painter.setPen(QPen(outline, 1));
        painter.setBrush(QColor(250, 250, 245));
        // Coordinates sit on half pixels, so the 1-pixel pen lines fall on whole pixels under
        // antialiasing.
        painter.drawRect(QRectF(2.5, 1.5, 9, 13));
        painter.setPen(QPen(QColor(120, 125, 140), 1));
        for (const qreal y : {4.5, 6.5, 8.5, 10.5})
            painter.drawLine(QPointF(4.5, y), QPointF(9.5, y));
        // The pen across its corner.
        painter.setPen(QPen(outline, 1));
        painter.setBrush(QColor(230, 180, 40));
        painter.drawPolygon(QPolygonF({QPointF(8.5, 13.5), QPointF(14.0, 6.0), QPointF(15.5, 7.5), QPointF(10.0, 15.0)}));
        painter.setBrush(outline);
        // The dark triangle at the pen's lower end is its tip, drawn after the body so it lies on
        // top.
        painter.drawPolygon(QPolygonF({QPointF(8.5, 13.5), QPointF(10.0, 15.0), QPointF(8.0, 15.5)}));
        return picture;
    }();
    return glyph;
}

QPixmap TrashGlyph()
{
    static const QPixmap glyph = [] {
        QPixmap picture(16, 16);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor outline(60, 60, 70);
        painter.setPen(QPen(outline, 1));
        // The lid with its handle.
        painter.setBrush(QColor(150, 155, 165));
        painter.drawRect(QRectF(2.5, 3.5, 11, 2));
        painter.drawRect(QRectF(6.5, 1.5, 3, 2));
        // The bin, narrower at the bottom, with its ribs.
        painter.setBrush(QColor(200, 205, 215));
        // Drawn after the lid, the bin's top edge at 5.5 meets the lid's bottom edge (3.5 plus
        // height 2).
        painter.drawPolygon(QPolygonF({QPointF(3.5, 5.5), QPointF(12.5, 5.5), QPointF(11.5, 14.5), QPointF(4.5, 14.5)}));
        for (const qreal x : {6.5, 8.0, 9.5})
            painter.drawLine(QPointF(x, 7.5), QPointF(x, 12.5));
        return picture;
    }();
    return glyph;
}

} // namespace vexa
