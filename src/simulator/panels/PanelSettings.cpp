/*
 * Serializes panel state as raw bytes through the model's writer and reader. Integers go out as
 * four little-endian bytes and flags as one byte each. Each group helper walks its rows in index
 * order, so a block reads back correctly only into a group with the same row count, with each Read
 * call made in the same position as its Write.
 */
#include "simulator/panels/PanelSettings.h"

#include "model/FileWriter.h"
#include "model/SeqReader.h"
#include "simulator/controls/LedButton.h"
#include "simulator/panels/DigitalInputGroup.h"
#include "simulator/panels/ModulePanel.h"
#include "simulator/panels/SliderInputGroup.h"

namespace vexa::sim {

void WriteByte(TFileWriter& Writer, uint8_t Value) { Writer.Write(&Value, 1); }

uint8_t ReadByte(TSeqReader& Reader)
{
    uint8_t value = 0;
    Reader.Read(&value, 1);
    return value;
}

// Example: -2 becomes the bits 0xFFFFFFFE and is written as FE FF FF FF, lowest byte first.
void WriteInt32(TFileWriter& Writer, int32_t Value)
{
    const uint32_t bits = uint32_t(Value);
    const uint8_t bytes[4] = {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
    Writer.Write(bytes, sizeof bytes);
}

int32_t ReadInt32(TSeqReader& Reader)
{
    uint8_t bytes[4];
    Reader.Read(bytes, sizeof bytes);
    // Assembling in uint32_t before the final cast brings a negative value back, so FE FF FF FF
    // yields -2 again.
    return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
}

void WriteShortStates(TFileWriter& Writer, const TSliderInputGroup& Group)
{
    for (int i = 0; i < Group.RowCount(); ++i)
        WriteInt32(Writer, Group.ShortState(i));
}

void ReadShortStates(TSeqReader& Reader, TSliderInputGroup& Group)
{
    for (int i = 0; i < Group.RowCount(); ++i)
        Group.SetShortState(i, ReadInt32(Reader));
}

// Bytes interleave by pair index: with 2 pairs the order is overload 0, open load 0, overload 1,
// open load 1.
void WriteFaultPairs(TFileWriter& Writer, const TModulePanel& Panel, int Pairs)
{
    for (int i = 0; i < Pairs; ++i) {
        WriteByte(Writer, Panel.Overload[i]);
        WriteByte(Writer, Panel.OpenLoad[i]);
    }
}

void ReadFaultPairs(TSeqReader& Reader, TModulePanel& Panel, int Pairs)
{
    for (int i = 0; i < Pairs; ++i) {
        Panel.Overload[i] = ReadByte(Reader);
        Panel.OpenLoad[i] = ReadByte(Reader);
    }
}

void WriteMomentary(TFileWriter& Writer, const TDigitalInputGroup& Group)
{
    for (int i = 0; i < Group.RowCount(); ++i)
        WriteByte(Writer, Group.Button(i)->Momentary() ? 1 : 0);
}

void ReadMomentary(TSeqReader& Reader, TDigitalInputGroup& Group)
{
    // Any nonzero byte reads as momentary.
    for (int i = 0; i < Group.RowCount(); ++i)
        Group.Button(i)->SetMomentary(ReadByte(Reader) != 0);
}

} // namespace vexa::sim
