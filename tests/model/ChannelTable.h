#pragma once
// A small application stand-in for the tests of channels and logic objects: it
// owns channels by identity and answers the questions a channel asks of its
// application. The real application class implements the same interface.

#include "model/Channel.h"
#include "model/ChannelOwner.h"
#include "model/Module.h"

#include <map>
#include <memory>
#include <string>

class ChannelTable : public vexa::TChannelOwner {
public:
    vexa::TChannel& Add(uint8_t kind, uint8_t moduleType, uint8_t moduleNumber, uint8_t number,
                        const std::string& name = {}, const std::string& unit = {})
    {
        auto channel = std::make_unique<vexa::TChannel>(kind);
        channel->ModuleType = moduleType;
        channel->ModuleNumber = moduleNumber;
        channel->Number = number;
        channel->Name1 = channel->Name2 = name;
        if (!unit.empty())
            channel->Unit1 = channel->Unit2 = unit;
        channel->SetApplInfo(this);
        auto& ref = *channel;
        channels_[channel->GetId()] = std::move(channel);
        return ref;
    }
    void Remove(vexa::TChannelId id) { channels_.erase(id); }
    vexa::TModule& AddModule(vexa::TModuleId id)
    {
        auto& module = modules_[id];
        module = std::make_unique<vexa::TModule>(id);
        return *module;
    }

    vexa::TChannel* FindChannel(vexa::TChannelId id) const override
    {
        const auto it = channels_.find(id);
        return it == channels_.end() ? nullptr : it->second.get();
    }
    vexa::TModule* FindModule(vexa::TModuleId id) const override
    {
        const auto it = modules_.find(id);
        return it == modules_.end() ? nullptr : it->second.get();
    }
    uint8_t GetDefaultLanguage() const override { return DefaultLanguage; }

    uint8_t DefaultLanguage = 0;

private:
    std::map<vexa::TChannelId, std::unique_ptr<vexa::TChannel>> channels_;
    std::map<vexa::TModuleId, std::unique_ptr<vexa::TModule>> modules_;
};

// Makes a table the current application for the life of the guard.
class CurrentApplicationGuard {
public:
    explicit CurrentApplicationGuard(vexa::TChannelOwner* owner) : previous_(vexa::CurrentChannelOwner())
    {
        vexa::SetCurrentChannelOwner(owner);
    }
    ~CurrentApplicationGuard() { vexa::SetCurrentChannelOwner(previous_); }
    CurrentApplicationGuard(const CurrentApplicationGuard&) = delete;
    CurrentApplicationGuard& operator=(const CurrentApplicationGuard&) = delete;

private:
    vexa::TChannelOwner* previous_;
};
