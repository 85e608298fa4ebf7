#pragma once
// What the message box shows for a kind and a button set, worked out without
// any widget: caption suffix, face, the buttons in their row positions, the
// default button and the button that Esc presses.

#include "model/MessageBoxTypes.h"

#include <array>
#include <optional>
#include <string>

namespace vexa {

// The face pictures, in the order of their resources.
enum TFaces : int { feHappy, feAngry, feSad, feSullen, feError, feWarning, feInfo, feConfirm };
inline constexpr int FaceCount = 8;

struct MessageKindLook {
    const char* captionSuffix;  // ": Warning", ": Error", ...
    TFaces face;
};

// Kinds beyond the four known ones look like errors.
MessageKindLook LookOfMessageKind(int kind);

struct PlacedButton {
    int index = -1;         // 0-7, in the order of the button bits
    const char* caption = "";
    int modalResult = mrNone;
    bool isDefault = false;
    bool isCancel = false;  // pressed by Esc
};

// The row holds three positions; buttons are right-aligned in it.
inline constexpr int MessageBoxButtonPositions = 3;

struct MessageBoxButtonRow {
    // Position 0-2 (left to right); empty positions stay hidden.
    std::array<std::optional<PlacedButton>, MessageBoxButtonPositions> positions;
    // The modal result Esc gives, when some shown button is the cancel button.
    std::optional<int> escapeResult() const;
    std::optional<int> defaultPosition() const;
};

// Places the buttons of the set in the order Yes, No, OK, Cancel, Abort,
// Retry, Ignore, Exit; a set of more than three shows only the first three.
MessageBoxButtonRow LayoutMessageBoxButtons(unsigned buttons, int defaultButton);

} // namespace vexa
