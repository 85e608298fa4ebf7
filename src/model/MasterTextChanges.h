#pragma once
// The texts of an application that the master receives other than they are
// stored (its own information's, its modules' and its channels'): characters
// the wire's code page (850) lacks arrive as "?", and a text longer than its
// message slot arrives cut.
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
    // The channel whose message carries the text; none for a lone text, a
    // module's or the application information's.
    const TChannel* Channel = nullptr;
    // The module whose messages carry the text; none for a channel's, the
    // application information's or a lone text.
    const TModule* Module = nullptr;
    // Which of the module's texts it is ("Name, language 1", "FMI text 3,
    // language 2"), or of the application information's ("Description",
    // "Comment", "Changed by", "Changed by, name"); empty for a channel's.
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

// Every text that the master receives changed, in the order the send sends
// them: first the application information's (the description, the comment
// where the master keeps one, and the identity of the user who sends it, its
// latest change), then the modules' (their names, and the FMI texts of the
// modules whose FMI texts are sent), module by module, then those of every
// channel message (names, units, display rows, key texts, state names, SMS
// texts), channel by channel, each in the application's order.
std::vector<TMasterTextChange> FindMasterTextChanges(const TApplInfo& appl);

} // namespace vexa
