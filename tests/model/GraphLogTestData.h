#pragma once
// Shared data of the graph-log tests and the graph-log fuzz seeds: settings
// blocks of both generations built byte by byte, the application of a log,
// and graph logs of the older generation (which the program reads but never
// writes).

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/GraphInfo.h"

#include "ApplTestData.h"
#include "BlockBuilder.h"
#include "OldFormatWriter.h"

#include <string>
#include <vector>

namespace graphtest {

using namespace vexa;
using appltest::BlockBuilder;

struct MeasuredEntry {
    TChannelId Id;
    float GraphMin;
    float GraphMax;
};

inline constexpr int32_t HandTriggerSlot = 2;

// The end both settings generations share: slot colours and visibility, then
// the measured channels with their graph scales.
inline void SlotsAndEntries(BlockBuilder& b, const std::vector<MeasuredEntry>& entries)
{
    for (int i = 0; i < GraphSlotCount; ++i)
        b.I32(0x10 * i).Byte(static_cast<uint8_t>(i % 2));
    b.Byte(static_cast<uint8_t>(entries.size()));
    for (const MeasuredEntry& e : entries)
        b.I32(e.Id).F32(e.GraphMin).F32(e.GraphMax);
}

// A settings block of the current generation (versions 0 to 4) with the
// values that ExpectHandSettings checks.
inline std::vector<uint8_t> SettingsBlock(uint8_t version, const std::vector<MeasuredEntry>& entries,
                                          uint8_t triggerSlot = HandTriggerSlot)
{
    BlockBuilder b;
    b.Byte(version).Byte(1).I32(0x00FFEEDD).I32(0x00112233).Byte(2).Byte(3).Byte(4);
    b.Text("Header").Text("Comment\r\nline 2");
    if (version <= 2)
        b.F32(1.5f).F32(12.25f);
    else
        b.I32(1500).I32(12250);
    if (version >= 4)
        b.Byte(triggerSlot);
    b.Byte(tslRising).Byte(tslFalling).F32(2.5f).F32(-1.25f).F32(3.0f).F32(4.0f).Byte(1).F32(7.5f);
    SlotsAndEntries(b, entries);
    return b.Bytes;
}

// The same values in the settings block of the older generation.
inline std::vector<uint8_t> OldSettingsBlock(uint8_t version, const std::vector<MeasuredEntry>& entries)
{
    BlockBuilder b;
    b.Byte(version);
    b.Byte(1).Zeros(3).I32(0x00FFEEDD).I32(0x00112233).Byte(2).Byte(3).Zeros(2);
    b.Byte(4).Fixed("Header", 31).Fixed("Comment\r\nline 2", 251);
    b.F32(1.5f).F32(12.25f);
    b.Byte(tslRising).Byte(tslFalling).Zeros(2).F32(2.5f).F32(-1.25f).F32(3.0f).F32(4.0f).Byte(1).Zeros(3).F32(7.5f);
    SlotsAndEntries(b, entries);
    return b.Bytes;
}

// Gives the graph log the values of the hand-made blocks.
inline void ApplyHandSettings(TGraphInfo& g)
{
    g.ShowGrid = true;
    g.BackgroundColor = 0x00FFEEDD;
    g.GridColor = 0x00112233;
    g.LineWidth = 2;
    g.ActiveLineWidth = 3;
    g.ActiveSlot = 4;
    g.Title = "Header";
    g.Comment = "Comment\r\nline 2";
    g.LeftCursor = 1500;
    g.RightCursor = 12250;
    g.TriggerSlot = HandTriggerSlot;
    g.StartSlope = tslRising;
    g.StopSlope = tslFalling;
    g.StartLevel = 2.5f;
    g.StopLevel = -1.25f;
    g.StartOffset = 3.0f;
    g.StopOffset = 4.0f;
    g.StopTimeOn = true;
    g.StopTime = 7.5f;
    for (int i = 0; i < GraphSlotCount; ++i) {
        g.ChannelColors[static_cast<size_t>(i)] = 0x10 * i;
        g.Visible[static_cast<size_t>(i)] = i % 2 != 0;
    }
}

// The application of a log: a module of every type and a channel of every
// kind that all file generations can hold.
inline void FillLogApplication(TApplInfo& appl, unsigned seed)
{
    appltest::FillApplication(appl, seed, 1);
    for (size_t i = appl.GetChannelCount(); i-- > 0;) {
        TChannel* channel = appl.GetChannel(static_cast<uint16_t>(i));
        if (channel->Kind == ctDFIN || channel->Kind == ctPCNT || channel->Kind == ctEGAS)
            appl.RemoveChannel(channel);
    }
}

// Channels of the application, picked by position, as measured entries.
inline std::vector<MeasuredEntry> EntriesOf(const TApplInfo& appl, const std::vector<uint16_t>& positions)
{
    std::vector<MeasuredEntry> entries;
    for (uint16_t p : positions) {
        const TChannel* c = appl.GetChannel(p);
        entries.push_back({c->GetId(), -10.0f - p, 100.0f + p});
    }
    return entries;
}

// The samples of slot s: s * 1000 + index / 4.
inline float SampleValue(int slot, int32_t index) { return static_cast<float>(slot * 1000) + index / 4.0f; }

// A graph log of the older generation (format below 3.00).
inline std::vector<uint8_t> OldGraphLog(unsigned format, const TApplInfo& appl, const std::vector<MeasuredEntry>& entries,
                                        int32_t channelCount, int32_t sampleCount, double startTime)
{
    BlockBuilder b;
    b.U32(0);
    const std::vector<uint8_t> block = appltest::OldFormatWriter(format).Application(appl);
    b.Raw(block.data(), block.size());
    if (format < 206)
        b.U32(0xDEADBEEF);
    const std::vector<uint8_t> settings = OldSettingsBlock(1, entries);
    b.Raw(settings.data(), settings.size());
    b.F64(startTime).I32(channelCount).I32(sampleCount);
    for (int slot = 0; slot < channelCount; ++slot)
        for (int32_t i = 0; i < sampleCount; ++i)
            b.F32(SampleValue(slot, i));
    return b.Bytes;
}

} // namespace graphtest
