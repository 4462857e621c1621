/*
 * Reads a case of a date variable as a weekday, month, week or day of the year, and converts dates
 * to and from text. The calendar functions share DateOfCase, which sorts a case into value,
 * missing or blank; they then compute from the date or return the marker or empty text for that
 * state. The DateCaseText functions bypass it: they work on the raw serial and test for missing
 * and blank cases themselves.
 */
#include "variables/DateCases.h"

#include "variables/VexDate.h"
#include "variables/VexVariable.h"
#include "variables/VariableServices.h"

#include "values/DateTimeText.h"
#include "values/TypedTimeDate.h"

#include "values/CircularUnits.h"
#include "values/DateTimeSerial.h"
#include "base/MissingMarkers.h"

#include <QDate>

namespace {

enum class TCaseState { Value, Missing, Blank };

// The date of case I, or why there is none.
TCaseState DateOfCase(const TVexVariable &V, std::int32_t I, QDate &Date)
{
    // Date is assigned only after both tests have passed, so callers must look at the returned
    // state before using it.
    if (V.IsMissing(I))
        return TCaseState::Missing;
    if (V.IsBlank(I))
        return TCaseState::Blank;
    Date = DateTimeSerial::ToDate(V.GetAsDateTime(I));
    return Date.isValid() ? TCaseState::Value : TCaseState::Missing;
}

// Meant for the two states without a date; Value would come out as the missing marker as well.
double AngleMarker(TCaseState State)
{
    return State == TCaseState::Blank ? BlankValue : MissingValue;
}

std::int32_t IntMarker(TCaseState State)
{
    return State == TCaseState::Blank ? BlankInt : MissingInt;
}

} // namespace

double DateCaseToWeekdayAngle(const TVexVariable &V, std::int32_t I)
{
    QDate date;
    const TCaseState state = DateOfCase(V, I, date);
    return state == TCaseState::Value ? DayOfWeekToAngle(date.dayOfWeek()) : AngleMarker(state);
}

QString DateCaseToWeekdayName(const TVexVariable &V, std::int32_t I)
{
    QDate date;
    if (DateOfCase(V, I, date) != TCaseState::Value)
        return QString();
    // The settings number days from Sunday = 1; Qt from Monday = 1 to Sunday = 7.
    return V.Formats().LongDayName(date.dayOfWeek() % 7 + 1);
}

double DateCaseToMonthAngle(const TVexVariable &V, std::int32_t I)
{
    QDate date;
    const TCaseState state = DateOfCase(V, I, date);
    return state == TCaseState::Value ? MonthToAngle(date.month()) : AngleMarker(state);
}

QString DateCaseToMonthName(const TVexVariable &V, std::int32_t I)
{
    QDate date;
    if (DateOfCase(V, I, date) != TCaseState::Value)
        return QString();
    return V.Formats().LongMonthName(date.month());
}

std::int32_t DateCaseToWeek(const TVexVariable &V, std::int32_t I)
{
    QDate date;
    const TCaseState state = DateOfCase(V, I, date);
    // The year a week belongs to is not reported, so the first days of January can give 52 or 53
    // and the last days of December 1.
    return state == TCaseState::Value ? date.weekNumber() : IntMarker(state);
}

QString DateCaseToWeekText(const TVexVariable &V, std::int32_t I)
{
    QDate date;
    if (DateOfCase(V, I, date) != TCaseState::Value)
        return QString();
    return QString::number(date.weekNumber());
}

std::int32_t DateCaseToDayOfYear(const TVexVariable &V, std::int32_t I)
{
    QDate date;
    const TCaseState state = DateOfCase(V, I, date);
    // 1 March gives 31 + 28 + 1 = 60, or 61 in a leap year.
    return state == TCaseState::Value ? date.dayOfYear() : IntMarker(state);
}

QString DateCaseToDayOfYearText(const TVexVariable &V, std::int32_t I)
{
    QDate date;
    if (DateOfCase(V, I, date) != TCaseState::Value)
        return QString();
    return QString::number(date.dayOfYear());
}

namespace DateCaseText {

QString FileText(const TVexFloat &V, std::int32_t I)
{
    // SetFileText reads "." as missing, so a blank case that is saved and loaded again comes back
    // as missing.
    if (V.IsMissingOrBlank(I))
        return QStringLiteral(".");
    const QString text = DateText::IsoDate(V.GetRawValue(I));
    return text.isEmpty() ? QStringLiteral(".") : text;
}

void SetFileText(TVexFloat &V, std::int32_t I, const QString &Token)
{
    V.CheckToken(Token);
    if (Token == QLatin1String("."))
        V.SetMissing(I);
    else
        V.SetRawValue(I, DateText::ReadIsoDate(Token));
}

QString AsString(const TVexFloat &V, std::int32_t I)
{
    if (V.IsMissingOrBlank(I))
        return QString();
    return DateText::ShortDate(V.GetRawValue(I), V.Formats());
}

void SetAsString(TVexFloat &V, std::int32_t I, const QString &Text)
{
    // Text made up of spaces is not empty here and goes to the parser. The current year comes from
    // the clock in the variable's services, so the result can depend on which clock is supplied.
    if (Text.isEmpty())
        V.SetRawValue(I, MissingValue);
    else
        V.SetRawValue(I, StrToDateOrMissing(Text, V.Formats(), V.Services().clock().CurrentYear()));
}

QString CellText(const TVexFloat &V, std::int32_t I)
{
    if (V.IsMissingOrBlank(I))
        return QString();
    return DateText::CellDate(V.GetRawValue(I));
}

QString DisplayText(const TVexFloat &V, std::int32_t I)
{
    if (V.IsMissingOrBlank(I))
        return QString();
    return DateText::DisplayDate(V.GetRawValue(I), V.Formats());
}

} // namespace DateCaseText
