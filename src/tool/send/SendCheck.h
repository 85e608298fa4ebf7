#pragma once
// What the send dialog shows about the current application, without widgets:
// the application check's errors and warnings as trees (one node per kind, the
// shared-pin errors grouped by pin and the duplicate names by name, a count of
// entries behind each kind), the limits of a VEXA system, the statistics tree,
// the info text and whether the Send button may be pressed.

#include <string>
#include <vector>

namespace vexa {

class TApplInfo;
class TChannel;

inline constexpr int MaxSendChannels = 350;
inline constexpr int MaxCurrentOutputs = 48;
inline constexpr int MinGjaCycleTime = 50;
inline constexpr int MaxGjaCycleTime = 75;

inline constexpr const char* InternalErrorText = "Internal VEXAdevelop error:";
inline constexpr const char* MasterStoppedText =
    "The master module will be stopped during download. Make sure that the machine is not moving and the engine is "
    "shut down. Click \"Send\" to start download.";
inline constexpr const char* ContainsErrorsText =
    "This application contains error(s) and cannot be sent. Please fix the errors and try again.";
inline constexpr const char* NoErrorsText = "No errors";
inline constexpr const char* NoWarningsText = "No warnings";
inline constexpr const char* GjaCycleTimeText = "System cycle time not within limits for VEXA-GJA (50 - 75 ms).";
// The state image of the statistics tree's top nodes.
inline constexpr int StatisticsStateImage = 2;

struct TCheckNode {
    std::string Text;
    // The channel the node stands for (selecting the node shows it); none for others.
    const TChannel* Channel = nullptr;
    int StateImage = -1;
    std::vector<TCheckNode> Children;
};

struct TSendCheck {
    // False when the check itself failed: the info text says why.
    bool Checked = false;
    bool HasErrors = false;
    std::string Info;
    std::vector<TCheckNode> Errors;
    std::vector<TCheckNode> Warnings;
    std::vector<TCheckNode> Statistics;
    // The Send button: no errors and online.
    bool SendEnabled = false;
};

// Checks appl (its Errors and Warnings are filled anew) and builds the trees.
TSendCheck RunSendCheck(TApplInfo& appl, bool online);

// The leaves below node, through all levels.
int CountLeaves(const TCheckNode& node);

} // namespace vexa
