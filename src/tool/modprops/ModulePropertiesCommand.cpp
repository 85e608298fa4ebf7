/*
 * Looks the module up by id and shows an information box when it is missing; otherwise it runs the
 * properties dialog modally and turns its result into the outcome flags.
 */
#include "tool/modprops/ModulePropertiesCommand.h"

#include "model/ApplInfo.h"
#include "model/MessageBoxTypes.h"
#include "model/UserInteraction.h"
#include "tool/modprops/ModulePropDlg.h"
#include "tool/pages/ModuleRemoval.h"

namespace vexa {

TModulePropertiesOutcome RunModuleProperties(QWidget* owner, TApplInfo& appl, TModuleId moduleId)
{
    TModulePropertiesOutcome outcome;
    TModule* module = appl.FindModule(moduleId);
    if (!module) {
        // The information box has OK as its default.
        CurrentUserInteraction().ShowMessageBox(NoModuleSelectedText, mkInformation, mbOK, 0, 2);
        return outcome;
    }
    TModulePropDlg dialog(owner);
    dialog.SetModule(module);
    outcome.ok = dialog.exec() == QDialog::Accepted;
    // Changed and moved are read only from an accepted dialog, so a cancelled one leaves both
    // false.
    outcome.changed = outcome.ok && dialog.Changed();
    outcome.moved = outcome.ok && dialog.Moved();
    return outcome;
}

} // namespace vexa
