#include "VariableTestSupport.h"

#include "variables/VexAngles.h"
#include "variables/VexCalendarKinds.h"
#include "variables/VexDate.h"
#include "variables/VexLunar.h"

#include "CircularAssert.h"
#include "base/MissingMarkers.h"
#include "storage/StreamRoutines.h"
#include "values/DateTimeSerial.h"

#include <QBuffer>
#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>

namespace {

constexpr double Feb29of2024 = 45351; // Python: date(2024, 2, 29).toordinal() - 693594

struct TLunarDay
{
    double serial = 0;
    int zone = 0;
    int day = 0;
    int length = 0;
};

// Source: tests/oracle/lunar_phase.py (new moons from PyEphem 4.1.4): for
// the zones 0, +60, -300 and +570 minutes and every day of 2023-2025 whose
// month does not begin or end with a new moon within half an hour of local
// midnight, the days since the local day of the last new moon and the
// length of that lunar month in local days.
std::vector<TLunarDay> ReadLunarDays()
{
    std::vector<TLunarDay> days;
    QFile file(QStringLiteral(VEX_TEST_ORACLE_DIR "/lunar_phase.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return days;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.size() == 5 && f[0] == QLatin1String("day"))
            days.push_back({f[1].toDouble(), f[2].toInt(), f[3].toInt(), f[4].toInt()});
    }
    return days;
}

class VexLunarTest : public VariableTest
{
};

TEST_F(VexLunarTest, NewLunarVariable)
{
    TVexLunar v(nullptr, QString(), 2, services());
    EXPECT_EQ(v.GetName(), QStringLiteral("Lunar"));
    EXPECT_EQ(v.GetVarType(), vtLunar);
    EXPECT_EQ(v.GetGroupWidth(), 0);
    EXPECT_FALSE(v.GetGroupingConfirmed());
    EXPECT_EQ(v.EstimateGroupWidth(), 0);
}

TEST_F(VexLunarTest, FullMoonsOfPublishedTablesLieNearHalfTheCircle)
{
    // Full moons of 2024 in UTC, from the U.S. Naval Observatory's table of
    // the phases of the moon (the same instants to the minute come out of
    // PyEphem 4.1.4, tests/oracle/lunar_phase.py).
    const struct
    {
        int month, day;
        const char *time;
    } fullMoons[] = {
        {1, 25, "17:54"}, {2, 24, "12:30"}, {3, 25, "07:00"},  {4, 23, "23:49"},
        {5, 23, "13:53"}, {6, 22, "01:08"}, {7, 21, "10:17"},  {8, 19, "18:26"},
        {9, 18, "02:34"}, {10, 17, "11:26"}, {11, 15, "21:28"}, {12, 15, "09:02"},
    };
    TVexLunar v(nullptr, QString(), 0, services());
    ASSERT_EQ(v.GetTimeZone(), 0);
    for (const auto &moon : fullMoons)
        v.AppendFloat(DateTimeSerial::FromDate(QDate(2024, moon.month, moon.day)));
    for (std::int32_t i = 1; i <= v.GetCount(); ++i) {
        SCOPED_TRACE(v.GetFileText(i).toStdString() + " " + fullMoons[i - 1].time);
        // The phase counts whole days from the day of the new moon: the day
        // of a full moon lies within a day and a half of half the month,
        // 1.5 x 360 / 29 degrees.
        EXPECT_ANGLE_NEAR(v.GetAngle(i), 180, 18.7);
    }
    EXPECT_EQ(v.GetFileText(1), QStringLiteral("2024-01-25"));
}

TEST_F(VexLunarTest, PhaseDaysMatchAnIndependentEphemerisInFourTimeZones)
{
    const std::vector<TLunarDay> days = ReadLunarDays();
    ASSERT_GT(days.size(), 4000u);
    std::map<int, std::unique_ptr<TVexLunar>> byZone;
    for (const TLunarDay &d : days) {
        auto &v = byZone[d.zone];
        if (!v) {
            v = std::make_unique<TVexLunar>(nullptr, QString(), 0, services());
            v->SetTimeZone(d.zone);
        }
        // Midday: the time of day plays no part.
        v->AppendFloat(d.serial + 0.5);
    }
    std::map<int, std::int32_t> next;
    for (const TLunarDay &d : days) {
        const std::int32_t i = ++next[d.zone];
        const TVexLunar &v = *byZone[d.zone];
        ASSERT_EQ(v.GetRawValue(i), d.serial + 0.5);
        EXPECT_ANGLE_NEAR(v.GetAngle(i), double(d.day) / d.length * 360, 1e-9)
            << v.GetFileText(i).toStdString() << " zone " << d.zone;
    }
}

TEST_F(VexLunarTest, TimeZoneComesFromTheOwnerOrThePreference)
{
    pinned.setTimeZone(-300);
    TVexLunar alone(nullptr, QString(), 0, services());
    EXPECT_EQ(alone.GetTimeZone(), -300);
    TListOwner owner;
    TVexLunar ownerWithout(&owner, QString(), 0, services());
    EXPECT_EQ(ownerWithout.GetTimeZone(), -300);
    owner.TimeZone = 60;
    TVexLunar ownerWith(&owner, QString(), 0, services());
    EXPECT_EQ(ownerWith.GetTimeZone(), 60);
}

// A date-time goes in as any write does: the store grows and Count follows;
// a serial that names no date-time is missing.
TEST_F(VexLunarTest, DateTimesAreStoredLikeAnyWrite)
{
    TVexLunar v(nullptr, QString(), 0, services());
    v.SetAsDateTime(1, Feb29of2024 + 0.25);
    EXPECT_EQ(v.GetCount(), 1);
    EXPECT_EQ(v.GetAsDateTime(1), Feb29of2024 + 0.25);
    v.SetAsDateTime(4, 1e12);
    EXPECT_EQ(v.GetCount(), 4);
    EXPECT_GE(v.GetCapacity(), 4);
    for (std::int32_t i = 2; i <= 4; ++i)
        EXPECT_TRUE(v.IsMissing(i)) << i;
    v.SetAsDateTime(5, MissingValue);
    EXPECT_TRUE(v.IsMissing(5));
    v.SetAsDateTime(5, DateText::MaxDateTime + 1);
    EXPECT_TRUE(v.IsMissing(5));
    EXPECT_EQ(v.GetAsDateTime(5), MissingValue);
    EXPECT_EQ(v.GetAngle(5), MissingValue);
    v.SetBlank(5);
    EXPECT_EQ(v.GetAsDateTime(5), BlankValue);
    EXPECT_EQ(v.GetAngle(5), BlankValue);
}

TEST_F(VexLunarTest, TextsAreThoseOfDates)
{
    const struct
    {
        const char *fixture;
        const char *typed;
        const char *shown;
    } cases[] = {
        {"English", "2/29/2024", "2/29/2024"},
        {"CommaDecimal", "29.2.2024", "29.2.2024"},
    };
    for (size_t k = 0; k < 2; ++k) {
        const auto fixture = PinnedFormats::All()[k];
        SCOPED_TRACE(fixture.name);
        TPinnedServices pinnedHere(fixture.settings);
        TVexLunar v(nullptr, QString(), 0, pinnedHere.get());
        v.SetAsString(1, QString::fromLatin1(cases[k].typed));
        v.SetAsString(2, QStringLiteral("no date"));
        v.SetAsString(3, QString());
        EXPECT_EQ(v.GetRawValue(1), Feb29of2024);
        EXPECT_TRUE(v.IsMissing(2));
        EXPECT_TRUE(v.IsMissing(3));
        EXPECT_EQ(v.GetAsString(1), QString::fromLatin1(cases[k].shown));
        EXPECT_EQ(v.GetCellText(1), QStringLiteral("02292024"));
        EXPECT_EQ(v.GetFileText(1), QStringLiteral("2024-02-29"));
        EXPECT_EQ(v.GetFileText(2), QStringLiteral("."));
        EXPECT_EQ(v.GetAsString(2), QString());
        v.SetFilterValueRaw(Feb29of2024);
        EXPECT_EQ(v.GetFilterValueText(), QString::fromLatin1(cases[k].shown));
    }
    TVexLunar v(nullptr, QString(), 0, services());
    v.SetFileText(1, QStringLiteral("2024-02-29"));
    EXPECT_EQ(v.GetRawValue(1), Feb29of2024);
    EXPECT_THROW(v.SetFileText(2, QStringLiteral("2024-02-30")), EConvertError);
    v.SetFilterValueRaw(1e12);
    EXPECT_THROW(v.GetFilterValueText(), EConvertError);
}

TEST_F(VexLunarTest, StreamCarriesTheTimeZone)
{
    TVexLunar v(nullptr, QStringLiteral("Nights"), 0, services());
    v.SetTimeZone(570);
    FillValues(v, {Feb29of2024});
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        v.SaveToStream(buffer);
    }
    {
        TVexLunar w(nullptr, QString(), 0, services());
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        w.LoadFromStream(buffer);
        EXPECT_TRUE(buffer.atEnd());
        EXPECT_EQ(w.GetTimeZone(), 570);
        EXPECT_EQ(w.GetRawValue(1), Feb29of2024);
        EXPECT_EQ(w.GetName(), QStringLiteral("Nights"));
    }
    // A zone no clock has: refused, nothing changed.
    QByteArray corrupt = bytes;
    const std::int32_t farAway = 5000;
    std::memcpy(corrupt.data() + corrupt.size() - 4, &farAway, 4);
    TVexLunar w(nullptr, QStringLiteral("Kept"), 0, services());
    QBuffer buffer(&corrupt);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_THROW(w.LoadFromStream(buffer), EVexDataCorrupt);
    EXPECT_EQ(w.GetName(), QStringLiteral("Kept"));
    EXPECT_EQ(w.GetCount(), 0);
    EXPECT_EQ(w.GetTimeZone(), 0);
}

TEST_F(VexLunarTest, AnglesBecomeDaysOfTheLunarMonthAroundToday)
{
    // The pinned clock stands at 12 March 2025. PyEphem: new moons at
    // 2025-02-28 00:45 and 2025-03-29 10:58 UTC, a month of 29 local days in
    // zone 0 (28 February, serial 45716, to 29 March) and of 30 in zone -300
    // (27 February, 45715, to 29 March).
    TVexAngles angles(nullptr, QString(), 0, services());
    FillValues(angles, {0, 90, 180, 360, std::nullopt});
    const struct
    {
        int zone;
        std::vector<double> serials;
    } cases[] = {
        // 29 x 90/360 = 7.25 days, 29 x 1/2 = 14.5 and 30 x 90/360 = 7.5,
        // rounded half to even.
        {0, {45716, 45723, 45730, 45745}},
        {-300, {45715, 45723, 45730, 45745}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.zone);
        TVexLunar v(nullptr, QString(), 0, services());
        v.SetTimeZone(c.zone);
        v.Assign(angles);
        ASSERT_EQ(v.GetCount(), 5);
        for (size_t k = 0; k < c.serials.size(); ++k)
            EXPECT_EQ(v.GetRawValue(std::int32_t(k + 1)), c.serials[k]) << k;
        EXPECT_TRUE(v.IsMissing(5));
        EXPECT_EQ(v.GetTimeZone(), c.zone);
    }
    EXPECT_TRUE(host.ui().messages().isEmpty());
}

TEST_F(VexLunarTest, DatesNumbersAndTextsAreReadAsDates)
{
    TVexLunar source(nullptr, QString(), 0, services());
    source.SetTimeZone(-300);
    FillValues(source, {Feb29of2024 + 0.75});
    TVexLunar copy(nullptr, QString(), 0, services());
    copy.Assign(source);
    EXPECT_EQ(copy.GetRawValue(1), Feb29of2024 + 0.75);
    EXPECT_EQ(copy.GetTimeZone(), -300);

    TVexDate dates(nullptr, QString(), 0, services());
    FillValues(dates, {Feb29of2024});
    TVexLunar fromDates(nullptr, QString(), 0, services());
    fromDates.SetTimeZone(60);
    fromDates.Assign(dates);
    EXPECT_EQ(fromDates.GetRawValue(1), Feb29of2024);
    EXPECT_EQ(fromDates.GetTimeZone(), 60);

    // The pinned clock's week: Monday 10 March 2025 is serial 45726.
    TVexDOW days(nullptr, QString(), 0, services());
    days.SetAsInteger(1, 1);
    TVexLunar fromDays(nullptr, QString(), 0, services());
    fromDays.Assign(days);
    EXPECT_EQ(fromDays.GetRawValue(1), 45726);

    TVexFloat numbers(nullptr, QStringLiteral("Years"), 0, services());
    // 2024 is taken as 1 January 2024 (Python: serial 45292).
    FillValues(numbers, {2024, 45351.5, 1e12});
    TVexLunar fromNumbers(nullptr, QString(), 0, services());
    fromNumbers.Assign(numbers);
    EXPECT_EQ(fromNumbers.GetRawValue(1), 45292);
    EXPECT_EQ(fromNumbers.GetRawValue(2), 45351.5);
    EXPECT_TRUE(fromNumbers.IsMissing(3));

    TTextVariableStub texts(services(), QStringLiteral("Seen"));
    texts.setCases({QStringLiteral("2/29/2024"), QStringLiteral("soon")});
    TVexLunar fromTexts(nullptr, QString(), 0, services());
    fromTexts.Assign(texts);
    EXPECT_EQ(fromTexts.GetRawValue(1), Feb29of2024);
    EXPECT_TRUE(fromTexts.IsMissing(2));

    const QString warning = QStringLiteral(
        "Error converting data\r\n\r\nSome data in variable '%1' could not be converted to valid dates. These have "
        "been replaced with missing values. Choose Edit|Undo if this is not acceptable. \r\n\r\nAlso check that the "
        "date settings in the Windows Control Panel (Regional Settings) match those used in this file.");
    EXPECT_EQ(messages(), QStringList({warning.arg(QStringLiteral("Years")), warning.arg(QStringLiteral("Seen"))}));
}

TEST_F(VexLunarTest, OtherKindsReadTheMoonInTheVariablesZone)
{
    // PyEphem: new moon 2024-02-09 22:59 UTC, which is 10 February in zone
    // +570: 29 February is lunar day 20 in zone 0 and 19 in zone +570.
    for (const auto &[zone, lunarDay] : std::vector<std::pair<int, int>>{{0, 20}, {570, 19}}) {
        SCOPED_TRACE(zone);
        TVexLunar v(nullptr, QString(), 0, services());
        v.SetTimeZone(zone);
        FillValues(v, {Feb29of2024});
        TVexFloat linear(nullptr, QString(), 0, services());
        linear.Assign(v);
        EXPECT_EQ(linear.GetRawValue(1), lunarDay + 1);
        TVexAngles angles(nullptr, QString(), 0, services());
        angles.Assign(v);
        EXPECT_EQ(angles.GetRawValue(1), v.GetAngle(1));
    }
}

} // namespace
