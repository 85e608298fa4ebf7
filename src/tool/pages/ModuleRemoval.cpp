#include "tool/pages/ModuleRemoval.h"

#include "model/ApplInfo.h"
#include "model/MessageBoxTypes.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/UserInteraction.h"

namespace vexa {

namespace {

// Information boxes have OK as their default; the question has Yes and No and
// no default (its default names OK, which it lacks).
constexpr int DefaultOk = 2;

TModule* Refuse(const char* text)
{
    CurrentUserInteraction().ShowMessageBox(text, mkInformation, mbOK, 0, DefaultOk);
    return nullptr;
}

} // namespace

std::string ModuleRemovalQuestion(const TModule& module)
{
    return "Module \"" + module.GetFullCaption() + "\" will be removed. This cannot be undone. Do you want to proceed?";
}

TModule* AskModuleRemoval(const TApplInfo& appl, TModuleId moduleId)
{
    TModule* module = appl.FindModule(moduleId);
    if (!module)
        return Refuse(NoModuleSelectedText);
    if (appl.CountUsedChannels(moduleId, TApplInfo::AnyKind, false) != 0)
        return Refuse(ModuleHasChannelsText);
    const uint8_t type = ModuleIdType(moduleId);
    if (type < ModuleTypeCount && ModuleTypeIsMaster[type] && appl.GetModuleCount() > 1)
        return Refuse(MasterHasExpansionsText);
    const int answer =
        CurrentUserInteraction().ShowMessageBox(ModuleRemovalQuestion(*module), mkConfirmation, mbYes | mbNo, 0, DefaultOk);
    return answer == mrYes ? module : nullptr;
}

} // namespace vexa
