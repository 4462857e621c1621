#include "chart/AxisLabelFit.h"

#include "PinnedFormats.h"

#include <gtest/gtest.h>

namespace {

// Seven pixels a character: widths that the cases below can be worked by hand.
int SevenPerCharacter(const QString &Text) { return 7 * int(Text.size()); }

QStringList Months(const FormatSettings &fs, bool Short)
{
    QStringList names;
    for (int m = 1; m <= 12; ++m)
        names << (Short ? fs.ShortMonthName(m) : fs.LongMonthName(m));
    return names;
}

} // namespace

TEST(AxisLabelFit, LongNamesAreAbbreviatedThenThinned)
{
    const FormatSettings en = PinnedFormats::English();
    const QStringList months = Months(en, false);
    const QStringList shortMonths = Months(en, true);
    const QStringList weekdays = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    struct TCase
    {
        const char *Name;
        QStringList Labels;
        double Pitch;
        QStringList Expected;
    };
    const TCase cases[] = {
        // "September" and "October" take 63 and 49 pixels: 56 + 3 fits in 60.
        {"full names fit", months, 60, months},
        // ... but not in 58: "Sep" and "Oct" take 21.
        {"months abbreviated", months, 58, shortMonths},
        {"weekdays abbreviated", weekdays, 40, {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}},
        // Three-letter names need 21 + 3 = 24 pixels; 12 apart every second fits.
        {"abbreviations thinned", months, 12,
         {"Jan", "", "Mar", "", "May", "", "Jul", "", "Sep", "", "Nov", ""}},
        // 8 apart: every third.
        {"thinned further", months, 8, {"Jan", "", "", "Apr", "", "", "Jul", "", "", "Oct", "", ""}},
        // Ticks that are already unlabelled keep their pattern: every second
        // label shown is kept ("90" and "270" leave).
        {"other labels thinned", {"0", "", "90", "", "180", "", "270", "", "360"}, 6,
         {"0", "", "", "", "180", "", "", "", "360"}},
        {"nothing fits but one", {"January", "February"}, 1, {"Jan", ""}},
        {"no labels", {"", ""}, 1, {"", ""}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const QStringList got = FitAxisLabels(c.Labels, c.Pitch, 3, SevenPerCharacter, en);
        EXPECT_EQ(got, c.Expected) << got.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(AxisLabelsFit(got, c.Pitch, 3, SevenPerCharacter));
    }
}
