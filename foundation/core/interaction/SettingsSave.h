#pragma once

#include "settings/AppSettings.h"

// Writes Store's pending changes to its file now (UpdateFile). A failure is
// shown to the user as an error message with the store's message and gives
// false; a nil store gives true. Called where a lost write matters: a dialog
// closed with OK, before an error report, at the program's end.
bool SaveSettingsStore(TDRVIniFile *Store);
// SaveSettingsStore of AppSettings().
bool SaveAppSettings();
