/*
 * Turns an edit buffer and a layout choice into plain looks for the message pages' edits, pickers
 * and boxes, without touching any widget. Parts that are hidden get default looks: read-only and
 * empty, locked with no channel, or disabled and unchecked.
 */
#include "editors/messages/MessageLayout.h"

#include "desktop/NumberEditRules.h"
#include "model/Channel.h"

namespace vexa {

namespace {

// A field that is not editable always gets empty text, whatever the buffer holds.
TFieldLook Field(bool editable, const std::string& text) { return editable ? TFieldLook{true, text} : TFieldLook{}; }

} // namespace

TMessageLayoutLook MessageLayoutLook(const TChannel& buffer, bool textOnly)
{
    TMessageLayoutLook look;
    for (size_t i = 0; i < LowerRowSlots.size(); ++i)
        look.LowerRows[i] = Field(textOnly, buffer.Texts[static_cast<size_t>(LowerRowSlots[i])]);
    // With "Text only" the channel, bar-graph and dual looks keep their defaults. For example,
    // textOnly false gives four read-only empty rows and a picker open on ChannelRef1.
    if (!textOnly) {
        look.Channel = {true, buffer.ChannelRef1};
        look.LeftBarGraph = {true, buffer.BarGraph};
        look.Dual = {true, buffer.RightPart};
    }
    return look;
}

TRightPartLook RightPartLook(const TChannel& buffer, bool dual)
{
    TRightPartLook look;
    for (size_t i = 0; i < RightTextSlots.size(); ++i)
        look.Texts[i] = Field(dual, buffer.Texts[static_cast<size_t>(RightTextSlots[i])]);
    if (dual) {
        look.Channel = {true, buffer.ChannelRef2};
        look.BarGraph = {true, buffer.RightBarGraph};
    }
    return look;
}

std::array<TFieldLook, 2> BarGraphRangeLook(const TChannel& buffer, bool right, bool checked,
                                            std::string_view decimalSeparator)
{
    // right selects the right-hand bar graph's limits; otherwise the left one's are used.
    const int32_t min = right ? buffer.RightBarMin : buffer.LeftBarMin;
    const int32_t max = right ? buffer.RightBarMax : buffer.LeftBarMax;
    return {Field(checked, FixedEditText(min, decimalSeparator)), Field(checked, FixedEditText(max, decimalSeparator))};
}

} // namespace vexa
