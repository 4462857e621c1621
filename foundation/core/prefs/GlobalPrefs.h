#pragma once

#include "values/WinColor.h"

#include <QString>

// Typed accessors of the user preferences that the preferences dialog stores.
// Every accessor reads or writes AppSettings directly, so a value the dialog
// changed is seen at the next read; without a settings store each gives its
// default, and so does a hand-edited value it cannot read (flags also read
// the words true/false, yes/no, on/off). Value names are the dialog's
// control names and properties joined by an underscore, in section
// "VexPreferences" unless said otherwise.
namespace PrefNames {
inline const QString ThemeColor = QStringLiteral("ThemeColor"); // in the store's own key
inline const QString CreateBAKFiles = QStringLiteral("CreateBAKFiles_Checked");
inline const QString GridDataEditor = QStringLiteral("GridDataEditor_Checked");
inline const QString GridResWin = QStringLiteral("GridResWin_Checked");
inline const QString GroupVer1 = QStringLiteral("GroupVer1_Checked");
inline const QString AutoRestore = QStringLiteral("AutoRestore_Checked");
inline const QString RecentFiles = QStringLiteral("RecentFiles_Value");
inline const QString ThemeCombo = QStringLiteral("ThemeCombo_ItemIndex");
inline const QString TimeZoneCombo = QStringLiteral("TimeZoneCombo_ItemIndex");
// The IANA id of the chosen zone, stored beside the index.
inline const QString TimeZoneId = QStringLiteral("TimeZoneCombo_ZoneId");
} // namespace PrefNames

class TGlobalPrefs
{
public:
    // Background colour of windows and dialogs; default the button face.
    TColor GetThemeColor() const;
    void SetThemeColor(TColor Color);
    // Keep the previous file as a backup when saving (default true).
    bool GetCreateBAKFiles() const;
    // Grid lines in the data editor (default true) and the results window (false).
    bool GetGridDataEditor() const;
    bool GetGridResWin() const;
    // Read the samples of a version-1 file as one variable with a subgroup
    // variable (default false).
    bool GetGroupVer1() const;
    void SetGroupVer1(bool Value);
    // Reopen the last desktop at start and save it when closing (default false).
    bool GetAutoRestore() const;
    void SetAutoRestore(bool Value);
    // Length of the recent-file list, stored as text: 0 to MaxRecentFiles,
    // DefaultRecentFiles when missing, not a number or out of that range.
    static constexpr int DefaultRecentFiles = 7;
    static constexpr int MaxRecentFiles = 20;
    int GetRecentFilesCount() const;
    // Index of the theme in ThemeNames; when nothing is stored, or an index
    // outside ThemeNames, the index of the current application style is
    // stored and returned.
    int GetThemeIndex() const;
    // The user's time zone as minutes east of UTC: the zone of the stored id
    // when TimeZoneList holds it, else the stored index into TimeZoneList, by
    // default the system's current zone. (The list is ordered by offset, so a
    // new zone database can move an index to another zone; the id stays.)
    int GetTimeZone() const;
};

// The program's instance; nil until created at start-up and after it is freed.
TGlobalPrefs *GlobalPrefs();
TGlobalPrefs *CreateGlobalPrefs();
void FreeGlobalPrefs();
