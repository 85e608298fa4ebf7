/*
 * Holds the program-wide code entry. installed points at an entry the caller owns, and
 * CurrentAppCodeEntry falls back to a function-local headless instance whose methods all answer
 * mrCancel.
 */
#include "model/AppCodeEntry.h"

#include "model/MessageBoxTypes.h"

namespace vexa {

namespace {

AppCodeEntry* installed = nullptr;

HeadlessAppCodeEntry& Headless()
{
    static HeadlessAppCodeEntry headless;
    return headless;
}

} // namespace

int HeadlessAppCodeEntry::ExecuteForCode(const std::string&)
{
    return mrCancel;
}

int HeadlessAppCodeEntry::ExecuteForTransform(const TAppCodeTransform&)
{
    return mrCancel;
}

int HeadlessAppCodeEntry::ExecuteAndGetTransform(TAppCodeTransform& transform, size_t)
{
    // The transform is reset even on cancel, so the caller receives the transform of no code.
    transform = {};
    return mrCancel;
}

AppCodeEntry& CurrentAppCodeEntry()
{
    return installed ? *installed : Headless();
}

void InstallAppCodeEntry(AppCodeEntry* entry)
{
    installed = entry;
}

} // namespace vexa
