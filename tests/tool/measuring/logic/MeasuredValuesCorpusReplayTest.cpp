// Replays the seed corpus of the measured-values fuzz target. The seeds are
// what the master-module emulator sends while the tool measures: its replies
// to the tool's module-status requests (both record sizes) and the frames of
// its channel-value stream for the tool's channel-value requests, with the
// live object values of the editor's channel and state (an output, the SSC),
// and the frame that ends measuring. Each is read whole again; frames the
// emulator sends with a fault (a record left out, an unknown channel, a frame
// cut short) ask for a new request.

#include "MeasuredValuesFuzzInput.h"

#include "CorpusReplay.h"
#include "FuzzCorpus.h"
#include "MasterMeasuring.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/ModuleTypes.h"
#include "tool/measuring/MeasureMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace vexa;
using namespace vexa::test;

constexpr const char* Target = "MeasuredValuesFuzz";

struct TScene {
    uint8_t Flags = vexafuzz::msNewProtocol;
    // The editor's state: none (-1) or 0-7.
    int State = -1;
    uint8_t Measured = 0xFF;
    // Index of the current channel in the application (beyond it: none).
    uint8_t Current = 0xFF;
    uint16_t Interval = 50;
};

// What the master sends: the replies of the emulator's store to the tool's
// own requests for the scene's application.
class TSeedWriter {
public:
    explicit TSeedWriter(const TScene& scene) : scene_(scene)
    {
        vexafuzz::MakeMeasuredApplication(appl_);
        for (size_t i = 0; i < appl_.Channels().size(); ++i)
            if ((scene.Measured >> i) & 1)
                appl_.AddMeasuredChannel(appl_.Channels()[i].get());
        store.Protocol = vexafuzz::MeasuredProtocol(scene.Flags);
        const bool objects = (scene.Flags & vexafuzz::msObjectValuesWanted) != 0 && scene.Current < Channels();
        FillModuleStatusRequest(statusRequest_, appl_);
        FillChannelValuesRequest(channelRequest_,
                                 {objects, scene.State, objects ? Channel(scene.Current).GetId() : NoChannelId},
                                 appl_.MeasuredChannels());
    }

    size_t Channels() const { return appl_.Channels().size(); }
    const TChannel& Channel(size_t index) const { return *appl_.Channels()[index]; }

    void Status() { Add(ModuleStatusReply(store, statusRequest_)); }
    void Values(int cycles)
    {
        for (int i = 0; i < cycles; ++i)
            Add(MeasValuesFrame(store, channelRequest_, cycle_++));
    }
    // The wire order of the lists of the channel's kind, with as many items
    // as the channel holds objects in the scene's state.
    void ObjectValuesOf(size_t index)
    {
        const TChannel& channel = Channel(index);
        std::vector<std::vector<TObjectValueItem>> lists;
        int32_t value = 256;
        for (const uint8_t listType : ObjectValueListTypes(channel.Kind)) {
            lists.emplace_back();
            for (size_t i = 0; i < channel.List(scene_.State, listType).Objects.size(); ++i)
                lists.back().push_back({value += 256, static_cast<uint8_t>(64 + i)});
        }
        store.ObjectValues[channel.GetId()] = lists;
    }

    std::vector<uint8_t> Seed() const
    {
        std::vector<uint8_t> seed{scene_.Flags, static_cast<uint8_t>(scene_.State + 1), scene_.Measured,
                                  scene_.Current, static_cast<uint8_t>(scene_.Interval),
                                  static_cast<uint8_t>(scene_.Interval >> 8)};
        seed.insert(seed.end(), messages_.begin(), messages_.end());
        return seed;
    }

    TMasterMeasuring store;

private:
    void Add(const TIDPMsg& msg)
    {
        const uint16_t length = msg.GetDataLength();
        messages_.insert(messages_.end(), {static_cast<uint8_t>(msg.GetCommand() == cmdModuleStatus ? 1 : 0),
                                           static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)});
        for (uint16_t i = 0; i < length; ++i)
            messages_.push_back(msg.GetByte(i));
    }

    TScene scene_;
    TApplInfo appl_;
    TIDPMsg statusRequest_{cmdGetModuleStatus};
    TIDPMsg channelRequest_{cmdGetMeasValues};
    int cycle_ = 0;
    std::vector<uint8_t> messages_;
};

void WriteSeed(const std::string& name, const TScene& scene, const std::function<void(TSeedWriter&)>& sends)
{
    TSeedWriter writer(scene);
    sends(writer);
    WriteCorpusSeed(Target, name, writer.Seed());
}

// The index of the application's channel of that kind.
uint8_t IndexOf(uint8_t kind)
{
    TApplInfo appl;
    vexafuzz::MakeMeasuredApplication(appl);
    for (size_t i = 0; i < appl.Channels().size(); ++i)
        if (appl.Channels()[i]->Kind == kind)
            return static_cast<uint8_t>(i);
    ADD_FAILURE() << "no channel of kind " << int(kind);
    return 0xFF;
}

void WriteSeeds()
{
    using namespace vexafuzz;
    const uint8_t output = IndexOf(ctIAC);
    const uint8_t ssc = IndexOf(ctSSC);
    // The editor shows the output with the values of its objects in state 2.
    const TScene outputScene{msNewProtocol | msEditorShown | msObjectValuesWanted, 2, 0xFF, output, 50};
    WriteSeed("good-outputs-object-values.bin", outputScene, [output](TSeedWriter& w) {
        w.store.ModuleStatuses[MakeModuleId(mtHVQ, 0)] = 0x0141;
        w.ObjectValuesOf(output);
        w.Status();
        w.Values(3);
        w.Status();
    });
    WriteSeed("good-old-protocol.bin", {msEditorShown, -1, 0x0F, 0, 100}, [](TSeedWriter& w) {
        w.Status();
        w.Values(2);
        w.Status();
    });
    // The SSC on its function page, state 4, measured with three other channels.
    const TScene sscScene{msNewProtocol | msEditorShown | msObjectValuesWanted | msSSCPage, 4,
                          static_cast<uint8_t>(0x83 | 1 << ssc), ssc, 20};
    WriteSeed("good-ssc-state.bin", sscScene, [ssc](TSeedWriter& w) {
        w.ObjectValuesOf(ssc);
        w.Values(4);
    });
    WriteSeed("good-measuring-ends.bin", {msNewProtocol, -1, 0x81, 0xFF, 50}, [](TSeedWriter& w) {
        w.Values(2);
        w.store.EndFrames = 1;
        w.Values(1);
    });
    WriteSeed("rerequest-record-left-out.bin", outputScene, [output](TSeedWriter& w) {
        w.ObjectValuesOf(output);
        w.store.WrongCountFrames = 1;
        w.Values(2);
    });
    WriteSeed("rerequest-unknown-channel.bin", {msNewProtocol, -1, 0x3C, 0xFF, 50}, [](TSeedWriter& w) {
        w.store.UnknownIdFrames = 1;
        w.Values(2);
    });
    WriteSeed("rerequest-cut-short.bin", {msNewProtocol, -1, 0xFF, 0xFF, 50}, [](TSeedWriter& w) {
        w.store.ShortFrames = 1;
        w.store.ShortLength = 37;
        w.Values(2);
    });
}

} // namespace

TEST(MeasuredValuesCorpusReplayTest, TheEmulatorsFramesAreReadWholeAgain)
{
    ExpectGoodSeedsTaken(Target, WriteSeeds, 7u, vexafuzz::FuzzMeasuredValues);
}
