#pragma once
// The user of a fuzz target: the input chooses the answer to each message box
// in turn, bit by bit: a set bit presses the box's first button (Yes, OK), a
// clear one its last (No, Cancel); boxes beyond the eighth get their default.
// Installed for its lifetime.

#include "model/MessageBoxTypes.h"
#include "model/UserInteraction.h"

#include <cstdint>

namespace vexafuzz {

class TChoosingUser : public vexa::UserInteraction {
public:
    explicit TChoosingUser(uint8_t choices) : choices_(choices) { vexa::InstallUserInteraction(this); }
    ~TChoosingUser() override { vexa::InstallUserInteraction(nullptr); }
    TChoosingUser(const TChoosingUser&) = delete;
    TChoosingUser& operator=(const TChoosingUser&) = delete;

    int ShowMessageBox(const std::string&, vexa::TMsgKind, unsigned buttons, int, int defaultButton) override
    {
        const int box = boxes_++;
        if (box >= 8)
            return vexa::DefaultButtonResult(buttons, defaultButton);
        const bool first = ((choices_ >> box) & 1) != 0;
        int chosen = defaultButton;
        for (int index = 0; index < 8; ++index) {
            if ((buttons & (1u << index)) == 0)
                continue;
            chosen = index;
            if (first)
                break;
        }
        return vexa::DefaultButtonResult(buttons, chosen);
    }
    void SetBusy(bool) override {}

private:
    uint8_t choices_;
    int boxes_ = 0;
};

} // namespace vexafuzz
