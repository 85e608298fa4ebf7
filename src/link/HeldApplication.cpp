/*
 * Reads which application the master holds from its application-info reply and builds the
 * confirmations asked before the tool goes on with a different one; ConfirmOrCancel turns any
 * answer but Yes into a cancelled operation.
 */
#include "link/HeldApplication.h"

#include "model/ApplInfo.h"
#include "model/ApplInfoMsg.h"
#include "model/Codepage.h"
#include "model/Exceptions.h"
#include "model/IDPMsg.h"
#include "model/MessageBoxTypes.h"
#include "model/UserInteraction.h"
#include "model/Version.h"

namespace vexa {

namespace {

constexpr const char* AbortedText = "Transmission aborted";
// The questions default to No: without a user nothing held is overwritten.
constexpr int NoButtonIndex = 1;
// Loaded and GoOn are shared by the three questions, each of which reads: opening clause, current
// value, Loaded, held value, GoOn.
constexpr const char* Loaded = ", than the application loaded in your VEXA system, ";
constexpr const char* GoOn = ". Do you want to continue?";

} // namespace

std::string HeldDescription(const TIDPMsg& reply)
{
    std::string raw;
    // At most 20 bytes (16 to 35), ending early at the first zero byte; a field that fills all 20
    // has no terminator.
    for (uint16_t pos = 16; pos < 36; ++pos) {
        const uint8_t byte = reply.GetByte(pos);
        if (byte == 0)
            break;
        raw.push_back(static_cast<char>(byte));
    }
    return OemToUtf8(raw);
}

TVersion HeldVersion(const TIDPMsg& reply) { return TVersion(reply.GetByte(36), reply.GetByte(37)); }

std::string HeldFormOfDescription(const std::string& description)
{
    return OemSlotText(description, ApplDescriptionSlot);
}

std::string LowerVersionQuestion(const TVersion& current, const TVersion& held)
{
    return "The current application in VEXAdevelop has a lower version, " + current.GetText() + Loaded +
           held.GetText() + GoOn;
}

std::string DifferentVersionQuestion(const TVersion& current, const TVersion& held)
{
    return "The current application in VEXAdevelop has a different version, " + current.GetText() + Loaded +
           held.GetText() + GoOn;
}

std::string DifferentDescriptionQuestion(const std::string& current, const std::string& held)
{
    return "The current application in VEXAdevelop has a different description, \"" + current + "\"" + Loaded +
           "\"" + held + "\"" + GoOn;
}

void ConfirmOrCancel(const TApplInfo& appl, const std::string& text)
{
    // Closing the box or any other result counts as No, like the default button.
    if (CurrentUserInteraction().ShowMessageBox(text, mkConfirmation, mbYes | mbNo, 0, NoButtonIndex) == mrYes)
        return;
    if (appl.OnMessage)
        appl.OnMessage(AbortedText);
    throw EOperationCancelled(AbortedText);
}

} // namespace vexa
