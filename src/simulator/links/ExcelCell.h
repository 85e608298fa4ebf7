#pragma once
// TExcelCell: the link of one channel row of a module panel to one cell of
// the workbook. The cell feeds the channel ("IN from Excel") or receives its
// value ("OUT to Excel"); an output link of a current or digital output pair
// can integrate instead: the cell then receives a position of 0 to 100 % that
// moves while the output is driven, a full stroke in TimeToMax seconds.

#include "model/ChannelKinds.h"
#include "model/Identities.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vexa {
class TApplInfo;
class TFileWriter;
class TSeqReader;
} // namespace vexa

namespace vexa::sim {

// Bytes of a record in a settings block: 23, or 22 before format 1.03.
inline constexpr int ExcelCellRecordSize = 23;
int ExcelCellRecordSizeOf(int FormatVersion);
// The master module's system cycle in ms; 50 without a master or for 0.
int MasterCycleMs(const TApplInfo* ApplInfo);

class TExcelCell {
public:
    TExcelCell() : TExcelCell(0, nullptr) {}
    // The channel and the defaults; the current limits from the application.
    TExcelCell(TChannelId ChannelId, const TApplInfo* ApplInfo);

    void SetChannel(TChannelId ChannelId, const TApplInfo* ApplInfo);
    void LoadCurrentLimits(const TApplInfo* ApplInfo);
    // Only while Integrating: the time (at least 0.01 s) and the steps per cycle.
    void SetIntegrationTime(float Seconds, int CycleMs);
    std::string GetCell() const;

    void WriteToFile(TFileWriter& Writer) const;
    // Reads a record of the block's format; a short read raises EReadError.
    void ReadFromFile(TSeqReader& Reader, int FormatVersion, const TApplInfo* ApplInfo);

    // One cycle of an integrating output; the position to write, if it moved.
    // Current: the output's mA (negative downwards); digital: on or off.
    std::optional<float> IntegrateCurrent(int Value);
    std::optional<float> IntegrateDigital(bool On);

    TChannelId ChannelId = 0;
    uint8_t Kind = 0;
    uint8_t Index = 0;
    float TimeToMax = 10.0f;
    float UpScale = 1000.0f;
    float DownScale = 1000.0f;
    float Position = 0.0f;
    int16_t UpMax = 1500;
    int16_t DownMax = -1500;
    int16_t UpMin = 0;
    int16_t DownMin = 0;
    int32_t Row = -1;
    int32_t Column = -1;
    uint8_t IsInput = 0;
    uint8_t Integrating = 0;
    uint8_t AsPercent = 0;

private:
    int FCycleMs = 50;
};

} // namespace vexa::sim
