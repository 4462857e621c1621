/*
 * Writes dates and times by scanning a format string once from left to right, taking quoted text,
 * runs of one repeated letter and designators in turn. The checks for date and clock fields come
 * before the scan, so a bad value gives an empty text rather than a partly filled one. The serial
 * functions decode through DateTimeSerial, then pass a fixed value for the half of the date and
 * time they do not show.
 */
#include "values/DateTimeText.h"

#include "values/DateTimeSerial.h"

#include <algorithm>

namespace {

QString Padded(int value, int width)
{
    // The width pads but does not cut: 7 at width 2 gives "07", while 12 at width 1 stays "12".
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// Whether the format holds an unquoted field letter of the given set.
bool HasFields(const QString &format, QLatin1String letters)
{
    bool quoted = false;
    for (const QChar c : format) {
        // A doubled quote toggles twice and leaves the state as it was, in step with how the
        // formatter reads it.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && letters.contains(c))
            return true;
    }
    return false;
}

} // namespace

QString FormatDateTimeText(const QString &format, const QDate &date, const QTime &time, const FormatSettings &fs)
{
    // A year outside 1..9999 would be written with a sign or a fifth digit,
    // which no reader takes back as the same date.
    if (HasFields(format, QLatin1String("dMy")) && !(date.isValid() && date.year() >= 1 && date.year() <= 9999))
        return QString();
    if (HasFields(format, QLatin1String("hHmsz")) && !time.isValid())
        return QString();
    // Settled before the scan because the designator usually stands after the hour it affects.
    const bool twelveHour = FormatSettings::FormatShowsDesignator(format);
    QString out;
    qsizetype i = 0;
    const qsizetype n = format.size();
    while (i < n) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            // Quoted text; '' inside or outside quotes is one quote.
            qsizetype j = i + 1;
            if (j < n && format.at(j) == QLatin1Char('\'')) {
                out += QLatin1Char('\'');
                i = j + 1;
                continue;
            }
            // Copies up to the closing quote, or to the end of the format if there is none;
            // 'o''clock' comes out as o'clock.
            while (j < n) {
                if (format.at(j) == QLatin1Char('\'')) {
                    if (j + 1 < n && format.at(j + 1) == QLatin1Char('\'')) {
                        out += QLatin1Char('\'');
                        j += 2;
                        continue;
                    }
                    break;
                }
                out += format.at(j++);
            }
            i = j + 1;
            continue;
        }
        qsizetype run = 1;
        while (i + run < n && format.at(i + run) == c)
            ++run;
        const int count = static_cast<int>(run);
        switch (c.unicode()) {
        case 'd':
            // Qt counts from Monday = 1 to Sunday = 7, the settings from Sunday = 1: Sunday gives
            // 7 % 7 + 1 = 1 and Monday 2.
            if (count >= 4)
                out += fs.LongDayName(date.dayOfWeek() % 7 + 1);
            else if (count == 3)
                out += fs.ShortDayName(date.dayOfWeek() % 7 + 1);
            else
                out += Padded(date.day(), count);
            break;
        case 'M':
            if (count >= 4)
                out += fs.LongMonthName(date.month());
            else if (count == 3)
                out += fs.ShortMonthName(date.month());
            else
                out += Padded(date.month(), count);
            break;
        case 'y':
            // Two or three letters give the year within its century, so 2005 is "05"; a lone "y"
            // is copied as text.
            if (count >= 4)
                out += Padded(date.year(), 4);
            else if (count >= 2)
                out += Padded(date.year() % 100, 2);
            else
                out += c;
            break;
        case 'h': {
            int h = time.hour();
            if (twelveHour) {
                // Hours 0 and 12 both leave 0 and are shown as 12; 13 becomes 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += Padded(h, std::min(count, 2));
            break;
        }
        case 'H':
            out += Padded(time.hour(), std::min(count, 2));
            break;
        case 'm':
            out += Padded(time.minute(), std::min(count, 2));
            break;
        case 's':
            out += Padded(time.second(), std::min(count, 2));
            break;
        case 'z':
            // With "z" 7 ms is "7", with "zzz" it is "007".
            out += count >= 3 ? Padded(time.msec(), 3) : QString::number(time.msec());
            break;
        case 'A':
        case 'a': {
            // "AP"/"ap" or a lone "A"/"a" stand for the designator.
            const QString designator = time.hour() < 12 ? fs.TimeAMString : fs.TimePMString;
            out += c == QLatin1Char('A') ? designator.toUpper() : designator.toLower();
            // The run holds only the A letters, so a P after it is consumed here; otherwise the
            // default case would copy it into the text.
            qsizetype next = i + run;
            if (next < n && (format.at(next) == QLatin1Char('P') || format.at(next) == QLatin1Char('p')))
                ++next;
            i = next;
            continue;
        }
        default:
            out += QString(run, c);
            break;
        }
        i += run;
    }
    // Removes, among other outer blanks, the one left before a designator that is empty in the
    // settings.
    return out.trimmed();
}

QString DateSerialToStr(double serial, const FormatSettings &fs)
{
    const QDate date = DateTimeSerial::ToDate(serial);
    // A valid midnight keeps the clock check from emptying the text if the date format holds clock
    // fields.
    return date.isValid() ? FormatDateTimeText(fs.ShortDateFormat, date, QTime(0, 0), fs) : QString();
}

QString TimeSerialToStr(double serial, const FormatSettings &fs)
{
    const QTime time = DateTimeSerial::ToTime(serial);
    // The epoch is likewise just a valid date that satisfies the date check.
    return time.isValid() ? FormatDateTimeText(fs.LongTimeFormat, DateTimeSerial::Epoch(), time, fs) : QString();
}
