/*
 * Reads and writes user preferences directly in the settings store and holds the single
 * TGlobalPrefs object. These accessors keep no copy of a value, so each call sees whatever store
 * AppSettings returns at that moment. Without a store the getters fall back to their defaults and
 * the setters do nothing.
 */
#include "GlobalPrefs.h"

#include "AppSettings.h"
#include "AppStyler.h"
#include "NumberText.h"
#include "ProgramStrings.h"
#include "TimeZoneList.h"

#include <memory>

namespace {

std::unique_ptr<TGlobalPrefs> g_globalPrefs;

const QString &Prefs()
{
    return SettingsNames::PreferencesSection;
}

bool ReadFlag(const QString &name, bool defaultValue)
{
    const TDRVIniFile *store = AppSettings();
    // Flags are stored as integers, and any value other than 0 reads as true.
    return store ? store->ReadInteger(Prefs(), name, defaultValue ? 1 : 0) != 0 : defaultValue;
}

void WriteFlag(const QString &name, bool value)
{
    if (TDRVIniFile *store = AppSettings())
        store->WriteInteger(Prefs(), name, value ? 1 : 0);
}

} // namespace

TColor TGlobalPrefs::GetThemeColor() const
{
    const TDRVIniFile *store = AppSettings();
    return store ? store->ReadInteger(SettingsNames::RootSection, PrefNames::ThemeColor, clBtnFace) : clBtnFace;
}

void TGlobalPrefs::SetThemeColor(TColor Color)
{
    if (TDRVIniFile *store = AppSettings())
        store->WriteInteger(SettingsNames::RootSection, PrefNames::ThemeColor, Color);
}

bool TGlobalPrefs::GetCreateBAKFiles() const
{
    return ReadFlag(PrefNames::CreateBAKFiles, true);
}

bool TGlobalPrefs::GetGridDataEditor() const
{
    return ReadFlag(PrefNames::GridDataEditor, true);
}

bool TGlobalPrefs::GetGridResWin() const
{
    return ReadFlag(PrefNames::GridResWin, false);
}

bool TGlobalPrefs::GetGroupVer1() const
{
    return ReadFlag(PrefNames::GroupVer1, false);
}

void TGlobalPrefs::SetGroupVer1(bool Value)
{
    WriteFlag(PrefNames::GroupVer1, Value);
}

bool TGlobalPrefs::GetAutoRestore() const
{
    return ReadFlag(PrefNames::AutoRestore, false);
}

void TGlobalPrefs::SetAutoRestore(bool Value)
{
    WriteFlag(PrefNames::AutoRestore, Value);
}

int TGlobalPrefs::GetRecentFilesCount() const
{
    // The default is text because the entry is read as a string; both paths then go through the
    // same StrToInt.
    static const QString defaultCount = QStringLiteral("7");
    const TDRVIniFile *store = AppSettings();
    return StrToInt(store ? store->ReadString(Prefs(), PrefNames::RecentFiles, defaultCount) : defaultCount);
}

int TGlobalPrefs::GetThemeIndex() const
{
    TDRVIniFile *store = AppSettings();
    const int stored = store ? store->ReadInteger(Prefs(), PrefNames::ThemeCombo, -1) : -1;
    // -1 marks that no theme has been stored yet. The index is then derived from the current style
    // and written back, so this getter can change the store, and later calls return the stored
    // index even if the style has changed since.
    if (stored != -1)
        return stored;
    const TTMSStyle style = AppStylerModule() ? AppStylerModule()->AdvAppStyler1->Style() : tsOffice2010Silver;
    const int index = StyleToThemeIndex(style);
    if (store)
        store->WriteInteger(Prefs(), PrefNames::ThemeCombo, index);
    return index;
}

int TGlobalPrefs::GetTimeZone() const
{
    // The preference holds a position in the time zone list, not an offset, so reordering that
    // list would change what a stored value means. The system's current zone serves as the default
    // position.
    const int defaultIndex = TimeZoneList().IndexOf(GetCurrentTimeZoneName());
    const TDRVIniFile *store = AppSettings();
    const int index = store ? store->ReadInteger(Prefs(), PrefNames::TimeZoneCombo, defaultIndex) : defaultIndex;
    return TimeZoneList().GetUTCOffset(index);
}

TGlobalPrefs *GlobalPrefs()
{
    return g_globalPrefs.get();
}

TGlobalPrefs *CreateGlobalPrefs()
{
    g_globalPrefs = std::make_unique<TGlobalPrefs>();
    return g_globalPrefs.get();
}

void FreeGlobalPrefs()
{
    g_globalPrefs.reset();
}
