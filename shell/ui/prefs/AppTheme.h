#pragma once

class TVexPreferences;

// Sets the application style of theme Index (ThemeNames; an index outside
// them leaves the style as it is), with the Fusion style and the theme's
// palette, and then the theme colour: while the preferences dialog is open
// the colour the style gives ("ColorTo"), otherwise the stored colour.
void SetAppTheme(int Index);

// The open preferences dialog; nil when none is open.
extern TVexPreferences *VexPreferences;
