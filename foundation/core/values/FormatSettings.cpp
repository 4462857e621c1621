/*
 * Builds the settings from a Qt locale and derives separators, field order and designator use by
 * scanning its format strings. FromLocale widens the year fields first, then reads the date
 * separator and order from the widened short format. The system settings sit in a single static
 * object, filled on first use and overwritten by ReloadSystem.
 */
#include "values/FormatSettings.h"

#include <mutex>

namespace {

std::mutex &SystemMutex()
{
    static std::mutex m;
    return m;
}

FormatSettings &SystemSlot()
{
    // Built on the first call, so a static object elsewhere that asks for the settings during
    // start-up does not meet an unconstructed one.
    static FormatSettings settings = FormatSettings::FromLocale(QLocale::system());
    return settings;
}

} // namespace

bool FormatSettings::UsesAmPm() const
{
    return FormatShowsDesignator(LongTimeFormat);
}

bool FormatSettings::FormatShowsDesignator(const QString &format)
{
    // Quotes are tracked so that a quoted word such as 'at' does not switch the hours to a 12-hour
    // clock.
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('a') || c == QLatin1Char('A')))
            return true;
    }
    return false;
}

QChar FormatSettings::DateSeparatorOf(const QString &format, const QChar fallback)
{
    for (const QChar c : format) {
        // Blanks are passed over: "d. M. yyyy" gives '.', while "d MMMM yyyy" has no candidate and
        // yields the fallback.
        if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace())
            return c;
    }
    return fallback;
}

QChar FormatSettings::TimeSeparatorOf(const QString &format)
{
    // Between the hour and the minutes: the first non-letter after an 'h' or 'H'.
    bool seenHour = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('h') || c == QLatin1Char('H'))
            seenHour = true;
        else if (seenHour && !c.isLetter())
            return c;
    }
    return QLatin1Char(':');
}

QString FormatSettings::WithFourDigitYears(const QString &format)
{
    QString out;
    // The two spare characters cover one "yy" growing to "yyyy".
    out.reserve(format.size() + 2);
    bool quoted = false;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            out += c;
            ++i;
            continue;
        }
        // The whole run is measured before deciding, so "M/d/yy" becomes "M/d/yyyy" but an
        // existing "yyyy" is not widened again.
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        // A single "y" is no field; "yy" and "yyy" stand for the two-digit year.
        if (!quoted && c == QLatin1Char('y') && run >= 2 && run < 4)
            out += QStringLiteral("yyyy");
        else
            out += format.mid(i, run);
        i += run;
    }
    return out;
}

TDateOrder FormatSettings::DateOrderOf(const QString &shortDateFormat)
{
    // Meant for formats without a weekday: "dddd, MMMM d, yyyy" would stop at the weekday's d and
    // give DMY.
    for (const QChar c : shortDateFormat) {
        if (c == QLatin1Char('d'))
            return TDateOrder::DMY;
        if (c == QLatin1Char('M'))
            return TDateOrder::MDY;
        if (c == QLatin1Char('y'))
            return TDateOrder::YMD;
    }
    return TDateOrder::MDY;
}

FormatSettings FormatSettings::FromLocale(const QLocale &locale)
{
    FormatSettings f;
    // Only the first character of the locale's separator is kept, and a locale without a group
    // separator gets a null QChar.
    f.DecimalSeparator = locale.decimalPoint().isEmpty() ? QLatin1Char('.') : locale.decimalPoint().at(0);
    f.ThousandSeparator = locale.groupSeparator().isEmpty() ? QChar() : locale.groupSeparator().at(0);
    f.ShortDateFormat = WithFourDigitYears(locale.dateFormat(QLocale::ShortFormat));
    f.LongDateFormat = WithFourDigitYears(locale.dateFormat(QLocale::LongFormat));
    f.DateSeparator = DateSeparatorOf(f.ShortDateFormat);
    f.DateOrder = DateOrderOf(f.ShortDateFormat);
    f.ShortTimeFormat = locale.timeFormat(QLocale::ShortFormat);
    f.LongTimeFormat = locale.timeFormat(QLocale::LongFormat);
    // The long format of Qt carries the time zone ("t"); the system's long time
    // is the clock time only.
    f.LongTimeFormat.remove(QLatin1Char('t'));
    // Dropping the zone letters leaves the blank before them: "h:mm:ss AP t" would otherwise end
    // in a space.
    f.LongTimeFormat = f.LongTimeFormat.trimmed();
    f.TimeSeparator = TimeSeparatorOf(f.ShortTimeFormat);
    f.TimeAMString = locale.amText();
    f.TimePMString = locale.pmText();
    for (int d = 0; d < 7; ++d) {
        // Qt numbers days from Monday = 1 to Sunday = 7.
        const int qtDay = d == 0 ? 7 : d;
        // Slot 0 thus holds Qt's day 7, Sunday, as ShortDayName(1) and LongDayName(1) expect.
        f.ShortDayNames[static_cast<size_t>(d)] = locale.dayName(qtDay, QLocale::ShortFormat);
        f.LongDayNames[static_cast<size_t>(d)] = locale.dayName(qtDay, QLocale::LongFormat);
    }
    for (int m = 0; m < 12; ++m) {
        f.ShortMonthNames[static_cast<size_t>(m)] = locale.monthName(m + 1, QLocale::ShortFormat);
        f.LongMonthNames[static_cast<size_t>(m)] = locale.monthName(m + 1, QLocale::LongFormat);
    }
    return f;
}

const FormatSettings &FormatSettings::System()
{
    std::lock_guard lock(SystemMutex());
    return SystemSlot();
}

void FormatSettings::ReloadSystem()
{
    // std::mutex is not recursive and FromLocale runs with it held, so FromLocale must not call
    // System() or ReloadSystem().
    std::lock_guard lock(SystemMutex());
    SystemSlot() = FromLocale(QLocale::system());
}

FormatSettings FormatSettings::Invariant()
{
    // Only the day and month names survive from the C locale; the other fields are set below, so
    // they do not depend on Qt's formats for it.
    FormatSettings f = FromLocale(QLocale::c());
    f.DecimalSeparator = QLatin1Char('.');
    f.ThousandSeparator = QLatin1Char(',');
    f.DateSeparator = QLatin1Char('/');
    f.DateOrder = TDateOrder::MDY;
    f.ShortDateFormat = QStringLiteral("M/d/yyyy");
    f.LongDateFormat = QStringLiteral("dddd, MMMM d, yyyy");
    f.TimeSeparator = QLatin1Char(':');
    f.ShortTimeFormat = QStringLiteral("hh:mm");
    // Without a designator letter UsesAmPm() is false here, although the AM and PM strings are
    // filled.
    f.LongTimeFormat = QStringLiteral("hh:mm:ss");
    f.TimeAMString = QStringLiteral("AM");
    f.TimePMString = QStringLiteral("PM");
    return f;
}
