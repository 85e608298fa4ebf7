#pragma once
// The splash window's picture, drawn rather than stored: a dark blue field with
// a control cabinet's signal traces and the VEXA mark in the right half, leaving
// the left half free for the program's name and version.

class QPainter;
class QRect;

namespace vexa {

void PaintSplashPicture(QPainter& painter, const QRect& area);

} // namespace vexa
