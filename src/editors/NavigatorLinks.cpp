/*
 * Builds the navigator's two columns from the channel model. TInputList resolves each channel id
 * against the application and keeps only the first occurrence of each channel, in the order met.
 * Users come from a scan over every channel, asking each one whether it uses the given channel.
 */
#include "editors/NavigatorLinks.h"

#include "model/ApplInfo.h"
#include "model/BaseObject.h"
#include "model/Channel.h"

#include <algorithm>

namespace vexa {

namespace {

// The list types of the logic objects, and of the math chains (state 0 only).
constexpr int FirstMathList = 7;
constexpr int LastMathList = 8;

class TInputList {
public:
    TInputList(const TApplInfo& appl, const TChannel& channel) : appl_(appl), self_(channel.GetId()) {}

    // Reference fields pass selfAllowed as true, so a channel can list itself through them. Ids
    // the application does not hold resolve to null and are dropped.
    void Add(TChannelId id, bool selfAllowed)
    {
        if (id == self_ && !selfAllowed)
            return;
        TChannel* channel = appl_.FindChannel(id);
        // The linear search keeps the order of first appearance; it compares by pointer, so two
        // ids that resolve to one channel add it once.
        if (channel && std::find(inputs_.begin(), inputs_.end(), channel) == inputs_.end())
            inputs_.push_back(channel);
    }

    void AddObjects(const TObjectListEntry& list)
    {
        for (const auto& object : list.Objects) {
            std::vector<TChannelId> ids;
            object->CollectUsedChannels(ids);
            for (TChannelId id : ids)
                Add(id, false);
        }
    }

    // Moves the list out, so a second call returns an empty list.
    std::vector<TChannel*> Take() { return std::move(inputs_); }

private:
    const TApplInfo& appl_;
    TChannelId self_;
    std::vector<TChannel*> inputs_;
};

} // namespace

std::vector<TChannel*> CollectInputs(const TApplInfo& appl, const TChannel& channel)
{
    TInputList inputs(appl, channel);
    std::vector<TChannelId> fields;
    channel.CollectReferenceFieldChannels(fields);
    for (TChannelId id : fields)
        inputs.Add(id, true);

    const int states = channel.MultiState ? ChannelStateCount : 1;
    for (int state = 0; state < states; ++state)
        for (int listType = 0; listType < FirstMathList; ++listType)
            inputs.AddObjects(channel.List(state, listType));
    // The math chain lists are read in state 0 only, even for multi-state channels.
    for (int listType = FirstMathList; listType <= LastMathList; ++listType)
        inputs.AddObjects(channel.List(0, listType));
    return inputs.Take();
}

std::vector<TChannel*> CollectUsers(const TApplInfo& appl, const TChannel& channel)
{
    std::vector<TChannel*> users;
    const TChannelId id = channel.GetId();
    // The pointer comparison skips the channel itself, whatever UsesChannel reports for it.
    for (const auto& other : appl.Channels())
        if (other.get() != &channel && other->UsesChannel(id))
            users.push_back(other.get());
    return users;
}

} // namespace vexa
