#pragma once
// What channels and logic objects need from the application that holds them:
// finding a channel or a module by its identity and the default language.
// The application implements it; a channel keeps a pointer to its own
// application, and a channel that has none (or a text asked for without a
// channel) falls back on the process-wide current application.

#include "model/Identities.h"

#include <cstdint>

namespace vexa {

class TChannel;
class TModule;

class TChannelOwner {
public:
    virtual ~TChannelOwner() = default;

    // The channel with that identity, or nullptr.
    virtual TChannel* FindChannel(TChannelId id) const = 0;
    // The module with that identity, or nullptr.
    virtual TModule* FindModule(TModuleId id) const = 0;
    // 0 = language 1, any other value = language 2.
    virtual uint8_t GetDefaultLanguage() const = 0;
};

// The application the tool works on (none until one is installed).
TChannelOwner* CurrentChannelOwner();
void SetCurrentChannelOwner(TChannelOwner* owner);

// The given owner, or the current application when it is nullptr.
inline const TChannelOwner* OwnerOrCurrent(const TChannelOwner* owner)
{
    return owner ? owner : CurrentChannelOwner();
}

// Looks a channel up in the given owner or the current application; nullptr
// when neither exists or the channel is not there.
TChannel* FindOwnedChannel(const TChannelOwner* owner, TChannelId id);

} // namespace vexa
