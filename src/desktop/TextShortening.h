#pragma once
// Shortening of file names for menus and of texts for captions, panels and
// printouts.

#include <QString>

#include <functional>

class QFontMetrics;

namespace vexa {

// The name itself when it has at most maxLength characters. Else, with Path
// the folder part (ending in "/") and Name the file name: a Name longer than
// maxLength - 3 becomes its first maxLength - 3 characters and "..."; otherwise
// the first maxLength - length(Name) - 4 characters of Path, ".../" and Name.
QString ShortenFileName(const QString& fileName, int maxLength);

// The path ending in exactly one added "/" unless it ends in one already; the
// empty path gives "/".
QString AddTrailingSlash(const QString& path);

// The text when it is at most maxWidth wide; else its first and last K - 1
// characters around "...", K from half the length downwards, until the result
// is narrower than maxWidth. When even "..." is too wide, "..." is the result.
QString FitTextToWidth(const QString& text, const std::function<int(const QString&)>& widthOf, int maxWidth);
QString FitTextToWidth(const QString& text, const QFontMetrics& metrics, int maxWidth);

} // namespace vexa
