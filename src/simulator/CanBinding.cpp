/*
 * Keeps the simulator's CAN settings in namespace globals. ReadCanSettings fills them,
 * OpenCanInterface may rename the interface through the probe, and ConfigureCanInterface hands
 * them to the single bus object. Read the settings before opening, since configuring copies
 * whatever the globals hold at that moment.
 */
#include "simulator/CanBinding.h"

namespace vexa::sim {

QString CanInterfaceName = QStringLiteral("can0");
QString CanPluginName = QString::fromLatin1(SocketCanPlugin);
int CanBaudRate = 250000;
bool CanActive = true;

TCanInterface& CanBus()
{
    // A function-local static: there is one interface for the process, created on first use.
    static TCanInterface bus;
    return bus;
}

void ReadCanSettings(QSettings& settings)
{
    CanPluginName = settings.value(QStringLiteral("CAN/Plugin"), QString::fromLatin1(SocketCanPlugin)).toString();
    CanInterfaceName = settings.value(QStringLiteral("CAN/Interface"), QStringLiteral("can0")).toString();
    bool ok = false;
    const int bitRate = settings.value(QStringLiteral("CAN/BitRate"), 250000).toInt(&ok);
    // A non-numeric or non-positive bit rate falls back to 250000 and is never passed to the bus.
    CanBaudRate = ok && bitRate > 0 ? bitRate : 250000;
}

TCanStatus ConfigureCanInterface()
{
    TCanConfig config;
    config.plugin = CanPluginName;
    config.interfaceName = CanInterfaceName;
    config.bitRate = CanBaudRate;
    config.queueLength = CanReadQueueLength;
    return CanBus().Configure(config);
}

QString FindCanInterfaceName(const QString& configured, bool upward,
                             const std::function<bool(const QString&)>& exists, QStringList* tried)
{
    if (tried)
        tried->append(configured);
    if (exists(configured))
        return configured;
    QString name = configured;
    // n counts from 0 to 32 upward or from 32 to 0 downward. After a full miss, name is the last
    // one tried: can32 upward, can0 downward.
    for (int n = upward ? 0 : CanProbeHighest; n >= 0 && n <= CanProbeHighest; n += upward ? 1 : -1) {
        name = QStringLiteral("can%1").arg(n);
        if (tried)
            tried->append(name);
        if (exists(name))
            break;
    }
    return name;
}

TCanStatus OpenCanInterface(bool upward)
{
    const QString plugin = CanPluginName;
    // The name found is stored in CanInterfaceName before configuring, so a later open starts its
    // probe from it.
    CanInterfaceName = FindCanInterfaceName(CanInterfaceName, upward, [&](const QString& name) {
        return TCanInterface::InterfaceExists(plugin, name);
    });
    return ConfigureCanInterface();
}

} // namespace vexa::sim
