/*
 * Describes the kind-specific part of a cmdChannel message once for both directions: each function
 * template takes a codec c and a channel ch and makes one codec call per field at a fixed offset.
 * KindFields picks the layout by ch.Kind, and Header covers the two names at 4 and 30. A
 * Below(Idp602) gate chooses an older layout: there the reader clears the flags the older form
 * lacks, and the function lists sit where newer masters put other fields. Offsets follow from the
 * encoding sizes: 2 bytes for u16, i16 and flags, 4 for i32 and channel ids, and 6 for a value
 * record.
 */
#pragma once
// The fields of cmdChannel per channel kind, from offset 56 (after the id and
// the two names). Each layout names every field with its offset; the codec
// (ChannelMsgCodec.h) decides the direction. Gates compare the sender's
// protocol version and only ever hold back a reader: the tool always writes
// the newest layout.

#include "model/ChannelMsgCodec.h"

namespace vexa::channel_layouts {

namespace cti = CurrentTableIndex;

// Protocol 6.02 written as major x 100 + minor; senders below it use the older layouts of IAC,
// COUT, ECNT and MEM.
inline constexpr uint16_t Idp602 = 602;

// id, Name1, Name2; the kind's fields start at 56.
inline constexpr uint16_t FirstKindField = 56;
// Two name slots follow the i32 id at 0: 4 + 26 = 30 and 30 + 26 = 56, where the kind's fields
// begin.
inline constexpr uint16_t NameSlot = 26;
// The sizes of the other text slots (each keeps its terminating NUL).
inline constexpr uint16_t UnitSlot = 10;
// A display row of an interactive or conditional message.
inline constexpr uint16_t RowTextSlot = 32;
// A function key's text (F1-F3) of an interactive message.
inline constexpr uint16_t KeyTextSlot = 10;
// The text beside a conditional message's right channel.
inline constexpr uint16_t RightTextSlot = 16;
// A state's name of a state selection.
inline constexpr uint16_t StateNameSlot = 16;

template <class C, class Ch> void Header(C& c, Ch& ch)
{
    c.Text(4, NameSlot, ch.Name1);
    c.Text(30, NameSlot, ch.Name2);
}

template <class C, class Ch> void Units(C& c, Ch& ch, uint16_t pos)
{
    // Two 10-byte slots, so the next field is at pos + 20, for example 76 after units at 56.
    c.Text(pos, UnitSlot, ch.Unit1);
    c.Text(pos + UnitSlot, UnitSlot, ch.Unit2);
}

// Six text slots of row 1 to 3 in both languages, in the order the display
// reads them: row 1 language 1, row 1 language 2, row 2 ..., row 3 ...
template <class C, class Ch> void RowTexts(C& c, Ch& ch, uint16_t pos, uint16_t slot, int first)
{
    // Texts[first] to Texts[first + 2] are rows 1 to 3 in language 1, and Texts[first + 3] to
    // Texts[first + 5] are the same rows in language 2; i = 1 puts Texts[first + 3] at pos + slot.
    const int order[6] = {0, 3, 1, 4, 2, 5};
    for (int i = 0; i < 6; ++i)
        c.Text(static_cast<uint16_t>(pos + slot * i), slot, ch.Texts[first + order[i]]);
}

template <class C, class Ch> void Vin(C& c, Ch& ch)
{
    Units(c, ch, 56);
    // Min and Max are i16, while the scaled range and the error value are i32; each flag that
    // follows takes two bytes before its i32.
    c.I16(76, ch.Min);
    c.I16(78, ch.Max);
    c.I32(80, ch.ScaledMin);
    c.I32(84, ch.ScaledMax);
    c.I32(88, ch.ErrorValue);
    c.Flag(92, ch.AlarmLowOn);
    c.I32(94, ch.AlarmLow);
    c.Flag(98, ch.AlarmHighOn);
    c.I32(100, ch.AlarmHigh);
    c.Flag(104, ch.Simulated);
    c.I32(106, ch.SimValue);
    c.U16(110, ch.Filter);
    c.Flag(112, ch.Adjustable[0]);
}

template <class C, class Ch> void Din(C& c, Ch& ch)
{
    c.Flag(56, ch.Simulated);
    c.I32(58, ch.SimValue);
}

template <class C, class Ch> void Fin(C& c, Ch& ch)
{
    // Unlike VIN, FIN carries no minimum and no error value, so its fields go on with Max at 76.
    Units(c, ch, 56);
    c.I16(76, ch.Max);
    c.I32(78, ch.ScaledMax);
    c.Flag(82, ch.HighTrigpoint);
    c.Flag(84, ch.AlarmLowOn);
    c.I32(86, ch.AlarmLow);
    c.Flag(90, ch.AlarmHighOn);
    c.I32(92, ch.AlarmHigh);
    c.Flag(96, ch.Simulated);
    c.I32(98, ch.SimValue);
    c.U16(102, ch.Filter);
    c.Flag(104, ch.Adjustable[0]);
}

template <class C, class Ch> void Dac(C& c, Ch& ch)
{
    c.I32(56, ch.ErrorValue);
    c.Flag(60, ch.Simulated);
    c.I32(62, ch.SimValue);
}

template <class C, class Ch> void Mac(C& c, Ch& ch)
{
    Units(c, ch, 56);
    c.Lists(76, {oltAnaMath});
}

template <class C, class Ch> void Mdc(C& c, Ch&) { c.Lists(56, {oltDigMath}); }

// The five function lists of an analog function, in their wire order.
#define VEXA_ANALOG_FUNCTION_LISTS oltControllingPos, oltLimitingPos, oltLocking, oltControllingNeg, oltLimitingNeg

template <class C, class Ch> void Iac(C& c, Ch& ch)
{
    // Five scaled value records of 6 bytes each fill 56 to 85; a constant slope of 2 travels as
    // 512.
    c.Value(56, ch.AccSlopePos, true);
    c.Value(62, ch.RetSlopePos, true);
    c.Value(68, ch.AccSlopeNeg, true);
    c.Value(74, ch.RetSlopeNeg, true);
    c.Value(80, ch.BwlWindow, true);
    // Senders below 6.02 put the five function lists at 86 and have no multi-state flag, so the
    // reader clears it. The writer takes this branch only when built with an older version.
    if (c.Below(Idp602)) {
        // Older masters carry the function of the first state here.
        c.Clear(ch.MultiState);
        c.Lists(86, {VEXA_ANALOG_FUNCTION_LISTS});
        return;
    }
    c.Flag(86, ch.MultiState);
    c.Channel(88, ch.ChannelRef2);
}

template <class C, class Ch> void Idc(C& c, Ch& ch)
{
    c.U16(56, ch.DelayOn);
    c.U16(58, ch.DelayOff);
    c.Flag(60, ch.Toggle);
    // The lists follow three 2-byte fields, at 62.
    c.Lists(62, {oltActivating, oltBlocking, oltLocking});
}

template <class C, class Ch> void Pid(C& c, Ch& ch)
{
    c.Channel(56, ch.ChannelRef1);
    c.Channel(60, ch.ChannelRef2);
    c.Channel(64, ch.ChannelRef3);
    // Three 4-byte channel ids from 56, then the regulators as unscaled value records at 68, 74
    // and 80.
    c.Value(68, ch.RegP);
    c.Value(74, ch.RegI);
    c.Value(80, ch.RegD);
    c.Flag(86, ch.Unipolar);
}

// One mode of a current output: ten i16 (with slope damping eleven), then its
// adjustable flag. Returns the offset after it.
template <class C, class Ch> uint16_t ModeBlock(C& c, Ch& ch, uint16_t pos, int mode, bool withDamping)
{
    // CurrentTable holds each of these fields once per mode, at the field's index plus the mode
    // number.
    const int fields[] = {cti::MinCurrentPos,  cti::MaxCurrentPos,  cti::StartSlopePos, cti::StopSlopePos,
                          cti::FineControlPos, cti::MinCurrentNeg,  cti::MaxCurrentNeg, cti::StartSlopeNeg,
                          cti::StopSlopeNeg,   cti::FineControlNeg, cti::SlopeDamping};
    // Without damping a mode takes 10 x 2 + 2 = 22 bytes; with it, 24.
    const int count = withDamping ? 11 : 10;
    for (int f = 0; f < count; ++f, pos += 2)
        c.I16(pos, ch.CurrentTable[fields[f] + mode]);
    c.Flag(pos, ch.Adjustable[mode]);
    return static_cast<uint16_t>(pos + 2);
}

// The twelve limits of a current output. Returns the offset after them.
template <class C, class Ch> uint16_t Limits(C& c, Ch& ch, uint16_t pos)
{
    const int fields[] = {cti::MaxMinCurrentPos, cti::MaxMaxCurrentPos, cti::MinStartSlopePos,
                          cti::MinStopSlopePos,  cti::MaxStartSlopePos, cti::MaxStopSlopePos,
                          cti::MaxMinCurrentNeg, cti::MaxMaxCurrentNeg, cti::MinStartSlopeNeg,
                          cti::MinStopSlopeNeg,  cti::MaxStartSlopeNeg, cti::MaxStopSlopeNeg};
    for (int field : fields) {
        // The limits are not per mode: one u16 each, 24 bytes in all.
        c.U16(pos, ch.CurrentTable[field]);
        pos += 2;
    }
    return pos;
}

template <class C, class Ch> void Cout(C& c, Ch& ch)
{
    c.U16(56, ch.Dither);
    c.Flag(58, ch.CurrentCheck);
    c.Flag(60, ch.MultiMode);
    c.Flag(62, ch.AutoSelect);
    c.Flag(64, ch.MultiState);
    c.Channel(66, ch.ChannelRef2);
    c.Flag(70, ch.AutoMode);
    c.Channel(72, ch.ChannelRef1);
    uint16_t pos = 76;
    // From 6.02 on, the scaled window takes 76 to 81 and the mode blocks start at 82. Older
    // senders have no window, so the reader leaves BwlWindow as it was.
    if (!c.Below(Idp602)) {
        c.Value(76, ch.BwlWindow, true);
        pos = 82;
    }
    // Four modes of 24 bytes: the limits start at 178 (172 from an older sender) and end at 202
    // (or 196).
    for (int mode = 0; mode < 4; ++mode)
        pos = ModeBlock(c, ch, pos, mode, true);
    Limits(c, ch, pos);
}

// The DOUT fields up to the hold value, as older masters' forms carry them too.
template <class C, class Ch> void DoutTimes(C& c, Ch& ch)
{
    c.U16(56, ch.DelayOn);
    c.U16(58, ch.DelayOff);
    c.Flag(60, ch.SoftStartOn);
    c.U16(62, ch.CurrentTable[cti::DoutSoftStart]);
    c.Flag(64, ch.SoftStopOn);
    c.U16(66, ch.CurrentTable[cti::DoutSoftStop]);
    c.Flag(68, ch.PeakTimeOn);
    c.U16(70, ch.CurrentTable[cti::DoutPeakTime]);
    // The hold value ends at 74, where Dout goes on.
    c.U16(72, ch.CurrentTable[cti::DoutHoldValue]);
}

template <class C, class Ch> void Dout(C& c, Ch& ch)
{
    DoutTimes(c, ch);
    c.Flag(74, ch.MultiState);
    c.Channel(76, ch.ChannelRef2);
}

template <class C, class Ch> void Egas(C& c, Ch& ch)
{
    // Engine regulators are constants only and travel unscaled.
    c.Value(56, ch.RegP);
    // Each check follows its read, so the reader has already stored a non-constant record when it
    // raises EGetError.
    c.RequireConstant(ch.RegP, "P-regulator");
    c.Value(62, ch.RegI);
    c.RequireConstant(ch.RegI, "I-regulator");
    c.Value(68, ch.RegD);
    c.RequireConstant(ch.RegD, "D-regulator");
    c.Flag(74, ch.MultiState);
    c.Channel(76, ch.ChannelRef2);
    c.Channel(80, ch.ChannelRef3);
    c.I32(84, ch.ScaledMin);
    c.I32(88, ch.ScaledMax);
    c.Flag(92, ch.AutoSelect);
    c.I16(94, ch.Min);
    c.I16(96, ch.Max);
    c.Channel(98, ch.ChannelRef1);
}

template <class C, class Ch> void Ecnt(C& c, Ch& ch)
{
    c.Flag(56, ch.StoreValue);
    // Older senders have no adjustable flag: the reader clears it, and the lists start at 58
    // instead of 60.
    if (c.Below(Idp602)) {
        c.Clear(ch.Adjustable[0]);
        // Here the lists travel as activating, locking, blocking, not in the order the other kinds
        // use.
        c.Lists(58, {oltActivating, oltLocking, oltBlocking});
        return;
    }
    c.Flag(58, ch.Adjustable[0]);
    c.Lists(60, {oltActivating, oltLocking, oltBlocking});
}

template <class C, class Ch> void Cmsg(C& c, Ch& ch)
{
    c.Flag(56, ch.TextOnly);
    c.Flag(58, ch.RightPart);
    c.Flag(60, ch.ShowAlways);
    c.Flag(62, ch.BoldText);
    c.U16(64, ch.DelayOn);
    c.U16(66, ch.DelayOff);
    c.Flag(68, ch.BarGraph);
    c.I32(70, ch.LeftBarMin);
    c.I32(74, ch.LeftBarMax);
    // Six 32-byte row texts from 78 fill 192 bytes, so the right channel is at 270.
    RowTexts(c, ch, 78, RowTextSlot, 0);
    c.Channel(270, ch.ChannelRef1);
    c.Flag(274, ch.RightBarGraph);
    c.I32(276, ch.RightBarMin);
    c.I32(280, ch.RightBarMax);
    // Two 16-byte right texts, Texts[6] and Texts[7], take 284 to 315.
    c.Text(284, RightTextSlot, ch.Texts[6]);
    c.Text(300, RightTextSlot, ch.Texts[7]);
    c.Channel(316, ch.ChannelRef2);
    c.Lists(320, {oltActivating, oltBlocking, oltLocking});
}

template <class C, class Ch> void Fp(C& c, Ch& ch)
{
    Units(c, ch, 56);
    c.I32(76, ch.ScaledMin);
    c.I32(80, ch.ScaledMax);
    c.Flag(84, ch.Adjustable[0]);
    c.I32(86, ch.SimValue);
    c.I32(90, ch.StepSmall);
    c.I32(94, ch.StepLarge);
    c.Flag(98, ch.Decimals);
}

template <class C, class Ch> void Alrm(C& c, Ch& ch)
{
    c.U16(56, ch.DelayOn);
    c.U16(58, ch.DelayOff);
    c.Lists(60, {oltActivating, oltBlocking, oltLocking});
}

// TMR carries no field of its own, only its three lists from 56.
template <class C, class Ch> void Tmr(C& c, Ch&) { c.Lists(56, {oltActivating, oltBlocking, oltLocking}); }

template <class C, class Ch> void Hcnt(C& c, Ch& ch)
{
    c.Flag(56, ch.Adjustable[0]);
    c.Lists(58, {oltActivating, oltBlocking, oltLocking});
}

template <class C, class Ch> void Jain(C& c, Ch& ch)
{
    Units(c, ch, 56);
    c.I32(76, ch.J1939Id);
    c.U16(80, ch.TxRate);
    c.I32(82, ch.Spn);
    // Only the first pair, the data offset, sets J1939StdFormat when reading; the length pair
    // leaves it alone.
    c.J1939Pair(86, ch.DataOffsetBits, true);
    c.J1939Pair(88, ch.DataLengthBits, false);
    c.I32(90, ch.MinBits);
    c.I32(94, ch.MaxBits);
    c.I32(98, ch.ScaledMin);
    c.I32(102, ch.ScaledMax);
    c.I32(106, ch.ErrorValue);
    c.Flag(110, ch.AlarmLowOn);
    c.I32(112, ch.AlarmLow);
    c.Flag(116, ch.AlarmHighOn);
    c.I32(118, ch.AlarmHigh);
    c.Flag(122, ch.Simulated);
    c.I32(124, ch.SimValue);
    c.U16(128, ch.Filter);
}

template <class C, class Ch> void Jgas(C& c, Ch& ch)
{
    // The source address inside the identifier comes from the module when writing and goes to the
    // module when reading.
    c.J1939OutputId(56, ch.J1939Id);
    c.U16(60, ch.TxRate);
    c.I32(62, ch.ScaledMin);
    c.I32(66, ch.ScaledMax);
    c.U16(70, ch.SpeedCondition);
    c.U16(72, ch.OverridePriority);
    c.Channel(74, ch.ChannelRef2);
}

template <class C, class Ch> void Eld(C& c, Ch& ch) { c.U16(56, ch.Filter); }

template <class C, class Ch> void Ilc(C& c, Ch& ch)
{
    c.Channel(56, ch.ChannelRef2);
    c.Channel(60, ch.ChannelRef1);
    c.I32(64, ch.ScaledMin);
    c.I32(68, ch.ScaledMax);
    c.U16(72, ch.Min);
    c.U16(74, ch.Max);
}

template <class C, class Ch> void Jdin(C& c, Ch& ch)
{
    c.I32(56, ch.J1939Id);
    c.U16(60, ch.TxRate);
    c.I32(62, ch.Spn);
    c.J1939Pair(66, ch.DataOffsetBits, true);
    c.J1939Pair(68, ch.DataLengthBits, false);
    c.Flag(70, ch.Simulated);
    c.I32(72, ch.SimValue);
}

template <class C, class Ch> void Jdgn(C& c, Ch& ch) { c.I32(56, ch.Spn); }

template <class C, class Ch> void Ssc(C& c, Ch& ch)
{
    // One 16-byte name per state from 56: state i sits at 56 + 16 * i.
    for (int i = 0; i < ChannelStateCount; ++i)
        c.Text(static_cast<uint16_t>(56 + StateNameSlot * i), StateNameSlot, ch.StateNames[i]);
}

template <class C, class Ch> void Msc(C& c, Ch& ch) { c.Channel(56, ch.ChannelRef1); }

template <class C, class Ch> void Imsg(C& c, Ch& ch)
{
    c.Flag(56, ch.TextOnly);
    c.Flag(58, ch.BoldText);
    // The row texts from 60 end at 252.
    RowTexts(c, ch, 60, RowTextSlot, 0);
    c.Channel(252, ch.ChannelRef1);
    c.Flag(256, ch.BarGraph);
    // Key texts F1 to F3 in both languages.
    RowTexts(c, ch, 258, KeyTextSlot, 8);
    c.Lists(318, {oltActivating, oltBlocking, oltLocking});
}

template <class C, class Ch> void Mem(C& c, Ch& ch)
{
    c.Channel(56, ch.ChannelRef2);
    c.Flag(60, ch.ActionAdd);
    c.Flag(62, ch.StoreValue);
    // As in ECNT, senders below 6.02 lack the adjustable flag, and the lists move from 66 to 64.
    if (c.Below(Idp602)) {
        c.Clear(ch.Adjustable[0]);
        c.Lists(64, {oltActivating, oltBlocking, oltLocking});
        return;
    }
    c.Flag(64, ch.Adjustable[0]);
    c.Lists(66, {oltActivating, oltBlocking, oltLocking});
}

template <class C, class Ch> void Elog(C& c, Ch& ch)
{
    c.Channel(56, ch.ChannelRef2);
    c.Lists(60, {oltActivating, oltBlocking, oltLocking});
}

template <class C, class Ch> void Mdgn(C& c, Ch& ch) { Units(c, ch, 56); }

template <class C, class Ch> void Jaout(C& c, Ch& ch)
{
    c.J1939OutputId(56, ch.J1939Id);
    c.U16(60, ch.TxRate);
    c.J1939Pair(62, ch.DataOffsetBits, true);
    c.J1939Pair(64, ch.DataLengthBits, false);
    c.I32(66, ch.MinBits);
    c.I32(70, ch.MaxBits);
    c.I32(74, ch.ScaledMin);
    c.I32(78, ch.ScaledMax);
    // RegP travels unscaled, unlike the slopes of IAC.
    c.Value(82, ch.RegP);
    c.Channel(88, ch.ChannelRef1);
}

template <class C, class Ch> void Jdout(C& c, Ch& ch)
{
    c.J1939OutputId(56, ch.J1939Id);
    c.U16(60, ch.TxRate);
    // JDOUT carries only the offset pair, which as the first pair sets J1939StdFormat when
    // reading.
    c.J1939Pair(62, ch.DataOffsetBits, true);
    c.Value(64, ch.RegP);
    c.Channel(70, ch.ChannelRef1);
}

template <class C, class Ch> void SmsOut(C& c, Ch& ch)
{
    c.Text(56, 80, ch.Texts[0]);
    // An 80-byte slot from 56 and a 32-byte slot from 136 end at 168.
    c.Text(136, 32, ch.Texts[1]);
    c.Channel(168, ch.ChannelRef2);
    c.Flag(172, ch.StoreValue);
    c.Lists(174, {oltActivating, oltBlocking, oltLocking});
}

template <class C, class Ch> void SmsIn(C& c, Ch& ch)
{
    Units(c, ch, 56);
    c.Flag(76, ch.CurrentCheck);
    // Five 32-byte texts fill 78 to 237, then a 50-byte text runs up to 287.
    for (int i = 0; i < 5; ++i)
        c.Text(static_cast<uint16_t>(78 + 32 * i), 32, ch.Texts[i]);
    c.Text(238, 50, ch.Texts[5]);
    c.I32(288, ch.SimValue);
    c.I32(292, ch.ScaledMin);
    c.I32(296, ch.ScaledMax);
}

// The kind's fields of cmdChannel; nothing for DFIN, EPOS, PCNT and unknown kinds.
template <class C, class Ch> void KindFields(C& c, Ch& ch)
{
    // DIN and JLIC share one layout, as do COUT and PWM; a kind with no case leaves both the
    // message and the channel as they are.
    switch (ch.Kind) {
    case ctVIN: Vin(c, ch); break;
    case ctDIN: case ctJLIC: Din(c, ch); break;
    case ctFIN: Fin(c, ch); break;
    case ctDAC: Dac(c, ch); break;
    case ctMAC: Mac(c, ch); break;
    case ctMDC: Mdc(c, ch); break;
    case ctIAC: Iac(c, ch); break;
    case ctIDC: Idc(c, ch); break;
    case ctPID: Pid(c, ch); break;
    case ctCOUT: case ctPWM: Cout(c, ch); break;
    case ctDOUT: Dout(c, ch); break;
    case ctEGAS: Egas(c, ch); break;
    case ctECNT: Ecnt(c, ch); break;
    case ctCMSG: Cmsg(c, ch); break;
    case ctFP: Fp(c, ch); break;
    case ctALRM: Alrm(c, ch); break;
    case ctTMR: Tmr(c, ch); break;
    case ctHCNT: Hcnt(c, ch); break;
    case ctJAIN: Jain(c, ch); break;
    case ctJGAS: Jgas(c, ch); break;
    case ctELD: Eld(c, ch); break;
    case ctILC: Ilc(c, ch); break;
    case ctJDIN: Jdin(c, ch); break;
    case ctJDGN: Jdgn(c, ch); break;
    case ctSSC: Ssc(c, ch); break;
    case ctMSC: Msc(c, ch); break;
    case ctIMSG: Imsg(c, ch); break;
    case ctMEM: Mem(c, ch); break;
    case ctELOG: Elog(c, ch); break;
    case ctMDGN: Mdgn(c, ch); break;
    case ctJAOUT: Jaout(c, ch); break;
    case ctJDOUT: Jdout(c, ch); break;
    case ctSMSOUT: SmsOut(c, ch); break;
    case ctSMSIN: SmsIn(c, ch); break;
    default: break;
    }
}

} // namespace vexa::channel_layouts
