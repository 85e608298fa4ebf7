#pragma once
// A channel of any kind with every property away from its default, so that a
// field a transfer forgets shows up as a difference: flags mostly set, texts
// with a character outside ASCII, one object in each list of state 0 (two in
// the activating list) and, for the kinds with a state-dependent function, a
// different object in the function lists of every state. The message layouts
// carry the lists of state 0 only, so their tests may ask for those alone.

#include "model/AnaObject.h"
#include "model/Channel.h"
#include "model/DigObject.h"
#include "model/ModuleTypes.h"
#include "model/ObjectList.h"

#include <memory>
#include <string>

namespace vexa::test {

inline void AddSampleObject(TObjectListEntry& list, uint8_t type, int n)
{
    auto object = CreateObjectForList(type);
    if (auto* ana = dynamic_cast<TAnaObject*>(object.get()))
        ana->InputChannel = MakeChannelId(ctVIN, mtHVQ, 0, static_cast<unsigned>(type + n));
    if (auto* dig = dynamic_cast<TDigObject*>(object.get()))
        dig->Operator1 = static_cast<uint8_t>(coEqual + n % 4);
    list.Objects.push_back(std::move(object));
}

enum class SampleLists { EveryState, StateZeroOnly };

inline void FillSampleChannel(TChannel& ch, uint8_t kind, uint8_t number = 3,
                              SampleLists lists = SampleLists::EveryState)
{
    ch.Kind = kind;
    ch.SetId(MakeChannelId(kind, mtHVQ, 0, number));
    ch.Name1 = "Pump pressure \xC3\xA4";
    ch.Name2 = "Pumpendruck";
    ch.Unit1 = "bar";
    ch.Unit2 = "kPa";
    ch.Simulated = ch.StoreValue = ch.ActionAdd = ch.AlarmLowOn = ch.AlarmHighOn = ch.Toggle = true;
    ch.MultiMode = ch.MultiState = ch.AutoSelect = ch.BoldText = ch.BarGraph = ch.RightBarGraph = true;
    ch.RightPart = ch.Unipolar = ch.SoftStartOn = ch.SoftStopOn = ch.PeakTimeOn = ch.AutoMode = true;
    ch.CurrentCheck = ch.Decimals = ch.HighTrigpoint = ch.TextOnly = ch.ShowAlways = false;
    ch.J1939StdFormat = false;
    ch.Adjustable = {true, false, true, true};
    ch.Filter = 7;
    ch.Min = -120;
    ch.Max = 4321;
    ch.AdjMin = 200;
    ch.AdjMax = 3900;
    ch.AdjValue = -65000;
    ch.Dither = 250;
    ch.RegP = {TValueRec::vkConstant, 700};
    ch.RegI = {TValueRec::vkConstant, -33};
    ch.RegD = {TValueRec::vkConstant, 5};
    ch.AccSlopePos = {TValueRec::vkConstant, 3};
    ch.RetSlopePos = {TValueRec::vkChannel, MakeChannelId(ctVIN, mtHVQ, 0, 1)};
    ch.AccSlopeNeg = {TValueRec::vkConstant, -4};
    ch.RetSlopeNeg = {TValueRec::vkConstant, 12};
    ch.BwlWindow = {TValueRec::vkConstant, 9};
    ch.DelayOn = 150;
    ch.DelayOff = 275;
    for (size_t i = 0; i < ch.CurrentTable.size(); ++i)
        ch.CurrentTable[i] = static_cast<int16_t>(1000 + 7 * i);
    ch.StepSmall = 111;
    ch.StepLarge = 2222;
    ch.ScaledMin = -5000;
    ch.ScaledMax = 90000;
    ch.AlarmLow = 300;
    ch.AlarmHigh = 80000;
    ch.ErrorValue = -77;
    ch.J1939Id = 0x18FEF117u << 3;
    ch.Spn = 190;
    ch.DataOffsetBits = 24;
    ch.DataLengthBits = 16;
    ch.TxRate = 100;
    ch.SpeedCondition = 2;
    ch.OverridePriority = 3;
    ch.MinBits = 0;
    ch.MaxBits = 64255;
    ch.LeftBarMin = 10;
    ch.LeftBarMax = 20;
    ch.RightBarMin = 30;
    ch.RightBarMax = 40;
    ch.ChannelRef1 = MakeChannelId(ctDIN, mtHVQ, 0, 1);
    ch.ChannelRef2 = MakeChannelId(ctDIN, mtHVQ, 0, 2);
    ch.ChannelRef3 = MakeChannelId(ctVIN, mtHVQ, 0, 2);
    ch.SimValue = 4096;
    for (int i = 0; i < ChannelStateCount; ++i)
        ch.StateNames[i] = "State " + std::to_string(i + 1);
    for (size_t i = 0; i < ch.Texts.size(); ++i)
        ch.Texts[i] = "Text " + std::to_string(i);
    const int filledStates = lists == SampleLists::EveryState ? ChannelStateCount : 1;
    for (int state = 0; state < filledStates; ++state)
        for (uint8_t type = 0; type < ObjectListTypeCount; ++type) {
            TObjectListEntry& list = ch.List(state, type);
            // Math lists belong to state 0 only.
            if (state > 0 && type >= oltAnaMath)
                continue;
            list.Combine = (type + state) % 2 ? 0 : 1;
            const int count = state == 0 && type == oltActivating ? 2 : 1;
            for (int n = 0; n < count; ++n)
                AddSampleObject(list, type, n + state);
        }
}

// A proportional output's sample (COUT, PWM, IAC) with values its Properties
// page shows as they are: the kind's own current table and limits, no
// adjustable mode under auto mode, the mode and state channels of that
// application, slopes within their range and a parameter channel as a slope.
inline void FitSampleToOutputPage(TChannel& ch, TChannelId modeChannel, TChannelId stateChannel,
                                  TChannelId parameterChannel)
{
    ch.CurrentTable = TChannel(ch.Kind).CurrentTable;
    ch.Adjustable = {};
    ch.ChannelRef1 = modeChannel;
    ch.ChannelRef2 = stateChannel;
    ch.AccSlopeNeg = {TValueRec::vkConstant, 4};
    ch.RetSlopePos = {TValueRec::vkChannel, parameterChannel};
}

} // namespace vexa::test
