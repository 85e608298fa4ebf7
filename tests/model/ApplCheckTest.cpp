/*
 * Tests the application checker. Each rule case builds a small application through TestApp, runs
 * CheckApplication and compares the labels reported for one error or warning kind with the
 * expected list, in order. TestApp owns a TApplInfo and gives every channel a distinct name and
 * the same unit in both languages, so unrelated rules stay quiet. A randomized test recomputes the
 * unused-channel rule as a depth-first search and compares it with the checker. Other tests cover
 * the J1939 id limit, repeated runs replacing the lists, the order of warnings, and the kind-name
 * texts.
 */
#include "model/AnaMathObject.h"
#include "model/AnaObject.h"
#include "model/AppError.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelPins.h"
#include "model/DigObject.h"
#include "model/Module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <memory>
#include <string>
#include <vector>

using namespace vexa;

namespace {

// A small application built channel by channel. Every channel gets a name and
// a unit of its own in both languages, so only the rule under test speaks.
class TestApp {
public:
    // Hands the new module to appl and returns the raw pointer, which stays usable as long as appl
    // owns the module.
    TModule* Module(uint8_t type, uint8_t number = 0)
    {
        auto module = std::make_unique<TModule>(MakeModuleId(type, number));
        TModule* raw = module.get();
        appl.AddModule(std::move(module));
        return raw;
    }

    // Adds a channel and returns the pointer appl gives back, so callers can set kind-specific
    // fields after it is already in the list.
    TChannel* Channel(uint8_t kind, uint8_t type, uint8_t number, uint8_t moduleNumber = 0)
    {
        auto channel = std::make_unique<TChannel>(kind);
        channel->ModuleType = type;
        channel->ModuleNumber = moduleNumber;
        channel->Number = number;
        // The label joins the kind abbreviation, the module number, the channel number and the
        // module type name. For example, a channel with number 5 on module 0 reads abbreviation +
        // "0.5@" + type name, which is unique for each kind, module and number.
        const std::string label = std::string(ChannelKindAbbrevs[kind]) + std::to_string(moduleNumber) + "." +
                                  std::to_string(number) + "@" + ModuleTypeNames[type];
        channel->Name1 = label;
        // Name2 differs from Name1 by a trailing apostrophe. Units are "%" in both languages, so
        // neither missing-unit rule nor a unit-mismatch rule fires unless a case changes them.
        channel->Name2 = label + "'";
        channel->Unit1 = "%";
        channel->Unit2 = "%";
        return appl.AddChannel(std::move(channel));
    }

    // Appends a math step to the state-0 math list of the channel. Operand2 stays the default
    // operand when only one is given.
    static void AddMathStep(TChannel& mac, TOperand a, TOperand b = {})
    {
        auto step = std::make_unique<TAnaMathObject>();
        step->Operand1 = a;
        step->Operand2 = b;
        mac.List(0, oltAnaMath).Objects.push_back(std::move(step));
    }

    TApplInfo appl;
};

TOperand ChannelOperand(const TChannel& c) { return {TOperand::okChannel, c.GetId()}; }
// Step indexes are zero-based positions in the same channel's math list: StepOperand(1) refers to
// the second step.
TOperand StepOperand(int index) { return {TOperand::okStepResult, index}; }

template <typename Entry>
std::vector<std::string> LabelsOfKind(const std::vector<Entry>& list, uint8_t kind)
{
    std::vector<std::string> labels;
    for (const Entry& entry : list) {
        if (entry.Kind != kind)
            continue;
        if (entry.Channel)
            labels.push_back(entry.Channel->Name1);
        else if constexpr (requires { entry.Module; })
            labels.push_back(entry.Module ? entry.Module->GetDesignation() : "(none)");
    }
    return labels;
}

// One row of the rule table: error selects appl.Errors over appl.Warnings, and kind filters that
// list.
struct RuleCase {
    const char* name;
    bool error;
    uint8_t kind;
    // Builds the application and returns the names expected for the kind, in order.
    std::function<std::vector<std::string>(TestApp&)> build;
};

// Keeps the given order and duplicates, so a case can expect a channel reported more than once.
std::vector<std::string> Names(std::initializer_list<const TChannel*> channels)
{
    std::vector<std::string> names;
    for (const TChannel* c : channels)
        names.push_back(c->Name1);
    return names;
}

// The names of the channels in the order of the application's channel list.
std::vector<std::string> InListOrder(const TApplInfo& appl, std::initializer_list<const TChannel*> channels)
{
    // Ignores the order of the argument and follows appl.Channels(), for rules that report in
    // channel-list order.
    std::vector<std::string> names;
    for (const auto& c : appl.Channels())
        if (std::find(channels.begin(), channels.end(), c.get()) != channels.end())
            names.push_back(c->Name1);
    return names;
}

// J1939 channels of one kind on a GJF2 with ids 0x100 + i.
std::vector<TChannel*> J1939Channels(TestApp& t, uint8_t kind, int count)
{
    std::vector<TChannel*> channels;
    for (int i = 0; i < count; ++i) {
        TChannel* c = t.Channel(kind, mtGJF2, static_cast<uint8_t>(i));
        c->J1939Id = 0x100u + static_cast<uint32_t>(i);
        c->TxRate = 100;
        channels.push_back(c);
    }
    return channels;
}

const std::vector<RuleCase>& RuleCases()
{
    // Built once on first use. Each lambda receives a fresh TestApp from the test loop.
    static const std::vector<RuleCase> cases = {
        {"SharedPinOfAnInputAndAnOutput", true, aekSharedPin,
         [](TestApp& t) {
             t.Module(mtNuv);
             TChannel* din = t.Channel(ctDIN, mtNuv, 5);
             TChannel* dout = t.Channel(ctDOUT, mtNuv, 0);
             // Confirms the premise: DIN 5 and DOUT 0 on this module type map to the same first
             // pin, so the expected error comes from the pin table.
             EXPECT_EQ(ChannelPins(ctDIN, mtNuv, 5).First, ChannelPins(ctDOUT, mtNuv, 0).First);
             return Names({din, dout});
         }},
        {"SharedPinOfTwoInputs", true, aekSharedPin,
         [](TestApp& t) {
             t.Module(mtGJA2);
             TChannel* vin = t.Channel(ctVIN, mtGJA2, 0);
             TChannel* fin = t.Channel(ctFIN, mtGJA2, 0);
             EXPECT_EQ(ChannelPins(ctVIN, mtGJA2, 0).First, ChannelPins(ctFIN, mtGJA2, 0).First);
             return Names({vin, fin});
         }},
        {"OnePairOfOutputsSharesItsPins", true, aekSharedPin,
         [](TestApp& t) {
             t.Module(mtGJA2);
             t.Channel(ctCOUT, mtGJA2, 0);
             t.Channel(ctCOUT, mtGJA2, 1);
             t.Channel(ctDOUT, mtGJA2, 2);
             t.Channel(ctDOUT, mtGJA2, 3);
             // COUT 0 and COUT 1 have identical pin sets, yet the expected list is empty, so this
             // pair is not reported as a shared pin.
             EXPECT_EQ(ChannelPins(ctCOUT, mtGJA2, 0), ChannelPins(ctCOUT, mtGJA2, 1));
             return std::vector<std::string>{};
         }},
        {"HZ2IsNeverExaminedForSharedPins", true, aekSharedPin,
         [](TestApp& t) {
             t.Module(mtHZ2);
             t.Channel(ctVIN, mtHZ2, 8);
             t.Channel(ctFIN, mtHZ2, 0);
             // The pins do coincide here too, but nothing is expected for this module type.
             EXPECT_EQ(ChannelPins(ctVIN, mtHZ2, 8).First, ChannelPins(ctFIN, mtHZ2, 0).First);
             return std::vector<std::string>{};
         }},
        {"EGasWithoutEngineSpeed", true, aekEngineSpeedMissing,
         [](TestApp& t) {
             t.Module(mtHVQ);
             TChannel* missing = t.Channel(ctEGAS, mtHVQ, 0);
             TChannel* speed = t.Channel(ctFIN, mtHVQ, 0);
             // Only the second EGAS refers to an engine speed channel through ChannelRef3, so only
             // the first is reported.
             t.Channel(ctEGAS, mtHVQ, 1)->ChannelRef3 = speed->GetId();
             return Names({missing});
         }},
        {"EngineLoadWithoutEGasOnItsModule", true, aekEGasMissing,
         [](TestApp& t) {
             t.Module(mtGJF2, 0);
             t.Module(mtGJF2, 1);
             TChannel* alone = t.Channel(ctELD, mtGJF2, 0, 0);
             t.Channel(ctELD, mtGJF2, 0, 1);
             // The EGAS on module 1 refers to the ELD on module 0, yet that ELD is still reported.
             // The ELD on module 1 is not, because it has an EGAS on its own module.
             t.Channel(ctEGAS, mtGJF2, 0, 1)->ChannelRef3 = alone->GetId();
             return Names({alone});
         }},
        {"TransmissionRateConflictOncePerChannel", true, aekTransmissionRateConflict,
         [](TestApp& t) {
             t.Module(mtGJF2);
             auto c = J1939Channels(t, ctJAIN, 4);
             for (TChannel* channel : c)
                 channel->J1939Id = 0x18FEF100;
             c[1]->TxRate = 50;
             c[3]->TxRate = 50;
             // Another module with the same id is no conflict.
             t.Channel(ctJAIN, mtGJF2, 0, 1)->J1939Id = 0x18FEF100;
             // Rates 100, 50, 100, 50 on one id. The expected order matches a scan over pairs in
             // list order that adds each channel the first time it is part of a conflicting pair:
             // (0,1) adds 0 and 1, (0,3) adds 3, and (1,2) adds 2.
             return Names({c[0], c[1], c[3], c[2]});
         }},
        {"SmsInputsWithTheSameMessage", true, aekSmsInputMultipleMatch,
         [](TestApp& t) {
             t.Module(mtHVQ);
             TChannel* a = t.Channel(ctSMSIN, mtHVQ, 0);
             TChannel* b = t.Channel(ctSMSIN, mtHVQ, 1);
             TChannel* c = t.Channel(ctSMSIN, mtHVQ, 2);
             // Changing c's Texts[5] leaves only a and b with matching texts.
             c->Texts[5] = "START";
             return Names({a, b});
         }},
        {"CurrentAndPwmOutputsOnAWYK2", true, aekCoutAndPwm,
         [](TestApp& t) {
             t.Module(mtWYK2);
             TChannel* cout = t.Channel(ctCOUT, mtWYK2, 0);
             TChannel* pwm = t.Channel(ctPWM, mtWYK2, 0);
             // Both outputs on the WYK2 are reported. The same pair on a WYK8 in the next case is
             // expected to give nothing.
             return Names({cout, pwm});
         }},
        {"CurrentAndPwmOutputsOnAnotherMaster", true, aekCoutAndPwm,
         [](TestApp& t) {
             t.Module(mtWYK8);
             t.Channel(ctCOUT, mtWYK8, 0);
             t.Channel(ctPWM, mtWYK8, 0);
             return std::vector<std::string>{};
         }},
        {"TriggerChannelConflict", true, aekTriggerChannelConflict,
         [](TestApp& t) {
             t.Module(mtGJF2);
             auto c = J1939Channels(t, ctJAOUT, 2);
             c[0]->J1939Id = c[1]->J1939Id = 0x0CF00400;
             // Both outputs share one id and c[1]'s ChannelRef1 points at c[0]. Both channels are
             // expected in the error.
             c[1]->ChannelRef1 = c[0]->GetId();
             return Names({c[0], c[1]});
         }},
        {"ElevenJ1939InputIds", true, aekTooManyJ1939InputIds,
         [](TestApp& t) {
             t.Module(mtGJF2, 0);
             t.Module(mtGJF2, 1);
             // Ids 0x100 to 0x10A give eleven distinct inputs on module 0. The error carries no
             // channel, so LabelsOfKind reports the module designation.
             J1939Channels(t, ctJAIN, 11);
             // Ten on the second module, one of them twice: no error.
             for (uint8_t i = 0; i < 11; ++i)
                 t.Channel(ctJDIN, mtGJF2, i, 1)->J1939Id = i == 10 ? 0 : i;
             return std::vector<std::string>{"GJF2-A0"};
         }},
        {"ElevenJ1939OutputIds", true, aekTooManyJ1939OutputIds,
         [](TestApp& t) {
             t.Module(mtGJF2);
             J1939Channels(t, ctJAOUT, 11);
             return std::vector<std::string>{"GJF2-A0"};
         }},
        {"UnusedChainOfInputAndMath", false, awkUnusedChannel,
         [](TestApp& t) {
             t.Module(mtHVB);
             TChannel* vin = t.Channel(ctVIN, mtHVB, 0);
             TChannel* mac = t.Channel(ctMAC, mtHVB, 0);
             // The VIN feeds only the MAC and nothing reads the MAC, so both are unused.
             TestApp::AddMathStep(*mac, ChannelOperand(*vin));
             return Names({vin, mac});
         }},
        {"ChainThatEndsInAnOutputIsUsed", false, awkUnusedChannel,
         [](TestApp& t) {
             t.Module(mtHVB);
             TChannel* vin = t.Channel(ctVIN, mtHVB, 0);
             TChannel* mac = t.Channel(ctMAC, mtHVB, 0);
             TChannel* loop = t.Channel(ctMAC, mtHVB, 1);
             // MAC and loop read each other, which forms a cycle. The COUT in auto mode reads MAC
             // through ChannelRef1, so the whole chain counts as used and the cycle must not keep
             // the search from ending.
             TestApp::AddMathStep(*mac, ChannelOperand(*vin), ChannelOperand(*loop));
             TestApp::AddMathStep(*loop, ChannelOperand(*mac));
             TChannel* cout = t.Channel(ctCOUT, mtHVB, 0);
             cout->AutoMode = true;
             cout->ChannelRef1 = mac->GetId();
             return std::vector<std::string>{};
         }},
        {"UnitMismatchOfAPidController", false, awkUnitMismatch,
         [](TestApp& t) {
             t.Module(mtHVB);
             TChannel* command = t.Channel(ctVIN, mtHVB, 0);
             command->Unit2 = "V";
             TChannel* feedback = t.Channel(ctVIN, mtHVB, 1);
             feedback->Unit1 = "bar";
             TChannel* pid = t.Channel(ctPID, mtHVB, 0);
             pid->ChannelRef2 = command->GetId();
             pid->ChannelRef3 = feedback->GetId();
             TChannel* good = t.Channel(ctPID, mtHVB, 1);
             good->ChannelRef2 = t.Channel(ctVIN, mtHVB, 2)->GetId();
             good->ChannelRef3 = t.Channel(ctVIN, mtHVB, 3)->GetId();
             // Language 1 units differ ("%" against "bar") and language 2 units differ ("V"
             // against "%"), so the PID is reported once for each language. The second PID reads
             // two unchanged VINs and gets nothing.
             return Names({pid, pid});
         }},
        {"IncompleteFunctions", false, awkIncompleteFunction,
         [](TestApp& t) {
             t.Module(mtHVB);
             TChannel* a = t.Channel(ctVIN, mtHVB, 0);
             TChannel* b = t.Channel(ctVIN, mtHVB, 1);
             // Steps 1, 2, 3: step 3 uses step 2, nothing uses step 1.
             TChannel* mac = t.Channel(ctMAC, mtHVB, 0);
             TestApp::AddMathStep(*mac, ChannelOperand(*a));
             TestApp::AddMathStep(*mac, ChannelOperand(*b));
             TestApp::AddMathStep(*mac, StepOperand(1), ChannelOperand(*a));
             TChannel* chain = t.Channel(ctMAC, mtHVB, 1);
             TestApp::AddMathStep(*chain, ChannelOperand(*a));
             // Chain's second step reads step index 0, so every step but the last feeds another
             // and chain is not expected.
             TestApp::AddMathStep(*chain, StepOperand(0));
             TChannel* emptyMath = t.Channel(ctMDC, mtHVB, 0);
             TChannel* pid = t.Channel(ctPID, mtHVB, 0);
             pid->ChannelRef2 = pid->ChannelRef3 = a->GetId();
             TChannel* dout = t.Channel(ctDOUT, mtHVB, 0);
             TChannel* multi = t.Channel(ctDOUT, mtHVB, 1);
             multi->MultiState = true;
             TChannel* egas = t.Channel(ctEGAS, mtHVB, 0);
             // The same controlling-position object satisfies the EGAS, but the IAC with one is
             // still expected.
             egas->List(0, oltControllingPos).Objects.push_back(std::make_unique<TAnaObject>());
             TChannel* iac = t.Channel(ctIAC, mtHVB, 0);
             iac->List(0, oltControllingPos).Objects.push_back(std::make_unique<TAnaObject>());
             TChannel* jgas = t.Channel(ctJGAS, mtHVB, 0);
             // The referenced VIN sits on module 9, which the application does not contain.
             jgas->ChannelRef2 = MakeChannelId(ctVIN, mtHVB, 0, 9);
             // Not expected: the two VINs, chain, the MultiState DOUT and the EGAS.
             return InListOrder(t.appl, {mac, emptyMath, pid, dout, iac, jgas});
         }},
        {"MissingName1", false, awkMissingName1,
         [](TestApp& t) {
             t.Module(mtHVB);
             TChannel* c = t.Channel(ctDIN, mtHVB, 0);
             c->Name1.clear();
             // The label is the emptied Name1 itself.
             return std::vector<std::string>{""};
         }},
        {"MissingName2", false, awkMissingName2,
         [](TestApp& t) {
             t.Module(mtHVB);
             TChannel* c = t.Channel(ctDIN, mtHVB, 0);
             c->Name2.clear();
             return Names({c});
         }},
        {"MissingUnit1OnlyForKindsWithUnits", false, awkMissingUnit1,
         [](TestApp& t) {
             t.Module(mtHVB);
             TChannel* vin = t.Channel(ctVIN, mtHVB, 0);
             vin->Unit1.clear();
             // The DIN with an empty Unit1 is not reported, so this rule applies only to kinds
             // that carry a unit.
             t.Channel(ctDIN, mtHVB, 0)->Unit1.clear();
             return Names({vin});
         }},
        {"MissingUnit2", false, awkMissingUnit2,
         [](TestApp& t) {
             t.Module(mtHVB);
             TChannel* fp = t.Channel(ctFP, mtHVB, 0);
             fp->Unit2.clear();
             return Names({fp});
         }},
        {"ThreeChannelsNamedAlike", false, awkDuplicateName1,
         [](TestApp& t) {
             t.Module(mtHVB);
             for (uint8_t i = 0; i < 3; ++i)
                 t.Channel(ctDIN, mtHVB, i)->Name1 = "Door";
             t.Channel(ctDIN, mtHVB, 3)->Name1 = "door";
             // The comparison is case-sensitive: "door" is not reported. Each of the three "Door"
             // channels appears, not just the later two.
             return std::vector<std::string>{"Door", "Door", "Door"};
         }},
        {"DuplicateName2", false, awkDuplicateName2,
         [](TestApp& t) {
             t.Module(mtHVB);
             TChannel* a = t.Channel(ctDIN, mtHVB, 0);
             TChannel* b = t.Channel(ctDIN, mtHVB, 1);
             b->Name2 = a->Name2;
             return Names({a, b});
         }},
        {"ReferenceToALaterChannel", false, awkPriority,
         [](TestApp& t) {
             t.Module(mtHVB);
             TChannel* first = t.Channel(ctMAC, mtHVB, 0);
             TChannel* second = t.Channel(ctMAC, mtHVB, 1);
             TestApp::AddMathStep(*first, ChannelOperand(*second));
             // Two references from first to the later channel still yield a single entry. Second's
             // reference back to an earlier channel gives none.
             TestApp::AddMathStep(*first, ChannelOperand(*second));
             TestApp::AddMathStep(*second, ChannelOperand(*first));
             return Names({first});
         }},
        {"DelayNotDivisibleByTheCycleTime", false, awkDelayNotDivisible,
         [](TestApp& t) {
             t.Module(mtHVQ)->CycleTime = 50;
             TChannel* on = t.Channel(ctDOUT, mtHVQ, 0);
             on->DelayOn = 75;
             TChannel* off = t.Channel(ctIDC, mtHVQ, 0);
             off->DelayOn = 100;
             off->DelayOff = 30;
             // With a cycle time of 50, DelayOn 75 leaves 25 and DelayOff 30 leaves 30, so both
             // channels are reported, the IDC once. DelayOn 100 and 150 divide evenly.
             t.Channel(ctDOUT, mtHVQ, 1)->DelayOn = 150;
             return InListOrder(t.appl, {on, off});
         }},
        {"TransmitRateNotDivisibleByTheCycleTime", false, awkTransmitRateNotDivisible,
         [](TestApp& t) {
             t.Module(mtHVQ)->CycleTime = 20;
             t.Module(mtGJF2);
             auto c = J1939Channels(t, ctJDOUT, 2);
             c[0]->TxRate = 30;
             c[1]->TxRate = 40;
             // With a cycle time of 20, rate 30 leaves 10 and is reported. Rate 40 divides evenly.
             return Names({c[0]});
         }},
        {"NoMasterSkipsTheCycleTimeRules", false, awkDelayNotDivisible,
         [](TestApp& t) {
             t.Module(mtGJA);
             // With only a GJA module, a delay of 75 is expected to raise no warning.
             t.Channel(ctDOUT, mtGJA, 0)->DelayOn = 75;
             return std::vector<std::string>{};
         }},
        {"ZeroCycleTimeSkipsTheCycleTimeRules", false, awkTransmitRateNotDivisible,
         [](TestApp& t) {
             t.Module(mtHVQ)->CycleTime = 0;
             t.Module(mtGJF2);
             // A cycle time of 0 turns off both the delay and the rate checks.
             J1939Channels(t, ctJAIN, 1)[0]->TxRate = 75;
             t.Channel(ctDOUT, mtHVQ, 0)->DelayOn = 75;
             return std::vector<std::string>{};
         }},
    };
    return cases;
}

TEST(ApplCheckTest, EveryRuleFindsWhatItShould)
{
    // Each case gets a new TestApp, and build runs before the check so its expectations see the
    // finished application.
    for (const RuleCase& c : RuleCases()) {
        TestApp t;
        const std::vector<std::string> expected = c.build(t);
        t.appl.CheckApplication();
        if (c.error) {
            EXPECT_EQ(LabelsOfKind(t.appl.Errors, c.kind), expected) << c.name;
        } else {
            EXPECT_EQ(LabelsOfKind(t.appl.Warnings, c.kind), expected) << c.name;
        }
        // A skip case filters by one cycle-time kind, so this makes sure the other cycle-time rule
        // stayed silent as well.
        if (std::string(c.name).find("SkipsTheCycleTime") != std::string::npos) {
            EXPECT_TRUE(LabelsOfKind(t.appl.Warnings, awkDelayNotDivisible).empty() &&
                        LabelsOfKind(t.appl.Warnings, awkTransmitRateNotDivisible).empty())
                << c.name;
        }
    }
}

// The unused-channel rule as a search forward from each channel: follow the
// channels that refer to it, depth first, each at most once, until a sink.
bool ReachesASink(const TApplInfo& appl, const TChannel& start, std::vector<const TChannel*>& visited)
{
    // The visited list is shared across the recursion, so each channel is followed at most once.
    // This keeps cycles such as two MACs reading each other from recursing forever.
    for (const auto& user : appl.Channels()) {
        if (!user->UsesChannel(start.GetId()) ||
            std::find(visited.begin(), visited.end(), user.get()) != visited.end())
            continue;
        visited.push_back(user.get());
        if (user->IsSink() || ReachesASink(appl, *user, visited))
            return true;
    }
    return false;
}

TEST(ApplCheckTest, UnusedChannelsAreThoseNoChainLeadsFromToASink)
{
    size_t unused = 0;
    size_t used = 0;
    // Thirty fixed seeds give repeatable yet varied graphs.
    for (unsigned seed = 1; seed <= 30; ++seed) {
        std::mt19937 rng(seed);
        TestApp t;
        t.Module(mtHVB);
        std::vector<TChannel*> inner;
        for (uint8_t i = 0; i < 12; ++i)
            inner.push_back(t.Channel(ctMAC, mtHVB, i));
        for (uint8_t i = 0; i < 4; ++i)
            inner.push_back(t.Channel(ctVIN, mtHVB, i));
        for (TChannel* mac : inner) {
            if (mac->Kind != ctMAC)
                continue;
            // Each MAC gets 0 to 2 steps that read random inner channels, including itself.
            for (unsigned step = rng() % 3; step > 0; --step)
                TestApp::AddMathStep(*mac, ChannelOperand(*inner[rng() % inner.size()]));
        }
        for (uint8_t i = 0; i < 2; ++i) {
            TChannel* cout = t.Channel(ctCOUT, mtHVB, i);
            // AutoMode and the channel each COUT reads are random, so whether a chain ends in a
            // sink varies from seed to seed.
            cout->AutoMode = rng() % 2 == 0;
            cout->ChannelRef1 = inner[rng() % inner.size()]->GetId();
        }
        t.appl.CheckApplication();

        std::vector<std::string> expected;
        for (const auto& c : t.appl.Channels()) {
            std::vector<const TChannel*> visited;
            // Sinks are never expected. The expected list follows channel-list order, like the
            // checker's output.
            if (!c->IsSink() && !ReachesASink(t.appl, *c, visited))
                expected.push_back(c->Name1);
        }
        EXPECT_EQ(LabelsOfKind(t.appl.Warnings, awkUnusedChannel), expected) << seed;
        unused += expected.size();
        used += t.appl.GetChannelCount() - 2 - expected.size();
    }
    // The random applications hold both.
    EXPECT_GT(unused, 30u);
    // Both totals must be above the seed count, so the comparison is not satisfied trivially by
    // all-used or all-unused graphs.
    EXPECT_GT(used, 30u);
}

TEST(ApplCheckTest, TenJ1939IdsAreAllowed)
{
    TestApp t;
    t.Module(mtGJF2);
    J1939Channels(t, ctJAIN, 10);
    // Ten distinct ids per direction (0x100 to 0x109) stay within the limit.
    J1939Channels(t, ctJAOUT, 10);
    t.appl.CheckApplication();
    EXPECT_TRUE(t.appl.Errors.empty());
}

TEST(ApplCheckTest, OutputCountAndAFreshRunReplacesTheLists)
{
    TestApp t;
    t.Module(mtGJA2);
    t.Channel(ctCOUT, mtGJA2, 0);
    t.Channel(ctCOUT, mtGJA2, 1);
    t.Channel(ctPWM, mtGJA2, 2);
    t.Channel(ctVIN, mtGJA2, 0);
    t.Channel(ctFIN, mtGJA2, 0);
    t.appl.CheckApplication();
    // The two COUTs and the PWM count as current outputs. The VIN and FIN share a pin, as in the
    // rule table, so errors are not empty.
    EXPECT_EQ(t.appl.CurrentOutputCount, 3);
    const auto errors = t.appl.Errors;
    const auto warnings = t.appl.Warnings;
    ASSERT_FALSE(errors.empty());
    // A second run yields equal lists and the same count, so each run replaces the lists and the
    // count instead of adding to them.
    t.appl.CheckApplication();
    EXPECT_EQ(t.appl.CurrentOutputCount, 3);
    EXPECT_EQ(t.appl.Errors, errors);
    EXPECT_EQ(t.appl.Warnings, warnings);
}

TEST(ApplCheckTest, WarningsComeInTheOrderOfTheRules)
{
    TestApp t;
    t.Module(mtHVQ)->CycleTime = 50;
    TChannel* dout = t.Channel(ctDOUT, mtHVQ, 0);
    dout->DelayOn = 75;
    dout->Name1.clear();
    t.appl.CheckApplication();
    std::vector<uint8_t> kinds;
    for (const TAppWarning& w : t.appl.Warnings)
        kinds.push_back(w.Kind);
    // A DOUT is a sink: no unused-channel warning.
    EXPECT_EQ(kinds, (std::vector<uint8_t>{awkIncompleteFunction, awkMissingName1, awkDelayNotDivisible}));
}

TEST(ApplCheckTest, KindNames)
{
    EXPECT_STREQ(AppErrorKindNames[aekCoutAndPwm], "Use of both COUT and PWM not allowed");
    EXPECT_STREQ(AppErrorKindNames[aekTooManyJ1939OutputIds], "Too many J1939 output ids");
    EXPECT_STREQ(AppWarningKindNames[awkTransmitRateNotDivisible], "Transmit rate not divisible by system cycle time");
    EXPECT_STREQ(AppWarningKindNames[awkMissingUnit2], "Missing unit, language 2");
}

} // namespace
