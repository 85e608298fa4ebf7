#pragma once
// The main window's tool bar: twelve buttons in a fixed order, in groups with
// a gap between them. A command that is built puts its button in with
// PlaceToolButton; a button whose command is not built is absent, and the
// others keep their order and groups.

#include <QString>

#include <array>
#include <string_view>
#include <vector>

class QAction;
class QToolBar;

namespace vexa {

struct TToolButtonSpec {
    const char* name; // the action's object name
    int left;         // its place on the bar, in pixels from the left
    const char* hint;
};

inline constexpr int ToolButtonCount = 12;
inline constexpr int ToolButtonSize = 26;

// sbOpen, sbSave, sbPrint, sbInfo | sbGet, sbSend | sbChannel, sbNavigator,
// sbMeas | sbStart, sbStop | sbHelp.
const std::array<TToolButtonSpec, ToolButtonCount>& ToolButtonTable();
// The button's index in the table, -1 for a name the table has not got.
int ToolButtonIndex(std::string_view name);
// Buttons whose places are further apart than one button's width are in
// different groups.
bool StartsToolButtonGroup(int index);

// The items of a bar holding the buttons of these table indexes: the indexes in
// table order, with -1 for a gap before each new group (never first).
std::vector<int> ToolBarItems(std::vector<int> present);

// Puts the action, named like a table entry, on the bar in its place (a
// button already there is replaced); its hint becomes the table's when it has
// none. An action the table does not name is refused (false).
bool PlaceToolButton(QToolBar* bar, QAction* action);

} // namespace vexa
