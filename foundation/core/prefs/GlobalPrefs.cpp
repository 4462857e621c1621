#include "prefs/GlobalPrefs.h"

#include "settings/AppSettings.h"
#include "prefs/AppStyler.h"
#include "values/NumberText.h"
#include "base/ProgramStrings.h"
#include "cycles/TimeZoneList.h"
#include "base/VexExceptions.h"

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
    return store ? store->ReadBool(Prefs(), name, defaultValue) : defaultValue;
}

// A hand-edited value that is not a number gives the default: a preference
// is no reason to stop a command.
int ReadNumber(const QString &section, const QString &name, int defaultValue)
{
    const TDRVIniFile *store = AppSettings();
    if (!store)
        return defaultValue;
    try {
        return store->ReadInteger(section, name, defaultValue);
    } catch (const EConvertError &) {
        return defaultValue;
    }
}

void WriteFlag(const QString &name, bool value)
{
    if (TDRVIniFile *store = AppSettings())
        store->WriteInteger(Prefs(), name, value ? 1 : 0);
}

} // namespace

TColor TGlobalPrefs::GetThemeColor() const
{
    return ReadNumber(SettingsNames::RootSection, PrefNames::ThemeColor, clBtnFace);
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
    // A count that is no number or more than the dialog offers gives the
    // default: a start must neither stop nor list two thousand million files.
    const TDRVIniFile *store = AppSettings();
    return store ? store->ReadBoundedInteger(Prefs(), PrefNames::RecentFiles, DefaultRecentFiles, 0, MaxRecentFiles)
                 : DefaultRecentFiles;
}

int TGlobalPrefs::GetThemeIndex() const
{
    const int stored = ReadNumber(Prefs(), PrefNames::ThemeCombo, -1);
    if (stored >= 0 && stored < ThemeCount)
        return stored;
    // Nothing stored, or an index no theme has (hand-edited, or from a
    // version with more themes): the current style's theme, stored over it.
    TDRVIniFile *store = AppSettings();
    const TTMSStyle style = AppStylerModule() ? AppStylerModule()->AdvAppStyler1->Style() : tsOffice2010Silver;
    const int index = StyleToThemeIndex(style);
    if (store)
        store->WriteInteger(Prefs(), PrefNames::ThemeCombo, index);
    return index;
}

int TGlobalPrefs::GetTimeZone() const
{
    if (const TDRVIniFile *store = AppSettings()) {
        const QByteArray id = store->ReadString(Prefs(), PrefNames::TimeZoneId, QString()).toLatin1();
        const TDRVTimeZoneList &zones = TimeZoneList();
        for (int i = 0; !id.isEmpty() && i < zones.Count(); ++i) {
            if (zones.Item(i).ZoneId == id)
                return zones.GetUTCOffset(i);
        }
    }
    // An index no zone has is the computer's own zone, not UTC.
    const TDRVTimeZoneList &zones = TimeZoneList();
    const int defaultIndex = zones.IndexOf(GetCurrentTimeZoneName());
    const TDRVIniFile *store = AppSettings();
    const int index =
        store ? store->ReadBoundedInteger(Prefs(), PrefNames::TimeZoneCombo, defaultIndex, 0, zones.Count() - 1)
              : defaultIndex;
    return zones.GetUTCOffset(index);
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
