/*
 * Builds repeatable test data: Filler wraps a seeded std::mt19937 and turns its draws into
 * booleans, integers, floats, texts and list objects, and from those into whole channels and
 * modules. FillApplication drives one Filler through the header, every module type and every kind,
 * so one seed always yields the same application. Every value uses up generator output, so
 * reordering or adding a field changes all later values for that seed. The byte helpers read and
 * write whole files as raw bytes.
 */
#pragma once
// Applications and channels for the application and file tests: every field
// filled from a seeded generator, one module of every type, channels of every
// kind on a module that offers the kind.

#include "model/AnaMathObject.h"
#include "model/AnaObject.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/DigMathObject.h"
#include "model/DigObject.h"
#include "model/MaxChannels.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace appltest {

using namespace vexa;

class Filler {
public:
    explicit Filler(unsigned seed) : rng_(seed) {}

    bool Bool() { return (rng_() & 1) != 0; }
    // I16 and I32 truncate a 32-bit draw, so negative values occur as well as positive ones.
    int16_t I16() { return static_cast<int16_t>(rng_()); }
    int32_t I32() { return static_cast<int32_t>(rng_()); }
    uint32_t U32() { return static_cast<uint32_t>(rng_()); }
    // Small(below) gives 0 to below - 1 by modulo; below must be nonzero.
    uint8_t Small(unsigned below) { return static_cast<uint8_t>(rng_() % below); }
    // An int16 divided by 8 gives multiples of 0.125 from -4096 to 4095.875, which a float holds
    // exactly.
    float Float() { return static_cast<float>(I16()) / 8.0f; }
    TValueRec Value() { return TValueRec{Small(2), I32()}; }
    TOperand Operand() { return TOperand{Small(6), I32()}; }
    // Texts with a character beyond ASCII, which the files keep in Windows-1252.
    std::string Text()
    {
        static const char* words[] = {"", "Pump", "Druck \xC3\xA4u\xC3\x9F", "Speed", "Level 2", "Valve-A"};
        // Small(6) matches the six words, so adding a word means raising that bound. The empty
        // word lets a text come out blank.
        return words[Small(6)];
    }

    std::unique_ptr<TBaseObject> Object(uint8_t listType)
    {
        // The object comes from the list type. Only one branch fills it: analog first, then
        // digital, then math, and Flag is set whatever the shape.
        auto object = CreateObjectForList(listType);
        if (auto* ana = dynamic_cast<TAnaObject*>(object.get())) {
            ana->InputChannel = I32();
            ana->Freeze = Bool();
            ana->In1 = Value();
            ana->In2 = Value();
            ana->Out1 = Value();
            ana->Out2 = Value();
        } else if (auto* dig = dynamic_cast<TDigObject*>(object.get())) {
            dig->Operator1 = Small(5);
            dig->Operator2 = Small(5);
            dig->Operand1 = Operand();
            dig->Operand2 = Operand();
            dig->Operand3 = Operand();
        } else if (auto* math = dynamic_cast<TMathObject*>(object.get())) {
            math->Operator = Small(20);
            math->Operand1 = Operand();
            math->Operand2 = Operand();
        }
        object->Flag = Bool();
        return object;
    }

    // Every property, text and list of the channel (its identity stays).
    void FillChannel(TChannel& c)
    {
        // Each list of field addresses is walked in a fixed order, and that order is part of what
        // a seed reproduces.
        for (bool* flag : {&c.Simulated, &c.CurrentCheck, &c.StoreValue, &c.Decimals, &c.ActionAdd, &c.AlarmLowOn,
                           &c.AlarmHighOn, &c.HighTrigpoint, &c.Toggle, &c.MultiMode, &c.MultiState, &c.TextOnly,
                           &c.AutoSelect, &c.BoldText, &c.BarGraph, &c.RightBarGraph, &c.RightPart, &c.Unipolar,
                           &c.SoftStartOn, &c.SoftStopOn, &c.PeakTimeOn, &c.AutoMode, &c.ShowAlways,
                           &c.J1939StdFormat, &c.Selected})
            *flag = Bool();
        for (bool& adjustable : c.Adjustable)
            adjustable = Bool();
        for (int16_t* v : {&c.Filter, &c.Min, &c.Max, &c.Dither, &c.AdjMin, &c.AdjMax, &c.DelayOn, &c.DelayOff,
                           &c.MeasuredInt})
            *v = I16();
        for (int16_t& v : c.CurrentTable)
            v = I16();
        for (TValueRec* v : {&c.RegP, &c.RegI, &c.RegD, &c.AccSlopePos, &c.RetSlopePos, &c.AccSlopeNeg,
                             &c.RetSlopeNeg, &c.BwlWindow})
            *v = Value();
        for (int32_t* v : {&c.StepSmall, &c.StepLarge, &c.ScaledMin, &c.ScaledMax, &c.AlarmLow, &c.AlarmHigh,
                           &c.ErrorValue, &c.LeftBarMin, &c.LeftBarMax, &c.RightBarMin, &c.RightBarMax,
                           &c.ChannelRef1, &c.ChannelRef2, &c.ChannelRef3, &c.SimValue, &c.AdjValue,
                           &c.MeasuredValue})
            *v = I32();
        for (uint32_t* v : {&c.J1939Id, &c.Spn, &c.DataOffsetBits, &c.DataLengthBits, &c.TxRate, &c.SpeedCondition,
                            &c.OverridePriority, &c.MinBits, &c.MaxBits})
            *v = U32();
        c.J1939Id &= ~7u;
        c.Name1 = Text();
        c.Name2 = Text();
        c.Unit1 = Text();
        c.Unit2 = Text();
        c.GraphMin = Float();
        c.GraphMax = Float();
        for (std::string& text : c.Texts)
            text = Text();
        for (std::string& name : c.StateNames)
            name = Text();
        for (int state = 0; state < ChannelStateCount; ++state)
            for (int type = 0; type < ObjectListTypeCount; ++type) {
                TObjectListEntry& list = c.ObjectLists[state][type];
                // Combine is drawn only for list types up to 6 and is 0 for the rest. Each list is
                // emptied first and then gets 0 to 2 objects of its own type.
                list.Combine = type <= 6 ? Small(2) : 0;
                list.Objects.clear();
                const int count = Small(3);
                for (int i = 0; i < count; ++i)
                    list.Objects.push_back(Object(static_cast<uint8_t>(type)));
            }
    }

    void FillModule(TModule& m)
    {
        m.SerialNumber = U32();
        m.HardwareVersion.SetVersion(Small(100), Small(100));
        m.SoftwareVersion.SetVersion(Small(100), Small(100));
        m.Name1 = Text();
        m.Name2 = Text();
    }

private:
    std::mt19937 rng_;
};

// The module type on which a channel of the kind is placed: the first that
// offers the kind, HVQ for the kinds no module offers any more.
inline uint8_t TypeForKind(unsigned kind)
{
    // Types are scanned from 0 upward, and the first with a positive MaxChannels entry for the
    // kind is returned.
    for (unsigned type = 0; type < ModuleTypeCount; ++type)
        if (MaxChannels[kind][type] > 0)
            return static_cast<uint8_t>(type);
    return mtHVQ;
}

// One module of every type (number 0) and channelsPerKind channels of every
// kind, all filled from the seed.
inline void FillApplication(TApplInfo& appl, unsigned seed, int channelsPerKind = 2)
{
    // A single generator feeds the modules and the channels in turn, so the seed fixes the whole
    // application.
    Filler fill(seed);
    appl.Description = "Test application";
    appl.Comment = "Line one\r\nLine two \xC3\xA9";
    appl.Version.SetVersion(2, 17);
    appl.Language1 = 1;
    appl.Language2 = 3;
    appl.DefaultLanguage = 1;
    for (unsigned type = 0; type < ModuleTypeCount; ++type) {
        // Every module type gets number 0, so a channel placed by TypeForKind on module number 0
        // has a module of its type.
        auto module = std::make_unique<TModule>(MakeModuleId(type, 0));
        fill.FillModule(*module);
        appl.AddModule(std::move(module));
    }
    for (unsigned kind = 0; kind < ChannelKindCount; ++kind)
        for (int number = 0; number < channelsPerKind; ++number) {
            auto channel = std::make_unique<TChannel>(static_cast<uint8_t>(kind));
            channel->ModuleType = TypeForKind(kind);
            channel->ModuleNumber = 0;
            channel->Number = static_cast<uint8_t>(number);
            // Channel numbers run from 0 to channelsPerKind - 1. Filling happens after the
            // identity is set, and FillChannel leaves the identity alone.
            fill.FillChannel(*channel);
            appl.AddChannel(std::move(channel));
        }
}

inline std::vector<uint8_t> ReadAllBytes(const std::string& path)
{
    // The file is read in binary. A file that cannot be opened yields an empty vector, because the
    // stream iterator starts at end.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Any existing file is truncated, and the bytes are written unchanged in binary mode, with no
    // newline translation.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace appltest
