#pragma once
// The parts of the model panels' settings blocks that several models share:
// the short state of each voltage-input row, the fault bytes of each
// current-output pair and the momentary flag of each digital-input button.

#include <cstdint>

namespace vexa {
class TFileWriter;
class TSeqReader;
} // namespace vexa

namespace vexa::sim {

class TCurrentOutputGroup;
class TDigitalInputGroup;
class TModulePanel;
class TSliderInputGroup;

void WriteByte(TFileWriter& Writer, uint8_t Value);
uint8_t ReadByte(TSeqReader& Reader);
void WriteInt32(TFileWriter& Writer, int32_t Value);
int32_t ReadInt32(TSeqReader& Reader);

void WriteShortStates(TFileWriter& Writer, const TSliderInputGroup& Group);
void ReadShortStates(TSeqReader& Reader, TSliderInputGroup& Group);
// Pairs of (overload, open load); read back they reach the module with the next refresh.
void WriteFaultPairs(TFileWriter& Writer, const TModulePanel& Panel, int Pairs);
void ReadFaultPairs(TSeqReader& Reader, TModulePanel& Panel, int Pairs);
void WriteMomentary(TFileWriter& Writer, const TDigitalInputGroup& Group);
void ReadMomentary(TSeqReader& Reader, TDigitalInputGroup& Group);

} // namespace vexa::sim
