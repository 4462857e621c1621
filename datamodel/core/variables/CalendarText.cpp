#include "variables/CalendarText.h"

#include <array>

namespace {

// The position (from 0) of the first name that begins with Text, case
// ignored, in the short and then the long list; -1 when none does.
template <size_t N>
int MatchName(const QString &Text, const std::array<QString, N> &Short, const std::array<QString, N> &Long)
{
    const QString wanted = Text.trimmed().toUpper();
    if (wanted.isEmpty())
        return -1;
    for (const auto *names : {&Short, &Long}) {
        for (size_t k = 0; k < N; ++k) {
            const QString &name = (*names)[k];
            if (wanted.size() <= name.size() && name.left(wanted.size()).toUpper() == wanted)
                return int(k);
        }
    }
    return -1;
}

} // namespace

namespace CalendarText {

QString LongWeekdayName(int Day, const FormatSettings &fs)
{
    if (Day < 1 || Day > 7)
        return QString();
    // Monday 1 .. Saturday 6 are the settings' days 2..7, Sunday 7 their day 1.
    return fs.LongDayName(Day % 7 + 1);
}

QString LongMonthName(int Month, const FormatSettings &fs)
{
    return Month >= 1 && Month <= 12 ? fs.LongMonthName(Month) : QString();
}

int MatchWeekdayName(const QString &Text, const FormatSettings &fs)
{
    const int k = MatchName(Text, fs.ShortDayNames, fs.LongDayNames);
    // Position 0 is Sunday.
    return k < 0 ? 0 : (k == 0 ? 7 : k);
}

int MatchMonthName(const QString &Text, const FormatSettings &fs)
{
    return MatchName(Text, fs.ShortMonthNames, fs.LongMonthNames) + 1;
}

} // namespace CalendarText
