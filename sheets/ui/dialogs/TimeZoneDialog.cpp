/*
 * Offers the program's list of time zones and returns the chosen position or its UTC offset.
 * FormCreate fills the list and preselects the zone found by PreferredZoneIndex; the getters then
 * use the current row as an index into TimeZoneList(), so the rows must keep that list's order.
 */
#include "dialogs/TimeZoneDialog.h"

#include "base/VexExceptions.h"
#include "cycles/TimeZoneList.h"
#include "prefs/GlobalPrefs.h"
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace {
// Help context of the dialog.
constexpr int TimeZoneHelp = 30600;

// The zone the preferences name, by default the computer's current one.
int PreferredZoneIndex()
{
    const int current = TimeZoneList().IndexOf(GetCurrentTimeZoneName());
    const TDRVIniFile *store = AppSettings();
    // Without a settings store, or with a stored value that is not a number, the computer's zone
    // is used.
    if (!store)
        return current;
    try {
        return store->ReadInteger(SettingsNames::PreferencesSection, PrefNames::TimeZoneCombo, current);
    } catch (const EConvertError &) {
        return current;
    }
}

} // namespace

TTimeZoneDlg::TTimeZoneDlg(QWidget *parent)
    : TBaseBBDialog(parent)
{
    setObjectName(QStringLiteral("TimeZoneDlg"));
    setWindowTitle(tr("Select time zone"));
    SetTag(TimeZoneHelp);
    TimeZoneCombo = new QListWidget(ClientArea());
    TimeZoneCombo->setObjectName(QStringLiteral("TimeZoneCombo"));
    auto *layout = new QVBoxLayout(ClientArea());
    layout->addWidget(TimeZoneCombo);
    resize(420, 360);
    initialize();
}

void TTimeZoneDlg::FormCreate()
{
    TBaseBBDialog::FormCreate();
    // The program's list: the preference's index points into it.
    TimeZoneCombo->addItems(TimeZoneList().DisplayNames());
    const int index = PreferredZoneIndex();
    // The stored number may not fit the list. With 10 zones, a stored 12 or -1 selects nothing
    // here.
    if (index >= 0 && index < TimeZoneCombo->count())
        TimeZoneCombo->setCurrentRow(index);
}

int TTimeZoneDlg::ChosenIndex() const
{
    return TimeZoneCombo->currentRow();
}

int TTimeZoneDlg::ChosenUTCOffset() const
{
    return TimeZoneList().GetUTCOffset(ChosenIndex());
}
