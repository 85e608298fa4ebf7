#include "model/ObjectListMsg.h"

#include "model/IDPMsg.h"
#include "model/ObjectRecords.h"

namespace vexa {

namespace {

// The math lists (7 and 8) have no combine byte: their steps chain.
bool HasCombine(uint8_t listType) { return listType <= oltLocking; }

} // namespace

void PutObjectListToMsg(const TObjectListEntry& list, TIDPMsg& msg, int32_t& pos)
{
    RequireMsgRoom(pos, 2);
    msg.SetWord(static_cast<uint16_t>(pos), static_cast<uint16_t>(list.Objects.size()));
    pos += 2;
    if (HasCombine(list.ListType)) {
        RequireMsgRoom(pos, 2);
        msg.SetByteAsWord(static_cast<uint16_t>(pos), list.Combine);
        pos += 2;
    }
    for (const auto& object : list.Objects)
        object->PutToMsg(msg, pos);
}

void GetObjectListFromMsg(const TIDPMsg& msg, TObjectListEntry& list, int32_t& pos)
{
    RequireMsgData(msg, pos, 2);
    const uint16_t count = msg.GetWord(static_cast<uint16_t>(pos));
    pos += 2;
    if (HasCombine(list.ListType)) {
        RequireMsgData(msg, pos, 2);
        list.Combine = static_cast<uint8_t>(msg.GetShortInt(static_cast<uint16_t>(pos)));
        pos += 2;
    }
    for (uint16_t i = 0; i < count; ++i) {
        // Each object checks that its whole form lies within the data before
        // it changes, so a count larger than the message holds ends here.
        auto object = CreateObjectForList(list.ListType);
        object->GetFromMsg(msg, pos);
        list.Objects.push_back(std::move(object));
    }
}

} // namespace vexa
