#pragma once
// Changing, setting or removing the application code of an application,
// without widgets: the old code must match the application's, the new code
// must be typed twice alike; the new transform then becomes the application's
// and the link's code in use.

#include "model/AppCodeTable.h"

#include <string>

namespace vexa {

class TApplInfo;

enum class TAppCodeChange {
    Changed,
    WrongOldCode,
    NewCodesDiffer,
};

inline constexpr const char* WrongOldCodeText = "Old application code is not correct. Please try again.";
inline constexpr const char* NewCodesDifferText =
    "New application codes does not match. Please retype new application code.";

// An empty new code removes the code. A transform the table already holds
// (the empty one too) only becomes the one in use; a new one is added.
TAppCodeChange ChangeApplicationCode(TApplInfo& appl, TAppCodeTable& table, const std::string& oldCode,
                                     const std::string& newCode, const std::string& retypedCode,
                                     const TMakeCodeTransform& makeTransform = MakeCodeTransform);

} // namespace vexa
