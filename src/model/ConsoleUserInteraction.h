#pragma once
// For a program run from a command line where nobody can answer a box (no
// screen): every message goes to standard error, one line each, and every
// question takes its default answer at once.

#include "model/UserInteraction.h"

#include <cstdio>

namespace vexa {

class ConsoleUserInteraction : public UserInteraction {
public:
    explicit ConsoleUserInteraction(std::FILE* out = stderr) : out_(out) {}

    int ShowMessageBox(const std::string& text, TMsgKind kind, unsigned buttons, int helpContext,
                       int defaultButton) override;
    void SetBusy(bool) override {}

private:
    std::FILE* out_;
};

} // namespace vexa
