/*
 * Builds the bytes of an application file in an older format, so tests can give the reader exactly
 * what such a file holds. The format number given at construction decides, field by field, what
 * each record includes. Application writes the header and then the module and channel records,
 * each preceded by its count. Channel writes each state's object lists through List, and List
 * writes each object through Object. Every method appends to the one BlockBuilder passed down, so
 * the calls must run in this order.
 */
#pragma once
// Test-only writer of the older application-file generation (formats 1.15 to
// 2.99), which the program reads but never writes: header, module records,
// fixed channel records and old object records, each with the fields its
// format holds.

#include "BlockBuilder.h"

#include "model/AnaObject.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/Codepage.h"
#include "model/Descrambler.h"
#include "model/DigObject.h"
#include "model/MathObject.h"
#include "model/Module.h"

#include <string>
#include <vector>

namespace appltest {

using namespace vexa;

class OldFormatWriter {
public:
    // The format is major times 100 plus minor, as the header bytes split it: 215 gives the bytes
    // 2 and 15.
    explicit OldFormatWriter(unsigned format) : format_(format) {}

    // The code field of a file below 2.07 holds the scrambled plain code.
    std::vector<uint8_t> ScrambledCodeField(const std::string& code, const TScrambleKey& key) const
    {
        // Always 16 bytes: unused positions stay zero.
        std::vector<uint8_t> field(16, 0);
        std::vector<uint8_t> plain(code.begin(), code.end());
        size_t at = 0;
        // Formats up to 1.17 put the code length in the first byte and the scrambled bytes after
        // it. Later formats scramble the code padded or cut to exactly 15 bytes, so byte 15 stays
        // zero.
        if (format_ <= 117) {
            field[0] = static_cast<uint8_t>(plain.size());
            at = 1;
        } else {
            plain.resize(15, 0);
        }
        // Each byte is XORed with the high byte of a 16-bit state. The state then moves on from
        // the scrambled byte, not the plain one. For example, state 0x1234 and plain 0x41 give
        // 0x41 ^ 0x12 = 0x53, and the next state is (0x1234 + 0x53) * Multiplier + Addend, cut to
        // 16 bits.
        uint16_t state = key.StartKey;
        for (uint8_t p : plain) {
            const auto c = static_cast<uint8_t>(p ^ (state >> 8));
            field[at++] = c;
            state = static_cast<uint16_t>((uint32_t{state} + c) * key.Multiplier + key.Addend);
        }
        return field;
    }

    std::vector<uint8_t> Application(const TApplInfo& appl, const std::vector<uint8_t>& codeField = {}) const
    {
        BlockBuilder b;
        // A code field passed in wins. Otherwise 2.07 and later copy the stored transform, and
        // older formats scramble an empty code. With an empty code, formats up to 1.17 get 16 zero
        // bytes, while later ones scramble 15 zero bytes.
        if (!codeField.empty())
            b.Raw(codeField.data(), 16);
        else if (format_ >= 207)
            b.Raw(appl.CodeTransform.data(), 16);
        else
            b.Raw(ScrambledCodeField("", OldCodeScrambleKey).data(), 16);
        b.Byte(static_cast<uint8_t>(format_ / 100)).Byte(static_cast<uint8_t>(format_ % 100));
        // From 2.01 six more bytes follow the version: 4, 2 and the 32-bit value 77.
        if (format_ >= 201)
            b.Byte(4).Byte(2).U32(77);
        b.Fixed(Ansi(appl.Description), 20);
        b.Byte(appl.Version.Major()).Byte(appl.Version.Minor());
        b.Fixed(Ansi(appl.Comment), 256);
        // Before 2.07, six fixed bytes stand where the 40-byte key id goes.
        if (format_ >= 207)
            b.Fixed(appl.LatestChangeKeyId, 40);
        else
            b.Byte(0x01).Byte(0x23).Byte(0x45).Byte(0x67).Byte(0x89).Byte(0xAB);
        b.Fixed(appl.LatestChangeKeyLabel, 32);
        b.F64(appl.LatestChangeDate);
        // Each list is preceded by its count as a 32-bit integer, and so are the channels below.
        b.I32(static_cast<int32_t>(appl.GetModuleCount()));
        for (const auto& m : appl.Modules())
            Module(b, *m);
        b.Byte(appl.Language1).Byte(appl.Language2);
        // The default language byte exists only from 2.15.
        if (format_ >= 215)
            b.Byte(appl.DefaultLanguage);
        b.I32(static_cast<int32_t>(appl.GetChannelCount()));
        for (const auto& c : appl.Channels())
            Channel(b, *c);
        // From 2.04 a fixed 32-bit value ends the file.
        if (format_ >= 204)
            b.I32(0x12345678);
        return b.Bytes;
    }

    void Module(BlockBuilder& b, const TModule& m) const
    {
        // The module number is cut to one byte.
        b.Byte(m.ModuleType).Byte(static_cast<uint8_t>(m.ModuleNumber)).U32(m.SerialNumber);
        b.Byte(m.HardwareVersion.Major()).Byte(m.HardwareVersion.Minor());
        b.Byte(m.SoftwareVersion.Major()).Byte(m.SoftwareVersion.Minor());
        b.Fixed(Ansi(m.Name1), 16).Fixed(Ansi(m.Name2), 16);
        if (format_ >= 211) {
            // The 16-bit fields are copied raw, so they keep the host's byte order.
            b.Raw(&m.CycleTime, 2).Byte(m.GsmPinUsed).Raw(m.GsmPin.data(), 4);
            b.Byte(m.PropertiesPinUsed).Raw(m.PropertiesPin.data(), 4);
        }
        if (format_ >= 118)
            b.Raw(&m.DitherFrequency, 2);
        if (format_ >= 203)
            b.Raw(&m.DitherFrequencyB, 2);
        if (format_ >= 125)
            b.Raw(&m.PwmFrequency, 2);
        if (format_ >= 216)
            b.I32(m.SpnConversionMethod);
        // Records before 2.03 end with the frequencies.
        if (format_ < 203)
            return;
        b.Byte(m.J1939Used);
        // For 2.03 to 2.06 this gives the J1939 byte, 26 zero bytes, then the zero integer below
        // before 2.08. At 2.05 and 2.06 the FMI texts come between the zero bytes and that
        // integer.
        if (format_ < 207)
            b.Zeros(26);
        // Each FMI entry holds two texts of 26 bytes.
        if (format_ >= 205)
            for (const auto& texts : m.FmiTexts)
                b.Fixed(Ansi(texts[0]), 26).Fixed(Ansi(texts[1]), 26);
        if (format_ < 208)
            b.I32(0);
    }

    void Channel(BlockBuilder& b, const TChannel& c) const
    {
        const unsigned f = format_;
        // Field order is fixed. Each gated field appears only in the formats named, and the rest
        // keep their relative order.
        b.Byte(c.Kind).Byte(c.ModuleType).Byte(c.ModuleNumber).Byte(c.Number);
        b.Byte(c.Simulated).Byte(c.CurrentCheck);
        if (f >= 117)
            b.Byte(c.StoreValue);
        if (f >= 208)
            b.Byte(c.Decimals);
        if (f >= 211)
            b.Byte(c.ActionAdd);
        // Only formats 1.24 to 2.01 carry this fixed 0xEE byte.
        if (f >= 124 && f <= 201)
            b.Byte(0xEE);
        b.Byte(c.AutoSelect).Byte(c.AlarmLowOn).Byte(c.AlarmHighOn).Byte(c.HighTrigpoint).Byte(c.Toggle);
        b.Byte(c.MultiMode);
        if (f >= 210)
            b.Byte(c.MultiState);
        if (f >= 219)
            b.Byte(c.AutoMode);
        for (bool a : c.Adjustable)
            b.Byte(a);
        b.Byte(c.TextOnly).Byte(c.ShowAlways);
        if (f >= 210)
            b.Byte(c.BoldText).Byte(c.BarGraph).Byte(c.RightBarGraph).Byte(c.RightPart);
        if (f >= 121)
            b.Byte(c.Unipolar);
        if (f >= 122) {
            // Table slots 96 to 99 hold the soft start, soft stop and peak values, written between
            // the flags that switch them.
            b.Byte(c.SoftStartOn).I16(c.CurrentTable[96]).Byte(c.SoftStopOn).I16(c.CurrentTable[97]);
            b.Byte(c.PeakTimeOn).I16(c.CurrentTable[98]).I16(c.CurrentTable[99]);
        }
        b.I16(c.Filter).I16(c.Min).I16(c.Max).I16(c.Dither);
        if (f >= 209)
            b.I16(c.AdjMin).I16(c.AdjMax).I32(c.AdjValue);
        for (const TValueRec* v : {&c.RegP, &c.RegI, &c.RegD})
            b.ValueRec8(v->Kind, v->Value);
        if (f >= 120)
            for (const TValueRec* v : {&c.AccSlopePos, &c.RetSlopePos, &c.AccSlopeNeg, &c.RetSlopeNeg})
                b.ValueRec8(v->Kind, v->Value);
        if (f >= 218) {
            b.ValueRec8(c.BwlWindow.Kind, c.BwlWindow.Value);
            // Slots 80 to 83 exist from 2.18. Slots 40 to 79 exist from 2.14, and 0 to 39 and 84
            // to 95 always. So a 2.13 record has 52 table entries.
            for (size_t i = 80; i <= 83; ++i)
                b.I16(c.CurrentTable[i]);
        }
        b.I32(c.MeasuredValue);
        if (f >= 116)
            b.I32(c.SimValue);
        b.I16(c.DelayOn).I16(c.DelayOff);
        for (size_t i = 0; i <= 39; ++i)
            b.I16(c.CurrentTable[i]);
        if (f >= 214)
            for (size_t i = 40; i <= 79; ++i)
                b.I16(c.CurrentTable[i]);
        for (size_t i = 84; i <= 95; ++i)
            b.I16(c.CurrentTable[i]);
        // Step sizes are 32-bit from 1.26 and cut to 16 bits for 1.21 to 1.25. Before 1.21 they
        // are left out.
        if (f >= 126)
            b.I32(c.StepSmall).I32(c.StepLarge);
        else if (f >= 121)
            b.I16(static_cast<int16_t>(c.StepSmall)).I16(static_cast<int16_t>(c.StepLarge));
        b.I32(c.ScaledMin).I32(c.ScaledMax);
        b.I32(c.AlarmLow).I32(c.AlarmHigh).F32(c.GraphMin).F32(c.GraphMax);
        if (f >= 217)
            b.I32(c.LeftBarMin).I32(c.LeftBarMax).I32(c.RightBarMin).I32(c.RightBarMax);
        b.I32(c.ChannelRef1).I32(c.ChannelRef2).I32(c.ChannelRef3).I32(c.ErrorValue);
        if (f >= 203) {
            b.U32(c.J1939Id);
            if (f >= 210)
                b.U32(c.TxRate);
            for (uint32_t v : {c.Spn, c.DataOffsetBits, c.DataLengthBits, c.SpeedCondition, c.OverridePriority,
                               c.MinBits, c.MaxBits})
                b.U32(v);
        }
        for (size_t i = 0; i <= 5; ++i)
            b.Fixed(Ansi(c.Texts[i]), 32);
        if (f >= 210) {
            b.Fixed(Ansi(c.Texts[6]), 16).Fixed(Ansi(c.Texts[7]), 16);
            for (size_t i = 8; i <= 13; ++i)
                b.Fixed(Ansi(c.Texts[i]), 10);
        }
        b.Fixed(Ansi(c.Name1), 26).Fixed(Ansi(c.Name2), 26).Fixed(Ansi(c.Unit1), 10).Fixed(Ansi(c.Unit2), 10);
        b.Byte(c.Selected);
        // From 2.12 every one of 8 states has its lists. Before that, only state 0 is written.
        const int states = f >= 212 ? 8 : 1;
        for (int s = 0; s < states; ++s) {
            const auto& lists = c.ObjectLists[static_cast<size_t>(s)];
            // Lists go out in the order 4, 5, 6, 0, 1, 2, 3, 7, 8. For a counter channel (ctECNT)
            // the slots of 5 and 6 are swapped.
            List(b, lists[4]);
            const bool counter = c.Kind == ctECNT;
            List(b, lists[counter ? 6 : 5]);
            List(b, lists[counter ? 5 : 6]);
            // Before 2.12, five zero bytes follow the third list.
            if (f < 212)
                b.Zeros(5);
            for (int type : {0, 1, 2, 3, 7, 8})
                List(b, lists[static_cast<size_t>(type)]);
        }
        // State names of 16 bytes each exist from 2.13.
        if (f >= 213)
            for (const std::string& name : c.StateNames)
                b.Fixed(Ansi(name), 16);
    }

    void List(BlockBuilder& b, const TObjectListEntry& list) const
    {
        // Only list types up to 6 carry the combine byte before the count.
        if (list.ListType <= 6)
            b.Byte(list.Combine);
        b.I32(static_cast<int32_t>(list.Objects.size()));
        for (const auto& object : list.Objects)
            Object(b, *object);
    }

    void Object(BlockBuilder& b, const TBaseObject& object) const
    {
        // The dynamic type picks the layout. An object of none of the three types adds no bytes,
        // but it is still counted in its list's count.
        if (const auto* ana = dynamic_cast<const TAnaObject*>(&object)) {
            b.I32(ana->InputChannel);
            // The freeze byte exists from 1.19.
            if (format_ >= 119)
                b.Byte(ana->Freeze);
            for (const TValueRec* v : {&ana->In1, &ana->In2, &ana->Out1, &ana->Out2})
                b.ValueRec8(v->Kind, v->Value);
            b.Byte(ana->Flag);
        } else if (const auto* dig = dynamic_cast<const TDigObject*>(&object)) {
            b.Byte(dig->Operator1).Byte(dig->Operator2);
            for (const TOperand* o : {&dig->Operand1, &dig->Operand2, &dig->Operand3})
                b.ValueRec8(o->Kind, o->Value).Zeros(12);
            b.Byte(dig->Flag);
        } else if (const auto* math = dynamic_cast<const TMathObject*>(&object)) {
            b.Byte(math->Operator);
            for (const TOperand* o : {&math->Operand1, &math->Operand2})
                b.ValueRec8(o->Kind, o->Value).Zeros(12);
        }
    }

private:
    // Texts are converted from UTF-8 before they go into fixed-width fields.
    static std::string Ansi(const std::string& utf8) { return Utf8ToAnsi(utf8); }

    unsigned format_;
};

} // namespace appltest
