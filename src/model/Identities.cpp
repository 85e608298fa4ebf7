/*
 * Turns a packed module id into its display name, using the module-type name and count tables.
 */
#include "model/Identities.h"

#include "model/ModuleTypes.h"

namespace vexa {

std::string ModuleDesignation(TModuleId id)
{
    if (id < 0)
        return {};
    // Type is bits 8-14; e.g. id 0x0123 has type 1, group bits 1 ('B') and address 3, which a
    // repeatable type shows as "-B3".
    const unsigned type = (static_cast<unsigned>(id) >> 8) & 0x7Fu;
    if (type >= ModuleTypeCount)
        return {};
    std::string text = ModuleTypeNames[type];
    if (ModuleTypeMaxCount[type] > 1) {
        text += '-';
        text += static_cast<char>('A' + ((static_cast<unsigned>(id) >> 5) & 0x7u));
        text += std::to_string(static_cast<unsigned>(id) & 0x1Fu);
    }
    return text;
}

std::string FullModuleDesignation(TModuleId id)
{
    return "VEXA " + ModuleDesignation(id);
}

} // namespace vexa
