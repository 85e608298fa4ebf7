#pragma once
// The two pictures of the "File info" page: the logo, always shown, and the
// lock beside the description of an application protected by a code. Painted,
// in the colours of the programs' splash window.

#include <QPixmap>
#include <QSize>

namespace vexa {

QPixmap PaintFileInfoLogo(const QSize& size);
QPixmap PaintFileInfoLock(const QSize& size);

} // namespace vexa
