#pragma once
// The texts of an application's channels that the master receives other than
// they are stored: characters the wire's code page (850) lacks arrive as "?",
// and a text longer than its message slot arrives cut. A send shows them to
// the user before it starts; the channel editor marks the same fields.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

class TApplInfo;
class TChannel;

struct TMasterTextChange {
    // The channel whose message carries the text; none for a lone text.
    const TChannel* Channel = nullptr;
    // The text as the application holds it.
    std::string Text;
    // What the master receives.
    std::string Received;
    // The characters the wire's code page lacks, each once.
    std::string Lacking;
    // Longer than the slot carries.
    bool TooLong = false;
};

// How a text arrives in a slot of slotBytes bytes (its NUL included); none when
// it arrives unchanged.
std::optional<TMasterTextChange> MasterTextChange(std::string_view text, size_t slotBytes);

// Every text of every channel message (names, units, display rows, key texts,
// state names, SMS texts) that the master receives changed, channel by channel
// in the application's order.
std::vector<TMasterTextChange> FindMasterTextChanges(const TApplInfo& appl);

} // namespace vexa
