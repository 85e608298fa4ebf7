/*
 * Paints the display unit from a housing pixmap drawn once at construction, with the current
 * screen image drawn unscaled at the window's corner on each paint. A TDisplayKeyWidget child is
 * placed over every area of DisplayKeyAreas, on-screen captions included, and emits clicked on a
 * left release inside it; KeyArea finds one by its Name.
 */
#include "tool/display/DisplayUnitView.h"

#include "tool/display/ScreenImage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace vexa {

namespace {

QString KeyLabel(const TDisplayKeyArea& area)
{
    switch (area.Key) {
    // The arrow keys and the start/stop switch show symbols; every other key shows its Hint text.
    case dspUP: return QStringLiteral("\u25B2");
    case dspDN: return QStringLiteral("\u25BC");
    case dspNone: return QStringLiteral("\u25B6 / \u275A\u275A");
    default: return QString::fromLatin1(area.Hint);
    }
}

QPixmap DrawHousing()
{
    QPixmap pixmap(DisplayUnitWidth, DisplayUnitHeight);
    // The transparent fill leaves the corners outside the rounded housing see-through.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x20, 0x22, 0x25), 2));
    p.setBrush(QColor(0x3A, 0x3D, 0x42));
    p.drawRoundedRect(QRectF(1, 1, DisplayUnitWidth - 2, DisplayUnitHeight - 2), 24, 24);

    QFont brand = p.font();
    brand.setBold(true);
    brand.setPointSize(14);
    p.setFont(brand);
    p.setPen(QColor(0xE0, 0xE0, 0xE0));
    p.drawText(QRect(64, 36, 300, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VEXA HVQ"));

    const QRect window = DisplayWindow();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x10, 0x10, 0x10));
    // A dark bezel extends 14 pixels beyond the window on each side.
    p.drawRoundedRect(window.adjusted(-14, -14, 14, 14), 8, 8);

    QFont keyFont = p.font();
    keyFont.setPointSize(10);
    p.setFont(keyFont);
    for (const TDisplayKeyArea& area : DisplayKeyAreas()) {
        // On-screen captions belong to the screen picture and get no button on the housing.
        if (area.OnScreen)
            continue;
        const bool startStop = area.Key == dspNone;
        p.setPen(QPen(QColor(0x15, 0x15, 0x15), 1.5));
        p.setBrush(startStop ? QColor(0x2E, 0x7D, 0x32) : QColor(0xCF, 0xD2, 0xD6));
        p.drawRoundedRect(QRectF(area.Area).adjusted(1, 1, -1, -1), 10, 10);
        p.setPen(startStop ? Qt::white : QColor(0x20, 0x20, 0x20));
        p.drawText(area.Area, Qt::AlignCenter, KeyLabel(area));
    }
    return pixmap;
}

} // namespace

TDisplayKeyWidget::TDisplayKeyWidget(const TDisplayKeyArea& area, QWidget* parent) : QWidget(parent), key_(area.Key)
{
    setObjectName(QString::fromLatin1(area.Name));
    setGeometry(area.Area);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QString::fromLatin1(area.Hint));
}

void TDisplayKeyWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // The release must land inside the widget, so dragging off before releasing clicks nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

TDisplayUnitView::TDisplayUnitView(QWidget* parent) : QWidget(parent), housing_(DrawHousing())
{
    setObjectName(QStringLiteral("imON"));
    setFixedSize(DisplayUnitWidth, DisplayUnitHeight);
    screen_ = QImage(ScreenImageWidth, ScreenImageHeight, QImage::Format_RGB32);
    // Until SetScreen is called the window shows plain DisplayColour.
    screen_.fill(DisplayColour);
    // The children are parented to the view, which deletes them along with itself.
    for (const TDisplayKeyArea& area : DisplayKeyAreas())
        new TDisplayKeyWidget(area, this);
}

void TDisplayUnitView::SetScreen(const QImage& shown)
{
    screen_ = shown;
    // Only the window's rectangle is repainted.
    update(DisplayWindow());
}

TDisplayKeyWidget* TDisplayUnitView::KeyArea(const char* name) const
{
    return findChild<TDisplayKeyWidget*>(QString::fromLatin1(name));
}

void TDisplayUnitView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, housing_);
    p.drawImage(DisplayWindow().topLeft(), screen_);
}

} // namespace vexa
