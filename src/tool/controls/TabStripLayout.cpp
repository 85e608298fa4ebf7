/*
 * Pure geometry of a tab strip: face lengths go in, positions along the strip and tab indices come
 * out, with no widget state. PlanTabStrip runs LayoutTabs once and, when auto-scrolling with tabs
 * left out, again with room taken off for the scroller. The FirstVisible functions choose the
 * scroll offset, TabAtPoint maps a press back to an index, the edge functions choose the edge
 * pieces, and the caption helpers find accelerators and move the selection after edits.
 */
#include "tool/controls/TabStripLayout.h"

#include <algorithm>

namespace vexa {

std::vector<TDrawnTab> LayoutTabs(const std::vector<int>& lengths, int firstVisible, int start, int stop)
{
    std::vector<TDrawnTab> drawn;
    int position = start;
    // A negative firstVisible starts at tab 0; the loop ends at the first tab that does not fit,
    // so a shorter tab after it is not tried.
    for (int i = std::max(firstVisible, 0); i < int(lengths.size()); ++i) {
        // Example: start 14, stop 90, lengths {30, 40}: the first tab goes at 14 and next is 53;
        // the second would need 102 > 90, so one tab is placed.
        const int next = position + lengths[size_t(i)] + TabEdgeWidth;
        if (next > stop)
            break;
        drawn.push_back({position, lengths[size_t(i)]});
        position = next;
    }
    return drawn;
}

TTabStripPlan PlanTabStrip(const std::vector<int>& lengths, int firstVisible, const TTabStripMetrics& metrics)
{
    TTabStripPlan plan;
    const int count = int(lengths.size());
    plan.Tabs = LayoutTabs(lengths, firstVisible, metrics.Start(), metrics.Stop());
    if (int(plan.Tabs.size()) < count) {
        if (metrics.AutoScroll) {
            // The stop is moved in by ScrollerLength - 4: with StripLength 200, margins 5 and
            // ScrollerLength 24, it goes from 195 to 175.
            const int stop = metrics.Stop() - (metrics.ScrollerLength - 4);
            plan.Tabs = LayoutTabs(lengths, firstVisible, metrics.Start(), stop);
            plan.ShowScroller = true;
            // The scroller can advance over exactly the tabs this second layout leaves out.
            plan.ScrollerMax = count - int(plan.Tabs.size());
            plan.ScrollerPosition = firstVisible;
        }
    } else {
        // Without auto-scrolling and with tabs left out, neither flag is set.
        plan.HideScroller = true;
    }
    return plan;
}

int FirstVisibleKeepingSelected(const std::vector<int>& lengths, int selected, int firstVisible, int visibleTabs,
                                const TTabStripMetrics& metrics)
{
    const int count = int(lengths.size());
    if (count == 0 || selected < 0 || selected >= count)
        return firstVisible;
    // Only a selected tab past the last visible one moves the strip.
    if (selected > firstVisible + visibleTabs - 1) {
        int end = metrics.Stop();
        // Here the scroller's room is ScrollerLength + 4, reserved only when auto-scrolling and at
        // least two tabs are hidden.
        if (metrics.AutoScroll && visibleTabs < count - 1)
            end -= metrics.ScrollerLength + 4;
        int first = selected;
        // The selected tab is placed flush against the end, then earlier tabs are added in front
        // while their start stays at or after Start().
        int position = end - (lengths[size_t(selected)] + TabEdgeWidth);
        while (first > 0) {
            const int before = position - (lengths[size_t(first - 1)] + TabEdgeWidth);
            if (before < metrics.Start())
                break;
            position = before;
            --first;
        }
        // The selected tab itself is drawn first even when it is longer than the strip.
        return first;
    }
    // A selected tab before the first visible one becomes the first visible one.
    if (selected < firstVisible)
        return selected;
    return firstVisible;
}

int FirstVisibleAfterResize(const std::vector<int>& lengths, int selected, int firstVisible, int visibleTabs,
                            const TTabStripMetrics& metrics)
{
    const int count = int(lengths.size());
    if (count < 2)
        return firstVisible;
    // Counts how many tabs fit from tab 0 in the whole strip, without room for a scroller.
    const int fitting = int(LayoutTabs(lengths, 0, metrics.Start(), metrics.Stop()).size());
    // Example: count 5, visibleTabs 2, fitting 3 gives first 2, so the last three tabs show.
    if (selected == count || fitting > visibleTabs || fitting == count) {
        const int first = count - fitting;
        // Rejects fitting 0, which would give first == count.
        if (first >= 0 && first < count)
            return first;
    }
    return firstVisible;
}

int TabAtPoint(const std::vector<TDrawnTab>& drawn, int firstVisible, int along, int fromBase, int depth)
{
    // A press beyond the tab depth hits nothing.
    if (fromBase < 0 || fromBase >= depth)
        return -1;
    // The tolerance past both ends of a face is 3 pixels in the half next to the base and 4 in the
    // outer half; where two tolerances overlap, the earlier drawn tab wins.
    const int slop = fromBase < depth / 2 ? 3 : 4;
    for (size_t i = 0; i < drawn.size(); ++i) {
        const TDrawnTab& tab = drawn[i];
        if (along >= tab.Start - slop && along <= tab.Start + tab.Length + slop)
            return firstVisible + int(i);
    }
    return -1;
}

TTabEdgeKind LeadingEdgeKind(int drawnPosition, int index, int selected)
{
    // Drawn position 0 means no tab before it, so the edge has a single piece.
    if (drawnPosition == 0)
        return index == selected ? TTabEdgeKind::FirstSelected : TTabEdgeKind::FirstUnselected;
    // Only one of these two can hold, since index - 1 and index cannot both equal selected.
    if (index - 1 == selected)
        return TTabEdgeKind::PreviousSelected;
    if (index == selected)
        return TTabEdgeKind::ToSelected;
    return TTabEdgeKind::UnselectedToUnselected;
}

TTabEdgeKind TrailingEdgeKind(int index, int selected)
{
    return index == selected ? TTabEdgeKind::LastSelected : TTabEdgeKind::LastUnselected;
}

std::vector<TTabEdgePiece> PiecesOf(TTabEdgeKind kind)
{
    using P = TTabEdgePiece;
    switch (kind) {
    case TTabEdgeKind::FirstSelected: return {P::SelectedLeading};
    case TTabEdgeKind::FirstUnselected: return {P::UnselectedLeading};
    // An edge between two tabs is two pieces, the left tab's trailing and the right tab's leading,
    // listed in drawing order; where a selected piece is involved it comes last except when the
    // selected tab is the one before.
    case TTabEdgeKind::PreviousSelected: return {P::UnselectedLeading, P::SelectedTrailing};
    case TTabEdgeKind::ToSelected: return {P::UnselectedTrailing, P::SelectedLeading};
    case TTabEdgeKind::UnselectedToUnselected: return {P::UnselectedLeading, P::UnselectedTrailing};
    case TTabEdgeKind::LastSelected: return {P::SelectedTrailing};
    case TTabEdgeKind::LastUnselected: return {P::UnselectedTrailing};
    }
    // Reached only for a value outside the enumerators, which yields no pieces.
    return {};
}

QChar AcceleratorOf(const QString& caption)
{
    // The loop stops before the last character, so a trailing "&" gives no accelerator; "&&Save
    // &As" yields 'A'.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] != QLatin1Char('&'))
            return caption[i + 1];
        ++i; // "&&" stands for a plain ampersand
    }
    return QChar();
}

int TabOfAccelerator(const QStringList& captions, QChar ch)
{
    if (ch.isNull())
        return -1;
    for (qsizetype i = 0; i < captions.size(); ++i) {
        const QChar accelerator = AcceleratorOf(captions[i]);
        // Both sides are upper-cased, so 'a' finds a tab marked "&As"; the first match wins.
        if (!accelerator.isNull() && accelerator.toUpper() == ch.toUpper())
            return int(i);
    }
    return -1;
}

int SelectedAfterInsert(int selected, int index)
{
    // Only a selection at or after the insert point shifts up; -1 stays -1.
    return selected >= 0 && selected >= index ? selected + 1 : selected;
}

int SelectedAfterDelete(int selected, int count)
{
    // Leaving 0 captions turns any selection into -1.
    return selected >= count ? count - 1 : selected;
}

} // namespace vexa
