#pragma once
// The satellite windows of the main window (channel editor, navigator,
// multimeter, link trace panel). While "AlwaysOnTop" is on a satellite is a
// tool window of the main window: the window manager keeps it above the main
// window, and above nothing else on the desktop. While it is off the satellite
// is a normal window that other windows, the main window among them, may
// cover.

class QWidget;

namespace vexa {

// Makes the window a satellite of mainWindow; it takes the current
// "AlwaysOnTop" at once. The window keeps its owner.
void MarkSatelliteWindow(QWidget* window, QWidget* mainWindow);
bool IsSatelliteWindow(const QWidget* window);
// The window the satellite stays above while "AlwaysOnTop" is on.
QWidget* SatelliteOwner(const QWidget* window);
// Every satellite window becomes a tool window of its main window, or a
// normal window; a window that was shown stays shown where it was.
void SetSatellitesOnTop(bool onTop);

} // namespace vexa
