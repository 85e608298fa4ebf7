/*
 * Reads and writes the window's placement as five integers under the MainWindow group of the given
 * QSettings. A key that is absent or not an integer reads as its default.
 */
#include "simulator/SimWindowPlacement.h"

namespace vexa::sim {

namespace {

int ReadInt(QSettings& settings, const char* name, int defaultValue)
{
    bool ok = false;
    // The default covers a missing key. toInt's flag covers a stored value that is not an integer;
    // a stored "abc" yields defaultValue.
    const int value = settings.value(QStringLiteral("MainWindow/") + QLatin1String(name), defaultValue).toInt(&ok);
    return ok ? value : defaultValue;
}

} // namespace

TSimWindowPlacement ReadSimWindowPlacement(QSettings& settings)
{
    TSimWindowPlacement placement;
    placement.windowState = ReadInt(settings, "WindowState", 0);
    placement.top = ReadInt(settings, "Top", 0);
    placement.left = ReadInt(settings, "Left", 0);
    placement.height = ReadInt(settings, "Height", 560);
    placement.width = ReadInt(settings, "Width", 767);
    return placement;
}

void WriteSimWindowPlacement(QSettings& settings, const TSimWindowPlacement& placement)
{
    // Removing the group first drops any other keys under it, so exactly these five remain.
    settings.remove(QStringLiteral("MainWindow"));
    settings.setValue(QStringLiteral("MainWindow/WindowState"), placement.windowState);
    settings.setValue(QStringLiteral("MainWindow/Top"), placement.top);
    settings.setValue(QStringLiteral("MainWindow/Left"), placement.left);
    settings.setValue(QStringLiteral("MainWindow/Height"), placement.height);
    settings.setValue(QStringLiteral("MainWindow/Width"), placement.width);
}

} // namespace vexa::sim
