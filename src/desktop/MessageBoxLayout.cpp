/*
 * Turns a message kind into its caption suffix and face, and a button bit set into a row of at
 * most three right-aligned buttons. LayoutMessageBoxButtons fills each occupied position with
 * caption, modal result and default and cancel flags. escapeResult and defaultPosition then scan
 * that row from left to right.
 */
#include "desktop/MessageBoxLayout.h"

#include <algorithm>
#include <bit>

namespace vexa {

namespace {

struct ButtonDef {
    const char* caption;
    int modalResult;
};

// Indexed by bit number: bit 0 is Yes and bit 7 is Exit. The ampersand marks the mnemonic letter.
constexpr std::array<ButtonDef, 8> ButtonDefs = {{
    {"&Yes", mrYes},
    {"&No", mrNo},
    {"&OK", mrOk},
    {"&Cancel", mrCancel},
    {"&Abort", mrAbort},
    {"&Retry", mrRetry},
    {"&Ignore", mrIgnore},
    {"&Exit", mrExit},
}};

bool IsCancelButton(int index, unsigned buttons)
{
    if (index == 3)
        return true;
    // No and Abort stand in for Cancel when the set has none.
    return (index == 1 || index == 4) && !(buttons & mbCancel);
}

} // namespace

MessageKindLook LookOfMessageKind(int kind)
{
    switch (kind) {
    case mkWarning:
        return {": Warning", feWarning};
    case mkInformation:
        return {": Information", feInfo};
    case mkConfirmation:
        return {": Confirmation", feConfirm};
    default:
        return {": Error", feError};
    }
}

MessageBoxButtonRow LayoutMessageBoxButtons(unsigned buttons, int defaultButton)
{
    MessageBoxButtonRow row;
    buttons &= 0xFFu;
    // Yes and No (two bits) start at position 1 and leave position 0 empty. With five bits the
    // loop stops once position reaches 3, so the later buttons are dropped.
    const int shown = std::min(std::popcount(buttons), MessageBoxButtonPositions);
    int position = MessageBoxButtonPositions - shown;
    for (int index = 0; index < 8 && position < MessageBoxButtonPositions; ++index) {
        if (!(buttons & (1u << index)))
            continue;
        PlacedButton button;
        button.index = index;
        button.caption = ButtonDefs[static_cast<size_t>(index)].caption;
        button.modalResult = ButtonDefs[static_cast<size_t>(index)].modalResult;
        // defaultButton is a bit number; one outside the shown buttons marks none.
        button.isDefault = index == defaultButton;
        button.isCancel = IsCancelButton(index, buttons);
        row.positions[static_cast<size_t>(position++)] = button;
    }
    return row;
}

std::optional<int> MessageBoxButtonRow::escapeResult() const
{
    // Of two cancel buttons (No and Abort without Cancel) the left one answers first.
    for (const auto& button : positions)
        if (button && button->isCancel)
            return button->modalResult;
    return std::nullopt;
}

std::optional<int> MessageBoxButtonRow::defaultPosition() const
{
    for (size_t i = 0; i < positions.size(); ++i)
        if (positions[i] && positions[i]->isDefault)
            return static_cast<int>(i);
    return std::nullopt;
}

} // namespace vexa
