#pragma once
// The program's main window, when one exists yet: the first top-level
// QMainWindow that is not being destroyed. Dialogs centre on it and take its font.

class QWidget;

namespace vexa {

QWidget* MainForm();

} // namespace vexa
