#include "platform/can/CanConfig.h"

#include "platform/can/virtualbus/VirtualBusAddress.h"

namespace vexa {

// True only for a name that starts with "tcp:" and also parses as a virtual bus address.
bool IsLoopbackVirtualBusUrl(const QString& name)
{
    return name.startsWith(QLatin1String("tcp:")) && ReadVirtualBusAddress(name).has_value();
}

} // namespace vexa
