// Lines turned into runs down columns and painted from there must give the
// image the painter gives drawing the same lines one by one: lines of every
// direction and pen width, inside the image, across its edges and wholly
// outside it, in colours that cover each other in the order they were drawn.

#include "tool/graph/ColumnRuns.h"
#include "tool/graph/LinePixels.h"

#include <QPainter>
#include <QtTest>

#include <random>
#include <vector>

using namespace vexa;

namespace {

struct TDrawnLine {
    QLine Line;
    int Width = 1;
    QRgb Colour = 0;
};

QImage Blank(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(10, 20, 30));
    return image;
}

QImage PaintedByPainter(QSize size, const std::vector<TDrawnLine>& lines)
{
    QImage image = Blank(size);
    QPainter painter(&image);
    for (const TDrawnLine& drawn : lines) {
        painter.setPen(CurvePen(QColor::fromRgb(drawn.Colour), drawn.Width));
        painter.drawLine(drawn.Line);
    }
    return image;
}

QImage PaintedByRuns(QSize size, const std::vector<TDrawnLine>& lines, TLinePixels& pixels)
{
    QImage image = Blank(size);
    TColumnRuns runs;
    runs.Reset(size.width(), size.height());
    pixels.Begin(size.width(), size.height());
    for (const TDrawnLine& drawn : lines)
        pixels.Add(drawn.Line, drawn.Width, drawn.Colour, runs);
    pixels.End();
    runs.PaintInto(image);
    return image;
}

int Differing(const QImage& a, const QImage& b, QPoint& first)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0)
                first = QPoint(x, y);
    return count;
}

} // namespace

class LinePixelsTest : public QObject {
    Q_OBJECT

private slots:
    void runsPaintWhatThePainterDraws_data()
    {
        QTest::addColumn<int>("maxDx");
        QTest::addColumn<int>("maxDy");
        QTest::addColumn<int>("margin");
        QTest::newRow("steps of one column, inside and across the edges") << 1 << 60 << 8;
        QTest::newRow("short lines in every direction") << 6 << 6 << 4;
        QTest::newRow("long lines far past the edges") << 150 << 150 << 120;
    }

    void runsPaintWhatThePainterDraws()
    {
        QFETCH(int, maxDx);
        QFETCH(int, maxDy);
        QFETCH(int, margin);
        const QSize size(97, 71);
        std::mt19937 random(20261213);
        const auto between = [&random](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(random);
        };
        const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};
        TLinePixels pixels;
        for (int round = 0; round < 20; ++round) {
            std::vector<TDrawnLine> lines;
            for (int k = 0; k < 400; ++k) {
                const QPoint start(between(-margin, size.width() - 1 + margin),
                                   between(-margin, size.height() - 1 + margin));
                TDrawnLine drawn;
                drawn.Line = QLine(start, start + QPoint(between(-maxDx, maxDx), between(-maxDy, maxDy)));
                drawn.Width = between(0, 4);
                // Groups of lines in one colour, as the slots of a graph.
                drawn.Colour = colours[(k / 50) % 4];
                lines.push_back(drawn);
            }
            const QImage expected = PaintedByPainter(size, lines);
            const QImage actual = PaintedByRuns(size, lines, pixels);
            QPoint first;
            const int differing = Differing(expected, actual, first);
            QVERIFY2(differing == 0, qPrintable(QStringLiteral("round %1: %2 pixels differ, the first at (%3, %4)")
                                                    .arg(round)
                                                    .arg(differing)
                                                    .arg(first.x())
                                                    .arg(first.y())));
        }
        // The same extents recur, so most lines were placed from a learned shape.
        QVERIFY(pixels.LearnedShapes() > 0);
    }

    void laterRunsCoverEarlierOnes()
    {
        // Runs of one column overlapping in every way: each pixel shows the
        // last run over it.
        const QRgb a = qRgb(200, 0, 0);
        const QRgb b = qRgb(0, 200, 0);
        const QRgb c = qRgb(0, 0, 200);
        TColumnRuns runs;
        runs.Reset(3, 12);
        runs.Add(1, 0, 11, a);
        runs.Add(1, 3, 5, b);
        runs.Add(1, 5, 8, c);
        runs.Add(1, 7, 9, a);
        runs.Add(1, -4, 1, b);
        runs.Add(2, 20, 30, c); // below the image
        runs.Add(3, 0, 5, c);   // right of it
        QImage image = Blank(QSize(3, 12));
        const QRgb background = image.pixel(0, 0);
        runs.PaintInto(image);
        const QRgb expected[] = {b, b, a, b, b, c, c, a, a, a, a, a};
        for (int y = 0; y < 12; ++y) {
            QCOMPARE(image.pixel(1, y), expected[y]);
            QCOMPARE(image.pixel(0, y), background);
            QCOMPARE(image.pixel(2, y), background);
        }
    }
};

QTEST_MAIN(LinePixelsTest)
#include "LinePixelsTest.moc"
