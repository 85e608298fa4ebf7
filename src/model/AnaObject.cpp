/*
 * Stores, loads and describes the analog object in three forms: the file (WriteToFile and
 * ReadFixed, which honours the file's format version), a buffer (ReadFromBuffer), and the master's
 * message (PutToMsg and GetFromMsg, which honours the connected protocol version). All of them
 * keep the same field order: input channel, Freeze, In1, In2, Out1, Out2. The file and buffer
 * forms add Flag after these fields. The description and GetAnaObjectMode both look up the input
 * channel and change their form depending on whether it is digital.
 */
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

namespace vexa {

namespace {

// A limit in a description: the number for a constant, otherwise the name of
// the channel it refers to or "?" when that channel is gone.
std::string LimitText(const TValueRec& rec, const TChannelOwner* appl, std::string_view decimalSeparator)
{
    if (rec.Kind == TValueRec::vkConstant)
        return ConstantText(rec.Value, decimalSeparator);
    const TChannel* channel = FindOwnedChannel(appl, rec.Value);
    return channel ? channel->GetName() : "?";
}

} // namespace

TAnaObject::TAnaObject()
{
    // In2 and Out2 start at 100.00 percent (25600 in the header's scale).
    Flag = true;
    In2.Value = 25600;
    Out2.Value = 25600;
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
    // Message layout: the input channel at p, the Freeze word at p + 4, then four kind/value pairs
    // from p + 6, each MsgKindValueSize wide. pos then advances by MsgSize (30).
    RequireMsgRoom(pos, MsgSize);
    const auto p = static_cast<uint16_t>(pos);
    msg.SetLongInt(p, InputChannel);
    msg.SetByteAsWord(p + 4, Freeze ? 1 : 0);
    const std::array<const TValueRec*, 4> recs{&In1, &In2, &Out1, &Out2};
    for (int i = 0; i < 4; ++i)
        PutKindValue(msg, p + 6 + MsgKindValueSize * i, recs[i]->Kind, recs[i]->Value);
    pos += MsgSize;
}

void TAnaObject::GetFromMsg(const TIDPMsg& msg, int32_t& pos)
{
    // Masters below protocol 4.00 send no Freeze word. Their records are OldMsgSize (28) long with
    // the pairs starting at offset 4, and Freeze keeps the value it already had. From 4.00 on,
    // records are 30 long with the pairs starting at offset 6.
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
    for (int i = 0; i < 4; ++i)
        GetKindValue(msg, p + first + MsgKindValueSize * i, recs[i]->Kind, recs[i]->Value);
    // pos advances by the size actually read, so the next object is read from where it starts.
    pos += size;
}

std::string TAnaObject::GetValueText(std::string_view decimalSeparator) const
{
    // As for the analog math step, a Status below 64 yields no value text.
    if (Status < 64)
        return {};
    // By the header's scale of 100.00 = 25600, a Value of 25600 reads as 100.00, followed by a
    // space.
    return FormatFixed(FromFixed256(Value), 7, 2, decimalSeparator) + " ";
}

std::string TAnaObject::GetDescription(const TChannelOwner* appl, std::string_view decimalSeparator) const
{
    const TChannel* input = FindOwnedChannel(appl, InputChannel);
    if (!input)
        return "Channel undefined";
    std::string text = input->GetDisplayName() + " (";
    // For a digital input, the channel's false and true texts take the place of In1 and In2,
    // giving "Name (false text->Out1; true text->Out2)".
    if (input->IsDigital()) {
        text += input->GetFalseText() + "->" + LimitText(Out1, appl, decimalSeparator) + "; " + input->GetTrueText() + "->" +
                LimitText(Out2, appl, decimalSeparator);
    } else {
        text += LimitText(In1, appl, decimalSeparator) + "->" + LimitText(Out1, appl, decimalSeparator) + "; " + LimitText(In2, appl, decimalSeparator) + "->" +
                LimitText(Out2, appl, decimalSeparator);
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
    // Modes are checked in order: a missing channel first, then a digital input. Freeze only
    // chooses between freeze and return when the input is analog.
    return object.Freeze ? aomFreeze : aomReturn;
}

} // namespace vexa
