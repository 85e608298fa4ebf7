#include "model/AnaObject.h"

#include "model/BufReader.h"
#include "model/Channel.h"
#include "model/FileWriter.h"
#include "model/IDPMsg.h"
#include "model/Numbers.h"
#include "model/ObjectRecords.h"
#include "model/SeqReader.h"
#include "model/Version.h"

#include <array>
#include <stdexcept>
#include <typeinfo>

namespace vexa {

namespace {

bool RefersTo(const TValueRec& rec, TChannelId id)
{
    return rec.Kind == TValueRec::vkChannel && rec.Value == id;
}

void Repoint(TValueRec& rec, TChannelId oldId, TChannelId newId)
{
    if (RefersTo(rec, oldId))
        rec.Value = newId;
}

// A limit in a description: the number for a constant, otherwise the name of
// the channel it refers to or "?" when that channel is gone.
std::string LimitText(const TValueRec& rec, const TChannelOwner* appl)
{
    if (rec.Kind == TValueRec::vkConstant)
        return ConstantText(rec.Value);
    const TChannel* channel = FindOwnedChannel(appl, rec.Value);
    return channel ? channel->GetName() : "?";
}

} // namespace

TAnaObject::TAnaObject()
{
    Flag = true;
    In2.Value = 25600;
    Out2.Value = 25600;
}

std::unique_ptr<TBaseObject> TAnaObject::CreateCopy() const
{
    auto copy = std::make_unique<TAnaObject>();
    copy->Assign(*this);
    return copy;
}

void TAnaObject::Assign(const TBaseObject& source)
{
    const auto* s = dynamic_cast<const TAnaObject*>(&source);
    if (!s)
        throw std::invalid_argument("TAnaObject::Assign: source of another class");
    Flag = s->Flag;
    InputChannel = s->InputChannel;
    Freeze = s->Freeze;
    In1 = s->In1;
    In2 = s->In2;
    Out1 = s->Out1;
    Out2 = s->Out2;
}

bool TAnaObject::UsesChannel(TChannelId id) const
{
    return InputChannel == id || RefersTo(In1, id) || RefersTo(In2, id) || RefersTo(Out1, id) ||
           RefersTo(Out2, id);
}

void TAnaObject::ReplaceChannelRef(TChannelId oldId, TChannelId newId)
{
    if (InputChannel == oldId)
        InputChannel = newId;
    Repoint(In1, oldId, newId);
    Repoint(In2, oldId, newId);
    Repoint(Out1, oldId, newId);
    Repoint(Out2, oldId, newId);
}

void TAnaObject::WriteToFile(TFileWriter& file) const
{
    FileWriteInteger(file, InputChannel);
    FileWriteBoolean(file, Freeze);
    FileWriteValueRec(file, In1);
    FileWriteValueRec(file, In2);
    FileWriteValueRec(file, Out1);
    FileWriteValueRec(file, Out2);
    FileWriteBoolean(file, Flag);
}

void TAnaObject::ReadFixed(TSeqReader& file)
{
    FileReadInteger(file, InputChannel);
    // The freeze byte came with format 1.19; older objects keep the default.
    if (ReadFormatVersion >= TVersion(1, 19))
        FileReadBoolean(file, Freeze);
    ReadOldValueRec(file, In1);
    ReadOldValueRec(file, In2);
    ReadOldValueRec(file, Out1);
    ReadOldValueRec(file, Out2);
    FileReadBoolean(file, Flag);
}

void TAnaObject::ReadFromBuffer(TBufReader& data)
{
    BufReadInteger(data, InputChannel);
    BufReadBoolean(data, Freeze);
    BufReadValueRec(data, In1);
    BufReadValueRec(data, In2);
    BufReadValueRec(data, Out1);
    BufReadValueRec(data, Out2);
    BufReadBoolean(data, Flag);
}

void TAnaObject::PutToMsg(TIDPMsg& msg, int32_t& pos) const
{
    RequireMsgRoom(pos, MsgSize);
    const auto p = static_cast<uint16_t>(pos);
    msg.SetLongInt(p, InputChannel);
    msg.SetByteAsWord(p + 4, Freeze ? 1 : 0);
    const std::array<const TValueRec*, 4> recs{&In1, &In2, &Out1, &Out2};
    for (int i = 0; i < 4; ++i) {
        PutKindWord(msg, p + 6 + 6 * i, recs[i]->Kind);
        msg.SetLongInt(static_cast<uint16_t>(p + 8 + 6 * i), recs[i]->Value);
    }
    pos += MsgSize;
}

void TAnaObject::GetFromMsg(const TIDPMsg& msg, int32_t& pos)
{
    const bool withFreeze = ConnectedIdpVersion >= TVersion(4, 0);
    const int32_t size = withFreeze ? MsgSize : OldMsgSize;
    RequireMsgData(msg, pos, size);
    const auto p = static_cast<uint16_t>(pos);
    InputChannel = msg.GetLongInt(p);
    int first = 4;
    if (withFreeze) {
        Freeze = msg.GetByte(p + 4) != 0;
        first = 6;
    }
    const std::array<TValueRec*, 4> recs{&In1, &In2, &Out1, &Out2};
    for (int i = 0; i < 4; ++i) {
        recs[i]->Kind = GetKindWord(msg, p + first + 6 * i);
        recs[i]->Value = msg.GetLongInt(static_cast<uint16_t>(p + first + 2 + 6 * i));
    }
    pos += size;
}

bool TAnaObject::IsEqual(const TBaseObject& other) const
{
    if (typeid(other) != typeid(*this))
        return false;
    const auto& o = static_cast<const TAnaObject&>(other);
    return InputChannel == o.InputChannel && Freeze == o.Freeze && In1 == o.In1 && In2 == o.In2 &&
           Out1 == o.Out1 && Out2 == o.Out2;
}

std::string TAnaObject::GetValueText() const
{
    if (Status < 64)
        return {};
    return FormatFixed(FromFixed256(Value)) + " ";
}

std::string TAnaObject::GetDescription(const TChannelOwner* appl) const
{
    const TChannel* input = FindOwnedChannel(appl, InputChannel);
    if (!input)
        return "Channel undefined";
    std::string text = input->GetDisplayName() + " (";
    if (input->IsDigital()) {
        text += input->GetFalseText() + "->" + LimitText(Out1, appl) + "; " + input->GetTrueText() + "->" +
                LimitText(Out2, appl);
    } else {
        text += LimitText(In1, appl) + "->" + LimitText(Out1, appl) + "; " + LimitText(In2, appl) + "->" +
                LimitText(Out2, appl);
    }
    return text + ")";
}

TAnaObjectMode GetAnaObjectMode(const TAnaObject& object, const TChannelOwner* appl)
{
    const TChannel* input = FindOwnedChannel(appl, object.InputChannel);
    if (!input)
        return aomUndefined;
    if (input->IsDigital())
        return aomDigital;
    return object.Freeze ? aomFreeze : aomReturn;
}

} // namespace vexa
