/*
 * Shortens file names by character count and other texts by measured width; the font-metrics
 * overload of FitTextToWidth only supplies horizontalAdvance as the width function.
 */
#include "desktop/TextShortening.h"

#include <QFontMetrics>

#include <algorithm>

namespace vexa {

namespace {

const QString Ellipsis = QStringLiteral("...");

} // namespace

QString ShortenFileName(const QString& fileName, int maxLength)
{
    if (fileName.length() <= maxLength)
        return fileName;
    // Without a slash, lastIndexOf gives -1, so the path is empty and the name is the whole text.
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const QString path = fileName.left(slash + 1);
    const QString name = fileName.mid(slash + 1);
    if (name.length() > maxLength - 3)
        return name.left(std::max(maxLength - 3, 0)) + Ellipsis;
    // Example: "/home/u/projects/plant.vxa" (26 characters) at maxLength 20 keeps 20 - 9 - 4 = 7
    // path characters, giving "/home/u.../plant.vxa", exactly 20.
    const qsizetype keep = std::max<qsizetype>(maxLength - name.length() - 4, 0);
    return path.left(keep) + QStringLiteral(".../") + name;
}

QString AddTrailingSlash(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString FitTextToWidth(const QString& text, const std::function<int(const QString&)>& widthOf, int maxWidth)
{
    if (widthOf(text) <= maxWidth)
        return text;
    // Keep equal parts of both ends, fewer each round, and stop at "..." alone.
    for (qsizetype keep = text.length() / 2 - 1; keep > 0; --keep) {
        // For "abcdefghij" the loop starts with 4 characters a side: "abcd...ghij", then
        // "abc...hij", and so on until one is narrower than maxWidth.
        const QString candidate = text.left(keep) + Ellipsis + text.right(keep);
        if (widthOf(candidate) < maxWidth)
            return candidate;
    }
    return Ellipsis;
}

QString FitTextToWidth(const QString& text, const QFontMetrics& metrics, int maxWidth)
{
    return FitTextToWidth(text, [&metrics](const QString& s) { return metrics.horizontalAdvance(s); }, maxWidth);
}

} // namespace vexa
