#include "values/TypedTimeDate.h"

#include "values/DateTimeSerial.h"
#include "base/MissingMarkers.h"
#include "values/NumberText.h"

#include <QDate>
#include <QStringList>
#include <QTime>

#include <optional>

namespace {

bool IsTimeSeparator(QChar c, const FormatSettings &fs)
{
    return c == fs.TimeSeparator || c == QLatin1Char(':') || c == QLatin1Char('.');
}

bool IsAllDigits(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Removes a leading or trailing designator (case ignored); true when found.
bool TakeDesignator(QString &text, const QString &designator)
{
    if (designator.isEmpty())
        return false;
    if (text.endsWith(designator, Qt::CaseInsensitive)) {
        text.chop(designator.size());
        text = text.trimmed();
        return true;
    }
    if (text.startsWith(designator, Qt::CaseInsensitive)) {
        text.remove(0, designator.size());
        text = text.trimmed();
        return true;
    }
    return false;
}

// Month 1..12 of a name or the beginning of one (short names first, then long),
// case ignored.
int MonthOfName(const QString &token, const FormatSettings &fs)
{
    const QString up = token.toUpper();
    for (const auto *names : {&fs.ShortMonthNames, &fs.LongMonthNames}) {
        for (size_t m = 0; m < names->size(); ++m) {
            const QString &name = (*names)[m];
            if (!name.isEmpty() && up.size() <= name.size() && name.left(up.size()).toUpper() == up)
                return static_cast<int>(m) + 1;
        }
    }
    return 0;
}

bool IsDayName(const QString &token, const FormatSettings &fs)
{
    const QString up = token.toUpper();
    for (const auto *names : {&fs.ShortDayNames, &fs.LongDayNames}) {
        for (const QString &name : *names) {
            if (!name.isEmpty() && up.size() <= name.size() && name.left(up.size()).toUpper() == up)
                return true;
        }
    }
    return false;
}

} // namespace

int PlaceTwoDigitYear(int year, int referenceYear)
{
    // Within the hundred years starting fifty years before the reference year.
    const int base = referenceYear - 50;
    year += base / 100 * 100;
    if (year < base)
        year += 100;
    return year;
}

double LooseStrToTime(const QString &text, const FormatSettings &fs)
{
    QString s = text.trimmed();
    const bool pm = TakeDesignator(s, fs.TimePMString);
    const bool am = !pm && TakeDesignator(s, fs.TimeAMString);
    if (!s.isEmpty() && IsTimeSeparator(s.back(), fs))
        s.chop(1);
    if (s.isEmpty())
        return 0;
    QStringList parts;
    QString current;
    for (const QChar c : s) {
        if (IsTimeSeparator(c, fs)) {
            parts << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    parts << current.trimmed();
    if (parts.size() > 3)
        return 0;
    int values[3] = {0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!IsAllDigits(parts[i]) || parts[i].size() > 4)
            return 0;
        values[i] = parts[i].toInt();
    }
    int hour = values[0];
    if (am || pm) {
        if (hour > 12)
            return 0;
        if (hour == 12)
            hour = 0;
        if (pm)
            hour += 12;
    }
    if (hour >= 24 || values[1] >= 60 || values[2] >= 60)
        return 0;
    return DateTimeSerial::FromTime(QTime(hour, values[1], values[2]));
}

double LooseStrToDate(const QString &text, const FormatSettings &fs, int referenceYear)
{
    QStringList tokens;
    QString current;
    const auto isSeparator = [&fs](QChar c) {
        return c.isSpace() || c == QLatin1Char('-') || c == QLatin1Char('/') || c == QLatin1Char('\\')
               || c == QLatin1Char(',') || c == fs.DateSeparator;
    };
    for (const QChar c : text) {
        if (isSeparator(c)) {
            if (!current.isEmpty())
                tokens << current;
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        tokens << current;

    int nameMonth = 0;
    QStringList numbers;
    for (const QString &t : tokens) {
        if (IsAllDigits(t)) {
            numbers << t;
        } else if (const int m = MonthOfName(t, fs); m != 0 && nameMonth == 0) {
            nameMonth = m;
        } else if (!IsDayName(t, fs)) {
            return 0;
        }
    }

    std::optional<int> day, month, year;
    int yearDigits = 4;
    const auto num = [&numbers](int i) { return numbers[i].toInt(); };
    if (nameMonth != 0) {
        month = nameMonth;
        if (numbers.size() == 1) {
            day = num(0);
        } else if (numbers.size() == 2) {
            // "2024 Mar 5" puts the year first; otherwise the day comes first.
            const bool yearFirst = numbers[0].size() > 2 || fs.DateOrder == TDateOrder::YMD;
            day = num(yearFirst ? 1 : 0);
            year = num(yearFirst ? 0 : 1);
            yearDigits = static_cast<int>(numbers[yearFirst ? 0 : 1].size());
        } else {
            return 0;
        }
    } else if (numbers.size() == 3) {
        TDateOrder order = fs.DateOrder;
        if (numbers[0].size() > 2)
            order = TDateOrder::YMD;
        int yi = 2, mi = 0, di = 1;
        if (order == TDateOrder::DMY) {
            di = 0;
            mi = 1;
        } else if (order == TDateOrder::YMD) {
            yi = 0;
            mi = 1;
            di = 2;
        }
        day = num(di);
        month = num(mi);
        year = num(yi);
        yearDigits = static_cast<int>(numbers[yi].size());
    } else if (numbers.size() == 2) {
        const bool dayFirst = fs.DateOrder == TDateOrder::DMY;
        day = num(dayFirst ? 0 : 1);
        month = num(dayFirst ? 1 : 0);
    } else {
        return 0;
    }
    for (const QString &n : numbers) {
        if (n.size() > 4)
            return 0;
    }
    int y = year.value_or(referenceYear);
    if (year && yearDigits <= 2)
        y = PlaceTwoDigitYear(y, referenceYear);
    const QDate date(y, *month, *day);
    // Serials name the years 1 to 9999 only.
    if (y < 1 || y > 9999 || !date.isValid())
        return 0;
    return DateTimeSerial::FromDate(date);
}

bool HasNonMidnightChars(const QString &text, const FormatSettings &fs)
{
    for (const QChar c : text) {
        const bool midnight = c == fs.TimeSeparator || c == QLatin1Char('0') || c == QLatin1Char('1')
                              || c == QLatin1Char('2') || c == QLatin1Char(' ')
                              || (!fs.TimeAMString.isEmpty() && fs.TimeAMString.contains(c, Qt::CaseInsensitive));
        if (!midnight)
            return true;
    }
    return false;
}

bool IsNotDayZeroText(const QString &text, const FormatSettings &fs)
{
    const QString &december = fs.ShortMonthNames[11];
    const bool hasMonth = text.contains(QLatin1String("12"))
                          || (!december.isEmpty() && text.contains(december, Qt::CaseInsensitive));
    return !(text.contains(QLatin1String("30")) && hasMonth && text.contains(QLatin1String("1899")));
}

double StrToTimeOrMissing(const QString &text, const FormatSettings &fs)
{
    // An empty entry would be padded to a spelling of midnight; it is no time.
    if (text.trimmed().isEmpty())
        return MissingValue;
    const QString ts(fs.TimeSeparator);
    QString s = text;
    if (!s.contains(fs.TimeSeparator)) {
        if (s.size() <= 2) {
            s += ts + QStringLiteral("00"); // an hour alone
        } else if (s.size() == 4) {
            s.insert(2, ts); // hhmm
        } else if (s.size() == 6) {
            s.insert(4, ts); // hhmmss
            s.insert(2, ts);
        }
    }
    const QString endOfDay = QStringLiteral("24") + ts + QStringLiteral("00");
    if (s.startsWith(endOfDay))
        s.replace(0, endOfDay.size(), QStringLiteral("00") + ts + QStringLiteral("00"));
    const double t = LooseStrToTime(s, fs);
    if (t == 0 && HasNonMidnightChars(s, fs)) // exact: 0 is the reader's failure value
        return MissingValue;
    return t;
}

double CellTextToTimeAngle(const QString &text, const FormatSettings &fs)
{
    const qsizetype sep = text.indexOf(fs.TimeSeparator);
    const QString hourText = sep < 0 ? text : text.left(sep);
    const QString rest = sep < 0 ? QString() : text.mid(sep + 1);
    int hour = 0, minute = 0, second = 0;
    if (!TryStrToInt(hourText, hour))
        return MissingValue;
    if (rest.size() >= 2 && !TryStrToInt(rest.left(2), minute))
        return MissingValue;
    if (rest.size() >= 5 && rest.at(2) == fs.TimeSeparator && !TryStrToInt(rest.mid(3, 2), second))
        return MissingValue;
    if (rest.contains(QLatin1Char('p')))
        hour += 12;
    if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60)
        return MissingValue;
    return DateTimeSerial::FromTime(QTime(hour, minute, second)) * 360;
}

double StrToDateOrMissing(const QString &text, const FormatSettings &fs, int referenceYear)
{
    const double d = LooseStrToDate(text, fs, referenceYear);
    if (d == 0 && IsNotDayZeroText(text, fs)) // exact: 0 is the reader's failure value
        return MissingValue;
    return d;
}

double StrToDateOrMissing(const QString &text, const FormatSettings &fs)
{
    return StrToDateOrMissing(text, fs, QDate::currentDate().year());
}
