/*
 * Keeps the application's one settings store in a function-local static that owns it; both
 * creating and freeing go through SetAppSettings, which hands the old store to its caller.
 */
#include "settings/AppSettings.h"

#include "base/VexExceptions.h"

namespace {

std::unique_ptr<TDRVIniFile> &Instance()
{
    static std::unique_ptr<TDRVIniFile> store;
    return store;
}

} // namespace

TDRVIniFile *AppSettings()
{
    return Instance().get();
}

std::unique_ptr<TDRVIniFile> SetAppSettings(std::unique_ptr<TDRVIniFile> Store)
{
    std::unique_ptr<TDRVIniFile> previous = std::move(Instance());
    Instance() = std::move(Store);
    return previous;
}

TDRVIniFile *CreateAppSettings()
{
    SetAppSettings(std::make_unique<TDRVIniFile>(SettingsNames::AppSettingsKey, TDRVIniFile::RegistryMode));
    return AppSettings();
}

void FreeAppSettings()
{
    // The store returned here is a temporary, so it is destroyed at once.
    SetAppSettings(nullptr);
}
