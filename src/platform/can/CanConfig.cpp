#include "platform/can/CanConfig.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QUrl>

namespace vexa {

bool IsLoopbackVirtualBusUrl(const QString& name)
{
    const QUrl url(name, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("tcp") || url.port() <= 0)
        return false;
    static const QRegularExpression channel(QStringLiteral("^/can[0-9]$"));
    if (!channel.match(url.path()).hasMatch())
        return false;
    const QString host = url.host();
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace vexa
