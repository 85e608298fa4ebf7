/*
 * Works out what the add-module dialog may offer. OfferedModuleTypes reads the application's
 * master type: with none it offers the master types, under HVQ or HVB the expansion types, and
 * under any other master it leaves Kind None and Types empty. Either list is filtered by
 * BelowMaximum. FreeModuleAddresses then tests each address of a type against the application's
 * existing modules.
 */
#include "editors/ModuleChoice.h"

#include "model/ApplInfo.h"
#include "model/ModuleTypes.h"

namespace vexa {

namespace {

constexpr uint8_t MasterTypes[] = {mtHVQ, mtHVB, mtWYK8, mtHZ2, mtWYK2};
constexpr uint8_t ExpansionTypes[] = {mtGJA, mtGJE, mtNuv, mtGJA2, mtGJH, mtGJF2};

// Keeps the array's order and drops a type once its count reaches ModuleTypeMaxCount; with a
// maximum of 2 and two modules present, that type is left out.
template <size_t N>
std::vector<uint8_t> BelowMaximum(const TApplInfo& appl, const uint8_t (&types)[N])
{
    std::vector<uint8_t> offered;
    for (uint8_t type : types)
        if (appl.CountModulesOfType(type) < ModuleTypeMaxCount[type])
            offered.push_back(type);
    return offered;
}

} // namespace

TModuleChoice OfferedModuleTypes(const TApplInfo& appl)
{
    TModuleChoice choice;
    const uint8_t master = appl.GetMasterType();
    if (master == mtNone) {
        choice.Kind = TModuleChoiceKind::Master;
        choice.Types = BelowMaximum(appl, MasterTypes);
    } else if (master == mtHVQ || master == mtHVB) {
        choice.Kind = TModuleChoiceKind::Expansion;
        choice.Types = BelowMaximum(appl, ExpansionTypes);
    }
    return choice;
}

std::vector<uint8_t> FreeModuleAddresses(const TApplInfo& appl, uint8_t moduleType)
{
    std::vector<uint8_t> addresses;
    // An out-of-range type returns no addresses, so ModuleTypeMaxCount is never indexed past its
    // end.
    if (moduleType >= ModuleTypeCount)
        return addresses;
    // Bus "A" has index 0, so the module number is the bare address (0 x 32 + 3 = 3), the same id
    // the dialog builds.
    for (uint8_t address = 0; address < ModuleTypeMaxCount[moduleType]; ++address)
        if (!appl.FindModule(MakeModuleId(moduleType, address)))
            addresses.push_back(address);
    return addresses;
}

} // namespace vexa
