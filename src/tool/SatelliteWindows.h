#pragma once
// The satellite windows of the main window (channel editor, navigator,
// multimeter) stay above it while "AlwaysOnTop" is on, and are normal windows
// while it is off.

class QWidget;

namespace vexa {

// Makes the window a satellite; it takes the current "AlwaysOnTop" at once.
void MarkSatelliteWindow(QWidget* window);
bool IsSatelliteWindow(const QWidget* window);
// Every satellite window stays on top, or becomes a normal window; a window
// that was shown stays shown.
void SetSatellitesOnTop(bool onTop);

} // namespace vexa
