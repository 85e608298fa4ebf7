#pragma once
// The send dialog's warning about the texts of the application that the
// master receives changed (model/MasterTextChanges): one node with an entry
// per text, naming its channel (or its module, or the application, and which
// of their texts it is), the text, what the master receives and why.

#include "editors/CheckTree.h"

#include <optional>

namespace vexa {

class TApplInfo;
struct TMasterTextChange;

inline constexpr const char* MasterTextsChangedText = "Texts the master receives changed";
// What an entry of the application information's texts names first.
inline constexpr const char* ApplicationTextsSource = "Application";

// One entry: the channel or the module's text, the text, what arrives and why.
std::string MasterTextWarningText(const TMasterTextChange& change);

// The node (its text followed by ": " and the count of entries); none when
// every text arrives as stored.
std::optional<TCheckNode> MasterTextWarningNode(const TApplInfo& appl);

} // namespace vexa
