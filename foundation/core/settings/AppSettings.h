#pragma once

#include "settings/DRVIniFile.h"

#include <QString>

#include <memory>

// The one settings store of the application. The start-up code installs it
// (CreateAppSettings) and the main frame frees it (FreeAppSettings); tests
// install a store on a temporary file (tests/support: TScopedAppSettings).
// Nil before start-up and after the frame is gone: callers that may run then
// test for it.
TDRVIniFile *AppSettings();
// Installs Store (may be nil) and returns the previous store.
std::unique_ptr<TDRVIniFile> SetAppSettings(std::unique_ptr<TDRVIniFile> Store);
// Installs a new registry-mode store on AppSettingsKey and returns it.
TDRVIniFile *CreateAppSettings();
void FreeAppSettings();

namespace SettingsNames {

// Key path of the application's store.
inline const QString AppSettingsKey = QStringLiteral("Software\\Dravikon\\Vexlor");
// The maker's key, parent of the application's key.
inline const QString MakerKey = QStringLiteral("Software\\Dravikon");

// Sections shared by several parts of the program; each part names its own
// values. The empty section is the store's own key ("ThemeColor").
inline const QString RootSection;
inline const QString WindowsInfoSection = QStringLiteral("WindowsInfo");
inline const QString PreferencesSection = QStringLiteral("VexPreferences");
inline const QString ProductSection = QStringLiteral("Vexlor");
inline const QString ImportExportSection = QStringLiteral("ImportExport");
inline const QString RecentFilesSection = QStringLiteral("RecentFiles");
inline const QString DialogsSection = QStringLiteral("Dialogs");

} // namespace SettingsNames
