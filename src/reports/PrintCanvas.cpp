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
    return QFont(font, &device);
}

} // namespace

TPrintCanvas::TPrintCanvas(QPainter& painter, QPagedPaintDevice& device, const TReportLocale& locale)
    : painter_(painter), device_(device), locale_(locale), font_(ArialFont(8, false, device)),
      metrics_(font_, &device)
{
    painter_.setPen(QPen(Qt::black, 1));
    painter_.setBrush(Qt::NoBrush);
    painter_.setFont(font_);
}

int TPrintCanvas::PageWidth() const { return device_.width(); }
int TPrintCanvas::PageHeight() const { return device_.height(); }

void TPrintCanvas::NewPage() { device_.newPage(); }

void TPrintCanvas::SetFont(int pointSize, bool bold, bool white)
{
    font_ = ArialFont(pointSize, bold, device_);
    metrics_ = QFontMetrics(font_, &device_);
    painter_.setFont(font_);
    painter_.setPen(QPen(white ? Qt::white : Qt::black, 1));
}

int TPrintCanvas::TextHeight() const { return metrics_.boundingRect(QStringLiteral("A")).height(); }

int TPrintCanvas::TextWidth(const QString& text) const { return metrics_.horizontalAdvance(text); }

QString TPrintCanvas::FitText(const QString& text, int maxWidth) const
{
    return FitTextToWidth(text, metrics_, maxWidth);
}

void TPrintCanvas::TextOut(int x, int baseline, const QString& text)
{
    if (!text.isEmpty())
        painter_.drawText(QPoint(x, baseline), text);
}

void TPrintCanvas::TextOutRight(int x, int baseline, const QString& text)
{
    if (!text.isEmpty())
        painter_.drawText(QPoint(x - TextWidth(text), baseline), text);
}

void TPrintCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized().adjusted(0, 0, -1, -1));
}

void TPrintCanvas::FillBlack(int x1, int y1, int x2, int y2)
{
    painter_.fillRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), Qt::black);
}

void TPrintCanvas::Line(int x1, int y1, int x2, int y2) { painter_.drawLine(x1, y1, x2, y2); }

void TPrintCanvas::ClipTo(int x1, int y1, int x2, int y2)
{
    painter_.setClipRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
}

void TPrintCanvas::NoClip() { painter_.setClipping(false); }

} // namespace vexa
