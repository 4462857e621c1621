/*
 * Converts cell texts between the shown form, the program's value form and the form a cell stores.
 * FromDisplay and FromValue lead into the stored form; ToDisplay and ToValueText lead out of it.
 * The stored form equals the value form except for drop-downs, which store the item text while the
 * value form is its index. Readers and writers of one kind meet in the same small helpers, so a
 * value has one spelling whichever way it came in. Range is a separate question, answered by
 * IsInRange on the stored text.
 */
#include "grid/SheetValues.h"

#include "values/DateTimeSerial.h"
#include "values/DateTimeText.h"
#include "base/MissingMarkers.h"
#include "values/NumberText.h"
#include "values/TypedTimeDate.h"

#include <QLocale>

namespace SheetValues {

namespace {

bool IsAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// An empty text counts as no digits. The date and time readers rely on this check because toInt
// alone would also take signs and spaces.
bool AllDigits(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (!IsAsciiDigit(c))
            return false;
    return true;
}

// Position of the first item equal to the text, ignoring case, or -1. Where items differ only in
// case, the first one wins.
int ComboIndex(const TCellType &type, const QString &text)
{
    for (int i = 0; i < type.Items.size(); ++i)
        if (type.Items.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The locale-free notation of value texts: "." as decimal sign.
const FormatSettings &ValueSettings()
{
    // Built once, on first use, and shared by reference; whoever needs other settings changes a
    // copy.
    static const FormatSettings settings = FormatSettings::Invariant();
    return settings;
}

std::optional<double> ReadNumber(const QString &text, const FormatSettings &fs)
{
    double v = 0;
    if (!TryStrToFloat(text.trimmed(), v, fs))
        return std::nullopt;
    return v;
}

// Counts and integers: a sign and decimal digits, nothing else.
std::optional<int> ReadWhole(const QString &text)
{
    // Reading into an int bounds Count and Integer cells to the int range. The sign is not judged
    // here: "-5" in a Count cell is turned down by IsInRange, through Min = 0.
    int v = 0;
    if (!TryStrToInt(text.trimmed(), v))
        return std::nullopt;
    return v;
}

// Shortest text that reads back as the same double, with ".".
QString NumberValueText(double value)
{
    // -0.0 compares equal to 0.0, so both are stored as "0" and no "-0" reaches a cell.
    if (value == 0.0) // also -0.0
        return QStringLiteral("0");
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString ShowNumber(double value, int decimals, QChar decimalSeparator)
{
    // Painting shows many cells: one copy of the settings per thread, of which
    // only the decimal sign changes.
    thread_local FormatSettings fs = ValueSettings();
    // Set on every call, since the copy still holds the sign of the sheet painted before on this
    // thread.
    fs.DecimalSeparator = decimalSeparator;
    return FormatFixed(value, decimals, fs);
}

// The kernel's reader reports failure through a marker value, which must be tested before the
// serial is turned into a date.
std::optional<QDate> ReadShownDate(const QString &text, const FormatSettings &fs, int referenceYear)
{
    const double serial = StrToDateOrMissing(text.trimmed(), fs, referenceYear);
    if (serial == MissingValue) // exact: the reader's marker
        return std::nullopt;
    const QDate d = DateTimeSerial::ToDate(serial);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<QTime> ReadShownTime(const QString &text, const FormatSettings &fs)
{
    const double fraction = StrToTimeOrMissing(text.trimmed(), fs);
    if (fraction == MissingValue) // exact: the reader's marker
        return std::nullopt;
    const QTime t = DateTimeSerial::ToTime(fraction);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

} // namespace

// Starts from the invariant settings, so whatever is not overwritten below, such as month names,
// stays independent of the system.
FormatSettings SettingsOf(const TSheetFormat &format)
{
    FormatSettings fs = ValueSettings();
    fs.DecimalSeparator = format.DecimalSeparator;
    fs.ThousandSeparator = QChar();
    // Must come before the next two lines, which derive separator and order from the widened
    // format. Widening is repeated here because a TSheetFormat can be filled without FromSettings.
    fs.ShortDateFormat = FormatSettings::WithFourDigitYears(format.ShortDateFormat);
    fs.DateSeparator = FormatSettings::DateSeparatorOf(fs.ShortDateFormat);
    fs.DateOrder = FormatSettings::DateOrderOf(fs.ShortDateFormat);
    fs.LongTimeFormat = format.LongTimeFormat;
    fs.ShortTimeFormat = format.ShortTimeFormat;
    // The long format supplies the one time separator, which is also in force when the short
    // format is used.
    fs.TimeSeparator = FormatSettings::TimeSeparatorOf(format.LongTimeFormat);
    fs.TimeAMString = format.AmString;
    fs.TimePMString = format.PmString;
    return fs;
}

std::optional<QDate> ReadDateValue(const QString &value)
{
    const QString s = value.trimmed();
    if (s.size() != 8 || !AllDigits(s))
        return std::nullopt;
    // The order is month, day, year: "12312024" is 31 December 2024. QDate then refuses impossible
    // days such as "02302024".
    const QDate d(s.mid(4, 4).toInt(), s.mid(0, 2).toInt(), s.mid(2, 2).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// Inverse of ReadDateValue for a valid date; zero padding keeps the fixed positions, so 5 March
// 2024 gives "03052024".
QString DateValueText(const QDate &date)
{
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
    // Four digits mean hours and minutes with zero seconds: "0930" is 09:30:00.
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

// Takes the stored form, so a drop-down's text is returned as it is. A value its kind cannot read
// is shown as empty.
QString ToDisplay(const TCellType &type, const TSheetFormat &format, const QString &value)
{
    if (value.isEmpty())
        return QString();
    switch (type.Kind) {
    case TCellKind::Text:
    case TCellKind::ComboBox:
        return value;
    case TCellKind::Number: {
        const auto v = ReadNumber(value, ValueSettings());
        return v ? ShowNumber(*v, type.Decimals, format.DecimalSeparator) : QString();
    }
    case TCellKind::Count:
    case TCellKind::Integer: {
        const auto v = ReadWhole(value);
        return v ? QString::number(*v) : QString();
    }
    case TCellKind::Date: {
        const auto d = ReadDateValue(value);
        if (!d)
            return QString();
        const FormatSettings fs = SettingsOf(format);
        // The formatter takes a date and a time together; midnight here, and the epoch day for
        // time cells, only fill the other half.
        return FormatDateTimeText(fs.ShortDateFormat, *d, QTime(0, 0), fs);
    }
    case TCellKind::Time: {
        const auto t = ReadTimeValue(value);
        if (!t)
            return QString();
        const FormatSettings fs = SettingsOf(format);
        return FormatDateTimeText(type.ShowSeconds ? fs.LongTimeFormat : fs.ShortTimeFormat,
                                  DateTimeSerial::Epoch(), *t, fs);
    }
    }
    return QString();
}

// Goes through FromDisplay, so the calendar opens on the same day that committing the text would
// store.
std::optional<QDate> DateOfDisplay(const TSheetFormat &format, const QString &text, int referenceYear)
{
    const std::optional<QString> value = FromDisplay(TCellType::Date(), format, text, referenceYear);
    if (!value || value->isEmpty())
        return std::nullopt;
    return ReadDateValue(*value);
}

QString DisplayOfDate(const TSheetFormat &format, const QDate &date)
{
    return date.isValid() ? ToDisplay(TCellType::Date(), format, DateValueText(date)) : QString();
}

std::optional<QString> FromDisplay(const TCellType &type, const TSheetFormat &format, const QString &text)
{
    // The year is taken from the clock on each call; the overload below gives results that do not
    // depend on today.
    return FromDisplay(type, format, text, QDate::currentDate().year());
}

std::optional<QString> FromDisplay(const TCellType &type, const TSheetFormat &format, const QString &text,
                                   int referenceYear)
{
    // Blank input clears a cell: the result holds an empty string, unlike nullopt, which means
    // unreadable. Text cells keep their spaces, up to MaxLength.
    if (text.trimmed().isEmpty())
        return type.Kind == TCellKind::Text ? std::optional<QString>(text.left(type.MaxLength)) : QString();
    switch (type.Kind) {
    case TCellKind::Text:
        return text.left(type.MaxLength);
    case TCellKind::Number: {
        const auto v = ReadNumber(text, SettingsOf(format));
        if (!v)
            return std::nullopt;
        return NumberValueText(*v);
    }
    case TCellKind::Count:
    case TCellKind::Integer: {
        const auto v = ReadWhole(text);
        if (!v)
            return std::nullopt;
        return QString::number(*v);
    }
    case TCellKind::Date: {
        // The sheet's own date format has the first say; "MMDDYYYY" is tried only when that
        // reading fails.
        if (const auto d = ReadShownDate(text, SettingsOf(format), referenceYear))
            return DateValueText(*d);
        if (const auto d = ReadDateValue(text))
            return DateValueText(*d);
        return std::nullopt;
    }
    case TCellKind::Time: {
        // The kernel's reader takes the value form "hhmmss" too.
        if (const auto t = ReadShownTime(text, SettingsOf(format)))
            return TimeValueText(*t);
        return std::nullopt;
    }
    case TCellKind::ComboBox: {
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
    if (value.trimmed().isEmpty())
        return type.Kind == TCellKind::Text ? std::optional<QString>(value.left(type.MaxLength)) : QString();
    switch (type.Kind) {
    case TCellKind::Text:
        return value.left(type.MaxLength);
    case TCellKind::Number: {
        const auto v = ReadNumber(value, ValueSettings());
        if (!v)
            return std::nullopt;
        return NumberValueText(*v);
    }
    case TCellKind::Count:
    case TCellKind::Integer: {
        const auto v = ReadWhole(value);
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
        const auto i = ReadWhole(value);
        // The index is replaced by the item text: with items Red and Green, "1" stores "Green".
        // With "7" an editable cell keeps "7" as free text and a fixed list refuses it.
        if (i && *i >= 0 && *i < type.Items.size())
            return type.Items.at(*i);
        if (type.Editable)
            return value;
        return std::nullopt;
    }
    }
    return std::nullopt;
}

// Expects the stored form, so a drop-down is checked by item text and not by index. An empty cell
// passes for every kind.
bool IsInRange(const TCellType &type, const QString &value)
{
    if (value.isEmpty())
        return true;
    switch (type.Kind) {
    case TCellKind::Number:
    case TCellKind::Count:
    case TCellKind::Integer: {
        const auto v = ReadNumber(value, ValueSettings());
        if (!v)
            return false;
        if (type.Min > type.Max) // no range given
            return true;
        // Both ends are included, so equal bounds admit exactly one value.
        return *v >= type.Min && *v <= type.Max;
    }
    case TCellKind::ComboBox:
        return type.Editable || ComboIndex(type, value) >= 0;
    default:
        return true;
    }
}

// Undoes FromValue's index lookup: "Green" in the list Red, Green gives "1". Free text of an
// editable drop-down comes back unchanged, and a text no longer in a fixed list gives an empty
// result.
QString ToValueText(const TCellType &type, const QString &value)
{
    if (value.isEmpty())
        return QString();
    switch (type.Kind) {
    case TCellKind::ComboBox: {
        const int i = ComboIndex(type, value);
        if (i >= 0)
            return QString::number(i);
        return type.Editable ? value : QString();
    }
    case TCellKind::Number: {
        const auto v = ReadNumber(value, ValueSettings());
        return v ? NumberValueText(*v) : QString();
    }
    case TCellKind::Count:
    case TCellKind::Integer: {
        const auto v = ReadWhole(value);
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
    // Each TCellKind returns inside the switch, so this serves only a Kind outside the
    // enumeration.
    return value;
}

} // namespace SheetValues
