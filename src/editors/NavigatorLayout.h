#pragma once
// Where the navigator puts its labels, without widgets: the centre label in
// the middle of the client area, the inputs in a column on its left and the
// users on its right, the scroll range reaching past the right column; and
// the frames of the travel from a side label to the centre.

#include <array>
#include <vector>

namespace vexa {

struct TNavRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
    friend bool operator==(const TNavRect&, const TNavRect&) = default;
};

inline constexpr int NavColumnGap = 40;
inline constexpr int NavRowGap = 10;
inline constexpr int NavTopMargin = 20;
inline constexpr int NavLeftMargin = 35;
inline constexpr int NavTravelFrames = 7;
inline constexpr int NavigatorUsualWidth = 600;

// The label height from the form's font height (its magnitude).
int NavigatorLabelHeight(int fontHeight);

struct TNavigatorLayout {
    TNavRect Centre;
    std::vector<TNavRect> Inputs;
    std::vector<TNavRect> Users;
    // The hidden panel that stretches the scroll range past the right column.
    TNavRect ScrollPanel;
};

// h is the label height; the centre label is 10 h wide, a side label 8 h.
TNavigatorLayout LayoutNavigator(int clientWidth, int clientHeight, int h, int inputs, int users);

// The width the navigator opens with when none is stored: the usual 600
// pixels, or more where the label height (from the program's font) needs it
// to show both columns beside the centre label with their margins, plus the
// frame and a vertical scroll bar (extra).
int NavigatorDefaultWidth(int h, int extra);

// The vertical scroll position after a rebuild: the middle of the range when
// it is taller than the client area, else 0.
int NavigatorScrollPosition(int rangeHeight, int clientHeight, int h);

// The seven rectangles drawn as the label travels towards the centre label.
std::array<TNavRect, NavTravelFrames> TravelFrames(const TNavRect& label, const TNavRect& centre);

} // namespace vexa
