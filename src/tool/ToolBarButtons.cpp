/*
 * Keeps the fixed table of tool buttons and rebuilds a tool bar from it. A button's table index
 * fixes its order, and a jump in the table's pixel places wider than one button starts a new
 * group. PlaceToolButton marks each placed action with its index, collects the buttons already on
 * the bar through that mark, then clears the bar and adds every present button back in table
 * order, with a separator between groups. Placing the buttons in any order therefore gives the
 * same bar.
 */
#include "tool/ToolBarButtons.h"

#include <QAction>
#include <QToolBar>

#include <algorithm>

namespace vexa {

namespace {

constexpr std::array<TToolButtonSpec, ToolButtonCount> Table{{
    {"sbOpen", 5, "Open an existing VEXAdevelop file"},
    {"sbSave", 31, "Save current application"},
    {"sbPrint", 57, "Print current application"},
    {"sbInfo", 83, "Show information about current application"},
    {"sbGet", 119, "Get application from VEXA system"},
    {"sbSend", 145, "Send current application to VEXA system"},
    {"sbChannel", 181, "Show channel info"},
    {"sbNavigator", 207, "Show navigator"},
    {"sbMeas", 233, "Show multimeter"},
    {"sbStart", 269, "Start measure"},
    {"sbStop", 295, "Stop measure"},
    {"sbHelp", 331, "Display the help file"},
}};

constexpr const char* PlacedProperty = "vexaToolButton";

} // namespace

const std::array<TToolButtonSpec, ToolButtonCount>& ToolButtonTable() { return Table; }

int ToolButtonIndex(std::string_view name)
{
    for (int index = 0; index < ToolButtonCount; ++index)
        if (name == Table[static_cast<size_t>(index)].name)
            return index;
    return -1;
}

bool StartsToolButtonGroup(int index)
{
    if (index <= 0 || index >= ToolButtonCount)
        return false;
    // For example, sbGet at 119 minus sbInfo at 83 is 36, which is more than 26, so index 4 starts
    // a group. sbSave at 31 minus sbOpen at 5 is exactly 26, so it does not. Index 0 never starts
    // a group.
    return Table[static_cast<size_t>(index)].left - Table[static_cast<size_t>(index - 1)].left > ToolButtonSize;
}

std::vector<int> ToolBarItems(std::vector<int> present)
{
    // Sorting and dropping duplicates makes the order the table's, not the caller's, and yields
    // each button once.
    std::sort(present.begin(), present.end());
    present.erase(std::unique(present.begin(), present.end()), present.end());
    std::vector<int> items;
    int group = -1;
    for (int index : present) {
        if (index < 0 || index >= ToolButtonCount)
            continue;
        // The group number counts the group starts up to and including index. For sbStart (index
        // 9) the starts are at 4, 6 and 9, which gives group 3.
        int groupOf = 0;
        for (int step = 1; step <= index; ++step)
            groupOf += StartsToolButtonGroup(step) ? 1 : 0;
        // Gaps are only placed between present buttons of different groups, so an absent group
        // leaves no double gap and the bar never begins with one.
        if (group >= 0 && groupOf != group)
            items.push_back(-1);
        group = groupOf;
        items.push_back(index);
    }
    return items;
}

bool PlaceToolButton(QToolBar* bar, QAction* action)
{
    // action is used before any check, so it must not be null; a null bar is refused.
    const int index = ToolButtonIndex(action->objectName().toStdString());
    if (!bar || index < 0)
        return false;
    if (action->statusTip().isEmpty())
        action->setStatusTip(QString::fromLatin1(Table[static_cast<size_t>(index)].hint));
    // A tool tip that is empty or only repeats the action's text is replaced by the status tip.
    if (action->toolTip().isEmpty() || action->toolTip() == action->text())
        action->setToolTip(action->statusTip());

    // The buttons on the bar now, by their index; this one takes its place.
    std::vector<QAction*> byIndex(ToolButtonCount, nullptr);
    for (QAction* placed : bar->actions()) {
        // The index is stored plus one, so an action without the property reads 0 and yields -1
        // instead of the first button.
        const int at = placed->property(PlacedProperty).toInt() - 1;
        if (at >= 0)
            byIndex[static_cast<size_t>(at)] = placed;
    }
    byIndex[static_cast<size_t>(index)] = action;
    action->setProperty(PlacedProperty, index + 1);

    // The gaps go with the old order; the buttons stay their commands'.
    const QList<QAction*> old = bar->actions();
    // clear() only takes the actions off the bar. Separators made by addSeparator have the bar as
    // parent and are deleted here, so they do not pile up over rebuilds.
    bar->clear();
    for (QAction* item : old)
        if (item->isSeparator() && item->parent() == bar)
            delete item;
    std::vector<int> present;
    for (int at = 0; at < ToolButtonCount; ++at)
        if (byIndex[static_cast<size_t>(at)])
            present.push_back(at);
    for (int item : ToolBarItems(present)) {
        if (item < 0)
            bar->addSeparator();
        else
            bar->addAction(byIndex[static_cast<size_t>(item)]);
    }
    bar->setVisible(true);
    return true;
}

} // namespace vexa
