#pragma once
// An application for the tests of channels and logic objects, with a short way
// to add a channel by its identity, name and unit.

#include "model/ApplInfo.h"
#include "model/Channel.h"

#include <memory>
#include <string>

class ChannelTable : public vexa::TApplInfo {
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
        return *AddChannel(std::move(channel));
    }
    void Remove(vexa::TChannelId id) { RemoveChannel(FindChannel(id)); }
};

// Makes an application the current one for the life of the guard.
class CurrentApplicationGuard {
public:
    explicit CurrentApplicationGuard(vexa::TApplInfo* appl) : previous_(vexa::CurrentApplInfo())
    {
        vexa::SetCurrentApplInfo(appl);
    }
    ~CurrentApplicationGuard() { vexa::SetCurrentApplInfo(previous_); }
    CurrentApplicationGuard(const CurrentApplicationGuard&) = delete;
    CurrentApplicationGuard& operator=(const CurrentApplicationGuard&) = delete;

private:
    vexa::TApplInfo* previous_;
};
