#pragma once
// The program's icon, drawn by the program: the module block of the splash
// picture in small, at the sizes window managers and task bars ask for. Every
// window of the tool shows it.

#include <QIcon>

namespace vexa {

QIcon ProgramIcon();

} // namespace vexa
