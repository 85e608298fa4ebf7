/*
 * Holds a plain global pointer to the installed interaction. Until one is installed, it falls back
 * to a headless one that is created on first use. DefaultButtonResult turns button bit i into
 * entry i of ButtonResults.
 */
#include "model/UserInteraction.h"

#include <array>

namespace vexa {

namespace {

HeadlessUserInteraction& Headless()
{
    static HeadlessUserInteraction headless;
    return headless;
}

UserInteraction* installed = nullptr;

constexpr std::array<int, 8> ButtonResults = {mrYes, mrNo, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrExit};

} // namespace

int DefaultButtonResult(unsigned buttons, int defaultButton)
{
    // For buttons with bits 1 and 3 set, a default of 3 gives mrCancel and a default of 0 falls to
    // the first set bit, 1, which gives mrNo; an empty set gives mrOk.
    if (defaultButton >= 0 && defaultButton < 8 && (buttons & (1u << defaultButton)))
        return ButtonResults[static_cast<size_t>(defaultButton)];
    for (size_t i = 0; i < ButtonResults.size(); ++i)
        if (buttons & (1u << i))
            return ButtonResults[i];
    return mrOk;
}

int HeadlessUserInteraction::ShowMessageBox(const std::string&, TMsgKind, unsigned buttons, int, int defaultButton)
{
    return DefaultButtonResult(buttons, defaultButton);
}

UserInteraction& CurrentUserInteraction()
{
    return installed ? *installed : Headless();
}

void InstallUserInteraction(UserInteraction* interaction)
{
    installed = interaction;
}

} // namespace vexa
