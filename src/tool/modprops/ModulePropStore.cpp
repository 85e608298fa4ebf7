/*
 * Writes the properties dialog's scratch copy into the module, clears the application's saved and
 * sent flags, and passes a changed sender address to the J1939 channels. When a new id is
 * requested, the module then moves, or switches ids with the module holding it, after a Yes/No
 * question. StoreModuleProps drives the whole path, using the question builders, Confirmed and
 * SetJ1939SourceAddresses. The result points at the module object the application holds
 * afterwards, which is the pointer returned by the last ChangeModuleId call.
 */
#include "tool/modprops/ModulePropStore.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/MessageBoxTypes.h"
#include "model/Module.h"
#include "model/UserInteraction.h"

namespace vexa {

namespace {

// The questions have Yes and No and no default (their default names OK, which they lack).
constexpr int DefaultOk = 2;

bool Confirmed(const std::string& question)
{
    return CurrentUserInteraction().ShowMessageBox(question, mkConfirmation, mbYes | mbNo, 0, DefaultOk) == mrYes;
}

// Only ctJGAS, ctJAOUT and ctJDOUT channels take the address, and the int32_t is narrowed to
// uint8_t on the way.
void SetJ1939SourceAddresses(TApplInfo& appl, int32_t address)
{
    for (const auto& channel : appl.Channels())
        if (channel->Kind == ctJGAS || channel->Kind == ctJAOUT || channel->Kind == ctJDOUT)
            channel->SetJ1939SourceAddress(static_cast<uint8_t>(address));
}

} // namespace

std::string ModuleMoveQuestion(const TModule& module, int oldNumber, int newNumber)
{
    return "Do you want to move module \"" + module.GetFullCaption() + "\" from CAN address " +
           std::to_string(oldNumber) + " to CAN address " + std::to_string(newNumber) + "?";
}

std::string ModuleSwitchQuestion(const TModule& module, const TModule& other)
{
    return "Do you want to switch CAN address between module \"" + module.GetFullCaption() + "\" and module \"" +
           other.GetFullCaption() + "\"?";
}

TModulePropStored StoreModuleProps(TApplInfo& appl, TModule& module, const TModule& copy,
                                   std::optional<TModuleId> newId)
{
    TModulePropStored stored{&module, false};
    // Read before Assign, so a change of sender address can be detected once the copy is in place.
    const int32_t oldSenderAddress = module.SenderAddress;
    appl.Saved = false;
    appl.Sent = false;
    // The copy was taken from this module: it carries the same id.
    module.Assign(copy);
    // Channels are touched only when the address actually changed.
    if (module.SenderAddress != oldSenderAddress)
        SetJ1939SourceAddresses(appl, module.SenderAddress);

    // No requested id, or the module's own id, leaves nothing to move, and the copied properties
    // stay stored with moved false.
    if (!newId || *newId == module.GetId())
        return stored;
    // Kept aside because the module's id changes first, when it parks.
    const TModuleId oldId = module.GetId();
    // The target id is taken, so the two modules switch: this module parks at the spare number,
    // the other takes the old id, then the parked module takes the new id. This way no step gives
    // an id to a module while another still holds it.
    if (TModule* other = appl.FindModule(*newId)) {
        // A No returns with moved false, but the properties assigned above remain.
        if (!Confirmed(ModuleSwitchQuestion(module, *other)))
            return stored;
        TModule* parked = appl.ChangeModuleId(&module, MakeModuleId(module.ModuleType, SpareModuleNumber));
        appl.ChangeModuleId(other, oldId);
        stored.module = appl.ChangeModuleId(parked, *newId);
    } else {
        // The question shows the module number before the move and the number part of the new id.
        if (!Confirmed(ModuleMoveQuestion(module, module.ModuleNumber, ModuleIdNumber(*newId))))
            return stored;
        stored.module = appl.ChangeModuleId(&module, *newId);
    }
    stored.moved = true;
    return stored;
}

} // namespace vexa
