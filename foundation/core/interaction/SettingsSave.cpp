#include "interaction/SettingsSave.h"

#include "interaction/MessageDialogs.h"
#include "base/VexExceptions.h"

bool SaveSettingsStore(TDRVIniFile *Store)
{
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
