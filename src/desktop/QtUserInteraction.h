#pragma once
// The model's questions and warnings as the program's message boxes, and its
// busy state as the hourglass over the whole application.

#include "model/UserInteraction.h"

namespace vexa {

class QtUserInteraction : public UserInteraction {
public:
    ~QtUserInteraction() override;

    int ShowMessageBox(const std::string& text, TMsgKind kind, unsigned buttons, int helpContext,
                       int defaultButton) override;
    // Nested calls balance; an unmatched end is ignored.
    void SetBusy(bool busy) override;

    int BusyDepth() const { return busyDepth_; }

private:
    int busyDepth_ = 0;
};

// True on a platform without a screen (offscreen, minimal), where a modal box
// would wait for ever.
bool NobodyCanAnswerBoxes();

// Installs one Qt interaction for the rest of the process (call after the
// QApplication exists).
void InstallQtUserInteraction();

} // namespace vexa
