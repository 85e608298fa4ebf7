/*
 * Builds and shows the message boxes shared by the channel commands, all through
 * CurrentUserInteraction: Yes/No questions, OK error boxes, and the pin-out refusal.
 */
#include "tool/pages/ChannelQuestions.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/MessageBoxTypes.h"
#include "model/UserInteraction.h"

namespace vexa {

namespace {

// These questions have Yes and No and no default: the default names OK.
constexpr int NoDefaultButton = 2;

} // namespace

std::string WithName(const std::string& text, const std::string& name)
{
    // Only the first %s is replaced, and text without one comes back unchanged; for example,
    // WithName("a %s b", "x") gives "a x b".
    const size_t at = text.find("%s");
    if (at == std::string::npos)
        return text;
    return text.substr(0, at) + name + text.substr(at + 2);
}

bool ConfirmChannelCommand(const std::string& text)
{
    return CurrentUserInteraction().ShowMessageBox(text, mkConfirmation, mbYes | mbNo, 0, NoDefaultButton) == mrYes;
}

void ShowChannelError(const std::string& text)
{
    CurrentUserInteraction().ShowMessageBox(text, mkError, mbOK, 0, 2);
}

bool RefusedForPin(const TApplInfo& appl, TChannelId slot, const std::string& consequence)
{
    const TChannelId other = appl.FindChannelOnSamePin(slot);
    // An id of 0 means no conflicting channel. A conflicting id with no channel found yields an
    // empty name in the box.
    if (other == 0)
        return false;
    const TChannel* channel = appl.FindChannel(other);
    const std::string name = channel ? channel->GetDisplayName() : std::string();
    ShowChannelError("This channel has a pin-out conflict with \"" + name + "\" . " + consequence);
    return true;
}

} // namespace vexa
