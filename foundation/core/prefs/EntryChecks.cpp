/*
 * Tests and tidies text typed into dialog boxes. The silent tests parse the text and answer only
 * true or false. The Check functions run such a test or parse and, on failure, go through Refuse,
 * which shows one standard message and returns false. The tidying functions turn shorthand, such
 * as a bare hour or a month number, into full text without validating it, so their result still
 * has to pass a test.
 */
#include "prefs/EntryChecks.h"

#include "cycles/CompassPoints.h"
#include "values/DateTimeSerial.h"
#include "interaction/MessageDialogs.h"
#include "base/MissingMarkers.h"
#include "values/NumberText.h"
#include "values/TypedTimeDate.h"

#include <QDate>

namespace {

bool ReadNumberInRange(const QString &text, const FormatSettings &fs, double low, double high)
{
    double value = 0;
    return TryStrToFloat(text, value, fs) && value >= low && value <= high;
}

bool ReadIntegerInRange(const QString &text, int low, int high)
{
    int value = 0;
    return TryStrToInt(text, value) && value >= low && value <= high;
}

// Whether Text (upper-cased by the locale) begins one of the names.
template <typename Names>
bool BeginsAName(const QString &text, const Names &names)
{
    const QString upper = text.toUpper();
    for (const QString &name : names) {
        // The name is cut to the typed length before comparing: "ja" matches "January", but
        // "januaryx" does not, because the whole name is then shorter than the text.
        if (name.left(upper.size()).toUpper() == upper)
            return true;
    }
    return false;
}

// The class library's strict date reading in the short date format: two or
// three whole numbers separated by the date separator, in the format's order
// (two numbers are month and day of thisYear), optionally followed by one more
// separator ("15.3." in a day.month locale); years of one or two digits fall
// within 50 years of thisYear.
bool TryReadShortDate(const QString &text, const FormatSettings &fs, int thisYear, QDate &date)
{
    QString s = text.trimmed();
    // Only one trailing separator is dropped. "15.3.." still has an empty third part after this
    // and is refused below.
    if (s.endsWith(fs.DateSeparator))
        s.chop(1);
    const QStringList parts = s.split(fs.DateSeparator);
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    int numbers[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        const QString part = parts[i].trimmed();
        // At most four digits keeps toInt far from overflow and the year at 9999 or below.
        if (part.isEmpty() || part.size() > 4)
            return false;
        // Only ASCII digits pass, so a sign, which toInt would accept, refuses the text here.
        for (QChar c : part) {
            if (c < u'0' || c > u'9')
                return false;
        }
        numbers[i] = part.toInt();
    }
    int y = thisYear, m = 0, d = 0;
    int yearPart = -1;
    if (parts.size() == 2) {
        // Only DMY puts the day first. MDY and YMD both read month then day once the year is left
        // out, so "3/15" is 15 March of thisYear.
        if (fs.DateOrder == TDateOrder::DMY) {
            d = numbers[0];
            m = numbers[1];
        } else {
            m = numbers[0];
            d = numbers[1];
        }
    } else {
        switch (fs.DateOrder) {
        case TDateOrder::MDY:
            m = numbers[0], d = numbers[1], y = numbers[2], yearPart = 2;
            break;
        case TDateOrder::DMY:
            d = numbers[0], m = numbers[1], y = numbers[2], yearPart = 2;
            break;
        case TDateOrder::YMD:
            y = numbers[0], m = numbers[1], d = numbers[2], yearPart = 0;
            break;
        }
        // The typed length decides, not the value: "24" is placed near thisYear, while "0024"
        // stays the year 24.
        if (parts[yearPart].trimmed().size() <= 2)
            y = PlaceTwoDigitYear(y, thisYear);
    }
    date = QDate(y, m, d);
    // QDate refuses days the month lacks, such as 30 February, and 29 February when the year,
    // typed or assumed, is not a leap year.
    return date.isValid() && y >= 1;
}

QString RemoveFirstFullStop(QString text)
{
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        text.remove(dot, 1);
    return text;
}

// Returns false in every case, so that a check can show the message and fail in a single return
// statement.
bool Refuse(const QString &label, const QString &text, const QString &kind, const QString &variableName)
{
    ShowErrorMessage(InvalidEntryMessage(label, text, kind, variableName));
    return false;
}

} // namespace

bool IsFloatText(const QString &Text, const FormatSettings &fs)
{
    double value = 0;
    return TryStrToFloat(Text, value, fs);
}

bool IsIntegerText(const QString &Text)
{
    int value = 0;
    return TryStrToInt(Text, value);
}

bool IsValidAngleText(const QString &Text, const FormatSettings &fs)
{
    return ReadNumberInRange(Text, fs, 0, 360);
}

bool IsValidAngle(double Value)
{
    // NaN fails the comparison and so is not a valid angle.
    return Value >= 0 && Value <= 360;
}

bool IsValidProportionText(const QString &Text, const FormatSettings &fs)
{
    return ReadNumberInRange(Text, fs, 0, 1);
}

bool IsValidPercentText(const QString &Text, const FormatSettings &fs)
{
    return ReadNumberInRange(Text, fs, 0, 100);
}

// The reader reports failure by returning the missing marker, not by a flag, so the marker is what
// has to be tested for.
bool IsValidTimeText(const QString &Text, const FormatSettings &fs)
{
    // Exact comparison with the marker, as every store compares it.
    return StrToTimeOrMissing(Text, fs) != MissingValue;
}

bool IsValidDateText(const QString &Text, const FormatSettings &fs, int ThisYear)
{
    QDate date;
    return TryReadShortDate(Text, fs, ThisYear, date) && DateTimeSerial::FromDate(date) != 0;
}

bool IsValidDateText(const QString &Text, const FormatSettings &fs)
{
    return IsValidDateText(Text, fs, QDate::currentDate().year());
}

bool IsValidDayNameText(const QString &Text, const FormatSettings &fs)
{
    // An empty text is the beginning of every name and would pass the match below.
    if (Text.isEmpty())
        return false;
    // Both lists are tried because a short name need not begin the long one, for example where a
    // locale ends it with a full stop.
    return BeginsAName(Text, fs.ShortDayNames) || BeginsAName(Text, fs.LongDayNames);
}

bool IsValidMonthNameText(const QString &Text, const FormatSettings &fs)
{
    if (Text.isEmpty())
        return false;
    return BeginsAName(Text, fs.ShortMonthNames) || BeginsAName(Text, fs.LongMonthNames);
}

bool IsValidDayOfYearText(const QString &Text)
{
    // No year is known here, so 366 passes although a common year ends at 365.
    return ReadIntegerInRange(Text, 1, 366);
}

bool IsValidWeekText(const QString &Text)
{
    return ReadIntegerInRange(Text, 1, 53);
}

bool IsValidCompassText(const QString &Text)
{
    return MatchCompassAbbrev(CurrentCompassAbbrevs(), Text) != 0;
}

QString GetLabelCaption(const QString &LabelText)
{
    QString caption = LabelText;
    // Both characters go wherever they stand, not only at the ends: "&From:" becomes "From".
    caption.remove(QLatin1Char('&'));
    caption.remove(QLatin1Char(':'));
    return caption;
}

QString InvalidEntryMessage(const QString &Label, const QString &Text, const QString &Kind,
                            const QString &VariableName)
{
    // One arg call with four arguments fills all places in a single pass. Chained calls would let
    // a "%1" typed by the user be replaced by a later argument.
    return QStringLiteral("Invalid data\r\n\r\nThe value in the '%1' box (currently '%2') must be a valid %3 "
                          "(variable '%4').")
        .arg(GetLabelCaption(Label), Text, Kind, VariableName);
}

// Use Value only after true is returned. What it holds after a refusal is up to TryStrToInt.
bool CheckIntegerEntry(const QString &Text, const QString &Label, const QString &VariableName, int &Value)
{
    if (TryStrToInt(Text, Value))
        return true;
    return Refuse(Label, Text, QStringLiteral("integer"), VariableName);
}

bool CheckNumberEntry(const QString &Text, const QString &Label, const QString &VariableName, double &Value,
                      const FormatSettings &fs)
{
    if (TryStrToFloat(Text, Value, fs))
        return true;
    return Refuse(Label, Text, QStringLiteral("number"), VariableName);
}

bool CheckTimeEntry(const QString &Text, const QString &Label, const QString &VariableName, const FormatSettings &fs)
{
    if (IsValidTimeText(Text, fs))
        return true;
    return Refuse(Label, Text, QStringLiteral("time of the format '%1'").arg(fs.ShortTimeFormat), VariableName);
}

bool CheckDateEntry(const QString &Text, const QString &Label, const QString &VariableName, const FormatSettings &fs)
{
    // The overload without a year is used, so a date typed as day and month is judged against the
    // current year: 29 February passes only in a leap year.
    if (IsValidDateText(Text, fs))
        return true;
    return Refuse(Label, Text, QStringLiteral("date of the format '%1'").arg(fs.ShortDateFormat), VariableName);
}

bool CheckMonthEntry(const QString &Text, const QString &Label, const QString &VariableName, const FormatSettings &fs)
{
    if (IsValidMonthNameText(Text, fs))
        return true;
    // The example name comes from the same format settings as the test, so the user sees it in the
    // language that has to be typed.
    return Refuse(Label, Text, QStringLiteral("month name (e.g. '%1')").arg(fs.ShortMonthName(1)), VariableName);
}

bool CheckDayEntry(const QString &Text, const QString &Label, const QString &VariableName, const FormatSettings &fs)
{
    if (IsValidDayNameText(Text, fs))
        return true;
    // Monday is day 2 of the locale's numbering from Sunday.
    return Refuse(Label, Text, QStringLiteral("day name (e.g. '%1')").arg(fs.ShortDayName(2)), VariableName);
}

bool CheckCompassEntry(const QString &Text, const QString &Label, const QString &VariableName)
{
    if (IsValidCompassText(Text))
        return true;
    // value() yields an empty example instead of failing an index check if the list lacks that
    // entry.
    return Refuse(Label, Text, QStringLiteral("compass direction (e.g. '%1')").arg(CurrentCompassAbbrevs().value(3)),
                  VariableName);
}

QString ExpandHourText(const QString &Text, const FormatSettings &fs)
{
    int hour = 0;
    if (!TryStrToInt(Text, hour))
        return Text;
    // The precision pads to two digits but does not limit the number: 7 gives "07" and 123 stays
    // "123". Whether the hour is possible is left to the later time check.
    return QString::asprintf("%.2d", hour) + fs.TimeSeparator + QStringLiteral("00");
}

QString ReplaceHour24(const QString &Text, const FormatSettings &fs)
{
    const QString separator(fs.TimeSeparator);
    // Only the beginning is compared, so "24:00:00" matches too and whatever follows the prefix is
    // dropped. The result is the last second of the same day, as hour 24 would belong to the next
    // one.
    if (Text.startsWith(QStringLiteral("24") + separator + QStringLiteral("00")) || Text.startsWith(u"24:00")
        || Text.startsWith(u"24.00"))
        return QStringLiteral("23") + separator + QStringLiteral("59") + separator + QStringLiteral("59");
    return Text;
}

QString NormalizeTimeEntry(const QString &Text, const FormatSettings &fs)
{
    // The order matters: "24" must first become "24:00" for the second step to recognise it and
    // give "23:59:59". The other way round it would end as "24:00".
    return ReplaceHour24(ExpandHourText(Text, fs), fs);
}

QString MonthNumberToName(const QString &Text, const FormatSettings &fs)
{
    int month = 0;
    QString result = Text;
    if (TryStrToInt(Text, month) && month >= 1 && month <= 12)
        result = fs.LongMonthName(month);
    // Runs on typed text as well as on a converted number: "Jan." becomes "Jan", while "13", which
    // is no month, comes back unchanged.
    return RemoveFirstFullStop(result);
}

QString DayNumberToName(const QString &Text, const FormatSettings &fs)
{
    QString result = Text;
    // The character itself is tested rather than a parsed number, so "01" or "1 " stays as typed.
    if (Text.size() == 1 && Text[0] >= u'1' && Text[0] <= u'7') {
        // With Monday as 1, the formula below gives 1 % 7 + 1 = 2, Saturday as 6 gives 7, and
        // Sunday as 7 wraps round to 1.
        const int mondayFirst = Text[0].unicode() - u'0';
        // Locale numbering from Sunday = 1: Monday is 2, Sunday 1.
        result = fs.LongDayName(mondayFirst % 7 + 1);
    }
    return RemoveFirstFullStop(result);
}
