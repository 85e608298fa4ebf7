#pragma once
// TPrintCanvas: what the printed pages draw on. A painter that is active on a
// paged device (a printer, the print preview or a PDF writer), in the device's
// own units, with the font always "Arial" (fontconfig gives its
// metric-compatible stand-in) in black, the pen black and no fill. Texts are
// placed by their baseline, left-aligned at x or right-aligned so that they end
// at x. The locale gives the numbers and the print time their form. A canvas
// starts with all of that really set on the device, whatever an earlier job
// on the same printer left there.

#include "reports/ReportLocale.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QString>

#include <string>

class QPainter;
class QPagedPaintDevice;

namespace vexa {

class TPrintCanvas {
public:
    // The painter must be active on the device.
    TPrintCanvas(QPainter& painter, QPagedPaintDevice& device, const TReportLocale& locale = TReportLocale());

    // The printable area.
    int PageWidth() const;
    int PageHeight() const;
    // The printable width in millimetres.
    int PageWidthMm() const;
    void NewPage();

    // Arial of that point size; black unless white is asked for.
    void SetFont(int pointSize, bool bold = false, bool white = false);
    // The height of "A" in the current font.
    int TextHeight() const;
    // The height of a line of the current font (ascent and descent).
    int LineHeight() const;
    int TextWidth(const QString& text) const;
    // The text when it is at most maxWidth wide, else shortened in its middle.
    QString FitText(const QString& text, int maxWidth) const;

    void TextOut(int x, int baseline, const QString& text);
    void TextOutRight(int x, int baseline, const QString& text);
    void TextOut(int x, int baseline, const std::string& text) { TextOut(x, baseline, QString::fromStdString(text)); }
    void TextOut(int x, int baseline, const char* text) { TextOut(x, baseline, QString::fromUtf8(text)); }
    void TextOutRight(int x, int baseline, const std::string& text)
    {
        TextOutRight(x, baseline, QString::fromStdString(text));
    }

    // An outline from (x1, y1) to (x2, y2).
    void Rectangle(int x1, int y1, int x2, int y2);
    // A rectangle filled solid black.
    void FillBlack(int x1, int y1, int x2, int y2);
    void Line(int x1, int y1, int x2, int y2);

    // Text whose top (the top of the font's ascent) stands at y: left-aligned
    // at x, centred on x or ending at x.
    enum TAlign { alLeft, alCentre, alRight };
    void TextOutTop(int x, int top, const QString& text, TAlign align = alLeft);
    void TextOutTop(int x, int top, const std::string& text, TAlign align = alLeft)
    {
        TextOutTop(x, top, QString::fromStdString(text), align);
    }
    // Text on its baseline, centred on x.
    void TextOutCentre(int x, int baseline, const QString& text);
    // The font's ascent: from a text's top to its baseline.
    int Ascent() const;
    // Texts are drawn in this colour until the next SetFont.
    void SetTextColor(const QColor& color);
    // Texts are drawn on a solid box of this colour until NoTextBackground.
    void SetTextBackground(const QColor& color);
    void NoTextBackground();

    // A rectangle filled with a colour and outlined with the black pen of one device unit.
    void FillOutlined(int x1, int y1, int x2, int y2, const QColor& fill);
    // A rectangle filled with a colour, no outline.
    void Fill(int x1, int y1, int x2, int y2, const QColor& fill);
    // The pen of lines and circles (and of outlines until the next SetFont):
    // colour, width in device units, dotted or solid.
    void SetPen(const QColor& color, int width = 1, bool dotted = false);
    // The pen position of MoveTo/LineTo, as on a drawing canvas.
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    // A circle outline round (x, y).
    void Circle(int x, int y, int radius);
    // Texts are cut at this rectangle until NoClip.
    void ClipTo(int x1, int y1, int x2, int y2);
    void NoClip();

    const TReportLocale& Locale() const { return locale_; }

private:
    QPainter& painter_;
    QPagedPaintDevice& device_;
    TReportLocale locale_;
    QFont font_;
    QFontMetrics metrics_;
    QColor textColor_ = Qt::black;
    QColor textBackground_;
    int penX_ = 0;
    int penY_ = 0;
};

} // namespace vexa
