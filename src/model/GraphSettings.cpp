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
#include <array>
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

// What one settings block of the current generation holds, read whole
// before it is taken over.
struct TSettingsBlock {
    bool ShowGrid = false;
    int32_t BackgroundColor = 0;
    int32_t GridColor = 0;
    uint8_t LineWidth = 1;
    uint8_t ActiveLineWidth = 1;
    uint8_t ActiveSlot = 0;
    std::string Title;
    std::string Comment;
    int32_t LeftCursor = 0;
    int32_t RightCursor = 0;
    int8_t TriggerSlot = -1;
    uint8_t StartSlope = 0;
    uint8_t StopSlope = 0;
    float StartLevel = 0;
    float StopLevel = 0;
    float StartOffset = 0;
    float StopOffset = 0;
    bool StopTimeOn = false;
    float StopTime = 0;
    std::array<int32_t, GraphSlotCount> ChannelColors{};
    std::array<bool, GraphSlotCount> Visible{};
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
    // The whole block is read before anything of it is taken over: a damaged
    // or newer block leaves the log and the measured set as they were.
    const uint8_t version = BufRead<uint8_t, BufReadByte>(data);
    if (version > SettingsVersion)
        throw NewerVersionError();
    TSettingsBlock block;
    BufReadBoolean(data, block.ShowGrid);
    BufReadInteger(data, block.BackgroundColor);
    BufReadInteger(data, block.GridColor);
    BufReadByte(data, block.LineWidth);
    BufReadByte(data, block.ActiveLineWidth);
    block.ActiveSlot = CheckedSlot(BufRead<uint8_t, BufReadByte>(data));
    BufReadString(data, block.Title);
    BufReadString(data, block.Comment);
    if (version <= 2) {
        block.LeftCursor = CursorMs(BufRead<float, BufReadSingle>(data));
        block.RightCursor = CursorMs(BufRead<float, BufReadSingle>(data));
    } else {
        BufReadInteger(data, block.LeftCursor);
        BufReadInteger(data, block.RightCursor);
    }
    block.TriggerSlot = TriggerSlot;
    if (version >= 4) {
        const int8_t slot = BufRead<int8_t, BufReadShortInt>(data);
        if (slot < -1 || slot >= GraphSlotCount)
            throw CorruptSettingsError();
        block.TriggerSlot = slot;
    }
    block.StartSlope = CheckedSlope(BufRead<uint8_t, BufReadByte>(data));
    block.StopSlope = CheckedSlope(BufRead<uint8_t, BufReadByte>(data));
    BufReadSingle(data, block.StartLevel);
    BufReadSingle(data, block.StopLevel);
    BufReadSingle(data, block.StartOffset);
    BufReadSingle(data, block.StopOffset);
    BufReadBoolean(data, block.StopTimeOn);
    BufReadSingle(data, block.StopTime);
    for (size_t i = 0; i < GraphSlotCount; ++i) {
        BufReadInteger(data, block.ChannelColors[i]);
        bool visible = false;
        BufReadBoolean(data, visible);
        block.Visible[i] = visible;
    }
    std::vector<TMeasuredEntry> entries(CheckedChannelCount(BufRead<uint8_t, BufReadByte>(data)));
    for (TMeasuredEntry& entry : entries) {
        BufReadInteger(data, entry.Id);
        BufReadSingle(data, entry.GraphMin);
        BufReadSingle(data, entry.GraphMax);
    }

    ShowGrid = block.ShowGrid;
    BackgroundColor = block.BackgroundColor;
    GridColor = block.GridColor;
    LineWidth = block.LineWidth;
    ActiveLineWidth = block.ActiveLineWidth;
    ActiveSlot = block.ActiveSlot;
    Title = std::move(block.Title);
    Comment = std::move(block.Comment);
    LeftCursor = block.LeftCursor;
    RightCursor = block.RightCursor;
    TriggerSlot = block.TriggerSlot;
    StartSlope = block.StartSlope;
    StopSlope = block.StopSlope;
    StartLevel = block.StartLevel;
    StopLevel = block.StopLevel;
    StartOffset = block.StartOffset;
    StopOffset = block.StopOffset;
    StopTimeOn = block.StopTimeOn;
    StopTime = block.StopTime;
    ChannelColors = block.ChannelColors;
    Visible = block.Visible;
    ApplyMeasuredChannels(ApplInfo, entries);
    if (!ApplInfo)
        return;
    // The active and the trigger slot are places in the file's channel list:
    // each names a channel, which now has its place in the measured list.
    const std::vector<TChannel*>& measured = ApplInfo->MeasuredChannels();
    const auto measuredSlot = [&](int listed) {
        if (listed < 0 || static_cast<size_t>(listed) >= entries.size())
            return listed;
        const TChannel* channel = ApplInfo->FindChannel(entries[static_cast<size_t>(listed)].Id);
        const auto at = std::find(measured.begin(), measured.end(), channel);
        return channel && at != measured.end() && at - measured.begin() < GraphSlotCount
                   ? static_cast<int>(at - measured.begin())
                   : -1;
    };
    if (version >= 4)
        TriggerSlot = static_cast<int8_t>(measuredSlot(TriggerSlot));
    ActiveSlot = static_cast<uint8_t>(std::max(0, measuredSlot(ActiveSlot)));
    // A log without data logs the measured channels from now on, so the
    // slots match the active and the trigger slot just read.
    if (!HasData) {
        Channels.fill(nullptr);
        ChannelCount = static_cast<int32_t>(std::min<size_t>(measured.size(), GraphSlotCount));
        for (int32_t slot = 0; slot < ChannelCount; ++slot)
            Channels[static_cast<size_t>(slot)] = measured[static_cast<size_t>(slot)];
    }
}

void TGraphInfo::WriteSettings(TFileWriter& file) const
{
    // A log whose slots hold channels lists them in the order readers map a
    // file's channels to slots, and every piece of a slot goes with it;
    // otherwise the measured channels are listed.
    const bool slotsFilled = SlotsFilled();
    std::vector<int> order = slotsFilled ? SavedSlotOrder() : std::vector<int>{};
    const size_t ordered = order.size();
    for (int slot = static_cast<int>(ordered); slot < GraphSlotCount; ++slot)
        order.push_back(slot);
    const auto writtenSlot = [&](int slot) {
        const auto at = std::find(order.begin(), order.end(), slot);
        return at == order.end() ? slot : static_cast<int>(at - order.begin());
    };
    FileWriteByte(file, SettingsVersion);
    FileWriteBoolean(file, ShowGrid);
    FileWriteInteger(file, BackgroundColor);
    FileWriteInteger(file, GridColor);
    FileWriteByte(file, LineWidth);
    FileWriteByte(file, ActiveLineWidth);
    FileWriteByte(file, static_cast<uint8_t>(writtenSlot(ActiveSlot)));
    FileWriteString(file, Title);
    FileWriteString(file, Comment);
    FileWriteInteger(file, LeftCursor);
    FileWriteInteger(file, RightCursor);
    FileWriteShortInt(file, static_cast<int8_t>(TriggerSlot < 0 ? TriggerSlot : writtenSlot(TriggerSlot)));
    FileWriteByte(file, StartSlope);
    FileWriteByte(file, StopSlope);
    FileWriteSingle(file, StartLevel);
    FileWriteSingle(file, StopLevel);
    FileWriteSingle(file, StartOffset);
    FileWriteSingle(file, StopOffset);
    FileWriteBoolean(file, StopTimeOn);
    FileWriteSingle(file, StopTime);
    for (const int slot : order) {
        FileWriteInteger(file, ChannelColors[static_cast<size_t>(slot)]);
        FileWriteBoolean(file, Visible[static_cast<size_t>(slot)]);
    }
    std::vector<const TChannel*> listed;
    if (slotsFilled) {
        for (size_t i = 0; i < ordered; ++i)
            listed.push_back(Channels[static_cast<size_t>(order[i])]);
    } else if (ApplInfo) {
        const std::vector<TChannel*>& measured = ApplInfo->MeasuredChannels();
        listed.assign(measured.begin(), measured.begin() + std::min<ptrdiff_t>(std::ssize(measured), GraphSlotCount));
    }
    FileWriteByte(file, static_cast<uint8_t>(listed.size()));
    for (const TChannel* channel : listed) {
        FileWriteInteger(file, channel->GetId());
        FileWriteSingle(file, channel->GraphMin);
        FileWriteSingle(file, channel->GraphMax);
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
