#pragma once

#include <QIcon>
#include <QString>

// The program's own icon, drawn for it and built into the program as a
// resource, so it is found wherever the program runs.
QIcon ProgramIcon();

// The icon theme the toolbars fall back on when the platform names none
// (offscreen, or an X session without a desktop): Debian's adwaita-icon-theme.
extern const QString FallbackIconTheme; // "Adwaita"

// At start, before the first window: every window carries the program's icon,
// and the freedesktop icon names resolve through the desktop's theme, or
// through the fallback theme when the platform gives none.
void InstallProgramIcons();
