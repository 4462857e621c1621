#pragma once

#include "values/FormatSettings.h"

// What the variables need from the program around them, as small services
// that tests pin: the number and date conventions, the clock ("today" and
// "now" enter several conversions), the preference read when a variable is
// made, and the data editor's current display settings.

// Date-time serials (days since 1899-12-30, the fraction the time of day) of
// the present moment, local time.
class TVexClock
{
public:
    virtual ~TVexClock();
    virtual double Now() const = 0;
    // The whole-day serial of today.
    virtual double Today() const;
    // The year of today's date.
    int CurrentYear() const;
};

class TSystemClock final : public TVexClock
{
public:
    double Now() const override;
};

// A clock standing still at one moment.
class TFixedClock final : public TVexClock
{
public:
    explicit TFixedClock(double Now) : m_now(Now) {}
    double Now() const override { return m_now; }

private:
    double m_now;
};

// The preferences a variable reads.
class TVariablePreferences
{
public:
    virtual ~TVariablePreferences();
    // Decimals of a new variable: the data editor's decimals setting.
    virtual int NewVariableDecimals() const = 0;
    // The user's time zone, minutes east of UTC: the zone of a new lunar
    // variable that no data set gives one.
    virtual int TimeZone() const = 0;
};

// The preferences as the settings store holds them: "TDataEditor_Deci" in
// section "WindowsInfo" (default 3), and the time-zone preference
// (TGlobalPrefs::GetTimeZone); the defaults without a store.
class TStoredVariablePreferences final : public TVariablePreferences
{
public:
    int NewVariableDecimals() const override;
    int TimeZone() const override;
};

// The display settings of the data editor that shows the variables.
class TEditorDisplaySettings
{
public:
    virtual ~TEditorDisplaySettings();
    // Decimals of the display texts of numbers.
    virtual int Decimals() const = 0;
    // Times are shown with seconds.
    virtual bool ShowSeconds() const = 0;
};

// The data editor's stored settings ("TDataEditor_Deci", default 3, and
// "TDataEditorShowSeconds", default off, in section "WindowsInfo"), read at
// each call; used when no data editor has put its own in place.
class TStoredEditorDisplaySettings final : public TEditorDisplaySettings
{
public:
    int Decimals() const override;
    bool ShowSeconds() const override;
};

class TFixedEditorDisplaySettings final : public TEditorDisplaySettings
{
public:
    TFixedEditorDisplaySettings(int Decimals, bool ShowSeconds) : m_decimals(Decimals), m_showSeconds(ShowSeconds) {}
    int Decimals() const override { return m_decimals; }
    bool ShowSeconds() const override { return m_showSeconds; }

private:
    int m_decimals;
    bool m_showSeconds;
};

// The services one variable uses. Each pointer may be nil, which stands for
// the program's own: FormatSettings::System(), the system clock, the settings
// store. None is owned; each must outlive the variables given it.
struct TVariableServices
{
    const FormatSettings *Formats = nullptr;
    const TVexClock *Clock = nullptr;
    const TVariablePreferences *Preferences = nullptr;
    const TEditorDisplaySettings *Editor = nullptr;

    const FormatSettings &formats() const;
    const TVexClock &clock() const;
    const TVariablePreferences &preferences() const;
    const TEditorDisplaySettings &editor() const;
};

// The services of variables that were given none and whose owner gives none:
// the installed ones (the program installs the data editor's when it opens
// one), else all defaults.
const TVariableServices &DefaultVariableServices();
// Installs Services (not owned; nil restores the defaults); returns the previous.
const TVariableServices *InstallVariableServices(const TVariableServices *Services);

// Names in the settings store.
namespace VariableSettingsNames {
inline const QString DataEditorClass = QStringLiteral("TDataEditor");
inline const QString DecimalsSuffix = QStringLiteral("_Deci");
inline const QString ShowSecondsSuffix = QStringLiteral("ShowSeconds");
inline constexpr int DefaultDecimals = 3;
} // namespace VariableSettingsNames
