/*
 * Keeps the program's one settings store in a function-local static and lets callers fetch, swap,
 * create, free and save it. The pointer AppSettings returns is not owning: it is null until a
 * store is set, and callers must fetch it again after a swap.
 */
#include "AppSettings.h"

#include "MessageDialogs.h"
#include "VexExceptions.h"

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
    // Moved out first so that the old store goes back to the caller alive; the assignment below
    // would otherwise destroy it.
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
    SetAppSettings(nullptr);
}

bool SaveSettingsStore(TDRVIniFile *Store)
{
    // Having no store counts as a successful save, with nothing to write.
    if (!Store)
        return true;
    try {
        Store->UpdateFile();
        return true;
    } catch (const EInOutError &e) {
        // An error box that leaves the busy state alone: this may run in the
        // middle of an operation.
        TaskMessageDlg(e.message(), TMsgDlgType::mtError, mbOK);
        return false;
    }
}

bool SaveAppSettings()
{
    return SaveSettingsStore(AppSettings());
}
