/*
 * Keeps one spreadsheet link record: its channel, the cell, the direction and, for an integrating
 * output, the position that moves while the output is driven. SetChannel derives the kind, the
 * pair index, the limits and the cycle from the channel id. The constructor and ReadFromFile both
 * go through SetChannel, and SetIntegrationTime has to come after it because the scales are built
 * from those limits. WriteToFile lays out a 23-byte record with little-endian integers and the
 * floats in the machine's byte order; ReadFromFile takes 22 or 23 bytes depending on the format.
 * IntegrateCurrent and IntegrateDigital then move Position once per cycle using those scales.
 */
#include "simulator/links/ExcelCell.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/Exceptions.h"
#include "model/FileWriter.h"
#include "model/Module.h"
#include "model/SeqReader.h"
#include "simulator/links/CellReference.h"
#include "simulator/panels/GroupHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vexa::sim {

namespace {

constexpr float MinimumTime = 0.01f;
constexpr float DefaultScale = 1000.0f;

// The source may sit at any offset in a record (14 or 18), so the bytes are copied instead of
// being read through a float pointer.
float FloatAt(const uint8_t* bytes)
{
    float value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Little-endian whatever the host: byte 0 is the lowest. The shifts are done unsigned so that byte
// 3 can set the sign bit.
int32_t Int32At(const uint8_t* bytes)
{
    return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
}

void PutInt32(uint8_t* bytes, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = uint8_t(uint32_t(value) >> (8 * i));
}

} // namespace

// Format 1.03 added the AsPercent byte at offset 22.
int ExcelCellRecordSizeOf(int FormatVersion) { return FormatVersion >= 103 ? 23 : 22; }

int MasterCycleMs(const TApplInfo* ApplInfo)
{
    const TModule* master = ApplInfo ? ApplInfo->GetMasterModule() : nullptr;
    return master && master->CycleTime > 0 ? master->CycleTime : 50;
}

TExcelCell::TExcelCell(TChannelId ChannelId, const TApplInfo* ApplInfo)
{
    SetChannel(ChannelId, ApplInfo);
}

void TExcelCell::SetChannel(TChannelId Id, const TApplInfo* ApplInfo)
{
    ChannelId = Id;
    Kind = ChannelIdKind(Id);
    Index = ChannelIdNumber(Id);
    FCycleMs = MasterCycleMs(ApplInfo);
    switch (Kind) {
    case ctCOUT:
        // Current and digital outputs are linked as pairs: channel numbers 6 and 7 both give index
        // 3, and the current limits come from channels 6 and 7.
        Index /= 2;
        LoadCurrentLimits(ApplInfo);
        break;
    case ctDOUT:
        Index /= 2;
        UpMax = 1, DownMax = -1, UpMin = 0, DownMin = 0;
        break;
    default:
        UpMax = 1500, DownMax = -1500, UpMin = 0, DownMin = 0;
        break;
    }
}

void TExcelCell::LoadCurrentLimits(const TApplInfo* ApplInfo)
{
    const TChannel* first = nullptr;
    const TChannel* second = nullptr;
    if (ApplInfo) {
        const TModuleId module = ChannelIdModuleId(ChannelId);
        first = ApplInfo->LookupChannel(ctCOUT, ModuleIdType(module), 2u * Index, ModuleIdNumber(module));
        second = ApplInfo->LookupChannel(ctCOUT, ModuleIdType(module), 2u * Index + 1, ModuleIdNumber(module));
    }
    const TPairCurrentLimits limits = PairCurrentLimits(first, second);
    UpMax = int16_t(limits.MaxUp);
    DownMax = int16_t(limits.MaxDn);
    UpMin = int16_t(limits.MinUp);
    DownMin = int16_t(limits.MinDn);
}

void TExcelCell::SetIntegrationTime(float Seconds, int CycleMs)
{
    if (!Integrating)
        return;
    FCycleMs = CycleMs > 0 ? CycleMs : 50;
    TimeToMax = std::isfinite(Seconds) && Seconds > MinimumTime ? Seconds : MinimumTime;
    // UpMax 1500, UpMin 0, 10 s and a 50 ms cycle give 1500 * 10 * 10 / 50 = 3000. A full 1500
    // then moves the position 0.5 % a cycle and reaches 100 % after 200 cycles, which is 10 s.
    UpScale = float(UpMax - UpMin) * 10.0f * TimeToMax / float(FCycleMs);
    DownScale = float(DownMin - DownMax) * 10.0f * TimeToMax / float(FCycleMs);
    // Equal limits give a zero span; the default keeps the divisions in the integration finite.
    if (UpScale == 0.0f)
        UpScale = DefaultScale;
    if (DownScale == 0.0f)
        DownScale = DefaultScale;
}

std::string TExcelCell::GetCell() const { return CellReferenceText(Row, Column); }

void TExcelCell::WriteToFile(TFileWriter& Writer) const
{
    uint8_t record[ExcelCellRecordSize];
    PutInt32(record, ChannelId);
    record[4] = IsInput;
    PutInt32(record + 5, Row);
    PutInt32(record + 9, Column);
    record[13] = Integrating;
    std::memcpy(record + 14, &TimeToMax, 4);
    std::memcpy(record + 18, &Position, 4);
    record[22] = AsPercent;
    Writer.Write(record, sizeof record);
}

void TExcelCell::ReadFromFile(TSeqReader& Reader, int FormatVersion, const TApplInfo* ApplInfo)
{
    // Zeroed so that a 22-byte record of an older format leaves byte 22 at 0.
    uint8_t record[ExcelCellRecordSize] = {};
    Reader.Read(record, size_t(ExcelCellRecordSizeOf(FormatVersion)));
    // Kind, index, limits and cycle are reset from the stored channel before the other fields are
    // taken.
    SetChannel(Int32At(record), ApplInfo);
    IsInput = record[4] ? 1 : 0;
    Row = Int32At(record + 5);
    Column = Int32At(record + 9);
    Integrating = record[13] ? 1 : 0;
    const float time = FloatAt(record + 14);
    const float position = FloatAt(record + 18);
    // A stored position outside 0-100 (or no number) is brought back into it.
    Position = std::isfinite(position) ? std::clamp(position, 0.0f, 100.0f) : 0.0f;
    AsPercent = FormatVersion >= 103 && record[22] ? 1 : 0;
    // Only an integrating link's time is clamped to 0.01 s and turned into scales; otherwise the
    // time is kept as stored unless it is not finite.
    if (Integrating)
        SetIntegrationTime(time, MasterCycleMs(ApplInfo));
    else
        TimeToMax = std::isfinite(time) ? time : MinimumTime;
}

std::optional<float> TExcelCell::IntegrateCurrent(int Value)
{
    if (IsInput || !Integrating)
        return std::nullopt;
    // Values from DownMin to UpMin, both included, lie in the dead band and leave the position
    // alone.
    if (!(Value > UpMin || Value < DownMin))
        return std::nullopt;
    // Below 1 the down scale is used: with DownMin 0 and DownScale 3000, -750 mA gives -0.25 % a
    // cycle.
    const float step = Value < 1 ? float(Value - DownMin) / DownScale : float(Value - UpMin) / UpScale;
    Position = std::clamp(Position + step, 0.0f, 100.0f);
    return Position;
}

std::optional<float> TExcelCell::IntegrateDigital(bool On)
{
    if (IsInput || !Integrating)
        return std::nullopt;
    // Both directions use UpScale. A digital pair with UpMax 1, 10 s and 50 ms gives 2, so the
    // position moves 0.5 % a cycle up while on and down while off. It is snapped to 0 or 100
    // within 0.01 of them, and returned only when it moved more than 0.001.
    const float old = Position;
    if (old < 99.99f && On)
        Position = old + 1.0f / UpScale;
    if (Position > 0.01f && !On)
        Position = Position - 1.0f / UpScale;
    if (Position > 99.99f)
        Position = 100.0f;
    if (Position < 0.01f)
        Position = 0.0f;
    if (std::fabs(old - Position) > 0.001f)
        return Position;
    return std::nullopt;
}

} // namespace vexa::sim
