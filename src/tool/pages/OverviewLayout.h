#pragma once
// Where the parts of a system overview row go, in pixels (not scaled by the
// screen resolution). Each row is a panel 120 pixels high below the one before.

namespace vexa {

inline constexpr int OverviewRowLeft = 5;
inline constexpr int OverviewRowHeight = 120;
inline constexpr int OverviewPictureLeft = 40;
inline constexpr int OverviewNameLeft = 200;
inline constexpr int OverviewNameTop = 10;
inline constexpr int OverviewLineSpacing = 20;
inline constexpr int OverviewValueGap = 10;

constexpr int OverviewRowTop(int rowIndex) { return 20 + OverviewRowHeight * rowIndex; }
// The rows leave 50 pixels of the main window's client width free.
constexpr int OverviewRowWidth(int clientWidth) { return clientWidth - 50; }
// The picture is centred in the row's height.
constexpr int OverviewPictureTop(int pictureHeight) { return (OverviewRowHeight - pictureHeight) / 2; }
// Caption line k (0-3) lies 20 (k + 1) pixels below the name.
constexpr int OverviewLineTop(int line) { return OverviewNameTop + OverviewLineSpacing * (line + 1); }
// The values start past the widest caption.
constexpr int OverviewValueLeft(int widestCaption) { return OverviewNameLeft + widestCaption + OverviewValueGap; }
// The height the rows need, with the top margin of the first.
constexpr int OverviewContentHeight(int rowCount) { return OverviewRowTop(rowCount); }

} // namespace vexa
