#pragma once
// The two directions of a channel message's fields. A layout is written once,
// as a function template that names each field with its offset and encoding;
// run with TChannelMsgWriter it fills a message from a channel, run with
// TChannelMsgReader it fills a channel from a message. Both take the same
// field calls, so the two directions cannot drift apart.
//
// Encodings: text slot of n bytes (OEM text with its NUL, at most n - 1
// characters); u16, i16, i32; flag (value and 0x7F as u16, read back as the
// signed byte); value record (u16 kind, read back as its low byte, then i32);
// channel id (i32); J1939 byte pair; object lists of state 0.

#include "model/Channel.h"
#include "model/IDPMsg.h"
#include "model/ObjectRecords.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace vexa {

// Size of a value record on the wire.
inline constexpr uint16_t MsgValueRecSize = 6;

class TChannelMsgWriter {
public:
    // The newest layout unless an older protocol version (major x 100 +
    // minor) is given; the tool's sends use the newest.
    static constexpr uint16_t NewestLayout = 0xFFFF;
    TChannelMsgWriter(const TChannel& channel, TIDPMsg& msg, uint16_t idpVersion = NewestLayout)
        : channel_(channel), msg_(msg), idp_(idpVersion)
    {
    }

    bool Below(uint16_t version) const { return idp_ < version; }
    bool Reading() const { return false; }

    void Text(uint16_t pos, uint16_t slot, const std::string& text);
    template <class T> void U16(uint16_t pos, const T& value) { msg_.SetWord(pos, static_cast<uint16_t>(value)); }
    template <class T> void I16(uint16_t pos, const T& value) { msg_.SetSmallInt(pos, static_cast<int16_t>(value)); }
    template <class T> void I32(uint16_t pos, const T& value) { msg_.SetLongInt(pos, static_cast<int32_t>(value)); }
    void Flag(uint16_t pos, bool value) { msg_.SetByteAsWord(pos, value ? 1 : 0); }
    // Scaled: a constant travels multiplied by 256.
    void Value(uint16_t pos, const TValueRec& value, bool scaled = false);
    void Channel(uint16_t pos, TChannelId id) { msg_.SetLongInt(pos, id); }
    // The low byte of the value; the high byte 1 when J1939StdFormat is clear.
    void J1939Pair(uint16_t pos, uint32_t value, bool first);
    // The identifier of an output kind, its source address being the module's.
    void J1939OutputId(uint16_t pos, uint32_t id);
    // Lists of state 0 in the given order, from pos.
    void Lists(uint16_t pos, std::initializer_list<uint8_t> listTypes);
    // A received regulator must be a constant; nothing to do when writing.
    void RequireConstant(const TValueRec&, const char*) {}
    // A flag the reader clears because the message lacks it.
    void Clear(const bool&) {}

private:
    const TChannel& channel_;
    TIDPMsg& msg_;
    uint16_t idp_;
};

class TChannelMsgReader {
public:
    // idpVersion: the protocol version number (major x 100 + minor) of the
    // master that sent the message; the layout's gates compare it.
    TChannelMsgReader(TChannel& channel, const TIDPMsg& msg, uint16_t idpVersion)
        : channel_(channel), msg_(msg), idp_(idpVersion)
    {
    }

    bool Below(uint16_t version) const { return idp_ < version; }
    bool Reading() const { return true; }

    void Text(uint16_t pos, uint16_t slot, std::string& text);
    template <class T> void U16(uint16_t pos, T& value) { value = static_cast<T>(msg_.GetWord(pos)); }
    template <class T> void I16(uint16_t pos, T& value) { value = static_cast<T>(msg_.GetSmallInt(pos)); }
    template <class T> void I32(uint16_t pos, T& value) { value = static_cast<T>(msg_.GetLongInt(pos)); }
    // The whole word must be there, though only its low byte counts.
    void Flag(uint16_t pos, bool& value)
    {
        RequireMsgData(msg_, pos, 2);
        value = msg_.GetShortInt(pos) != 0;
    }
    // Scaled: a constant is divided by 256, rounded toward zero.
    void Value(uint16_t pos, TValueRec& value, bool scaled = false);
    void Channel(uint16_t pos, TChannelId& id) { id = msg_.GetLongInt(pos); }
    // A word below 256 sets J1939StdFormat (first pair only); the value is the low byte.
    void J1939Pair(uint16_t pos, uint32_t& value, bool first);
    // Reads the identifier and gives its source address to the channel's module.
    void J1939OutputId(uint16_t pos, uint32_t& id);
    void Lists(uint16_t pos, std::initializer_list<uint8_t> listTypes);
    // Raises EGetError "E-Gas: "<name>" must be a constant." for a channel reference.
    void RequireConstant(const TValueRec& value, const char* name);
    void Clear(bool& flag) { flag = false; }

private:
    TChannel& channel_;
    const TIDPMsg& msg_;
    uint16_t idp_;
};

} // namespace vexa
