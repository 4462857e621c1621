#include "variables/VexDate.h"

#include "variables/ConversionWarnings.h"
#include "variables/DateCases.h"
#include "variables/DisplayFormats.h"

#include "values/DateTimeSerial.h"
#include "values/DateTimeText.h"
#include "base/MissingMarkers.h"
#include "values/NumberText.h"
#include "values/TypedTimeDate.h"

#include <QDate>

#include <cmath>

namespace {

// The smallest and largest whole numbers read as years.
constexpr double FirstYearNumber = 1000;
constexpr double LastYearNumber = 3000;

QDate DateOf(double Serial)
{
    return DateText::IsValidDateTime(Serial) ? DateTimeSerial::ToDate(Serial) : QDate();
}

// The Monday that starts ISO week 1 of Year (the week holding 4 January).
QDate MondayOfFirstWeek(int Year)
{
    const QDate fourth(Year, 1, 4);
    return fourth.addDays(1 - fourth.dayOfWeek());
}

} // namespace

namespace DateText {

bool IsValidDateTime(double Serial)
{
    return DateTimeSerial::IsValidSerial(Serial);
}

QString IsoDate(double Serial)
{
    const QDate date = DateOf(Serial);
    return date.isValid() ? QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day()) : QString();
}

double ReadIsoDate(const QString &Token)
{
    int year = 0;
    int month = 0;
    int day = 0;
    const bool read = TryStrToInt(Token.mid(0, 4), year) && TryStrToInt(Token.mid(5, 2), month)
                      && TryStrToInt(Token.mid(8, 2), day);
    if (!read || year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        throw EConvertError(
            QStringLiteral("'%1' is not a valid ISO date (should be in the format yyyy-mm-dd)").arg(Token));
    return DateTimeSerial::FromDate(QDate(year, month, day));
}

QString CellDate(double Serial)
{
    const QDate date = DateOf(Serial);
    return date.isValid() ? QString::asprintf("%02d%02d%04d", date.month(), date.day(), date.year()) : QString();
}

QString ShortDate(double Serial, const FormatSettings &fs)
{
    const QDate date = DateOf(Serial);
    return date.isValid() ? FormatDateTimeText(fs.ShortDateFormat, date, QTime(0, 0), fs) : QString();
}

QString DisplayDate(double Serial, const FormatSettings &fs)
{
    const QDate date = DateOf(Serial);
    return date.isValid() ? FormatDateTimeText(DateFormatWithoutMonthNames(fs.ShortDateFormat), date, QTime(0, 0), fs)
                          : QString();
}

QDate CalendarCaseDate(const TVexVariable &Source, std::int32_t I, const QDate &Today)
{
    const std::int32_t n = Source.GetAsInteger(I);
    switch (Source.GetVarType()) {
    case vtDayOfWeek:
        return Today.addDays(1 - Today.dayOfWeek()).addDays(n - 1);
    case vtMonthOfYear:
        return QDate(Today.year(), n, 1);
    case vtWeekOfYear:
        return MondayOfFirstWeek(Today.year()).addDays(7 * qint64(n - 1));
    case vtDayOfYear:
        return QDate(Today.year(), 1, 1).addDays(n - 1);
    default:
        return QDate();
    }
}

double NumberToDate(double Value)
{
    if (!IsValidDateTime(Value))
        return MissingValue;
    if (Value >= FirstYearNumber && Value <= LastYearNumber && Value == std::trunc(Value))
        return DateTimeSerial::FromDate(QDate(int(Value), 1, 1));
    return Value;
}

QString FilterDate(double Serial, const FormatSettings &fs)
{
    if (!IsValidDateTime(Serial))
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time")
                                .arg(FormatGeneral(Serial, FormatSettings::Invariant())));
    return ShortDate(Serial, fs);
}

} // namespace DateText

TVexDate::TVexDate(TVexVariableOwner *Owner, const QString &Name, std::int32_t Capacity,
                   const TVariableServices *Services)
    : TVexFloat(vtDate, Owner, Name, Capacity, Services)
{
}

double TVexDate::GetAsDateTime(std::int32_t I) const
{
    return GetRawValue(I);
}

void TVexDate::SetAsDateTime(std::int32_t I, double Value)
{
    SetRawValue(I, Value);
}

QString TVexDate::GetFileText(std::int32_t I) const
{
    return DateCaseText::FileText(*this, I);
}

void TVexDate::SetFileText(std::int32_t I, const QString &Token)
{
    DateCaseText::SetFileText(*this, I, Token);
}

QString TVexDate::GetAsString(std::int32_t I) const
{
    return DateCaseText::AsString(*this, I);
}

void TVexDate::SetAsString(std::int32_t I, const QString &Text)
{
    DateCaseText::SetAsString(*this, I, Text);
}

QString TVexDate::GetCellText(std::int32_t I) const
{
    return DateCaseText::CellText(*this, I);
}

QString TVexDate::GetDisplayText(std::int32_t I) const
{
    return DateCaseText::DisplayText(*this, I);
}

QString TVexDate::GetFilterValueText() const
{
    return DateText::FilterDate(GetFilterValueRaw(), Formats());
}

void TVexDate::Assign(const TVexVariable &Source)
{
    m_valuesAssigned = true;
    const auto *numeric = dynamic_cast<const TVexFloat *>(&Source);
    const QDate today = DateTimeSerial::ToDate(Services().clock().Today());
    // Stores a calendar date, or missing when the source's number names none.
    auto storeDate = [this](std::int32_t i, const QDate &date) {
        if (!date.isValid()) {
            SetMissing(i);
            return false;
        }
        SetRawValue(i, DateTimeSerial::FromDate(date));
        return true;
    };
    int failures = 0;
    switch (Source.GetVarType()) {
    case vtDayOfWeek:
    case vtMonthOfYear:
    case vtWeekOfYear:
    case vtDayOfYear:
        failures = ConvertCases(Source, [&](std::int32_t i) {
            return storeDate(i, DateText::CalendarCaseDate(Source, i, today));
        });
        break;
    default:
        if (numeric && (Source.GetVarType() == vtDate || Source.GetVarType() == vtLunar)) {
            CopyValues(*numeric);
        } else if (numeric) {
            failures = ConvertCases(Source, [&](std::int32_t i) {
                const double serial = DateText::NumberToDate(Source.GetAsFloat(i));
                // Exact comparison with the marker for a number that names no date.
                if (serial == MissingValue) {
                    SetMissing(i);
                    return false;
                }
                SetRawValue(i, serial);
                return true;
            });
        } else {
            failures = ConvertCases(Source, [&](std::int32_t i) {
                const double serial = StrToDateOrMissing(Source.GetAsString(i), Formats(), today.year());
                // Exact comparison with the marker the reader gives for an unreadable text.
                if (serial == MissingValue) {
                    SetMissing(i);
                    return false;
                }
                SetRawValue(i, serial);
                return true;
            });
        }
        break;
    }
    if (failures > 0)
        WarnConversion(ConversionWarnings::Dates, Source);
    TVexFloat::Assign(Source);
}
