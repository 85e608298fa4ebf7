/*
 * Runs the request sequences that read one module from the master and write it back, choosing the
 * sequence by the connected protocol version. Reading always begins with the module information.
 * Below ModuleMsgProtocol it then either asks for the module's form (major version 3 and up) or
 * stops; from ModuleMsgProtocol it sends a code-carrying module request, followed by FMI texts for
 * a GJF2. Writing checks the module first, then sends it and, where its type calls for them, one
 * text message per language, each awaiting an acknowledgement.
 */
#include "link/ModuleTransfer.h"

#include "link/ComInterface.h"
#include "link/CommProgress.h"
#include "link/SendWithCode.h"

#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/IDPMsg.h"
#include "model/Module.h"
#include "model/ModuleMsg.h"
#include "model/ModuleTypes.h"
#include "model/ProtocolErrors.h"
#include "model/Version.h"

#include <string>

namespace vexa {

namespace {

constexpr const char* ModuleGetErrorText = "An error occured when receiving module.";
constexpr const char* FmiGetErrorText = "An error occured when receiving FMI texts.";

const TIDPMsg& Request(TComInterface& link, const TIDPMsg& msg, int32_t replyCommand)
{
    // Plain requests go through SendAndWaitOrRaise, which raises on failure instead of returning.
    // Code-carrying requests use SendWithCode instead.
    return link.SendAndWaitOrRaise(msg, replyCommand, ReplyTimeout, true);
}

// The module form of a master below protocol 6.00.
void ReceiveModuleForm(TComInterface& link, TModule& module, TCommProgress& progress, TIDPMsg& msg)
{
    const unsigned major = ConnectedIdpVersion.Major();
    // ModuleType indexes ModuleTypeFormIds below, so an out-of-range type is refused before any
    // request is sent.
    if (module.ModuleType >= ModuleTypeCount)
        throw EGetError(ModuleGetErrorText);
    progress.CheckAborted();
    msg.SetCommand(cmdGetModule);
    // Masters of protocol 3 answer with a form of their own choosing; later
    // ones with the form of the module's type.
    const int32_t expected = major == 3 ? -1 : int32_t(ModuleTypeFormIds[module.ModuleType]);
    const TIDPMsg& reply = Request(link, msg, expected);
    // Accepting any command must not take the master's refusal for a form.
    if (reply.GetCommand() == cmdError)
        throw ECommError(ProtocolErrorText(reply.GetDataLength() >= 1 ? int(reply.GetByte(0)) : int(peInvalidData)));
    module.GetFromFormMsg(reply);
    progress.SetMessage(module.GetFullCaption());
}

void ReceiveFmiTexts(TComInterface& link, TModule& module, TCommProgress& progress)
{
    // Languages 0 and 1 are fetched in turn; the abort check before each lets the user stop
    // between them.
    for (unsigned language = 0; language < 2; ++language) {
        progress.CheckAborted();
        TIDPMsg msg(cmdGetFmiTexts);
        msg.SetWord(16, static_cast<uint16_t>(module.GetId()));
        msg.SetWord(18, static_cast<uint16_t>(language));
        const TIDPMsg& reply = SendWithCode(link, msg, ReplyTimeout, true, &progress);
        if (reply.GetCommand() != cmdFmiTexts)
            throw EGetError(FmiGetErrorText);
        module.GetFmiTextsFromMsg(reply, language);
    }
}

} // namespace

void ReceiveModuleFromMaster(TComInterface& link, TModule& module, TCommProgress& progress)
{
    const uint16_t protocol = ConnectedIdpVersion.GetNumber();
    const unsigned major = ConnectedIdpVersion.Major();

    progress.CheckAborted();
    TIDPMsg msg(cmdGetModuleInfo);
    msg.SetWord(0, static_cast<uint16_t>(module.GetId()));
    const TIDPMsg& info = Request(link, msg, cmdModuleInfo);
    // A handheld answers for a module whose information it does not hold with
    // an error reply or an empty reply: serial number and versions stay 0.
    if (!link.AnswersFromHandheld() ||
        (info.GetCommand() != cmdError && !(info.GetCommand() == cmdModuleInfo && info.GetDataLength() == 0)))
        module.GetInfoFromMsg(info, protocol < ModuleMsgProtocol && major < 3);

    // Below ModuleMsgProtocol the information reply is all a master before major version 3 sends.
    // Major 3 and later also answer with a form, reusing msg.
    if (protocol < ModuleMsgProtocol) {
        if (major >= 3)
            ReceiveModuleForm(link, module, progress, msg);
        return;
    }

    progress.CheckAborted();
    TIDPMsg get(cmdGetModule);
    // The module id goes at offset 16 here, while cmdGetModuleInfo carries it at offset 0.
    get.SetWord(16, static_cast<uint16_t>(module.GetId()));
    const TIDPMsg& reply = SendWithCode(link, get, ReplyTimeout, true, &progress);
    // Any reply other than cmdModule, including a refusal, becomes EGetError.
    if (reply.GetCommand() != cmdModule)
        throw EGetError(ModuleGetErrorText);
    module.GetFromMsg(reply, ConnectedIdpVersion);
    progress.SetMessage(module.GetFullCaption());

    // Only a GJF2 fetches FMI texts on receive, while sending decides by ModuleSendsFmiTexts.
    if (module.ModuleType == mtGJF2)
        ReceiveFmiTexts(link, module, progress);
}

void CheckModuleSendable(const TModule& module)
{
    // The master keeps the VIN difference in 24 bits: a larger value would
    // come back as another.
    constexpr int32_t VinDiffMin = -(1 << 23);
    constexpr int32_t VinDiffMax = (1 << 23) - 1;
    if (module.ModuleType == mtWYK2 && module.VinDiffEnabled &&
        (module.VinDiff < VinDiffMin || module.VinDiff > VinDiffMax))
        throw ESendError("The VIN diff of module " + module.GetCaption() + " is out of range: it must lie between " +
                         std::to_string(VinDiffMin) + " and " + std::to_string(VinDiffMax) + ".");
}

void SendModuleToMaster(TComInterface& link, const TModule& module, TCommProgress& progress)
{
    // The check comes first, so a refused module sends nothing at all.
    CheckModuleSendable(module);
    progress.CheckAborted();
    TIDPMsg msg;
    module.PutToMsg(msg);
    Request(link, msg, cmdAck);

    // Types without FMI texts are done once the module is acknowledged.
    if (!ModuleSendsFmiTexts(module.ModuleType))
        return;
    // Each language's texts form a separate message awaiting its own cmdAck. An abort between them
    // leaves the module sent with only some of its texts.
    for (unsigned language = 0; language < 2; ++language) {
        progress.CheckAborted();
        TIDPMsg texts;
        module.PutFmiTextsToMsg(texts, language);
        Request(link, texts, cmdAck);
    }
}

} // namespace vexa
