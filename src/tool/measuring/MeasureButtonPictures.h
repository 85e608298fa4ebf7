#pragma once
// The pictures of the measuring tool buttons: start, stop and the multimeter.

#include <QIcon>

namespace vexa {

QIcon StartMeasurePicture();
QIcon StopMeasurePicture();
QIcon MultimeterPicture();

} // namespace vexa
