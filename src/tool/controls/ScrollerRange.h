#pragma once
// The numbers behind a two-arrow scroller: a position kept within Min..Max and
// the step one arrow moves it by.

namespace vexa {

enum class TScrollDirection { None, Decrement, Increment };

class TScrollerRange {
public:
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    int Change() const { return change_; }

    // Min must stay below Max and Max above Min; other values are refused.
    void SetMin(int value);
    void SetMax(int value);
    // Clamped to Min..Max; true when the position changed.
    bool SetPosition(int value);
    void SetChange(int value) { change_ = value; }

    // Whether an arrow can move the position at all.
    bool CanMove(TScrollDirection direction) const;
    // Moves by Change in the direction; true when the position changed.
    bool Step(TScrollDirection direction);

private:
    int min_ = 0;
    int max_ = 0;
    int position_ = 0;
    int change_ = 1;
};

// The arrow under a column of the scroller's 24-pixel design: the left half
// decrements, the right half increments.
TScrollDirection ScrollDirectionAt(int column);

inline constexpr int ScrollerDesignWidth = 24;

} // namespace vexa
