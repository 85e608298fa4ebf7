#include "model/ChannelVerify.h"

#include "model/Channel.h"
#include "model/ChannelFunctionMsg.h"
#include "model/ChannelMsgLayouts.h"
#include "model/Codepage.h"
#include "model/Exceptions.h"
#include "model/IDPMsg.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vexa {

namespace {

[[noreturn]] void Fail(const TChannel& channel)
{
    throw EVerifyError("Verify error, channel: " + channel.GetLocationText());
}

// One field of a channel message.
struct TCarriedField {
    uint16_t Pos = 0;
    int64_t Number = 0;
    std::string Text;
    const TObjectListEntry* List = nullptr;
};

// How a collector takes the values of its channel.
enum class TFieldForm {
    // As the channel holds them: texts whole, numbers in their full range.
    Stored,
    // As the sent channel's message carries them: texts in their slots.
    Travelled,
};

// Runs a channel's message layout and keeps every field it names, so that two
// channels can be compared field by field with the very layout that carries
// them. The sent channel's fields are taken as they travelled, the channel
// read back's as they came.
class TCarriedFieldCollector {
public:
    TCarriedFieldCollector(const TChannel& channel, TFieldForm form)
        : channel_(channel), asTravelled_(form == TFieldForm::Travelled)
    {
    }

    bool Below(uint16_t) const { return false; }
    bool Reading() const { return false; }

    void Text(uint16_t pos, uint16_t slot, const std::string& text)
    {
        Add(pos, 0, asTravelled_ ? OemSlotText(text, slot) : text);
    }
    template <class T> void U16(uint16_t pos, const T& value) { Add(pos, static_cast<int64_t>(value)); }
    template <class T> void I16(uint16_t pos, const T& value) { Add(pos, static_cast<int64_t>(value)); }
    template <class T> void I32(uint16_t pos, const T& value) { Add(pos, static_cast<int64_t>(value)); }
    void Flag(uint16_t pos, bool value) { Add(pos, value ? 1 : 0); }
    void Value(uint16_t pos, const TValueRec& value, bool = false)
    {
        Add(pos, (int64_t(value.Kind) << 32) | int64_t(uint32_t(value.Value)));
    }
    void Channel(uint16_t pos, TChannelId id) { Add(pos, id); }
    void J1939Pair(uint16_t pos, uint32_t value, bool)
    {
        const int64_t carried = asTravelled_ ? int64_t(value & 0xFF) : int64_t(value);
        Add(pos, (carried << 1) | (channel_.J1939StdFormat ? 0 : 1));
    }
    // Priority and PGN only: the source address is the module's, compared there.
    void J1939OutputId(uint16_t pos, uint32_t id) { Add(pos, id & ~(0xFFu << 3)); }
    void Lists(uint16_t pos, std::initializer_list<uint8_t> listTypes)
    {
        for (uint8_t type : listTypes) {
            TCarriedField field;
            field.Pos = pos;
            field.List = &channel_.List(0, type);
            fields_.push_back(field);
        }
    }
    void RequireConstant(const TValueRec&, const char*) {}
    void Clear(const bool&) {}

    const std::vector<TCarriedField>& Fields() const { return fields_; }

private:
    void Add(uint16_t pos, int64_t number, const std::string& text = {})
    {
        fields_.push_back({pos, number, text, nullptr});
    }

    const TChannel& channel_;
    bool asTravelled_;
    std::vector<TCarriedField> fields_;
};

bool Within(uint16_t pos, uint16_t from, uint16_t to) { return pos >= from && pos < to; }

// Whether the field at pos of the kind's channel message counts under the
// channel's own flags (a field a flag switches off may hold anything).
bool Counts(const TChannel& ch, uint16_t pos)
{
    switch (ch.Kind) {
    case ctIAC:
        return pos != 88 || ch.MultiState;
    case ctCOUT:
    case ctPWM:
        if (pos == 62) return ch.IsAdjustable();
        if (pos == 66) return ch.MultiState;
        if (pos == 70) return ch.MultiMode;
        if (pos == 72) return ch.MultiMode && ch.AutoMode;
        // Modes 1-3 (24 bytes a mode after mode 0 at 82).
        if (Within(pos, 106, 178)) return ch.MultiMode;
        return true;
    case ctDOUT:
        return pos != 76 || ch.MultiState;
    case ctEGAS:
        if (pos == 76) return ch.MultiState;
        if (pos == 94 || pos == 96) return !ch.AutoSelect;
        if (pos == 98) return ch.AutoSelect;
        return true;
    case ctCMSG:
        if (pos == 70 || pos == 74) return ch.BarGraph;
        if (Within(pos, 142, 270)) return ch.TextOnly && !ch.RightPart;
        if (pos == 270) return !ch.TextOnly;
        if (pos == 274 || pos == 284 || pos == 300) return ch.RightPart;
        if (pos == 276 || pos == 280) return ch.RightPart && ch.RightBarGraph;
        if (pos == 316) return ch.RightPart && !ch.TextOnly;
        return true;
    case ctIMSG:
        if (Within(pos, 124, 252)) return ch.TextOnly;
        if (pos == 252) return !ch.TextOnly;
        return true;
    case ctSMSIN:
        if (Within(pos, 78, 238)) return ch.CurrentCheck;
        return true;
    default:
        return true;
    }
}

bool IsUnknownKind(uint8_t kind)
{
    return kind == ctDFIN || kind == ctPCNT || kind >= ctNone;
}

// Whether the carried fields of two channels differ; channel's flags tell
// which fields count.
bool CarriedFieldsDiffer(const TChannel& channel, const TChannel& other, TFieldForm form)
{
    TCarriedFieldCollector mine(channel, form), theirs(other, TFieldForm::Stored);
    channel_layouts::KindFields(mine, channel);
    channel_layouts::KindFields(theirs, other);
    const auto& a = mine.Fields();
    const auto& b = theirs.Fields();
    if (a.size() != b.size())
        return true;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].Pos != b[i].Pos)
            return true;
        if (!Counts(channel, a[i].Pos))
            continue;
        if (a[i].List) {
            if (ObjectListsDiffer(*a[i].List, *b[i].List))
                return true;
            continue;
        }
        if (a[i].Number != b[i].Number || a[i].Text != b[i].Text)
            return true;
    }
    return false;
}

// The adjustable values as cmdAdjustables carries them (every value in its
// full width).
bool AdjustablesDiffer(const TChannel& channel, const TChannel& other)
{
    if (!HasAdjustables(channel.Kind))
        return false;
    const TIDPMsg mine = CreateAdjustablesMsg(channel);
    const TIDPMsg theirs = CreateAdjustablesMsg(other);
    if (mine.GetDataLength() != theirs.GetDataLength())
        return true;
    for (uint16_t pos = 4; pos < mine.GetDataLength(); ++pos)
        if (mine.GetByte(pos) != theirs.GetByte(pos))
            return true;
    return false;
}

bool NamesDiffer(const TChannel& channel, const TChannel& other, TFieldForm form)
{
    using channel_layouts::NameSlot;
    if (form == TFieldForm::Stored)
        return channel.Name1 != other.Name1 || channel.Name2 != other.Name2;
    return OemSlotText(channel.Name1, NameSlot) != other.Name1 || OemSlotText(channel.Name2, NameSlot) != other.Name2;
}

// The comparison of Verify, with channel's fields taken in the given form.
// Unknown kinds (DFIN, PCNT) throw the verify error "unknown channel type".
bool ChannelsDiffer(const TChannel& channel, const TChannel& other, bool withAdjustables, TFieldForm form)
{
    if (channel.GetId() != other.GetId() || channel.Kind != other.Kind || NamesDiffer(channel, other, form))
        return true;
    if (IsUnknownKind(channel.Kind))
        throw EVerifyError("Verify error, unknown channel type");
    if (channel.Kind == ctEPOS)
        return false;
    if (CarriedFieldsDiffer(channel, other, form))
        return true;
    if (withAdjustables && AdjustablesDiffer(channel, other))
        return true;
    const int states = FunctionStateCount(channel);
    for (int state = 0; state < states; ++state)
        for (uint8_t type : FunctionListTypes(channel.Kind))
            if (ObjectListsDiffer(channel.List(state, type), other.List(state, type)))
                return true;
    return false;
}

} // namespace

bool ObjectListsDiffer(const TObjectListEntry& list, const TObjectListEntry& other)
{
    // The math lists carry no combine byte on the wire: theirs is no property
    // a transfer could keep.
    const bool combineCarried = list.ListType < oltAnaMath;
    if ((combineCarried && list.Combine != other.Combine) || list.Objects.size() != other.Objects.size())
        return true;
    for (size_t i = 0; i < list.Objects.size(); ++i)
        if (!list.Objects[i]->IsEqual(*other.Objects[i]))
            return true;
    return false;
}

void VerifyObjectList(const TChannel& channel, const TObjectListEntry& list, const TObjectListEntry& other)
{
    if (ObjectListsDiffer(list, other))
        Fail(channel);
}

bool StoredChannelsDiffer(const TChannel& channel, const TChannel& other)
{
    return ChannelsDiffer(channel, other, true, TFieldForm::Stored);
}

void TChannel::Verify(const TChannel& other, bool withAdjustables) const
{
    if (ChannelsDiffer(*this, other, withAdjustables, TFieldForm::Travelled))
        Fail(*this);
}

} // namespace vexa
