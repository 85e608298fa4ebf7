#pragma once
// The open and save dialogs of the File menu. Their filters are kept in the
// form "description|patterns|description|patterns" (patterns separated by
// ";"); the Qt dialogs get them as "description (patterns)".

#include "tool/documents/SaveAsChoice.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

class QWidget;

namespace vexa {

inline constexpr const char* OpenDialogFilter =
    "VEXAdevelop files (*.idt, *.idl, *.ide, *.ido)|*.idt;*.idl;*.ide;*.ido|Application files (*.idt)|*.idt|"
    "Graph files (*.idl)|*.idl|Error log files (*.ide)|*.ide|omKT files (*.ido)|*.ido|Backup files (*.id%)|*.id%|"
    "All files (*.*)|*.*";

// The filters as Qt name filters; the first `count` of them when count >= 0.
QStringList QtNameFilters(const QString& filter, int count = -1);

// The open dialog, starting in the folder; the chosen existing file or none.
std::optional<std::string> ChooseFileToOpen(QWidget* parent, const std::string& folder);
// The save dialog as the state describes it (with the text filter only when
// withText); returns the chosen name and puts the chosen filter into the state.
std::optional<std::string> ChooseFileToSave(QWidget* parent, TSaveDialogState& state, bool withText);

} // namespace vexa
