#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// Moon phase as a circular unit: a date becomes the angle of the moon's phase
// (0 at new moon, 180 at full moon) from the days since the preceding new moon
// and the length of that lunar month. Date-times are serials (days since
// 1899-12-30, DateTimeSerial.h). A minutes offset is a whole number of minutes
// east of UTC (the user's time zone); it moves the computed new moons from
// universal to local time.

// DateTime plus whole days (hours), computed on millisecond time stamps so that
// the time of day of a serial before 1899-12-30 is kept.
double AddDays(std::int64_t Days, double DateTime);
double AddHours(std::int64_t Hours, double DateTime);

bool IsLeapYearGregorian(int Year);

// The Julian date of a date-time (proleptic Gregorian calendar): 2000-01-01
// 12:00 gives 2451545.0. NaN for a serial that is not a date.
double CalcJulianDate(double DateTime);
double DateTimeToJulianDate(double DateTime);
// The date-time of a Julian date (to the millisecond).
double CalcDateFromJulian(double JulianDate);
double JulianDateToDateTime(double JulianDate);

// The date-time (local by Minutes) of the new moon before the calendar day of
// DateTime, or on it; with HalfSteps, of the new or full moon.
double PrevNewMoonDate(int Minutes, bool HalfSteps, double DateTime);
// Whole days from the calendar day of the preceding new moon to that of
// DateTime (0 on the day of a new moon). Adjust: count in local calendar days
// (Minutes added). Raises EConvertError "Invalid date in conversion to Lunar
// day" for a year outside 1..9999.
int DateToLunarDay(bool Adjust, int Minutes, double DateTime);
// 29 or 30: the days from the new moon before DateTime to the next one.
// Raises EConvertError "Invalid date in conversion to Lunar day" for a serial
// that is not a date.
int LunarMonthLength(int Minutes, double DateTime);
// The phase angle in [0, 360): DateToLunarDay / LunarMonthLength * 360.
double DateToLunarAngle(int Minutes, double DateTime);
// The date (whole-day serial) at phase Angle within the lunar month of RefDate
// (today when RefDate is 0).
double LunarAngleToDate(int Minutes, double RefDate, double Angle);

// The eight phase labels, user-editable, kept in section "VexPreferences" as
// "PhaseLabels" (comma text of 9 entries, entry 0 empty).
inline const QString PhaseLabelsKey = QStringLiteral("PhaseLabels");
inline constexpr int PhaseCount = 8;
extern const QStringList DefaultPhaseLabels; // 9 entries, entry 0 empty

class TVexLunarPhaseObj
{
public:
    // Sets the defaults, then loads from the settings store.
    TVexLunarPhaseObj();

    void SetDefaults();
    // Reads "PhaseLabels" from AppSettings; empty or not exactly 9 entries
    // gives the defaults. Entry 0 is emptied.
    void LoadFromIni();
    void SaveToIni() const;
    // Takes the list (entry 0 emptied). Used by the preferences dialog.
    void SetLabels(const QStringList &List);

    int GetPhaseCount() const { return int(Labels.size()) - 1; }
    // The label of the phase sector holding Angle (degrees): the principal
    // phases have sectors of 12 degrees about 0, 90, 180 and 270, the
    // intermediate ones the 78 degrees between.
    QString GetPhaseLabel(double Angle) const;
    // Label 1..8; empty for an index outside 0..8.
    QString GetLabel(int Index) const;
    static QString GetDefaultLabel(int Index);
    // Phase 1..8 of an angle, as GetPhaseLabel uses it.
    static int PhaseOfAngle(double Angle);

    QStringList Labels;
};

// The program's instance; nil until created at start-up (after the settings
// store) and after it is freed.
TVexLunarPhaseObj *LunarPhaseObj();
TVexLunarPhaseObj *CreateLunarPhaseObj();
void FreeLunarPhaseObj();
