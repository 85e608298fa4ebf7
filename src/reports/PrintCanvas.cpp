/*
 * Wraps a QPainter active on a paged device and draws text, rectangles, lines and circles in the
 * device's units. font_ and metrics_ are replaced together by SetFont, so every measurement
 * follows the current font. Each text call sets the pen to textColor_, can fill a background box
 * first, and restores the caller's pen afterwards. The rectangle helpers treat (x2, y2) as just
 * outside the shape. MoveTo and LineTo share a pen position held in the canvas, not in the
 * painter.
 */
#include "reports/PrintCanvas.h"

#include "desktop/TextShortening.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

namespace vexa {

namespace {

QFont ArialFont(int pointSize, bool bold, QPaintDevice& device)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(pointSize);
    font.setBold(bold);
    // Metrics and glyph positions in device units, as the printer lays them out.
    font.setHintingPreference(QFont::PreferNoHinting);
    // Binding the font to the device makes its sizes and metrics come out in device units, not
    // screen pixels.
    return QFont(font, &device);
}

// A printer keeps its paint engine from job to job, and the engine keeps the
// pen, brush, font and clip the last job left it (a print tag's colour after
// a colour graph page); a new painter starts with the default pen and no
// brush, so setting those again would change nothing the engine hears of.
// Each is changed first, so the job's own state reaches the engine.
void StartFromCleanSlate(QPainter& painter, const QFont& font)
{
    painter.setPen(Qt::NoPen);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::black);
    painter.setBrush(Qt::NoBrush);
    QFont other(font);
    other.setPointSize(font.pointSize() + 1);
    painter.setFont(other);
    painter.setFont(font);
    painter.setClipRect(QRect(0, 0, 1, 1));
    painter.setClipping(false);
}

} // namespace

TPrintCanvas::TPrintCanvas(QPainter& painter, QPagedPaintDevice& device, const TReportLocale& locale)
    : painter_(painter), device_(device), locale_(locale), font_(ArialFont(8, false, device)),
      metrics_(font_, &device)
{
    StartFromCleanSlate(painter_, font_);
}

int TPrintCanvas::PageWidth() const { return device_.width(); }
int TPrintCanvas::PageHeight() const { return device_.height(); }
int TPrintCanvas::PageWidthMm() const { return device_.widthMM(); }

void TPrintCanvas::NewPage() { device_.newPage(); }

void TPrintCanvas::SetFont(int pointSize, bool bold, bool white)
{
    font_ = ArialFont(pointSize, bold, device_);
    // The metrics are rebuilt with the font, so TextWidth, Ascent and the heights follow the new
    // font.
    metrics_ = QFontMetrics(font_, &device_);
    painter_.setFont(font_);
    // SetFont resets the text colour and the pen, so a colour from SetTextColor or a pen from
    // SetPen lasts only until the next SetFont.
    textColor_ = white ? Qt::white : Qt::black;
    painter_.setPen(QPen(textColor_, 1));
}

void TPrintCanvas::SetTextColor(const QColor& color) { textColor_ = color; }

void TPrintCanvas::SetTextBackground(const QColor& color) { textBackground_ = color; }

void TPrintCanvas::NoTextBackground() { textBackground_ = QColor(); }

int TPrintCanvas::Ascent() const { return metrics_.ascent(); }

// The bounding box of "A" has no descent and no leading, so it is smaller than LineHeight.
int TPrintCanvas::TextHeight() const { return metrics_.boundingRect(QStringLiteral("A")).height(); }

int TPrintCanvas::LineHeight() const { return metrics_.height(); }

int TPrintCanvas::TextWidth(const QString& text) const { return metrics_.horizontalAdvance(text); }

QString TPrintCanvas::FitText(const QString& text, int maxWidth) const
{
    return FitTextToWidth(text, metrics_, maxWidth);
}

void TPrintCanvas::TextOut(int x, int baseline, const QString& text)
{
    // Empty text draws nothing, not even its background box.
    if (text.isEmpty())
        return;
    const QPen pen = painter_.pen();
    if (textBackground_.isValid())
        painter_.fillRect(QRect(x, baseline - metrics_.ascent(), TextWidth(text), metrics_.height()), textBackground_);
    painter_.setPen(QPen(textColor_, 1));
    painter_.drawText(QPoint(x, baseline), text);
    // The caller's pen is put back, so lines and outlines keep their colour whatever the text
    // colour was.
    painter_.setPen(pen);
}

void TPrintCanvas::TextOutCentre(int x, int baseline, const QString& text)
{
    // Integer halving rounds down: a text 101 units wide starts at x - 50.
    TextOut(x - TextWidth(text) / 2, baseline, text);
}

void TPrintCanvas::TextOutTop(int x, int top, const QString& text, TAlign align)
{
    const int baseline = top + metrics_.ascent();
    if (align == alCentre)
        TextOutCentre(x, baseline, text);
    else if (align == alRight)
        TextOutRight(x, baseline, text);
    else
        TextOut(x, baseline, text);
}

void TPrintCanvas::TextOutRight(int x, int baseline, const QString& text) { TextOut(x - TextWidth(text), baseline, text); }

void TPrintCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    painter_.setBrush(Qt::NoBrush);
    // Corners may come in any order. The -1 adjustment makes x2 and y2 exclusive, so (0, 0) to
    // (10, 10) outlines a box 10 units wide.
    painter_.drawRect(QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized().adjusted(0, 0, -1, -1));
}

void TPrintCanvas::FillBlack(int x1, int y1, int x2, int y2)
{
    // Unlike Rectangle and Fill this is not normalized, so x1 and y1 must be the smaller corner.
    painter_.fillRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), Qt::black);
}

void TPrintCanvas::Line(int x1, int y1, int x2, int y2) { painter_.drawLine(x1, y1, x2, y2); }

void TPrintCanvas::FillOutlined(int x1, int y1, int x2, int y2, const QColor& fill)
{
    const QRect rect = QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized().adjusted(0, 0, -1, -1);
    painter_.fillRect(rect, fill);
    const QPen pen = painter_.pen();
    painter_.setPen(QPen(Qt::black, 1));
    painter_.setBrush(Qt::NoBrush);
    // The outline is drawn on the same rectangle as the fill, so it covers the fill's outermost
    // pixels.
    painter_.drawRect(rect);
    painter_.setPen(pen);
}

void TPrintCanvas::Fill(int x1, int y1, int x2, int y2, const QColor& fill)
{
    painter_.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized().adjusted(0, 0, -1, -1), fill);
}

void TPrintCanvas::SetPen(const QColor& color, int width, bool dotted)
{
    QPen pen(color, width, dotted ? Qt::DotLine : Qt::SolidLine);
    // Flat caps end a line exactly at its end points instead of extending it by half the pen
    // width.
    pen.setCapStyle(Qt::FlatCap);
    painter_.setPen(pen);
}

void TPrintCanvas::MoveTo(int x, int y)
{
    penX_ = x;
    penY_ = y;
}

void TPrintCanvas::LineTo(int x, int y)
{
    painter_.drawLine(penX_, penY_, x, y);
    // The end point becomes the new pen position, so successive LineTo calls chain into a
    // polyline.
    MoveTo(x, y);
}

void TPrintCanvas::Circle(int x, int y, int radius)
{
    painter_.setBrush(Qt::NoBrush);
    painter_.drawEllipse(QPoint(x, y), radius, radius);
}

void TPrintCanvas::ClipTo(int x1, int y1, int x2, int y2)
{
    // As with the fills, x2 and y2 are just outside the clip area.
    painter_.setClipRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
}

void TPrintCanvas::NoClip() { painter_.setClipping(false); }

} // namespace vexa
