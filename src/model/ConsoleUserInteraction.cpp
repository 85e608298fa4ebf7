/*
 * Writes each message as one line to the chosen stream, flushes it at once, and answers with the
 * default button's result.
 */
#include "model/ConsoleUserInteraction.h"

namespace vexa {

int ConsoleUserInteraction::ShowMessageBox(const std::string& text, TMsgKind, unsigned buttons, int,
                                           int defaultButton)
{
    std::fprintf(out_, "%s\n", text.c_str());
    std::fflush(out_);
    return DefaultButtonResult(buttons, defaultButton);
}

} // namespace vexa
