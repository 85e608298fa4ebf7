/*
 * Decides the language-2 name or unit to store: the language-1 text when it changed and the
 * language-2 edit holds nothing of its own, else the language-2 edit.
 */
#include "editors/ChannelNameRules.h"

namespace vexa {

std::string SecondNameToStore(const std::string& typed1, const std::string& typed2, const std::string& stored1,
                              const std::string& tag)
{
    // Example: stored1 "Fan", typed1 "Pump", typed2 equal to tag gives "Pump"; with typed1 "Fan"
    // the typed2 is kept.
    if (typed1 != stored1 && (typed2.empty() || typed2 == tag))
        return typed1;
    return typed2;
}

std::string SecondUnitToStore(const std::string& typed1, const std::string& typed2, const std::string& stored1)
{
    if (typed1 != stored1 && typed2.empty())
        return typed1;
    return typed2;
}

} // namespace vexa
