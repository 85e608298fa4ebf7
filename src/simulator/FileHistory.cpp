#include "simulator/FileHistory.h"

#include "desktop/FileHelpers.h"

namespace vexa::sim {

namespace {

// The position of the extension's dot in the last path component, or -1.
qsizetype ExtensionDot(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    return dot > slash ? dot : -1;
}

} // namespace

bool SameHistoryFile(const QString& givenA, const QString& givenB)
{
    // An entry of older settings may name the file relative to the folder the
    // simulator runs in.
    const QString a = AbsoluteFileName(givenA);
    const QString b = AbsoluteFileName(givenB);
    const qsizetype dotA = ExtensionDot(a);
    const qsizetype dotB = ExtensionDot(b);
    const QString stemA = dotA < 0 ? a : a.left(dotA);
    const QString stemB = dotB < 0 ? b : b.left(dotB);
    if (stemA != stemB)
        return false;
    const QString extensionA = dotA < 0 ? QString() : a.mid(dotA);
    const QString extensionB = dotB < 0 ? QString() : b.mid(dotB);
    return extensionA.compare(extensionB, Qt::CaseInsensitive) == 0;
}

TFileHistory::TFileHistory(QStringList entries) : entries_(std::move(entries))
{
    while (entries_.size() > HistorySize)
        entries_.removeLast();
}

void TFileHistory::Add(const QString& fileName)
{
    if (fileName.isEmpty())
        return;
    entries_.removeIf([&](const QString& entry) { return SameHistoryFile(entry, fileName); });
    entries_.prepend(fileName);
    while (entries_.size() > HistorySize)
        entries_.removeLast();
}

QString TFileHistory::Take(int index)
{
    if (index < 0 || index >= entries_.size())
        return {};
    return entries_.takeAt(index);
}

} // namespace vexa::sim
