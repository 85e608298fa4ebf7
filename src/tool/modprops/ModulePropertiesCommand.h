#pragma once
// The module properties command's dialog: the properties of the module that
// the id names, or the information box "Please select a module and try
// again." when the application has no such module.

#include "model/Identities.h"

class QWidget;

namespace vexa {

class TApplInfo;

struct TModulePropertiesOutcome {
    // The dialog closed with OK (the pages are to be rebuilt).
    bool ok = false;
    // The module was stored: the application is changed.
    bool changed = false;
    // A module and its channels took another address.
    bool moved = false;
};

TModulePropertiesOutcome RunModuleProperties(QWidget* owner, TApplInfo& appl, TModuleId moduleId);

} // namespace vexa
