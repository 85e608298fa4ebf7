// The settings block of the graph log: the graph's look, title and comment,
// cursors, trigger settings, slot colours and visibility, and the channels
// measured with their graph scales. The current generation (versions 0 to 4)
// is the measure-settings file and the settings part of a graph log; the older
// generation is read from old graph logs only.

#include "model/ApplInfo.h"
#include "model/BufReader.h"
#include "model/Channel.h"
#include "model/Exceptions.h"
#include "model/FileWriter.h"
#include "model/GraphInfo.h"
#include "model/Numbers.h"
#include "model/SeqReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace vexa {

namespace {

constexpr uint8_t SettingsVersion = 4;
constexpr uint8_t OldSettingsVersion = 1;

struct TMeasuredEntry {
    TChannelId Id;
    float GraphMin;
    float GraphMax;
};

EStreamReadError NewerVersionError()
{
    return EStreamReadError("This file is created by a newer version of VEXAdevelop and cannot be opened.");
}

EStreamReadError CorruptSettingsError() { return EStreamReadError(ReadErrorText); }

// A cursor stored in seconds, as whole ms; a value no cursor can have is a
// corrupt file.
int32_t CursorMs(float seconds)
{
    const double ms = static_cast<double>(seconds) * 1000.0;
    if (!std::isfinite(ms) || ms < std::numeric_limits<int32_t>::min() || ms > std::numeric_limits<int32_t>::max())
        throw CorruptSettingsError();
    return static_cast<int32_t>(RoundHalfEven(ms));
}

uint8_t CheckedSlot(uint8_t slot)
{
    if (slot >= GraphSlotCount)
        throw CorruptSettingsError();
    return slot;
}

uint8_t CheckedSlope(uint8_t slope)
{
    if (slope > tslFalling)
        throw CorruptSettingsError();
    return slope;
}

uint8_t CheckedChannelCount(uint8_t count)
{
    if (count > GraphSlotCount)
        throw CorruptSettingsError();
    return count;
}

// The measured channels: the application's selection is replaced by the
// listed channels that it holds, each with its graph scale.
void ApplyMeasuredChannels(TApplInfo* appl, const std::vector<TMeasuredEntry>& entries)
{
    if (!appl)
        return;
    appl->ClearMeasuredChannels();
    for (const TMeasuredEntry& entry : entries) {
        TChannel* channel = appl->FindChannel(entry.Id);
        if (!channel)
            continue;
        appl->AddMeasuredChannel(channel);
        channel->GraphMin = entry.GraphMin;
        channel->GraphMax = entry.GraphMax;
    }
}

template <typename T>
T Field(const uint8_t* record, size_t offset)
{
    T value;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

// The older generation reports a short read as the stream-read error.
template <typename Read>
void ReadOld(Read&& read)
{
    try {
        read();
    } catch (const EReadError&) {
        throw EStreamReadError(ReadErrorText);
    }
}

} // namespace

void TGraphInfo::ReadSettings(TBufReader& data, [[maybe_unused]] const std::string& fileName)
{
    const uint8_t version = BufRead<uint8_t, BufReadByte>(data);
    if (version > SettingsVersion)
        throw NewerVersionError();
    BufReadBoolean(data, ShowGrid);
    BufReadInteger(data, BackgroundColor);
    BufReadInteger(data, GridColor);
    BufReadByte(data, LineWidth);
    BufReadByte(data, ActiveLineWidth);
    ActiveSlot = CheckedSlot(BufRead<uint8_t, BufReadByte>(data));
    BufReadString(data, Title);
    BufReadString(data, Comment);
    if (version <= 2) {
        LeftCursor = CursorMs(BufRead<float, BufReadSingle>(data));
        RightCursor = CursorMs(BufRead<float, BufReadSingle>(data));
    } else {
        BufReadInteger(data, LeftCursor);
        BufReadInteger(data, RightCursor);
    }
    if (version >= 4) {
        const int8_t slot = BufRead<int8_t, BufReadShortInt>(data);
        if (slot < -1 || slot >= GraphSlotCount)
            throw CorruptSettingsError();
        TriggerSlot = slot;
    }
    StartSlope = CheckedSlope(BufRead<uint8_t, BufReadByte>(data));
    StopSlope = CheckedSlope(BufRead<uint8_t, BufReadByte>(data));
    BufReadSingle(data, StartLevel);
    BufReadSingle(data, StopLevel);
    BufReadSingle(data, StartOffset);
    BufReadSingle(data, StopOffset);
    BufReadBoolean(data, StopTimeOn);
    BufReadSingle(data, StopTime);
    for (int i = 0; i < GraphSlotCount; ++i) {
        BufReadInteger(data, ChannelColors[static_cast<size_t>(i)]);
        bool visible = false;
        BufReadBoolean(data, visible);
        Visible[static_cast<size_t>(i)] = visible;
    }
    std::vector<TMeasuredEntry> entries(CheckedChannelCount(BufRead<uint8_t, BufReadByte>(data)));
    for (TMeasuredEntry& entry : entries) {
        BufReadInteger(data, entry.Id);
        BufReadSingle(data, entry.GraphMin);
        BufReadSingle(data, entry.GraphMax);
    }
    ApplyMeasuredChannels(ApplInfo, entries);
}

void TGraphInfo::WriteSettings(TFileWriter& file) const
{
    FileWriteByte(file, SettingsVersion);
    FileWriteBoolean(file, ShowGrid);
    FileWriteInteger(file, BackgroundColor);
    FileWriteInteger(file, GridColor);
    FileWriteByte(file, LineWidth);
    FileWriteByte(file, ActiveLineWidth);
    FileWriteByte(file, ActiveSlot);
    FileWriteString(file, Title);
    FileWriteString(file, Comment);
    FileWriteInteger(file, LeftCursor);
    FileWriteInteger(file, RightCursor);
    FileWriteShortInt(file, TriggerSlot);
    FileWriteByte(file, StartSlope);
    FileWriteByte(file, StopSlope);
    FileWriteSingle(file, StartLevel);
    FileWriteSingle(file, StopLevel);
    FileWriteSingle(file, StartOffset);
    FileWriteSingle(file, StopOffset);
    FileWriteBoolean(file, StopTimeOn);
    FileWriteSingle(file, StopTime);
    for (int i = 0; i < GraphSlotCount; ++i) {
        FileWriteInteger(file, ChannelColors[static_cast<size_t>(i)]);
        FileWriteBoolean(file, Visible[static_cast<size_t>(i)]);
    }
    static const std::vector<TChannel*> none;
    const std::vector<TChannel*>& measured = ApplInfo ? ApplInfo->MeasuredChannels() : none;
    const size_t count = std::min<size_t>(measured.size(), GraphSlotCount);
    FileWriteByte(file, static_cast<uint8_t>(count));
    for (size_t i = 0; i < count; ++i) {
        FileWriteInteger(file, measured[i]->GetId());
        FileWriteSingle(file, measured[i]->GraphMin);
        FileWriteSingle(file, measured[i]->GraphMax);
    }
}

void TGraphInfo::ReadSettingsFixed(TSeqReader& file)
{
    ReadOld([&] {
        const uint8_t version = [&] {
            uint8_t v = 0;
            FileReadByte(file, v);
            return v;
        }();
        if (version > OldSettingsVersion)
            throw NewerVersionError();

        uint8_t look[16];
        file.Read(look, sizeof look);
        ShowGrid = look[0] != 0;
        BackgroundColor = Field<int32_t>(look, 4);
        GridColor = Field<int32_t>(look, 8);
        LineWidth = look[12];
        ActiveLineWidth = look[13];

        uint8_t slot = 0;
        FileReadByte(file, slot);
        ActiveSlot = CheckedSlot(slot);
        FileReadShortString(file, Title, 30);
        FileReadShortString(file, Comment, 250);
        float seconds = 0;
        FileReadSingle(file, seconds);
        LeftCursor = CursorMs(seconds);
        FileReadSingle(file, seconds);
        RightCursor = CursorMs(seconds);

        uint8_t trigger[28];
        file.Read(trigger, sizeof trigger);
        StartSlope = CheckedSlope(trigger[0]);
        StopSlope = CheckedSlope(trigger[1]);
        StartLevel = Field<float>(trigger, 4);
        StopLevel = Field<float>(trigger, 8);
        StartOffset = Field<float>(trigger, 12);
        StopOffset = Field<float>(trigger, 16);
        StopTimeOn = trigger[20] != 0;
        StopTime = Field<float>(trigger, 24);

        for (int i = 0; i < GraphSlotCount; ++i) {
            FileReadInteger(file, ChannelColors[static_cast<size_t>(i)]);
            uint8_t visible = 0;
            FileReadByte(file, visible);
            Visible[static_cast<size_t>(i)] = visible != 0;
        }
        uint8_t count = 0;
        FileReadByte(file, count);
        std::vector<TMeasuredEntry> entries(CheckedChannelCount(count));
        for (TMeasuredEntry& entry : entries) {
            FileReadInteger(file, entry.Id);
            FileReadSingle(file, entry.GraphMin);
            FileReadSingle(file, entry.GraphMax);
        }
        ApplyMeasuredChannels(ApplInfo, entries);
    });
}

} // namespace vexa
