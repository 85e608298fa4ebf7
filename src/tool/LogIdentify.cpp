/*
 * Runs the master identification, turning any exception into false after handing it to the
 * application's exception handler.
 */
#include "tool/LogIdentify.h"

#include "link/ComInterface.h"
#include "tool/LastChanceHandler.h"

namespace vexa {

bool IdentifyMasterForLog(TComInterface& link, int masterType)
{
    try {
        link.IdentifyMaster(false, masterType);
        return true;
    } catch (...) {
        ApplicationException(std::current_exception());
        return false;
    }
}

} // namespace vexa
