#pragma once
// TPrintCanvas: what the printed pages draw on. A painter that is active on a
// paged device (a printer, the print preview or a PDF writer), in the device's
// own units, with the font always "Arial" (fontconfig gives its
// metric-compatible stand-in) in black, the pen black and no fill. Texts are
// placed by their baseline, left-aligned at x or right-aligned so that they end
// at x. The locale gives the numbers and the print time their form.

#include "reports/ReportLocale.h"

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
    void NewPage();

    // Arial of that point size; black unless white is asked for.
    void SetFont(int pointSize, bool bold = false, bool white = false);
    // The height of "A" in the current font.
    int TextHeight() const;
    int TextWidth(const QString& text) const;
    // The text when it is at most maxWidth wide, else shortened in its middle.
    QString FitText(const QString& text, int maxWidth) const;

    void TextOut(int x, int baseline, const QString& text);
    void TextOutRight(int x, int baseline, const QString& text);
    void TextOut(int x, int baseline, const std::string& text) { TextOut(x, baseline, QString::fromStdString(text)); }
    void TextOutRight(int x, int baseline, const std::string& text)
    {
        TextOutRight(x, baseline, QString::fromStdString(text));
    }

    // An outline from (x1, y1) to (x2, y2).
    void Rectangle(int x1, int y1, int x2, int y2);
    // A rectangle filled solid black.
    void FillBlack(int x1, int y1, int x2, int y2);
    void Line(int x1, int y1, int x2, int y2);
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
};

} // namespace vexa
