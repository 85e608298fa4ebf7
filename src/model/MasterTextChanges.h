#pragma once
// The texts of an application's modules and channels that the master
// receives other than they are stored: characters the wire's code page (850)
// lacks arrive as "?", and a text longer than its message slot arrives cut.
// A send shows them to the user before it starts; the channel editor marks
// the same fields of a channel.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

class TApplInfo;
class TChannel;
class TModule;

struct TMasterTextChange {
    // The channel whose message carries the text; none for a lone text or a
    // module's.
    const TChannel* Channel = nullptr;
    // The module whose messages carry the text, and which of its texts it is
    // ("Name, language 1", "FMI text 3, language 2"); none for a channel's.
    const TModule* Module = nullptr;
    std::string Field;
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

// Every text that the master receives changed: first the modules' (their
// names, and the FMI texts of the modules whose FMI texts are sent), module
// by module, then those of every channel message (names, units, display
// rows, key texts, state names, SMS texts), channel by channel, each in the
// application's order, as the send sends them.
std::vector<TMasterTextChange> FindMasterTextChanges(const TApplInfo& appl);

} // namespace vexa
