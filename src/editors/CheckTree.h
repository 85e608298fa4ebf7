#pragma once
// The application check's result as trees, without widgets: the errors and
// warnings (one node per kind, the shared-pin errors grouped by pin and the
// duplicate names by name, a count of entries behind each kind), the limits of
// a VEXA system, and the statistics of modules, channels and objects. The send
// dialog and the check report show the same trees.

#include <string>
#include <vector>

namespace vexa {

class TApplInfo;
class TChannel;

inline constexpr int MaxSendChannels = 350;
inline constexpr int MaxCurrentOutputs = 48;
inline constexpr int MinGjaCycleTime = 50;
inline constexpr int MaxGjaCycleTime = 75;

inline constexpr const char* NoErrorsText = "No errors";
inline constexpr const char* NoWarningsText = "No warnings";
// The state image of the statistics tree's top nodes.
inline constexpr int StatisticsStateImage = 2;

struct TCheckNode {
    std::string Text;
    // The channel the node stands for (selecting the node shows it); none for others.
    const TChannel* Channel = nullptr;
    int StateImage = -1;
    std::vector<TCheckNode> Children;
};

struct TCheckTrees {
    bool HasErrors = false;
    bool HasWarnings = false;
    std::vector<TCheckNode> Errors;
    std::vector<TCheckNode> Warnings;
    std::vector<TCheckNode> Statistics;
};

// What differs between the windows that show the trees.
struct TCheckTreeWording {
    // The text of the cycle-time limit error.
    std::string GjaCycleTimeText;
    // A top node without children (a limit error) counts itself: ": 1".
    bool CountChildlessTopNodes = false;
};

// Builds the trees from appl's Errors and Warnings as the last check left
// them. "No errors"/"No warnings" stand in for empty lists.
TCheckTrees BuildCheckTrees(const TApplInfo& appl, const TCheckTreeWording& wording);

// The leaves below node, through all levels.
int CountLeaves(const TCheckNode& node);

} // namespace vexa
