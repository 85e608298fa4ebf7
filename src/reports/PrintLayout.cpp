/*
 * Works out how many text lines each channel's row takes in the channel table and places the rows
 * on pages. A row's line count is a fixed base for its channel kind plus the number of objects in
 * chosen lists, summed over a number of states set by the kind or by MultiState.
 * LayoutChannelTable goes through the rows in order and puts a group bar before a row whose group
 * differs from the one before it on the page. It starts a new page when the row and its bar would
 * pass the bottom margin, and it repeats the bar at the top of each page.
 */
#include "reports/PrintLayout.h"

#include "model/Channel.h"

#include <algorithm>

namespace vexa {

namespace {

constexpr std::initializer_list<uint8_t> DigitalLists = {oltActivating, oltBlocking, oltLocking};
constexpr std::initializer_list<uint8_t> AnalogLists = {oltControllingPos, oltLimitingPos, oltControllingNeg,
                                                        oltLimitingNeg, oltLocking};

// A math row takes one line per object in state 0's list, and at least 2. For example, 0 or 1
// objects give 2 lines, and 5 objects give 5.
int MathStepLines(const TChannel& channel, uint8_t listType)
{
    return std::max<int>(2, static_cast<int>(channel.List(0, listType).Objects.size()));
}

} // namespace

// Sums the objects of every listed type over states 0 to stateCount-1. Example: with stateCount 2
// and lists holding 1,0,2 objects in state 0 and 1,1,0 in state 1, the count is 5.
int CountListsOfStates(const TChannel& channel, int stateCount, std::initializer_list<uint8_t> listTypes)
{
    int count = 0;
    for (int state = 0; state < stateCount; ++state)
        for (uint8_t listType : listTypes)
            count += static_cast<int>(channel.List(state, listType).Objects.size());
    return count;
}

int CountListsOverStates(const TChannel& channel, std::initializer_list<uint8_t> listTypes)
{
    // A MultiState channel counts all ChannelStateCount states, and any other channel counts state
    // 0 only.
    return CountListsOfStates(channel, channel.MultiState ? ChannelStateCount : 1, listTypes);
}

int PrintRowLineCount(const TChannel& channel)
{
    switch (channel.Kind) {
    case ctMAC:
        return MathStepLines(channel, oltAnaMath);
    case ctMDC:
        return MathStepLines(channel, oltDigMath);
    case ctIAC:
        return 2 + CountListsOverStates(channel, AnalogLists);
    case ctEGAS:
        return 2 + CountListsOverStates(channel, {oltControllingPos, oltLimitingPos, oltLocking});
    case ctCOUT:
    case ctPWM:
        // A MultiMode output row starts from 10 lines instead of 4.
        return (channel.MultiMode ? 10 : 4) + CountListsOverStates(channel, AnalogLists);
    case ctDOUT:
    case ctSMSOUT:
        return 2 + CountListsOverStates(channel, DigitalLists);
    // These rows list the first state only, so only its objects take lines,
    // also when a state-selection flag is set on the channel.
    case ctIDC: case ctECNT: case ctALRM: case ctTMR: case ctHCNT: case ctMEM: case ctELOG:
        return 2 + CountListsOfStates(channel, 1, DigitalLists);
    case ctSSC:
        // ctSSC always counts ChannelStateCount states and ctMSC four, whatever MultiState says.
        return 2 + CountListsOfStates(channel, ChannelStateCount, DigitalLists);
    case ctMSC:
        return 2 + CountListsOfStates(channel, 4, DigitalLists);
    case ctCMSG:
        // RightPart adds 2 lines, so a ctCMSG row with no objects takes 5 or 7 lines.
        return 5 + CountListsOfStates(channel, 1, DigitalLists) + (channel.RightPart ? 2 : 0);
    case ctIMSG:
        return 6 + CountListsOfStates(channel, 1, DigitalLists);
    case ctJAIN:
    case ctJAOUT:
        return 4;
    case ctSMSIN:
        // CurrentCheck adds 3 lines, giving 5 lines instead of 2.
        return channel.CurrentCheck ? 5 : 2;
    default:
        return 2;
    }
}

TChannelGroup GroupOf(const TChannel& channel)
{
    return {channel.Kind, channel.ModuleType, channel.ModuleNumber};
}

TChannelTableLayout LayoutChannelTable(const std::vector<TChannelTableRow>& rows, const TChannelTableGeometry& geometry)
{
    const int h = geometry.h;
    const int L = LineStep(h);
    const int top = ChannelTableTop(geometry.marginUnit, h);
    // lowest is the last y a row may reach, one margin unit above the page bottom.
    const int lowest = geometry.pageHeight - geometry.marginUnit;

    TChannelTableLayout layout;
    layout.rows.reserve(rows.size());
    int page = 0;
    int y = top;
    int rowsOnPage = 0;
    // NoChannelGroup differs from every row's group, so the first row on a page always gets a bar.
    TChannelGroup last = NoChannelGroup;
    for (const TChannelTableRow& row : rows) {
        const bool newGroup = row.group != last;
        const int needed = row.rowHeight + (newGroup ? L : 0);
        // A page without rows takes the row whatever its height: breaking there
        // would only leave a page with a header and nothing else.
        if (lowest < y + needed && rowsOnPage > 0) {
            ++page;
            y = top;
            rowsOnPage = 0;
            // The group is reset on a new page, so a group that goes on across a break gets its
            // bar again at the top.
            last = NoChannelGroup;
        }
        TRowPlacement placement;
        placement.page = page;
        if (row.group != last) {
            placement.groupBar = true;
            placement.barTop = y;
            // The bar takes h plus one line step before the row begins.
            y += h + L;
            last = row.group;
        }
        placement.rowTop = y;
        y += row.rowHeight;
        ++rowsOnPage;
        layout.rows.push_back(placement);
    }
    // An empty row list still gives one page, because page starts at 0.
    layout.pageCount = page + 1;
    return layout;
}

} // namespace vexa
