#pragma once
// The layout rules of the message pages, without widgets: which controls a
// layout, the dual-channel box and the bar-graph boxes of an interactive or
// conditional message open, lock, empty and fill from the edit buffer.
// "Text only" gives rows 2 and 3 to texts; "Text and channel" gives them to
// the value of a channel (a conditional message may add a second channel on
// the right and a bar graph for each). Texts the layout hides stay in the
// buffer and come back when the layout shows them again.

#include "model/Identities.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vexa {

class TChannel;

// The text slots of rows 2 and 3: language 1 row 2, row 3, language 2 row 2, row 3.
inline constexpr std::array<int, 4> LowerRowSlots = {1, 2, 4, 5};
// Row 1 of language 1 and of language 2.
inline constexpr std::array<int, 2> FirstRowSlots = {0, 3};
// The right channel's texts of a conditional message, language 1 and 2.
inline constexpr std::array<int, 2> RightTextSlots = {6, 7};
// The function-key texts F1-F3 of an interactive message in language 1, then language 2.
inline constexpr std::array<int, 6> FKeySlots = {8, 9, 10, 11, 12, 13};

// An edit: editable with this text, or read-only and empty.
struct TFieldLook {
    bool Editable = false;
    std::string Text;
    bool operator==(const TFieldLook&) const = default;
};

// A channel picker: open and showing this channel (NoChannelId: nothing
// selected), or locked with nothing selected.
struct TPickerLook {
    bool Open = false;
    TChannelId Channel = NoChannelId;
    bool operator==(const TPickerLook&) const = default;
};

// A check box: enabled and checked as it says, or disabled and unchecked.
struct TBoxLook {
    bool Enabled = false;
    bool Checked = false;
    bool operator==(const TBoxLook&) const = default;
};

// What the layout choice sets on the left (or only) part of a message page.
struct TMessageLayoutLook {
    std::array<TFieldLook, 4> LowerRows;
    TPickerLook Channel;
    // Conditional messages only: "&Left bar graph" and "&Dual channels".
    TBoxLook LeftBarGraph;
    TBoxLook Dual;
};
TMessageLayoutLook MessageLayoutLook(const TChannel& buffer, bool textOnly);

// The right part of a conditional message, by "&Dual channels".
struct TRightPartLook {
    std::array<TFieldLook, 2> Texts;
    TPickerLook Channel;
    TBoxLook BarGraph;
};
TRightPartLook RightPartLook(const TChannel& buffer, bool dual);

// A bar graph's minimum and maximum, by its check box (two decimals, the
// given decimal separator).
std::array<TFieldLook, 2> BarGraphRangeLook(const TChannel& buffer, bool right, bool checked,
                                            std::string_view decimalSeparator);

// The index a message's channel picker shows: its first item is a kind
// heading, which gives way to the channel below it.
constexpr int MessagePickerIndex(int index) { return index == 0 ? 1 : index; }

} // namespace vexa
