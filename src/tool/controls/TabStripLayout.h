#pragma once
// Where the tabs of a tab strip go, independent of drawing and of the strip's
// orientation. Positions are measured along the strip (the width of a
// horizontal set, the height of a vertical one) and, for hit testing, across
// it from the base line.

#include <QString>
#include <QStringList>

#include <vector>

namespace vexa {

// Length along the strip of one slanted tab edge.
inline constexpr int TabEdgeWidth = 9;

struct TDrawnTab {
    int Start = 0;  // first pixel of the tab's face along the strip
    int Length = 0; // length of the face along the strip

    friend bool operator==(const TDrawnTab&, const TDrawnTab&) = default;
};

// The fixed facts of one strip at one size.
struct TTabStripMetrics {
    int StripLength = 0;
    int StartMargin = 5;
    int EndMargin = 5;
    bool AutoScroll = true;
    int ScrollerLength = 0; // the scroller's length along the strip

    int Start() const { return StartMargin + TabEdgeWidth; }
    int Stop() const { return StripLength - EndMargin; }
};

// Places the tabs from firstVisible on between start and stop: each starts at
// the running position, which advances by its length plus one edge; a tab is
// placed only while the advanced position stays at most stop.
std::vector<TDrawnTab> LayoutTabs(const std::vector<int>& lengths, int firstVisible, int start, int stop);

// The outcome of laying out a strip for painting.
struct TTabStripPlan {
    std::vector<TDrawnTab> Tabs;
    bool ShowScroller = false; // tabs are left out and the scroller brings them in
    bool HideScroller = false; // all tabs fit
    // Without auto-scrolling and with tabs left out, the scroller stays as it is.
    int ScrollerMax = 0;
    int ScrollerPosition = 0;
};

// Lays the strip out for painting; when auto-scrolling and not all tabs fit,
// room is made for the scroller and the tabs are laid out again.
TTabStripPlan PlanTabStrip(const std::vector<int>& lengths, int firstVisible, const TTabStripMetrics& metrics);

// The first visible tab that keeps the selected tab drawn.
int FirstVisibleKeepingSelected(const std::vector<int>& lengths, int selected, int firstVisible, int visibleTabs,
                                const TTabStripMetrics& metrics);

// The first visible tab after the strip changed its length (at least two tabs).
int FirstVisibleAfterResize(const std::vector<int>& lengths, int selected, int firstVisible, int visibleTabs,
                            const TTabStripMetrics& metrics);

// The tab under a press, or -1. `along` is the position along the strip,
// `fromBase` the distance from the base line (0 on the base line), `depth` the
// extent of the tabs across the strip.
int TabAtPoint(const std::vector<TDrawnTab>& drawn, int firstVisible, int along, int fromBase, int depth);

// The edge pictures drawn in front of or behind a tab.
enum class TTabEdgeKind {
    FirstSelected,
    FirstUnselected,
    PreviousSelected,
    ToSelected,
    UnselectedToUnselected,
    LastSelected,
    LastUnselected,
};

// The leading edge of the drawn tab `index` (drawn at position `drawnPosition`
// in the strip, 0 for the first one drawn).
TTabEdgeKind LeadingEdgeKind(int drawnPosition, int index, int selected);
// The trailing edge of the last drawn tab.
TTabEdgeKind TrailingEdgeKind(int index, int selected);

// The four single edge pictures and which of them make up each kind, in
// drawing order.
enum class TTabEdgePiece { SelectedLeading, UnselectedLeading, SelectedTrailing, UnselectedTrailing };
std::vector<TTabEdgePiece> PiecesOf(TTabEdgeKind kind);

// The accelerator character of a caption (the one after a single "&"), or a
// null character.
QChar AcceleratorOf(const QString& caption);
// The first tab whose accelerator is `ch` (ignoring case), or -1.
int TabOfAccelerator(const QStringList& captions, QChar ch);

// The selected index after a caption was inserted at `index`.
int SelectedAfterInsert(int selected, int index);
// The selected index after a caption was deleted, leaving `count` captions.
int SelectedAfterDelete(int selected, int count);

} // namespace vexa
