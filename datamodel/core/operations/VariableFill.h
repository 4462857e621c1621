#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class TVex2Dat;

// "Fill Variable With Data": generated values written into a range of cases
// of one variable.

enum TFillMode : std::uint8_t {
    fmIdentical = 0,
    fmIncrementing = 1,
    fmRandom = 2,
    fmVonMisesRandom = 3,
    // 4 is the date choice of the fill dialog and is never stored.
    fmDay = 5,
    fmWeekday = 6,
    fmWeek = 7,
    fmMonth = 8,
    fmYear = 9,
};

// The captions of the fill kinds by TFillMode number (4: the date choice).
extern const std::array<QString, 10> FillModeCaptions;

// The fill request made by the fill dialog.
struct TFillDataParams
{
    TFillMode FillMode = fmIdentical;
    // From 1.
    int VarIndex = 1;
    std::int32_t StartRow = 1;
    // StartRow + NumRows - 1.
    std::int32_t EndRow = 0;
    std::int32_t NumRows = 0;
    // The value, start value, minimum or mean, as typed.
    QString StartValue;
    // Increment, maximum or concentration as typed; "0" for identical fills.
    QString Increment;
};

// Fills cases StartRow..EndRow of variable VarIndex (nothing when EndRow <
// StartRow). Random fills seed the generator from the clock, or with Seed
// when one is given (repeatable fills). Texts that do not convert raise
// EConvertError; the status bar is restored and every window told to refresh
// (WM_REFRESHDATA) also then.
void FillVariable(TVex2Dat &DataSet, const TFillDataParams &Params, std::optional<quint32> Seed = std::nullopt);

// Add Step to Counter when the fill increments; identical fills repeat.
void AddFillStepInt(std::int32_t &Counter, std::int32_t Step, const TFillDataParams &Params);
void AddFillStepFloat(double &Counter, double Step, const TFillDataParams &Params);

// Steps of counters round a cycle, both ways. Upward a value above Top loses
// whole cycles (so Top itself stays); downward a value below the bottom gains
// them.
// Angles and the like on 0..Top.
double WrapCircular(double Value, double Top);
// Unit numbers 1..Units (weekdays, months, weeks, days of the year, compass points).
std::int32_t WrapUnitNumber(std::int64_t Value, std::int32_t Units);

// Date steps on date serials (days since 1899-12-30); the time of day is kept.
// Weekday step: Days on, then a Saturday or Sunday moves on to the Monday
// when stepping forward and back to the Friday when stepping backward.
double StepWeekday(double Date, double Days);
// Months added, clipped at the month's end, then the start date's day of
// month taken back where the month holds it (so 31 Jan, 28 Feb, 31 Mar).
double StepMonths(double Date, int Months, int StartDay);
double StepYears(double Date, int Years);
