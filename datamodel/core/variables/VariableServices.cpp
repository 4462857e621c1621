#include "variables/VariableServices.h"

#include "settings/AppSettings.h"
#include "values/DateTimeSerial.h"
#include "prefs/GlobalPrefs.h"
#include "base/VexExceptions.h"

#include <QDateTime>

#include <atomic>
#include <cmath>

namespace {

int ReadWindowsInfoInteger(const QString &Ident, int Default)
{
    const TDRVIniFile *settings = AppSettings();
    if (!settings)
        return Default;
    try {
        return settings->ReadInteger(SettingsNames::WindowsInfoSection, Ident, Default);
    } catch (const EConvertError &) {
        // A damaged value must not keep variables from being made.
        return Default;
    }
}

bool ReadWindowsInfoBool(const QString &Ident, bool Default)
{
    const TDRVIniFile *settings = AppSettings();
    if (!settings)
        return Default;
    try {
        return settings->ReadBool(SettingsNames::WindowsInfoSection, Ident, Default);
    } catch (const EConvertError &) {
        return Default;
    }
}

QString DecimalsKey()
{
    return VariableSettingsNames::DataEditorClass + VariableSettingsNames::DecimalsSuffix;
}

std::atomic<const TVariableServices *> &InstalledServices()
{
    static std::atomic<const TVariableServices *> installed{nullptr};
    return installed;
}

} // namespace

TVexClock::~TVexClock() = default;

double TVexClock::Today() const
{
    // Whole days; before the epoch the day part of a serial counts toward zero.
    return std::trunc(Now());
}

int TVexClock::CurrentYear() const
{
    return DateTimeSerial::ToDate(Today()).year();
}

double TSystemClock::Now() const
{
    const QDateTime now = QDateTime::currentDateTime();
    return DateTimeSerial::FromDateTime(now.date(), now.time());
}

TVariablePreferences::~TVariablePreferences() = default;

int TStoredVariablePreferences::NewVariableDecimals() const
{
    return ReadWindowsInfoInteger(DecimalsKey(), VariableSettingsNames::DefaultDecimals);
}

int TStoredVariablePreferences::TimeZone() const
{
    // The accessor keeps no state of its own: a passing instance reads the
    // store as the program's would.
    return GlobalPrefs() ? GlobalPrefs()->GetTimeZone() : TGlobalPrefs().GetTimeZone();
}

TEditorDisplaySettings::~TEditorDisplaySettings() = default;

int TStoredEditorDisplaySettings::Decimals() const
{
    return ReadWindowsInfoInteger(DecimalsKey(), VariableSettingsNames::DefaultDecimals);
}

bool TStoredEditorDisplaySettings::ShowSeconds() const
{
    return ReadWindowsInfoBool(VariableSettingsNames::DataEditorClass + VariableSettingsNames::ShowSecondsSuffix,
                               false);
}

const FormatSettings &TVariableServices::formats() const
{
    return Formats ? *Formats : FormatSettings::System();
}

const TVexClock &TVariableServices::clock() const
{
    static const TSystemClock systemClock;
    return Clock ? *Clock : systemClock;
}

const TVariablePreferences &TVariableServices::preferences() const
{
    static const TStoredVariablePreferences stored;
    return Preferences ? *Preferences : stored;
}

const TEditorDisplaySettings &TVariableServices::editor() const
{
    static const TStoredEditorDisplaySettings stored;
    return Editor ? *Editor : stored;
}

const TVariableServices &DefaultVariableServices()
{
    static const TVariableServices defaults;
    const TVariableServices *installed = InstalledServices().load();
    return installed ? *installed : defaults;
}

const TVariableServices *InstallVariableServices(const TVariableServices *Services)
{
    return InstalledServices().exchange(Services);
}
