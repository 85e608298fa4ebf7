#pragma once
// The small pictures of the send dialog and the check report, drawn by the program itself: the
// blinking marks beside errors and warnings, the calm mark of an empty list,
// the round shape behind the error mark, and the state images of the
// statistics tree.

#include <QIcon>
#include <QPixmap>

namespace vexa {

QPixmap ErrorMark();
QPixmap WarningMark();
QPixmap CalmMark();
QPixmap ErrorBackground();
// 0 module, 1 channel, 2 summary (the statistics' top nodes).
QIcon StatisticsStateIcon(int index);

} // namespace vexa
