#pragma once
// What the send dialog shows about the current application, without widgets:
// the check's trees (editors/CheckTree), with the channel texts that the
// master receives changed among the warnings, the info text and whether the
// Send button may be pressed.

#include "editors/CheckTree.h"

#include <string>
#include <vector>

namespace vexa {

class TApplInfo;

inline constexpr const char* InternalErrorText = "Internal VEXAdevelop error:";
inline constexpr const char* MasterStoppedText =
    "The master module will be stopped during download. Make sure that the machine is not moving and the engine is "
    "shut down. Click \"Send\" to start download.";
inline constexpr const char* ContainsErrorsText =
    "This application contains error(s) and cannot be sent. Please fix the errors and try again.";
inline constexpr const char* GjaCycleTimeText = "System cycle time not within limits for VEXA-GJA (50 - 75 ms).";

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

} // namespace vexa
