#pragma once
// Kinds, buttons and results of the program's message box, shared by the model
// (which asks through UserInteraction) and the desktop layer that shows it.

#include <cstdint>

namespace vexa {

enum TMsgKind : int { mkWarning = 0, mkError = 1, mkInformation = 2, mkConfirmation = 3 };

// Button set bits.
enum TMsgButton : unsigned {
    mbYes = 1,
    mbNo = 2,
    mbOK = 4,
    mbCancel = 8,
    mbAbort = 16,
    mbRetry = 32,
    mbIgnore = 64,
    mbExit = 128,
};

// Modal results.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrExit = 8,
};

} // namespace vexa
