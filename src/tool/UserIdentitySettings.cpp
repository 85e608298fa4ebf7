/*
 * Passes the trimmed, UTF-8 encoded "User"/"Id" and "User"/"Label" values to SetStartupKeyId and
 * SetStartupKeyLabel.
 */
#include "tool/UserIdentitySettings.h"

#include "platform/protect/StartupKey.h"

#include <QSettings>

namespace vexa {

void ApplyUserIdentitySettings(QSettings& settings)
{
    settings.beginGroup(QStringLiteral("User"));
    const QByteArray id = settings.value(QStringLiteral("Id")).toString().trimmed().toUtf8();
    const QByteArray label = settings.value(QStringLiteral("Label")).toString().trimmed().toUtf8();
    settings.endGroup();
    // The views point into id and label, which live until the function returns. Their lengths
    // count bytes, not characters.
    SetStartupKeyId(std::string_view(id.constData(), static_cast<size_t>(id.size())));
    SetStartupKeyLabel(std::string_view(label.constData(), static_cast<size_t>(label.size())));
}

} // namespace vexa
