#include "tool/simlink/FileOpenMacro.h"

namespace vexa {

std::optional<QString> FileOpenMacroPath(const QString& text)
{
    const QString opening = QString::fromLatin1(FileOpenMacroOpening);
    if (!text.startsWith(opening))
        return std::nullopt;
    const qsizetype closing = text.indexOf(QString::fromLatin1(FileOpenMacroClosing));
    if (closing < 0)
        return std::nullopt;
    // A closing part that takes the opening's quote leaves no path.
    return text.mid(opening.size(), std::max<qsizetype>(0, closing - opening.size()));
}

} // namespace vexa
