/*
 * Keeps the current application in one file-local pointer, which is null until
 * SetCurrentChannelOwner installs one; FindOwnedChannel looks there when given no owner.
 */
#include "model/ChannelOwner.h"

namespace vexa {

namespace {
TChannelOwner* currentOwner = nullptr;
}

TChannelOwner* CurrentChannelOwner() { return currentOwner; }

void SetCurrentChannelOwner(TChannelOwner* owner) { currentOwner = owner; }

TChannel* FindOwnedChannel(const TChannelOwner* owner, TChannelId id)
{
    const TChannelOwner* o = OwnerOrCurrent(owner);
    return o ? o->FindChannel(id) : nullptr;
}

} // namespace vexa
