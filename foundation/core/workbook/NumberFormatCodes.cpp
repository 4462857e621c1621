/*
 * Tells from a number format whether a value is a date or time, and shifts serial day numbers to
 * one count from 1899-12-30. Formats are judged by built-in id or by scanning the code, each with
 * a wider test for dates and times and a narrower one for calendar dates.
 */
#include "workbook/NumberFormatCodes.h"

#include <algorithm>

namespace NumberFormatCodes {

bool IsBuiltInDateTime(int FormatId)
{
    return (FormatId >= 14 && FormatId <= 22) || (FormatId >= 27 && FormatId <= 36) ||
           (FormatId >= 45 && FormatId <= 47) || (FormatId >= 50 && FormatId <= 58);
}

bool IsDateTimeCode(QStringView Code)
{
    for (qsizetype i = 0; i < Code.size(); ++i) {
        const char16_t c = Code[i].toLower().unicode();
        switch (c) {
        case u'"': {
            const qsizetype close = Code.indexOf(u'"', i + 1);
            if (close < 0)
                return false;
            i = close;
            break;
        }
        case u'[': {
            const qsizetype close = Code.indexOf(u']', i + 1);
            if (close < 0)
                return false;
            // An elapsed-time bracket ("[h]", "[mm]", "[ss]") is a time by itself.
            const QStringView inside = Code.mid(i + 1, close - i - 1);
            // [Red] mixes letters, so it is skipped and its d does not count.
            if (!inside.isEmpty() && std::all_of(inside.begin(), inside.end(), [&](QChar x) {
                    const char16_t l = x.toLower().unicode();
                    return l == inside[0].toLower().unicode() && (l == u'h' || l == u'm' || l == u's');
                }))
                return true;
            i = close;
            break;
        }
        // The character after these is not a format letter, so \d is stepped over.
        case u'\\':
        case u'_':
        case u'*': ++i; break;
        case u'd':
        case u'm':
        case u'y':
        case u'h':
        case u's': return true;
        default: break;
        }
    }
    return false;
}

bool IsBuiltInCalendarDate(int FormatId)
{
    return IsBuiltInDateTime(FormatId) && !(FormatId >= 18 && FormatId <= 21) && !(FormatId >= 45 && FormatId <= 47);
}

// The letter m alone does not decide, as it can mean minutes: mm:ss gives false, d.m gives true.
bool ShowsCalendarDate(QStringView Code)
{
    for (qsizetype i = 0; i < Code.size(); ++i) {
        switch (Code[i].toLower().unicode()) {
        case u'"':
        case u'[': {
            const qsizetype close = Code.indexOf(Code[i] == u'"' ? u'"' : u']', i + 1);
            if (close < 0)
                return false;
            i = close;
            break;
        }
        case u'\\':
        case u'_':
        case u'*': ++i; break;
        case u'd':
        case u'y': return true;
        default: break;
        }
    }
    return false;
}

double DateFrom1904(double Serial)
{
    // Days from 1899-12-30 to 1904-01-01.
    constexpr double days1904 = 1462;
    // Values below 1 are a time of day without a date; 1 becomes 1463.
    return Serial >= 1 ? Serial + days1904 : Serial;
}

double DateFrom1900(double Serial)
{
    // The 1900 system counts a 29 February 1900 that never existed as day 60, so earlier days need
    // one more: 59, 28 February, becomes 60.
    return Serial >= 1 && Serial < 60 ? Serial + 1 : Serial;
}

} // namespace NumberFormatCodes
