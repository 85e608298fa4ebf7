/*
 * Overrides the three fields of the old-code scramble key from the AppCodes group. Each field
 * falls back to a default TScrambleKey's value.
 */
#include "link/ScrambleKeySettings.h"

#include "model/Descrambler.h"

#include <QSettings>

namespace vexa {

namespace {

uint16_t Read16(const QSettings& settings, const QString& name, uint16_t builtIn)
{
    bool ok = false;
    // Spaces are trimmed, and base 0 accepts decimal, 0x hex or leading-0 octal, so "0x1F" and
    // "31" both give 31.
    const uint value = settings.value(name).toString().trimmed().toUInt(&ok, 0);
    // A value over 0xFFFF, such as 65536, keeps the built-in constant.
    return ok && value <= 0xFFFF ? static_cast<uint16_t>(value) : builtIn;
}

} // namespace

void ApplyScrambleKeySettings(QSettings& settings)
{
    const TScrambleKey builtIn;
    settings.beginGroup(QStringLiteral("AppCodes"));
    OldCodeScrambleKey.StartKey = Read16(settings, QStringLiteral("ScrambleStartKey"), builtIn.StartKey);
    OldCodeScrambleKey.Multiplier = Read16(settings, QStringLiteral("ScrambleMultiplier"), builtIn.Multiplier);
    OldCodeScrambleKey.Addend = Read16(settings, QStringLiteral("ScrambleAddend"), builtIn.Addend);
    settings.endGroup();
}

} // namespace vexa
