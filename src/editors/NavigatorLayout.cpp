/*
 * Computes pixel rectangles for the navigator from the client size, the label height and the
 * column counts, without widgets. LayoutNavigator centres the centre label and moves it right or
 * down when a side column would cross the left or top margin. Both columns then hang off it, each
 * centred on its middle. The other functions give the opening width, the scroll position after a
 * rebuild and the frames of the travel animation.
 */
#include "editors/NavigatorLayout.h"

#include <algorithm>
#include <cstdlib>

namespace vexa {

namespace {

// Label heights plus the gaps between them, with 0 for no rows; for example, 3 rows of h 20 give
// 60 + 20 = 80.
int ColumnHeight(int count, int h) { return count > 0 ? count * h + (count - 1) * NavRowGap : 0; }

std::vector<TNavRect> Column(int count, int left, int width, const TNavRect& centre, int h)
{
    std::vector<TNavRect> column;
    // Centres the column on the middle of the centre label, so a tall column reaches as far above
    // it as below.
    int top = centre.Top + h / 2 - ColumnHeight(count, h) / 2;
    for (int i = 0; i < count; ++i, top += h + NavRowGap)
        column.push_back({left, top, width, h});
    return column;
}

} // namespace

int NavigatorLabelHeight(int fontHeight) { return 3 * std::abs(fontHeight) / 2; }

TNavigatorLayout LayoutNavigator(int clientWidth, int clientHeight, int h, int inputs, int users)
{
    const int centreWidth = 10 * h;
    const int sideWidth = 8 * h;
    const int tallest = ColumnHeight(std::max(inputs, users), h);

    TNavigatorLayout layout;
    TNavRect& centre = layout.Centre;
    centre = {(clientWidth - centreWidth) / 2, (clientHeight - h) / 2, centreWidth, h};
    // Example: h 20 and 5 inputs give tallest 140. A client height of 100 puts Top at 40, so the
    // column would start at -20; Top becomes 70 - 10 + 20 = 80, which puts the column's top at the
    // margin.
    if (centre.Top + h / 2 - tallest / 2 < NavTopMargin)
        centre.Top = tallest / 2 - h / 2 + NavTopMargin;
    if (centre.Left - sideWidth - NavColumnGap < NavLeftMargin)
        centre.Left = sideWidth + NavColumnGap + NavLeftMargin;
    layout.ScrollPanel = {centre.Right() + sideWidth + NavColumnGap + NavLeftMargin, centre.Top, 5, 15};
    layout.Inputs = Column(inputs, centre.Left - sideWidth - NavColumnGap, sideWidth, centre, h);
    layout.Users = Column(users, centre.Right() + NavColumnGap, sideWidth, centre, h);
    return layout;
}

int NavigatorDefaultWidth(int h, int extra)
{
    const int needed = NavLeftMargin + 8 * h + NavColumnGap + 10 * h + NavColumnGap + 8 * h + NavLeftMargin;
    return std::max(NavigatorUsualWidth, needed + extra);
}

int NavigatorScrollPosition(int rangeHeight, int clientHeight, int h)
{
    // Example: a range of 500, a client height of 300 and h 20 give (200 + 10) / 2 = 105.
    return clientHeight < rangeHeight ? (rangeHeight - clientHeight + h / 2) / 2 : 0;
}

std::array<TNavRect, NavTravelFrames> TravelFrames(const TNavRect& label, const TNavRect& centre)
{
    // Integer divisions round toward zero.
    const int dx = (centre.Left - label.Left) / 8;
    const int dy = (centre.Top - label.Top) / 8;
    const int dw = (centre.Width - label.Width) / 8;
    std::array<TNavRect, NavTravelFrames> frames;
    TNavRect frame = label;
    // Each frame advances one eighth of the gap, so the seventh stops 7/8 of the way there, short
    // of the centre label. The height stays the label's.
    for (TNavRect& step : frames) {
        frame.Left += dx;
        frame.Top += dy;
        frame.Width += dw;
        step = frame;
    }
    return frames;
}

} // namespace vexa
