#pragma once
// The small pictures of the status bar, drawn by the program itself on a
// transparent background: the lock of the application panel (shut when the
// application has an application code) and the link of the simulator panel
// (closed while a simulator is connected).

#include <QImage>

namespace vexa {

const QImage& LockPicture(bool shut);
const QImage& LinkPicture(bool closed);

} // namespace vexa
