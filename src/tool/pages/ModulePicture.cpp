/*
 * Draws a module type's overview picture in code and keeps one pixmap per type name. The drawing
 * paints connector pins, a shaded housing whose colours depend on whether the named type is a
 * master, a plate with the name and a green light. The cache is a function-local static, so each
 * name is drawn on its first request and kept for the rest of the run.
 */
#include "tool/pages/ModulePicture.h"

#include "model/ModuleTypes.h"

#include <QFont>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>

namespace vexa {

namespace {

bool IsMasterName(const QString& typeName)
{
    // A linear match on the type names; a name not in the table is drawn as an expansion module.
    for (size_t type = 0; type < ModuleTypeCount; ++type)
        if (typeName == QLatin1String(ModuleTypeNames[type]))
            return ModuleTypeIsMaster[type];
    return false;
}

QPixmap DrawModulePicture(const QString& typeName)
{
    QPixmap picture(ModulePictureWidth, ModulePictureHeight);
    // A transparent fill lets the background show past the rounded corners and between the pins.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    // Connector pins along the top and bottom edges.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(170, 170, 160));
    // Pins every 8 pixels from x = 14: with a width of 120 the last starts at 102, as 110 is not
    // below 108, giving 12 pins on each edge.
    for (int x = 14; x < ModulePictureWidth - 12; x += 8) {
        painter.drawRect(x, 2, 4, 8);
        painter.drawRect(x, ModulePictureHeight - 10, 4, 8);
    }

    // The housing: masters darker than expansion modules.
    const bool master = IsMasterName(typeName);
    // Drawn after the pins, the housing covers their inner ends: the top pins reach y = 10 and it
    // starts at 8.
    const QRectF housing(4, 8, ModulePictureWidth - 8, ModulePictureHeight - 16);
    QLinearGradient shade(housing.topLeft(), housing.bottomLeft());
    shade.setColorAt(0.0, master ? QColor(70, 80, 95) : QColor(110, 120, 135));
    shade.setColorAt(1.0, master ? QColor(35, 40, 50) : QColor(65, 72, 85));
    painter.setPen(QPen(QColor(20, 20, 25), 1.5));
    painter.setBrush(shade);
    painter.drawRoundedRect(housing, 6, 6);

    // The type plate and the run light.
    const QRectF plate = housing.adjusted(12, 14, -28, -14);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(235, 235, 225));
    painter.drawRoundedRect(plate, 3, 3);
    painter.setBrush(QColor(60, 200, 90));
    // The light sits 14 pixels in from the housing's top right corner, in the 28-pixel strip the
    // plate leaves free.
    painter.drawEllipse(QPointF(housing.right() - 14, housing.top() + 14), 4, 4);

    QFont font(QStringLiteral("Sans Serif"));
    font.setBold(true);
    font.setPixelSize(16);
    painter.setFont(font);
    painter.setPen(QColor(20, 30, 60));
    painter.drawText(plate, Qt::AlignCenter, typeName);
    return picture;
}

} // namespace

QPixmap ModulePicture(const QString& typeName)
{
    // An empty name gives a null pixmap and is never cached.
    if (typeName.isEmpty())
        return {};
    // The cache is never cleared, so every name asked for stays drawn.
    static QHash<QString, QPixmap> cache;
    auto found = cache.find(typeName);
    if (found == cache.end())
        found = cache.insert(typeName, DrawModulePicture(typeName));
    return found.value();
}

} // namespace vexa
