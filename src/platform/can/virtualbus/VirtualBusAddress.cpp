#include "platform/can/virtualbus/VirtualBusAddress.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QUrl>

namespace vexa {

namespace {

// "can0" ... "can9": the channel's number, or -1.
int ChannelOfName(const QString& name)
{
    // A single digit only, so "can10" yields -1.
    static const QRegularExpression form(QStringLiteral("^can([0-9])$"));
    const QRegularExpressionMatch match = form.match(name);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

bool IsThisMachine(const QString& host)
{
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    // Any name other than localhost parses as a null address and is not taken for this machine.
    return !address.isNull() && address.isLoopback();
}

} // namespace

uint16_t VirtualBusPort(const QString& interfaceName)
{
    const QUrl url(interfaceName, QUrl::StrictMode);
    if (url.isValid() && url.scheme() == QLatin1String("tcp") && url.port() > 0 && url.port() <= 0xFFFF)
        return static_cast<uint16_t>(url.port());
    return DefaultVirtualBusPort;
}

std::optional<TVirtualBusAddress> ReadVirtualBusAddress(const QString& interfaceName)
{
    if (const int channel = ChannelOfName(interfaceName); channel >= 0)
        return TVirtualBusAddress{QStringLiteral("127.0.0.1"), DefaultVirtualBusPort, channel};
    const QUrl url(interfaceName, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("tcp") || url.port() <= 0 || url.port() > 0xFFFF)
        return std::nullopt;
    const QString path = url.path();
    const int channel = path.startsWith(QLatin1Char('/')) ? ChannelOfName(path.mid(1)) : -1;
    if (channel < 0 || !IsThisMachine(url.host()))
        return std::nullopt;
    return TVirtualBusAddress{url.host(), static_cast<uint16_t>(url.port()), channel};
}

QHostAddress VirtualBusListenAddress(const QString& interfaceName)
{
    const std::optional<TVirtualBusAddress> address = ReadVirtualBusAddress(interfaceName);
    const QHostAddress named(address ? address->Host : QString());
    return named.isNull() ? QHostAddress(QHostAddress::LocalHost) : named;
}

QString VirtualBusEndpointText(const QHostAddress& address, uint16_t port)
{
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
                             ? QStringLiteral("[%1]").arg(address.toString())
                             : address.toString();
    return QStringLiteral("%1:%2").arg(host).arg(port);
}

} // namespace vexa
