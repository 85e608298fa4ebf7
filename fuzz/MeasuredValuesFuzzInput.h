#pragma once
// One input of the measured-values fuzz target: what a master sends while the
// tool measures, read as the main window reads it: module-status replies (18)
// of the overview's poll and the frames of the channel-value stream (222),
// written into an application and the channel editor.
//
// The first six bytes set the scene: byte 0 the protocol (bit 0: 6.02, else
// 6.01, which changes the size of a module-status record) and the channel
// editor (bit 1 shown, bit 2 it asks for live object values, bit 3 its SSC
// function page is open); byte 1 the editor's state (0-8: none, then 0-7);
// byte 2 which channels of the application are measured (a bit each); byte 3
// the main window's current channel, which the editor shows (beyond the
// channels: none); bytes 4 and 5 the sample interval in ms. The rest are the
// messages, each a kind byte (odd: module status, even: channel values), a
// data length (2 bytes, little-endian; cut to the bytes left and to a frame's
// limit) and the data.
//
// Every message is read without an exception: a module status gives one
// record per whole record of its data; a channel-value frame of more than 4
// bytes writes each record that names a measured channel into that channel,
// has the time of its time stamp, and asks for the request to be built anew
// whenever it does not match the measured set. Anything else (an exception,
// a sanitizer report, a failed check) is a finding. Shared by the libFuzzer
// target and the corpus replay test.

#include "FuzzCheck.h"
#include "ScriptedChannelEditor.h"

#include "model/ApplInfo.h"
#include "model/BaseObject.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/IDPCommands.h"
#include "model/IDPMsg.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/ObjectList.h"
#include "model/Version.h"
#include "tool/measuring/MeasValuesApply.h"
#include "tool/measuring/MeasureMessages.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace vexafuzz {

inline constexpr size_t MeasuredValuesHeaderSize = 6;

enum TMeasuredScene : uint8_t {
    msNewProtocol = 1,
    msEditorShown = 2,
    msObjectValuesWanted = 4,
    msSSCPage = 8,
};

// The channels of the application: one of each group of object-value lists
// (outputs, counters, digital kinds, both math kinds) and one without any.
inline constexpr std::array<uint8_t, 8> MeasuredKinds{vexa::ctVIN, vexa::ctIAC, vexa::ctECNT, vexa::ctIDC,
                                                      vexa::ctMAC, vexa::ctMDC, vexa::ctSSC,  vexa::ctDOUT};

// The application measured: a master and the channels above, each of which
// holds state s % 3 objects in every list it reports values of.
inline void MakeMeasuredApplication(vexa::TApplInfo& appl)
{
    using namespace vexa;
    appl.AddModule(MakeModuleId(mtHVQ, 0))->Name1 = "Crane";
    for (const uint8_t kind : MeasuredKinds) {
        auto channel = std::make_unique<TChannel>(kind);
        channel->SetId(MakeChannelId(kind, mtHVQ, 0, 1));
        for (int state = 0; state < ChannelStateCount; ++state)
            for (const uint8_t listType : ObjectValueListTypes(kind))
                for (int i = 0; i < state % 3; ++i)
                    channel->List(state, listType).Objects.push_back(CreateObjectForList(listType));
        appl.AddChannel(std::move(channel));
    }
}

inline vexa::TVersion MeasuredProtocol(uint8_t scene)
{
    return (scene & msNewProtocol) != 0 ? vexa::TVersion(6, 2) : vexa::TVersion(6, 1);
}

inline void ReadModuleStatus(const vexa::TIDPMsg& msg, const vexa::TVersion& protocol)
{
    const uint16_t size = vexa::ModuleStatusRecordSize(protocol);
    const std::vector<vexa::TModuleStatusRecord> records = vexa::DecodeModuleStatus(msg, protocol);
    Check(records.size() == msg.GetDataLength() / size);
    for (size_t i = 0; i < records.size(); ++i) {
        const auto pos = static_cast<uint16_t>(i * size);
        Check(records[i].ModuleId == msg.GetWord(pos));
        Check(records[i].Status == msg.GetByte(pos + 2));
    }
}

// Returns whether the frame matched the measured set (no new request).
inline bool ReadChannelValues(const vexa::TIDPMsg& msg, vexa::TApplInfo& appl, vexa::TChannel* current,
                              vexa::test::ScriptedChannelEditor& editor, uint16_t interval)
{
    using namespace vexa;
    // The main window stops measuring at such a frame.
    if (EndsMeasuring(msg))
        return true;
    const TMeasValues values = DecodeMeasValues(msg);
    Check(values.Records.size() <= values.Count);
    Check(!values.Complete || (values.Records.size() == values.Count && values.ListsPos <= msg.GetDataLength()));
    const TMeasApplyResult result = ApplyMeasValues(msg, appl, current, editor, interval);
    Check(result.TimeMs == static_cast<uint32_t>(uint64_t{values.TimeStamp} * interval));
    if (values.Count != appl.MeasuredChannels().size() || !values.Complete ||
        result.Applied.size() != values.Records.size())
        Check(result.Rerequest);
    Check(result.Applied.size() <= values.Records.size());
    for (const TChannel* channel : result.Applied) {
        Check(channel->Selected);
        // The last record of its channel is what the channel holds.
        const auto last = std::find_if(values.Records.rbegin(), values.Records.rend(),
                                       [channel](const TMeasRecord& r) { return r.Id == channel->GetId(); });
        Check(last != values.Records.rend());
        Check(channel->MeasuredInt == last->Raw && channel->MeasuredValue == last->Value &&
              channel->MeasuredStatus == last->Status);
    }
    return !result.Rerequest;
}

// Returns whether every message was read as it came, without a new request.
inline bool FuzzMeasuredValues(const uint8_t* data, size_t size)
{
    using namespace vexa;
    if (size < MeasuredValuesHeaderSize)
        return false;
    // Made once: each input chooses the measured channels anew (what earlier
    // inputs wrote into the channels is written over, never read).
    static TApplInfo appl;
    static const bool made = (MakeMeasuredApplication(appl), true);
    (void)made;
    appl.ClearMeasuredChannels();
    const auto& channels = appl.Channels();
    for (size_t i = 0; i < channels.size(); ++i)
        if ((data[2] >> i) & 1)
            appl.AddMeasuredChannel(channels[i].get());
    const size_t currentIndex = data[3] % (channels.size() + 1);
    TChannel* current = currentIndex < channels.size() ? channels[currentIndex].get() : nullptr;
    test::ScriptedChannelEditor editor;
    editor.visible = (data[0] & msEditorShown) != 0;
    editor.wantsObjects = (data[0] & msObjectValuesWanted) != 0;
    editor.page = (data[0] & msSSCPage) != 0 ? SSCFunctionPageName : "";
    editor.state = data[1] % (ChannelStateCount + 1) - 1;
    editor.ShowChannel(current, false);
    const TVersion protocol = MeasuredProtocol(data[0]);
    const auto interval = static_cast<uint16_t>(data[4] | data[5] << 8);

    bool asSent = true;
    size_t at = MeasuredValuesHeaderSize;
    while (at + 3 <= size) {
        const bool status = (data[at] & 1) != 0;
        const size_t length = std::min<size_t>({size_t(data[at + 1] | data[at + 2] << 8), MaxDataLength,
                                                size - at - 3});
        const TIDPMsg msg = TIDPMsg::CreateWithData(status ? cmdModuleStatus : cmdMeasValues, data + at + 3,
                                                    static_cast<uint16_t>(length));
        at += 3 + length;
        if (status)
            ReadModuleStatus(msg, protocol);
        else
            asSent = ReadChannelValues(msg, appl, current, editor, interval) && asSent;
    }
    return asSent;
}

} // namespace vexafuzz
