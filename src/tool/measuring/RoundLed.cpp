/*
 * Builds the lamp picture once per widget and recolours a copy of it at each paint: surround
 * pixels take the parent's background colour and lamp pixels the on or off colour. Setters and the
 * blink timer only change state and call update(), and paintEvent draws whatever Picture()
 * returns. In blink mode only the timer flips active_, and SetActive has no effect until the mode
 * is normal again.
 */
#include "tool/measuring/RoundLed.h"

#include <QPainter>
#include <QPaintEvent>
#include <QTimer>

#include <array>

namespace vexa {

namespace {

// $00BBGGRR as the colours have always been given.
QColor FromBgr(uint32_t bgr) { return QColor(int(bgr & 0xFF), int(bgr >> 8 & 0xFF), int(bgr >> 16 & 0xFF)); }

// Each table is indexed by its enumerator's value, so it must keep its enumeration's order; the
// same index in both tables gives the pair that AutoSelectColor links.
constexpr std::array<uint32_t, 8> OnColors{0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF,
                                           0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
constexpr std::array<uint32_t, 8> OffColors{0x000000, 0x000080, 0x008000, 0x008080,
                                            0x800000, 0x800080, 0x808000, 0x808080};

// The surround and the lamp pixels of the picture.
const QRgb SurroundPixel = FromBgr(0x008080).rgb();
const QRgb LampPixel = FromBgr(0x000080).rgb();

// Our lamp: an olive square with a grey bevelled ring and a maroon lamp inside.
QImage GenericLed()
{
    QImage image(TRoundLed::PictureSize, TRoundLed::PictureSize, QImage::Format_RGB32);
    image.fill(SurroundPixel);
    const QPointF centre(7.5, 7.5);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Distance runs from the pixel's centre to the picture's centre and is kept squared:
            // pixel (7, 7) has 0 and becomes lamp; pixel (7, 1) has 36, outside 4.6² = 21.16 but
            // within 49, and with dx + dy = -6 it is a grey ring pixel.
            const double dx = x + 0.5 - centre.x(), dy = y + 0.5 - centre.y();
            const double distance = dx * dx + dy * dy;
            // Lamp pixels must also lie in LampRect, which lets Picture() limit its lamp swap to
            // that rectangle.
            if (distance <= 4.6 * 4.6 && TRoundLed::LampRect.contains(x, y))
                image.setPixel(x, y, LampPixel);
            else if (distance <= 7.0 * 7.0)
                image.setPixel(x, y, (dx + dy < 0 ? QColor(128, 128, 128) : QColor(255, 255, 255)).rgb());
        }
    return image;
}

void Replace(QImage& image, const QRect& area, QRgb from, QRgb to)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == from)
                image.setPixel(x, y, to);
}

} // namespace

// The lamp pixels lie within (3, 3)-(12, 12).
const QRect TRoundLed::LampRect(QPoint(3, 3), QPoint(11, 11));

QColor LedOnColorValue(TLedOnColors color) { return FromBgr(OnColors[size_t(color)]); }
QColor LedOffColorValue(TLedOffColors color) { return FromBgr(OffColors[size_t(color)]); }

TRoundLed::TRoundLed(QWidget* parent) : QWidget(parent), picture_(GenericLed())
{
    setFixedSize(PictureSize, PictureSize);
}

TRoundLed::~TRoundLed() = default;

void TRoundLed::SetActive(bool active)
{
    // While blinking, the timer owns active_, so calls from outside are ignored.
    if (active == active_ || mode_ != lmNormal)
        return;
    active_ = active;
    update();
}

void TRoundLed::SetLedOnColor(TLedOnColors color)
{
    onColor_ = color;
    // The cast keeps the index, so the off colour becomes the same hue's dark partner.
    if (autoSelectColor_)
        offColor_ = static_cast<TLedOffColors>(color);
    update();
}

void TRoundLed::SetLedOffColor(TLedOffColors color)
{
    offColor_ = color;
    if (autoSelectColor_)
        onColor_ = static_cast<TLedOnColors>(color);
    update();
}

void TRoundLed::SetBlinkRate(uint16_t milliseconds)
{
    if (milliseconds == blinkRate_)
        return;
    blinkRate_ = milliseconds;
    // A running timer takes the new rate at once; otherwise SetLedMode uses it when blinking
    // starts.
    if (blinkTimer_)
        blinkTimer_->setInterval(blinkRate_);
}

void TRoundLed::SetLedMode(TLedMode mode)
{
    if (mode == mode_)
        return;
    // Any mode change drops the old timer; back in normal mode the lamp starts off.
    delete blinkTimer_;
    blinkTimer_ = nullptr;
    mode_ = mode;
    if (mode_ == lmNormal) {
        active_ = false;
    } else {
        blinkTimer_ = new QTimer(this);
        blinkTimer_->setInterval(blinkRate_);
        connect(blinkTimer_, &QTimer::timeout, this, &TRoundLed::BlinkTimerTick);
        blinkTimer_->start();
    }
    update();
}

void TRoundLed::BlinkTimerTick()
{
    active_ = !active_;
    // Only the lamp is repainted; the ring and surround do not change on a tick.
    update(LampRect);
}

QImage TRoundLed::Picture() const
{
    QImage image = picture_;
    const QColor background = parentWidget() ? parentWidget()->palette().color(parentWidget()->backgroundRole())
                                             : palette().color(QPalette::Window);
    // Replace works on a copy, so picture_ keeps its marker colours for the next paint.
    Replace(image, image.rect(), SurroundPixel, background.rgb());
    const QColor lamp = active_ ? LedOnColorValue(onColor_) : LedOffColorValue(offColor_);
    Replace(image, LampRect, LampPixel, lamp.rgb());
    return image;
}

void TRoundLed::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QImage image = Picture();
    // A blink asks for the lamp only; the rest stays as painted.
    painter.drawImage(event->rect(), image, event->rect());
}

} // namespace vexa
