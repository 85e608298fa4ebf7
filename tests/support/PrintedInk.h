#pragma once
// Whether the words of a printed PDF page can be read on paper: the page is
// rendered at 300 dpi with poppler-utils, and the box of every word (from its
// text) must hold dark ink and no coloured ink. White text on a white page
// shows in the PDF's text and not on the page.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace vexa::test {

struct TInkedWord {
    std::string text;
    double yMax = 0;       // the box's bottom, in points from the page's top
    bool dark = false;     // dark ink on at least a twentieth of its box
    bool coloured = false; // any clearly coloured ink in its box
};

// The words of that page (from 1) whose boxes lie above yLimit (points from
// the page's top), with what ink the page shows in each box.
inline std::vector<TInkedWord> InkOfWordsAbove(const QString& pdf, int page, double yLimit)
{
    const auto run = [](const QStringList& arguments) {
        QProcess process;
        process.start(arguments.front(), arguments.mid(1));
        process.waitForFinished(120000);
        return QString::fromUtf8(process.readAllStandardOutput());
    };
    QTemporaryDir scratch;
    const QString png = QDir(scratch.path()).filePath(QStringLiteral("page"));
    const QString number = QString::number(page);
    run({"pdftoppm", "-r", "300", "-png", "-singlefile", "-f", number, "-l", number, pdf, png});
    const QImage image(png + QStringLiteral(".png"));
    const QString html = run({"pdftotext", "-bbox", "-f", number, "-l", number, pdf, "-"});
    static const QRegularExpression word(
        R"RE(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)RE");
    constexpr double Scale = 300.0 / 72.0;
    std::vector<TInkedWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(4).toDouble() > yLimit)
            continue;
        const QRect box(QPoint(int(m.captured(1).toDouble() * Scale), int(m.captured(2).toDouble() * Scale)),
                        QPoint(int(m.captured(3).toDouble() * Scale), int(m.captured(4).toDouble() * Scale)));
        int dark = 0;
        int coloured = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                dark += pixel.lightness() < 80;
                coloured += pixel.saturation() > 60 && pixel.value() > 60;
            }
        words.push_back({m.captured(5).toStdString(), m.captured(4).toDouble(), !image.isNull() && dark > box.width() * box.height() / 20,
                         coloured > 0});
    }
    return words;
}

} // namespace vexa::test
