/*
 * Turns the application info's errors, system limits, warnings and counts into three plain node
 * trees for the widgets to show later. BuildCheckTrees fills Errors from AddErrors and then
 * AddLimits, and records HasErrors before it appends leaf counts or the "No errors" placeholder.
 * It then does the same for Warnings and finally builds Statistics. Kind nodes are found or added
 * by their text, so entries of one kind collect under one node, in the order in which each kind
 * first appears. Channel nodes keep pointers to appl's channels, so they are valid only while
 * those channels exist.
 */
#include "editors/CheckTree.h"

#include "model/AppError.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"

#include <initializer_list>

namespace vexa {

namespace {

// The search is linear and matches exact text. The returned reference stays valid only until the
// next push_back into the same vector, which may reallocate it.
TCheckNode& FindOrAdd(std::vector<TCheckNode>& nodes, const std::string& text)
{
    for (TCheckNode& node : nodes)
        if (node.Text == text)
            return node;
    // A new group node has no channel and StateImage -1, so it gets no icon.
    nodes.push_back({text, nullptr, -1, {}});
    return nodes.back();
}

TCheckNode ChannelNode(const TChannel& channel, const std::string& text) { return {text, &channel, -1, {}}; }

// Appends ": n" to every top node that has leaves (and ": 1" to a childless
// one when it counts itself).
void AppendLeafCounts(std::vector<TCheckNode>& nodes, bool countChildless)
{
    // CountLeaves counts through all levels. A shared-pin kind with two pin groups holding 3 and 2
    // channels therefore becomes "<kind>: 5", not ": 2".
    for (TCheckNode& node : nodes)
        if (!node.Children.empty())
            node.Text += ": " + std::to_string(CountLeaves(node));
        else if (countChildless)
            node.Text += ": 1";
}

void AddErrors(const TApplInfo& appl, std::vector<TCheckNode>& tree)
{
    for (const TAppError& error : appl.Errors) {
        // An unknown kind is skipped, so the name table is never indexed out of range.
        if (error.Kind >= AppErrorKindNames.size())
            continue;
        TCheckNode& kindNode = FindOrAdd(tree, AppErrorKindNames[error.Kind]);
        std::vector<TCheckNode>* parent = &kindNode.Children;
        // Shared-pin errors go one level deeper, under the module-and-pin text, so channels on one
        // pin are listed together. Without a channel they stay directly under the kind.
        if (error.Kind == aekSharedPin && error.Channel)
            parent = &FindOrAdd(kindNode.Children, error.Channel->GetModuleAndPinText()).Children;
        // A module takes precedence over a channel. With neither, the kind node is still added but
        // stays childless, and it gets ": 1" only when childless nodes count themselves.
        if (error.Module)
            parent->push_back({error.Module->GetCaption(), nullptr, -1, {}});
        else if (error.Channel)
            parent->push_back(ChannelNode(*error.Channel, error.Channel->GetDisplayName()));
    }
}

void AddLimits(const TApplInfo& appl, const std::string& gjaCycleTimeText, std::vector<TCheckNode>& tree)
{
    const size_t channels = appl.GetChannelCount();
    // Limit errors are top nodes without children, shown beside the kind nodes in the same Errors
    // list.
    if (channels > size_t(MaxSendChannels))
        tree.push_back({"Too many channels. Max allowed is 350. You have " + std::to_string(channels) + " channels.",
                        nullptr, -1, {}});
    if (appl.CurrentOutputCount > MaxCurrentOutputs)
        tree.push_back({"Too many current and PWM outputs. Max allowed is 48. You have " +
                            std::to_string(appl.CurrentOutputCount) + " in total.",
                        nullptr, -1, {}});
    const TModule* master = appl.GetMasterModule();
    // The cycle-time check runs only when there is at least one GJA module and a master module.
    // Values from 50 to 75 inclusive pass; 80, for example, adds a node with the caller's wording.
    if (appl.CountModulesOfType(mtGJA) > 0 && master &&
        (master->CycleTime < MinGjaCycleTime || master->CycleTime > MaxGjaCycleTime))
        tree.push_back({gjaCycleTimeText, nullptr, -1, {}});
}

void AddWarnings(const TApplInfo& appl, std::vector<TCheckNode>& tree)
{
    for (const TAppWarning& warning : appl.Warnings) {
        // Unlike errors, a warning without a channel is dropped entirely.
        if (warning.Kind >= AppWarningKindNames.size() || !warning.Channel)
            continue;
        const TChannel& channel = *warning.Channel;
        TCheckNode& kindNode = FindOrAdd(tree, AppWarningKindNames[warning.Kind]);
        std::vector<TCheckNode>* parent = &kindNode.Children;
        // Duplicate-name warnings are grouped under the shared name, in the language that the
        // warning concerns.
        if (warning.Kind == awkDuplicateName1)
            parent = &FindOrAdd(kindNode.Children, channel.Name1).Children;
        else if (warning.Kind == awkDuplicateName2)
            parent = &FindOrAdd(kindNode.Children, channel.Name2).Children;
        // These four kinds list each channel by its location text; all other kinds use the display
        // name.
        const bool byLocation = warning.Kind == awkMissingName1 || warning.Kind == awkMissingName2 ||
                                warning.Kind == awkDuplicateName1 || warning.Kind == awkDuplicateName2;
        parent->push_back(ChannelNode(channel, byLocation ? channel.GetLocationText() : channel.GetDisplayName()));
    }
}

// Label already ends in ": ", so the count can be appended directly.
struct TObjectCount {
    const char* Label;
    int Count;
};

// A node "label: sum" with a child "label: count" for each count.
TCheckNode CountsNode(const std::string& label, std::initializer_list<TObjectCount> counts, int& sum)
{
    // The label also ends in ": ", so appending the total gives, for example, "Linear: 7".
    TCheckNode node{label, nullptr, -1, {}};
    int total = 0;
    for (const TObjectCount& count : counts) {
        node.Children.push_back({std::string(count.Label) + std::to_string(count.Count), nullptr, -1, {}});
        total += count.Count;
    }
    node.Text += std::to_string(total);
    // Counts of 2, 1, 0 and 4 give four children such as "Controlling (+): 2", a node text of
    // "Linear: 7", and add 7 to sum.
    sum += total;
    return node;
}

void AddStatistics(const TApplInfo& appl, std::vector<TCheckNode>& tree)
{
    // Every statistics top node gets StatisticsStateImage, which the view turns into the grey
    // square.
    TCheckNode modules{"Modules: " + std::to_string(appl.GetModuleCount()), nullptr, StatisticsStateImage, {}};
    // All modules are scanned once per type. Types without modules are left out, and a type with 3
    // modules reads "<type>: 3".
    for (unsigned type = 0; type < ModuleTypeCount; ++type) {
        TCheckNode typeNode{ModuleTypeNames[type], nullptr, -1, {}};
        for (const auto& module : appl.Modules())
            if (module->ModuleType == type)
                typeNode.Children.push_back({module->GetCaption(), nullptr, -1, {}});
        if (typeNode.Children.empty())
            continue;
        typeNode.Text += ": " + std::to_string(typeNode.Children.size());
        modules.Children.push_back(std::move(typeNode));
    }
    tree.push_back(std::move(modules));

    TCheckNode channels{"Channels: " + std::to_string(appl.GetChannelCount()), nullptr, StatisticsStateImage, {}};
    for (unsigned kind = 0; kind < ChannelKindCount; ++kind) {
        TCheckNode kindNode{ChannelKindNames[kind], nullptr, -1, {}};
        for (const auto& channel : appl.Channels())
            if (channel->Kind == kind)
                kindNode.Children.push_back(ChannelNode(*channel, channel->GetDisplayName()));
        if (kindNode.Children.empty())
            continue;
        kindNode.Text += ": " + std::to_string(kindNode.Children.size());
        channels.Children.push_back(std::move(kindNode));
    }
    tree.push_back(std::move(channels));

    // sum collects the totals of all three CountsNode calls, so the Objects node, built
    // afterwards, shows the total of all nine counts.
    int sum = 0;
    std::vector<TCheckNode> groups;
    groups.push_back(CountsNode("Linear: ",
                                {{"Controlling (+): ", appl.CountControllingPlusObjects()},
                                 {"Controlling (-): ", appl.CountControllingMinusObjects()},
                                 {"Limiting (+): ", appl.CountLimitingPlusObjects()},
                                 {"Limiting (-): ", appl.CountLimitingMinusObjects()}},
                                sum));
    groups.push_back(CountsNode("Conditional: ",
                                {{"Activating: ", appl.CountActivatingObjects()},
                                 {"Locking: ", appl.CountLockingObjects()},
                                 {"Blocking: ", appl.CountBlockingObjects()}},
                                sum));
    groups.push_back(CountsNode("Mathematical: ",
                                {{"Analog: ", appl.CountAnaMathObjects()}, {"Digital: ", appl.CountDigMathObjects()}},
                                sum));
    TCheckNode objects{"Objects: " + std::to_string(sum), nullptr, StatisticsStateImage, std::move(groups)};
    tree.push_back(std::move(objects));
}

} // namespace

// Counts only childless descendants. A node without children gives 0, which is why
// AppendLeafCounts handles childless top nodes separately.
int CountLeaves(const TCheckNode& node)
{
    int leaves = 0;
    for (const TCheckNode& child : node.Children)
        leaves += child.Children.empty() ? 1 : CountLeaves(child);
    return leaves;
}

TCheckTrees BuildCheckTrees(const TApplInfo& appl, const TCheckTreeWording& wording)
{
    TCheckTrees trees;
    AddErrors(appl, trees.Errors);
    AddLimits(appl, wording.GjaCycleTimeText, trees.Errors);
    // HasErrors is taken before the placeholder is pushed; after that, Errors is never empty.
    trees.HasErrors = !trees.Errors.empty();
    if (trees.HasErrors)
        AppendLeafCounts(trees.Errors, wording.CountChildlessTopNodes);
    else
        trees.Errors.push_back({NoErrorsText, nullptr, -1, {}});

    // Warnings have no limit checks, so only AddWarnings fills this list.
    AddWarnings(appl, trees.Warnings);
    trees.HasWarnings = !trees.Warnings.empty();
    if (trees.HasWarnings)
        AppendLeafCounts(trees.Warnings, wording.CountChildlessTopNodes);
    else
        trees.Warnings.push_back({NoWarningsText, nullptr, -1, {}});

    AddStatistics(appl, trees.Statistics);
    return trees;
}

} // namespace vexa
