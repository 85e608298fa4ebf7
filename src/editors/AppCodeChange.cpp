/*
 * Checks the codes as transforms rather than as text, then updates the application and the code
 * table.
 */
#include "editors/AppCodeChange.h"

#include "model/ApplInfo.h"

namespace vexa {

TAppCodeChange ChangeApplicationCode(TApplInfo& appl, TAppCodeTable& table, const std::string& oldCode,
                                     const std::string& newCode, const std::string& retypedCode,
                                     const TMakeCodeTransform& makeTransform)
{
    // The old code is turned into a transform and compared with the stored one, so only transforms
    // are compared.
    if (makeTransform(oldCode) != appl.CodeTransform)
        return TAppCodeChange::WrongOldCode;
    if (newCode != retypedCode)
        return TAppCodeChange::NewCodesDiffer;
    const TAppCodeTransform transform = makeTransform(newCode);
    appl.CodeTransform = transform;
    appl.MarkChanged();
    // The table is searched first, so a transform it already holds is made current instead of
    // being added again.
    for (int slot = 0; slot < table.AppCodeCount(); ++slot)
        if (table.Slot(slot) == transform) {
            table.SetCurrentAppCode(slot);
            return TAppCodeChange::Changed;
        }
    table.AddCodeToTable(transform);
    return TAppCodeChange::Changed;
}

} // namespace vexa
