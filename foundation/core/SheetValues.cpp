/*
 * Converts cell values between the fixed stored text, the text shown in the sheet's format and the
 * forms accepted as input. The stored text is the hub: FromDisplay and FromValue parse their input
 * and write it out in one normal form, and ToDisplay and ToValueText start from that form. These
 * four switch on the cell kind and leave the parsing to the readers for numbers, integers, dates
 * and times. An empty optional means the text was refused, whereas an optional holding an empty
 * string is an accepted blank. No state is kept between calls.
 */
#include "SheetValues.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace SheetValues {

namespace {

// Narrower than QChar::isDigit, which also accepts the digits of other scripts.
bool IsAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool AllDigits(const QString &s)
{
    // An empty string fails, so a lone sign or an empty time field is not taken for a number.
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (!IsAsciiDigit(c))
            return false;
    return true;
}

// The first character of a time format that is not a field letter: its separator.
QChar TimeSeparatorOf(const QString &format)
{
    // Spaces and quote marks are passed over as well: "h.mm.ss" gives a point, and a pattern
    // without any separator gives the colon below.
    for (const QChar c : format)
        if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\''))
            return c;
    return QLatin1Char(':');
}

bool FormatUsesAmPm(const QString &format)
{
    return format.contains(QLatin1String("AP"), Qt::CaseInsensitive);
}

int ComboIndex(const TCellType &type, const QString &text)
{
    // The first match wins, so of two items that differ only in case the second cannot be found by
    // its text.
    for (int i = 0; i < type.Items.size(); ++i)
        if (type.Items.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

std::optional<double> ReadNumber(const QString &text, QChar decimalSeparator)
{
    const QString s = text.trimmed();
    QString c;
    c.reserve(s.size());
    int i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        c += s[i++];
    int mantissaDigits = 0;
    bool seenPoint = false;
    for (; i < s.size(); ++i) {
        const QChar ch = s[i];
        if (IsAsciiDigit(ch)) {
            c += ch;
            ++mantissaDigits;
        } else if (!seenPoint && (ch == decimalSeparator || ch == QLatin1Char('.'))) {
            c += QLatin1Char('.');
            seenPoint = true;
        } else {
            // A second decimal sign also ends the mantissa. "1.234,5" stops at the comma and is
            // refused below as having text left over, so grouped numbers are not misread.
            break;
        }
    }
    // Refuses a lone sign or a lone decimal point.
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        c += QLatin1Char('e');
        ++i;
        if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
            c += s[i++];
        int expDigits = 0;
        for (; i < s.size() && IsAsciiDigit(s[i]); ++i, ++expDigits)
            c += s[i];
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != s.size())
        return std::nullopt;
    bool ok = false;
    const double v = c.toDouble(&ok);
    // Catches numbers too large for a double, such as "1e999".
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString NumberValueText(double value)
{
    // Negative zero compares equal to 0.0, so it is stored as "0" and not "-0".
    if (value == 0.0) // also -0.0
        return QStringLiteral("0");
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString FormatNumber(double value, int decimals, QChar decimalSeparator)
{
    QString s = std::fabs(value) < 1e15 ? QString::number(value, 'f', decimals)
                                        : QString::number(value, 'E', decimals);
    // A negative value that rounds to zero shows as zero.
    if (s.startsWith(QLatin1Char('-'))) {
        // Looks at the rounded text, not the value: -0.004 with two decimals gives "-0.00", has no
        // digit other than 0, and loses its sign. The scan stops at E because exponent digits say
        // nothing about the mantissa.
        bool allZero = true;
        for (const QChar ch : s.mid(1))
            if (IsAsciiDigit(ch) && ch != QLatin1Char('0')) {
                allZero = false;
                break;
            } else if (ch == QLatin1Char('E')) {
                break;
            }
        if (allZero)
            s.remove(0, 1);
    }
    if (decimalSeparator != QLatin1Char('.'))
        s.replace(QLatin1Char('.'), decimalSeparator);
    return s;
}

std::optional<qint64> ReadInteger(const QString &text)
{
    const QString s = text.trimmed();
    const bool sign = s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'));
    // Only digits may follow the sign, so "1.0" and "1e3" are refused even though they are whole
    // numbers.
    if (!AllDigits(sign ? s.mid(1) : s))
        return std::nullopt;
    bool ok = false;
    const qint64 v = s.toLongLong(&ok);
    // The digits were fine but the number does not fit in 64 bits.
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<QDate> ReadDateValue(const QString &value)
{
    const QString s = value.trimmed();
    if (s.size() != 8 || !AllDigits(s))
        return std::nullopt;
    // Year, month and day are cut from their places in the text: "12312023" is 31 December 2023,
    // while "02302024" names 30 February and is refused.
    const QDate d(s.mid(4, 4).toInt(), s.mid(0, 2).toInt(), s.mid(2, 2).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString DateValueText(const QDate &date)
{
    // Padding with zeros keeps the fields at the fixed positions ReadDateValue cuts at; 5 March
    // 2024 becomes "03052024".
    return QStringLiteral("%1%2%3")
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

std::optional<QTime> ReadTimeValue(const QString &value)
{
    const QString s = value.trimmed();
    if ((s.size() != 6 && s.size() != 4) || !AllDigits(s))
        return std::nullopt;
    // The four-digit form has no seconds and gets 0, so "0930" is 09:30:00. "2400" is not a valid
    // time and gives nothing.
    const QTime t(s.mid(0, 2).toInt(), s.mid(2, 2).toInt(), s.size() == 6 ? s.mid(4, 2).toInt() : 0);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

QString TimeValueText(const QTime &time)
{
    return QStringLiteral("%1%2%3")
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'));
}

std::optional<QDate> ReadShortDate(const QString &text, const TSheetFormat &format)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    // Day and month with one or two digits.
    QString loose = format.ShortDateFormat;
    // A single letter accepts one or two digits, so "dd/MM/yyyy" becomes "d/M/yyyy" and reads both
    // 5/3/2024 and 05/03/2024.
    loose.replace(QLatin1String("dd"), QLatin1String("d"));
    loose.replace(QLatin1String("MM"), QLatin1String("M"));
    const QLocale c = QLocale::c();
    QDate d = c.toDate(s, loose);
    if (d.isValid())
        return d;
    // The two-digit year is tried only after the four-digit pattern has failed.
    if (loose.contains(QLatin1String("yyyy"))) {
        QString shortYear = loose;
        shortYear.replace(QLatin1String("yyyy"), QLatin1String("yy"));
        d = c.toDate(s, shortYear);
        // A typed 24 arrives as 1924 and moves to 2024, while 75 stays 1975.
        if (d.isValid()) {
            // Qt reads "yy" as 1900 + yy; two-digit years mean 1950..2049.
            if (d.year() < 1950)
                d = d.addYears(100);
            return d;
        }
    }
    return std::nullopt;
}

std::optional<QTime> ReadTime(const QString &text, const TSheetFormat &format)
{
    QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    // Designator at the end.
    int pm = -1;
    // Cuts a designator and the blanks before it off the end and tells whether it found one. An
    // empty designator has to be ruled out, since every string ends with the empty string. If none
    // is found, pm stays -1 and the hour is read on the 24-hour clock.
    auto stripSuffix = [&s](const QString &suffix) {
        if (!suffix.isEmpty() && s.endsWith(suffix, Qt::CaseInsensitive)) {
            s.chop(suffix.size());
            s = s.trimmed();
            return true;
        }
        return false;
    };
    if (stripSuffix(format.PmString) || stripSuffix(QStringLiteral("PM")))
        pm = 1;
    else if (stripSuffix(format.AmString) || stripSuffix(QStringLiteral("AM")))
        pm = 0;
    const QChar sep = TimeSeparatorOf(format.LongTimeFormat);
    QString normal = s;
    // After this a time may be typed with the format's separator or with a colon.
    if (sep != QLatin1Char(':'))
        normal.replace(sep, QLatin1Char(':'));
    const QStringList parts = normal.split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    int fields[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        const QString p = parts.at(i).trimmed();
        // Fields may have one or two digits, so "9:5" reads as 09:05.
        if (!AllDigits(p) || p.size() > 2)
            return std::nullopt;
        fields[i] = p.toInt();
    }
    int h = fields[0];
    if (pm >= 0) {
        if (h < 1 || h > 12)
            return std::nullopt;
        // The remainder turns 12 into 0 before the afternoon's 12 is added: 12 AM gives 0, 12 PM
        // gives 12 and 3 PM gives 15.
        h = (h % 12) + (pm == 1 ? 12 : 0);
    }
    const QTime t(h, fields[1], fields[2]);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

QString FormatTime(const QTime &time, const TSheetFormat &format, bool withSeconds)
{
    const QString &pattern = withSeconds ? format.LongTimeFormat : format.ShortTimeFormat;
    // The C locale writes fixed English designators, which the step below can find and replace
    // with the format's own.
    QString s = QLocale::c().toString(time, pattern);
    if (FormatUsesAmPm(pattern)) {
        const bool isPm = time.hour() >= 12;
        const QString cDesignator = isPm ? QStringLiteral("PM") : QStringLiteral("AM");
        const QString own = isPm ? format.PmString : format.AmString;
        // Searched without regard to case because the pattern may ask for a lower-case designator.
        const int at = s.lastIndexOf(cDesignator, -1, Qt::CaseInsensitive);
        if (at >= 0)
            s.replace(at, cDesignator.size(), own);
        // Removes the blank left at the end when the format's designator is empty.
        s = s.trimmed();
    }
    return s;
}

QString ToDisplay(const TCellType &type, const TSheetFormat &format, const QString &value)
{
    // An empty value means an empty cell for every kind. A stored text that its kind cannot read
    // is also shown as empty.
    if (value.isEmpty())
        return QString();
    switch (type.Kind) {
    case TCellKind::Text:
    case TCellKind::ComboBox:
        return value;
    case TCellKind::Number: {
        // Stored numbers use a point whatever the format says; the format's separator comes in
        // only on output. With two decimals and a comma, "1234.5" shows as "1234,50".
        const auto v = ReadNumber(value, QLatin1Char('.'));
        return v ? FormatNumber(*v, type.Decimals, format.DecimalSeparator) : QString();
    }
    case TCellKind::Count:
    case TCellKind::Integer: {
        const auto v = ReadInteger(value);
        return v ? QString::number(*v) : QString();
    }
    case TCellKind::Date: {
        const auto d = ReadDateValue(value);
        return d ? QLocale::c().toString(*d, format.ShortDateFormat) : QString();
    }
    case TCellKind::Time: {
        const auto t = ReadTimeValue(value);
        return t ? FormatTime(*t, format, type.ShowSeconds) : QString();
    }
    }
    return QString();
}

std::optional<QString> FromDisplay(const TCellType &type, const TSheetFormat &format, const QString &text)
{
    // Blank input is accepted, not refused: a text cell keeps its blanks up to MaxLength, and
    // other kinds get an empty value.
    if (text.trimmed().isEmpty())
        return type.Kind == TCellKind::Text ? std::optional<QString>(text.left(type.MaxLength)) : QString();
    switch (type.Kind) {
    case TCellKind::Text:
        return text.left(type.MaxLength);
    case TCellKind::Number: {
        const auto v = ReadNumber(text, format.DecimalSeparator);
        if (!v)
            return std::nullopt;
        // Writing the parsed number anew gives equal numbers the same stored text: "1,50" and
        // "1.5" both become "1.5" when the separator is a comma.
        return NumberValueText(*v);
    }
    case TCellKind::Count:
    case TCellKind::Integer: {
        const auto v = ReadInteger(text);
        if (!v)
            return std::nullopt;
        return QString::number(*v);
    }
    case TCellKind::Date: {
        // The sheet's own date format goes first, so it decides when a text would fit both forms.
        if (const auto d = ReadShortDate(text, format))
            return DateValueText(*d);
        if (const auto d = ReadDateValue(text))
            return DateValueText(*d);
        return std::nullopt;
    }
    case TCellKind::Time: {
        // ReadTime needs a separator between the fields, so plain digits such as "0930" are left
        // to ReadTimeValue.
        if (const auto t = ReadTime(text, format))
            return TimeValueText(*t);
        if (const auto t = ReadTimeValue(text))
            return TimeValueText(*t);
        return std::nullopt;
    }
    case TCellKind::ComboBox: {
        // On a match the item's own spelling is stored, not the case the user typed.
        const int i = ComboIndex(type, text);
        if (i >= 0)
            return type.Items.at(i);
        if (type.Editable)
            return text;
        return std::nullopt;
    }
    }
    return std::nullopt;
}

std::optional<QString> FromValue(const TCellType &type, const QString &value)
{
    // Blanks follow the same rule as in FromDisplay.
    if (value.trimmed().isEmpty())
        return type.Kind == TCellKind::Text ? std::optional<QString>(value.left(type.MaxLength)) : QString();
    switch (type.Kind) {
    case TCellKind::Text:
        return value.left(type.MaxLength);
    case TCellKind::Number: {
        const auto v = ReadNumber(value, QLatin1Char('.'));
        if (!v)
            return std::nullopt;
        return NumberValueText(*v);
    }
    case TCellKind::Count:
    case TCellKind::Integer: {
        const auto v = ReadInteger(value);
        if (!v)
            return std::nullopt;
        return QString::number(*v);
    }
    case TCellKind::Date: {
        const auto d = ReadDateValue(value);
        if (!d)
            return std::nullopt;
        return DateValueText(*d);
    }
    case TCellKind::Time: {
        const auto t = ReadTimeValue(value);
        if (!t)
            return std::nullopt;
        return TimeValueText(*t);
    }
    case TCellKind::ComboBox: {
        // Here a drop-down is set by its zero-based index: with the items Red and Green, "1"
        // stores "Green". Any other text, including an index outside the list, is stored as it
        // stands if the type is editable and refused otherwise.
        const auto i = ReadInteger(value);
        if (i && *i >= 0 && *i < type.Items.size())
            return type.Items.at(static_cast<int>(*i));
        if (type.Editable)
            return value;
        return std::nullopt;
    }
    }
    return std::nullopt;
}

bool IsInRange(const TCellType &type, const QString &value)
{
    // An empty cell passes, whatever the limits are.
    if (value.isEmpty())
        return true;
    switch (type.Kind) {
    case TCellKind::Number:
    case TCellKind::Count:
    case TCellKind::Integer: {
        // Integers and counts are compared as doubles too, so the three kinds share one check.
        // Both limits belong to the range.
        const auto v = ReadNumber(value, QLatin1Char('.'));
        if (!v)
            return false;
        if (type.Min > type.Max) // no range given
            return true;
        return *v >= type.Min && *v <= type.Max;
    }
    case TCellKind::ComboBox:
        return type.Editable || ComboIndex(type, value) >= 0;
    default:
        return true;
    }
}

QString ToValueText(const TCellType &type, const QString &value)
{
    if (value.isEmpty())
        return QString();
    switch (type.Kind) {
    case TCellKind::ComboBox: {
        // Reverses the index lookup in FromValue: a stored "Green" in the list Red, Green gives
        // "1". Text outside the list comes back unchanged for an editable type and empty
        // otherwise.
        const int i = ComboIndex(type, value);
        if (i >= 0)
            return QString::number(i);
        return type.Editable ? value : QString();
    }
    case TCellKind::Number: {
        const auto v = ReadNumber(value, QLatin1Char('.'));
        return v ? NumberValueText(*v) : QString();
    }
    case TCellKind::Count:
    case TCellKind::Integer: {
        const auto v = ReadInteger(value);
        return v ? QString::number(*v) : QString();
    }
    case TCellKind::Date: {
        const auto d = ReadDateValue(value);
        return d ? DateValueText(*d) : QString();
    }
    case TCellKind::Time: {
        const auto t = ReadTimeValue(value);
        return t ? TimeValueText(*t) : QString();
    }
    case TCellKind::Text:
        return value;
    }
    return value;
}

} // namespace SheetValues
