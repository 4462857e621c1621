#pragma once

class QWidget;

// Stopping and resuming the repainting of a window around a burst of changes
// (a sheet command, an undo or a redo), so that it repaints once at the end.

void RedrawOff(QWidget *window);
// Resumes repainting and invalidates the window and all its children; with now,
// repaints at once instead of at the next pass of the event loop.
void RedrawOn(QWidget *window, bool now);

// The main frame's MDI area, registered by the frame when it is built (null to
// unregister). Not owned.
void SetMDIClientWindow(QWidget *client);
QWidget *MDIClientWindow();
// The same for the MDI area; MDIRedrawOn repaints at once. Without a registered
// MDI area they do nothing.
void MDIRedrawOff();
void MDIRedrawOn();
