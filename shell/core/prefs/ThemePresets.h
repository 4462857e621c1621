#pragma once

#include "prefs/AppStyler.h"
#include "values/WinColor.h"

#include <QPalette>

// The colour themes of the preferences dialog: the Fusion style with one
// palette per theme, each with the "ColorTo" colour that becomes the theme
// colour of the frame and the dialogs. Indices are those of ThemeNames.

// The application style of a theme; Office 2010 Silver for an index outside
// 0..14.
TTMSStyle ThemeIndexToStyle(int Index);
// Whether Index names a theme.
bool IsThemeIndex(int Index);
// The palette of a theme (Fusion's own palette's roles, recoloured).
QPalette ThemePalette(int Index);
// The theme's "ColorTo" colour (0x00BBGGRR).
TColor ThemeColorTo(int Index);
