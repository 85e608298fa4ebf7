// The graph log file (.idl): a leading 32-bit 0, the application block, the
// settings block, the start time, the slot and sample counts, the sample
// interval (from format 3.05) and the samples slot by slot. Files below format
// 3.00 carry the older application and settings blocks and are read only.

#include "model/ApplInfo.h"
#include "model/BufReader.h"
#include "model/CheckFileWritable.h"
#include "model/Exceptions.h"
#include "model/FileNamedFailure.h"
#include "model/FileWriter.h"
#include "model/GraphInfo.h"
#include "model/MappedFile.h"
#include "model/SafeSave.h"
#include "model/SeqReader.h"
#include "model/UserInteraction.h"
#include "model/Version.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

namespace vexa {

namespace {

constexpr uint16_t OldSampleInterval = 50;

EStreamReadError CorruptLogError() { return EStreamReadError(ReadErrorText); }

TApplInfo& RequireApplication(TApplInfo* appl)
{
    if (!appl)
        throw std::logic_error("the graph log has no application");
    return *appl;
}

} // namespace

void TGraphInfo::LoadFromFile(const std::string& fileName, bool checkCode)
{
    RequireApplication(ApplInfo);
    HasData = false;
    const TMappedFile file(fileName);
    LoadFromBytes(std::span<const uint8_t>(file.Data(), file.Size()), fileName, checkCode);
}

void TGraphInfo::LoadFromBytes(std::span<const uint8_t> bytes, const std::string& fileName, bool checkCode)
{
    TApplInfo& appl = RequireApplication(ApplInfo);
    HasData = false;
    BusyScope busy;
    CheckFileHeader(bytes, fileName, true);
    appl.Clear();
    try {
        if (ReadFormatVersion.GetNumber() >= 300) {
            TBufReader data(bytes);
            data.Skip(4);
            appl.ReadFromBuffer(data, checkCode, fileName);
            ReadSettings(data, fileName);
            ReadLogBody(data, fileName, ReadFormatVersion.GetNumber() >= 305);
        } else {
            TSeqReader file(bytes);
            try {
                file.Skip(4);
            } catch (const EReadError&) {
                throw EStreamReadError(ReadErrorText);
            }
            appl.ReadOldFormat(file, fileName, checkCode);
            if (ReadFormatVersion.GetNumber() < 206) {
                try {
                    file.Skip(4);
                } catch (const EReadError&) {
                    throw EStreamReadError(ReadErrorText);
                }
            }
            ReadSettingsFixed(file);
            TBufReader data(bytes);
            data.SetPos(static_cast<size_t>(file.Position()));
            ReadLogBody(data, fileName, false);
        }
    } catch (...) {
        // No half-read log: the application goes empty and no slot keeps a
        // channel of it.
        appl.Clear();
        appl.CollectMeasuredChannels();
        Channels.fill(nullptr);
        throw;
    }
}

// Start time, counts, sample interval and samples. The counts and the
// interval are checked before anything is taken over: a log the file cannot
// hold, or an interval of 0, is a corrupt file.
void TGraphInfo::ReadLogBody(TBufReader& data, [[maybe_unused]] const std::string& fileName, bool hasInterval)
{
    const TDateTime startTime = BufRead<TDateTime, BufReadDateTime>(data);
    const int32_t channelCount = BufRead<int32_t, BufReadInteger>(data);
    const int32_t sampleCount = BufRead<int32_t, BufReadInteger>(data);
    const uint16_t interval = hasInterval ? BufRead<uint16_t, BufReadWord>(data) : OldSampleInterval;
    if (channelCount < 0 || channelCount > GraphSlotCount || sampleCount < 0 ||
        sampleCount > TSingleList::MaxListSize || interval == 0)
        throw CorruptLogError();
    const int64_t lastTime = (static_cast<int64_t>(sampleCount) - 1) * interval;
    if (lastTime > std::numeric_limits<int32_t>::max())
        throw CorruptLogError();
    const uint64_t sampleBytes = static_cast<uint64_t>(channelCount) * static_cast<uint64_t>(sampleCount) * 4;
    if (sampleBytes > data.Remaining())
        throw CorruptLogError();

    for (int slot = 0; slot < GraphSlotCount; ++slot) {
        TSingleList& samples = Samples[static_cast<size_t>(slot)];
        if (slot < channelCount) {
            samples.SetCount(sampleCount);
            data.ReadBytes(samples.Data(), static_cast<size_t>(sampleCount) * 4);
        } else {
            samples.SetCount(0);
        }
    }
    StartTime = startTime;
    ChannelCount = channelCount;
    SampleInterval = interval;
    // Slot k logs the k-th measured channel of the application just read.
    const std::vector<TChannel*>& measured = ApplInfo->MeasuredChannels();
    for (size_t slot = 0; slot < Channels.size(); ++slot)
        Channels[slot] = slot < measured.size() ? measured[slot] : nullptr;
    ViewStart = 0;
    ViewEnd = static_cast<int32_t>(lastTime);
    LeftCursor = 0;
    RightCursor = ViewEnd;
    HasData = true;
    Saved = true;
}

void TGraphInfo::SaveToFile(const std::string& fileName)
{
    TApplInfo& appl = RequireApplication(ApplInfo);
    CheckFileWritable(fileName);
    if (!HasData)
        throw EFileError(TextNamingFile(EmptyGraphLogText, fileName));
    SaveFileSafely(fileName, [&](TFileWriter& file) {
        FileWriteCardinal(file, 0);
        appl.WriteToFile(file, fileName);
        WriteSettings(file);
        FileWriteDateTime(file, StartTime);
        const int32_t slots = LoggedSlots();
        const int32_t sampleCount = SampleCount();
        FileWriteInteger(file, slots);
        FileWriteInteger(file, sampleCount);
        FileWriteWord(file, SampleInterval);
        const std::vector<float> padding(static_cast<size_t>(sampleCount), 0.0f);
        // The samples in the order the settings list the slots' channels.
        for (const int slot : SavedSlotOrder()) {
            // Every slot holds as many samples as slot 0; should one hold
            // fewer, the file still gets the full block.
            const TSingleList& samples = Samples[static_cast<size_t>(slot)];
            const int32_t stored = std::min(samples.Count(), sampleCount);
            file.Write(samples.Data(), static_cast<size_t>(stored) * 4);
            file.Write(padding.data(), static_cast<size_t>(sampleCount - stored) * 4);
        }
    });
    Saved = true;
}

} // namespace vexa
