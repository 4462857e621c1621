/*
 * Decides at program start whether to look for an update and how much to ask. PlanStartupCheck
 * picks the course from the settings, then one of two paths uses TCheckUpdDlg: shown at once after
 * a Yes, or used unseen for a fetch and shown only if the user accepts a newer version. Without a
 * settings store nothing happens.
 */
#include "update/StartupUpdateCheck.h"

#include "update/CheckUpdDialog.h"
#include "update/UpdateFrequencyDialogs.h"
#include "update/UpdateSettings.h"

#include "dialogs/RadioGroup.h"
#include "interaction/MessageDialogs.h"
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"
#include "values/FormatSettings.h"

#include <QDate>

namespace StartupCheckTexts {
const QString NewerAvailable = QStringLiteral(
    "A newer version of %1 is available. Do you want to download and install the update?");
const QString TurnOff = QStringLiteral("Do you want to turn off regular checking for updates?");
} // namespace StartupCheckTexts

namespace {

// Position of the choice in the frequency list that stands for no regular checks; it must follow
// the order of that list.
constexpr int NeverIndex = 4;

// Must run before the dialog fetches or is shown: the fetch reads VersionAddress and
// CurrentVersion, and FormShow asserts that name and address are set.
void SetUp(TCheckUpdDlg &dialog, const QString &Section, const QString &AppName, const QString &CurrentVersion,
           const QString &VersionAddress)
{
    dialog.CurrentVersion = CurrentVersion;
    dialog.AppName = AppName;
    dialog.VersionAddress = VersionAddress;
    dialog.SettingsSection = Section;
}

} // namespace

void CheckForUpdatesAtStart(const QString &Section, const QString &AppName, const QString &CurrentVersion,
                            const QString &VersionAddress, QWidget *Parent)
{
    TDRVIniFile *store = AppSettings();
    if (!store)
        return;
    const QDate today = QDate::currentDate();
    const TStartupCheck plan = PlanStartupCheck(*store, Section, today, FormatSettings::System());
    if (plan == TStartupCheck::FirstStart || plan == TStartupCheck::NotDue)
        return;

    if (plan == TStartupCheck::Ask) {
        TAskCheckUpdateDialog ask(Parent);
        ask.AppName = AppName;
        ask.CheckFreq->SetItemIndex(ReadCheckFreq(*store, Section));
        if (ask.exec() == mrYes) {
            TCheckUpdDlg dialog(Parent);
            SetUp(dialog, Section, AppName, CurrentVersion, VersionAddress);
            dialog.exec();
            // The date is taken anew, since the dialog may have stayed open past midnight.
            WriteCheckDate(*store, Section, QDate::currentDate());
        }
        // The chosen frequency is stored for Yes and No alike; the date is written only after a
        // Yes.
        store->WriteInteger(Section, UpdateKeys::UpdateCheckFreq, ask.CheckFreq->ItemIndex());
        return;
    }

    TCheckUpdDlg dialog(Parent);
    SetUp(dialog, Section, AppName, CurrentVersion, VersionAddress);
    // A failed fetch is passed over silently, as is an up-to-date program.
    if (dialog.FetchVersionInfo() && !dialog.UpToDate) {
        if (TaskMessageDlg(StartupCheckTexts::NewerAvailable.arg(AppName), TMsgDlgType::mtConfirmation, mbYesNo)
            == mrYes) {
            // The user has already agreed, so the welcome page is skipped.
            dialog.SetStartOnCheckPage(true);
            dialog.exec();
        } else if (TaskMessageDlg(StartupCheckTexts::TurnOff, TMsgDlgType::mtConfirmation, mbYesNo) == mrYes) {
            store->WriteInteger(Section, UpdateKeys::UpdateCheckFreq, NeverIndex);
        }
    }
    // Written after a failed fetch and after a refusal too.
    WriteCheckDate(*store, Section, QDate::currentDate());
}
