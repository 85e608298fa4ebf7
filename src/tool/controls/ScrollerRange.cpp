/*
 * Holds a scroller position between Min and Max. The bound setters refuse values that would cross,
 * SetPosition clamps, and Step moves by Change through that clamp.
 */
#include "tool/controls/ScrollerRange.h"

#include <algorithm>

namespace vexa {

void TScrollerRange::SetMin(int value)
{
    if (value < max_)
        min_ = value;
}

void TScrollerRange::SetMax(int value)
{
    if (value > min_)
        max_ = value;
}

bool TScrollerRange::SetPosition(int value)
{
    // std::max keeps the upper bound from falling below min_, as std::clamp requires.
    const int clamped = std::clamp(value, min_, std::max(min_, max_));
    if (clamped == position_)
        return false;
    position_ = clamped;
    return true;
}

bool TScrollerRange::CanMove(TScrollDirection direction) const
{
    switch (direction) {
    case TScrollDirection::Decrement: return position_ > min_;
    case TScrollDirection::Increment: return position_ < max_;
    case TScrollDirection::None: break;
    }
    return false;
}

bool TScrollerRange::Step(TScrollDirection direction)
{
    switch (direction) {
    // No CanMove check is needed here: for example, position 1 with change 5 and min 0 clamps to
    // 0.
    case TScrollDirection::Decrement: return SetPosition(position_ - change_);
    case TScrollDirection::Increment: return SetPosition(position_ + change_);
    case TScrollDirection::None: break;
    }
    return false;
}

TScrollDirection ScrollDirectionAt(int column)
{
    // Columns 0 to 11 decrement; columns 12 and up increment.
    return column < ScrollerDesignWidth / 2 ? TScrollDirection::Decrement : TScrollDirection::Increment;
}

} // namespace vexa
