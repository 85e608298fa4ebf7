/*
 * Turns the master-text changes found for the application into warning text. Each change becomes
 * one line naming where the text sits, the text as stored, the text as received and the reasons.
 * MasterTextWarningNode gathers those lines under one node whose text carries their count, and
 * gives none when no change was found.
 */
#include "tool/send/MasterTextWarnings.h"

#include "model/Channel.h"
#include "model/Codepage.h"
#include "model/MasterTextChanges.h"
#include "model/Module.h"

#include <string>

namespace vexa {

namespace {

// A text in quotes, on one line: a line break (the comment's) shows as a
// mark of its own.
std::string Quoted(const std::string& text)
{
    std::string oneLine;
    for (size_t i = 0; i < text.size(); ++i) {
        // A CR, an LF or a CR LF pair each become one return-arrow mark, so "a\r\nb" gives a, one
        // mark, b.
        if (text[i] == '\r' || text[i] == '\n') {
            oneLine += "\u21B5";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            oneLine += text[i];
        }
    }
    return "\"" + oneLine + "\"";
}

// Each character of a UTF-8 text in quotes, separated by commas.
std::string QuotedCharacters(const std::string& characters)
{
    std::string list;
    for (size_t i = 0; i < characters.size();) {
        size_t length = 1;
        // A UTF-8 character is its lead byte plus the continuation bytes after it (top bits 10),
        // so a two-byte character is quoted whole.
        while (i + length < characters.size() && (static_cast<unsigned char>(characters[i + length]) & 0xC0) == 0x80)
            ++length;
        list += (list.empty() ? "" : ", ") + Quoted(characters.substr(i, length));
        i += length;
    }
    return list;
}

} // namespace

std::string MasterTextWarningText(const TMasterTextChange& change)
{
    std::string reasons;
    if (!change.Lacking.empty())
        reasons = "it cannot show " + QuotedCharacters(change.Lacking);
    // Both reasons may hold, and then they are joined by a semicolon.
    if (change.TooLong)
        reasons += std::string(reasons.empty() ? "" : "; ") + "longer than it keeps";
    std::string source;
    // The channel names the source first; otherwise the module and field; otherwise the
    // application's texts when a field is named; otherwise there is no source at all.
    if (change.Channel)
        source = change.Channel->GetDisplayName() + ": ";
    else if (change.Module)
        source = change.Module->GetFullDesignation() + ", " + change.Field + ": ";
    else if (!change.Field.empty())
        source = std::string(ApplicationTextsSource) + ", " + change.Field + ": ";
    return source + Quoted(change.Text) + " arrives as " + Quoted(change.Received) + " (" + reasons + ")";
}

std::optional<TCheckNode> MasterTextWarningNode(const TApplInfo& appl)
{
    const std::vector<TMasterTextChange> changes = FindMasterTextChanges(appl);
    if (changes.empty())
        return std::nullopt;
    TCheckNode node;
    node.Text = std::string(MasterTextsChangedText) + ": " + std::to_string(changes.size());
    for (const TMasterTextChange& change : changes)
        node.Children.push_back({MasterTextWarningText(change), change.Channel, -1, {}});
    return node;
}

} // namespace vexa
