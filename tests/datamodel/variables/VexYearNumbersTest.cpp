// Weeks and days of the year.
#include "VariableTestSupport.h"

#include "variables/VexAngles.h"
#include "variables/VexCalendarKinds.h"
#include "variables/VexDate.h"
#include "variables/VexTime.h"
#include "variables/VexYearNumbers.h"

#include "CircularAssert.h"
#include "base/MissingMarkers.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

class VexYearNumbersTest : public VariableTest
{
protected:
    // Returns the common base, so one table can drive both kinds. Every type other than
    // vtWeekOfYear yields a day variable; the tables below pass vtDayOfYear for it.
    std::unique_ptr<TVexYearNumbers> Make(TVexVarType Type, std::int32_t Capacity = 0) const
    {
        if (Type == vtWeekOfYear)
            return std::make_unique<TVexWOY>(nullptr, QString(), Capacity, services());
        return std::make_unique<TVexDOY>(nullptr, QString(), Capacity, services());
    }
};

TEST_F(VexYearNumbersTest, KindsHoldNumbersAndAreGroupedByTheirOwnYear)
{
    TVexWOY weeks(nullptr, QString(), 0, services());
    TVexDOY days(nullptr, QString(), 0, services());
    EXPECT_EQ(weeks.GetName(), QStringLiteral("Week of year"));
    EXPECT_EQ(days.GetName(), QStringLiteral("Day of year"));
    EXPECT_EQ(weeks.GetGroupWidth(), 0);
    EXPECT_EQ(days.GetGroupWidth(), 0);
    EXPECT_TRUE(weeks.GetGroupingConfirmed());
    EXPECT_TRUE(days.GetGroupingConfirmed());
    // Without a case numbered 53 or 366 the short year applies, so an empty variable has 52 weeks
    // or 365 days.
    EXPECT_EQ(weeks.GetWeeksInYear(), 52);
    EXPECT_EQ(days.GetDaysInYear(), 365);
}

TEST_F(VexYearNumbersTest, AnglesDivideTheCircleByTheLongYearWhenItsLastNumberOccurs)
{
    TVexWOY weeks(nullptr, QString(), 0, services());
    // A number n gets the angle at the middle of its sector, (n - 1/2) * 360 / W. The 53 in row 3
    // makes W = 53, which moves week 1 from 3.46 to 3.40 degrees although its own case is the
    // same.
    FillValues(weeks, {1, 20, 53});
    EXPECT_EQ(weeks.GetWeeksInYear(), 53);
    // 360 / 53 / 2 and 360 / 52 / 2.
    EXPECT_ANGLE_NEAR(weeks.GetAngle(1), 3.3962264150943398, 1e-12);
    // The year follows the cases as they change.
    weeks.SetRawValue(3, 52);
    EXPECT_EQ(weeks.GetWeeksInYear(), 52);
    EXPECT_ANGLE_NEAR(weeks.GetAngle(1), 3.4615384615384617, 1e-12);
    weeks.SetAsString(4, QStringLiteral("53"));
    EXPECT_ANGLE_NEAR(weeks.GetAngle(1), 3.3962264150943398, 1e-12);
    weeks.DeleteRows(4, 1);
    EXPECT_ANGLE_NEAR(weeks.GetAngle(1), 3.4615384615384617, 1e-12);
    // Only exactly 53 makes the long year.
    weeks.SetRawValue(3, 52.6);
    EXPECT_EQ(weeks.GetWeeksInYear(), 52);

    TVexDOY days(nullptr, QString(), 0, services());
    FillValues(days, {1, 366});
    EXPECT_EQ(days.GetDaysInYear(), 366);
    EXPECT_ANGLE_NEAR(days.GetAngle(1), 360.0 / 366 / 2, 1e-12);
    EXPECT_ANGLE_NEAR(days.GetAngle(2), 360 - 360.0 / 366 / 2, 1e-12);
}

TEST_F(VexYearNumbersTest, RawValuesOutsideTheRangeAreRefused)
{
    // The range starts at 0 and ends with the long year's last number, and the number is tested
    // unrounded: 20.5 passes and 53.5 does not. The markers have to be recognised before the range
    // test, since MissingValue and BlankValue lie far above 366.
    const struct
    {
        TVexVarType type;
        double value;
        const char *message; // nullptr: accepted
    } cases[] = {
        {vtWeekOfYear, 0, nullptr},
        {vtWeekOfYear, 53, nullptr},
        {vtWeekOfYear, 20.5, nullptr},
        {vtWeekOfYear, 54, "An invalid Week Of Year (54) was encountered in procedure SetDat"},
        {vtWeekOfYear, 53.5, "An invalid Week Of Year (53.5) was encountered in procedure SetDat"},
        {vtWeekOfYear, -1, "An invalid Week Of Year (-1) was encountered in procedure SetDat"},
        {vtDayOfYear, 366, nullptr},
        {vtDayOfYear, 367, "An invalid Day of Year (367) was encountered in procedure SetDat"},
        {vtDayOfYear, MissingValue, nullptr},
        {vtDayOfYear, BlankValue, nullptr},
        {vtDayOfYear, double(MissingInt), nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(VarTypeName(c.type).toStdString()) + " " + std::to_string(c.value));
        // Two rows exist from the start, so after a refusal row 1 can be read and shown to be
        // still blank. A refused number must change neither the store nor Count.
        auto v = Make(c.type, 2);
        if (!c.message) {
            v->SetRawValue(1, c.value);
            EXPECT_EQ(v->GetCount(), 1);
            continue;
        }
        try {
            v->SetRawValue(1, c.value);
            FAIL() << "no error";
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
        EXPECT_EQ(v->GetCount(), 0);
        EXPECT_TRUE(v->IsBlank(1));
    }
}

// A typed number is written as any write is: the store grows and Count
// follows; a text that names no number of the range stores missing rather
// than raising or landing outside the cases.
TEST_F(VexYearNumbersTest, TypedNumbersGoThroughTheRangeCheckAndGrowth)
{
    // Typed text must be a whole number in plain digits: 12.5 becomes missing although a raw
    // fraction is accepted, and so does 1e2 although 100 is a valid day.
    const struct
    {
        TVexVarType type;
        const char *text;
        std::optional<double> stored; // nullopt: missing
    } cases[] = {
        {vtWeekOfYear, "12", 12},  {vtWeekOfYear, "53", 53},          {vtWeekOfYear, "0", 0},
        {vtWeekOfYear, "54", std::nullopt}, {vtWeekOfYear, "-1", std::nullopt}, {vtWeekOfYear, "x", std::nullopt},
        {vtWeekOfYear, "12.5", std::nullopt}, {vtWeekOfYear, "", std::nullopt},
        {vtDayOfYear, "366", 366}, {vtDayOfYear, "367", std::nullopt}, {vtDayOfYear, "1e2", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(VarTypeName(c.type).toStdString()) + " '" + c.text + "'");
        auto v = Make(c.type, 0);
        EXPECT_NO_THROW(v->SetAsString(3, QString::fromLatin1(c.text)));
        // Writing row 3 of an empty variable makes rows 1 and 2 cases as well, filled with
        // missing. The ASSERT keeps the checks below from reading rows that are not there.
        ASSERT_EQ(v->GetCount(), 3);
        EXPECT_GE(v->GetCapacity(), 3);
        EXPECT_TRUE(v->IsMissing(1));
        EXPECT_TRUE(v->IsMissing(2));
        if (c.stored)
            EXPECT_EQ(v->GetRawValue(3), *c.stored);
        else
            EXPECT_TRUE(v->IsMissing(3));
    }
}

TEST_F(VexYearNumbersTest, TextsAndIntegers)
{
    TVexWOY weeks(nullptr, QString(), 4, services());
    FillValues(weeks, {12, 20.5, std::nullopt});
    weeks.SetAsInteger(5, MissingInt);
    weeks.SetBlank(4);
    EXPECT_EQ(weeks.GetFileText(1), QStringLiteral("12"));
    // A number taken over unrounded is kept unrounded in the file.
    EXPECT_EQ(weeks.GetFileText(2), QStringLiteral("20.5"));
    EXPECT_EQ(weeks.GetFileText(3), QStringLiteral("."));
    // Blank and missing share the point in the file text, so the difference is lost there, while
    // GetAsInteger and GetRawValue below still tell them apart.
    EXPECT_EQ(weeks.GetFileText(4), QStringLiteral("."));
    EXPECT_EQ(weeks.GetAsString(1), QStringLiteral("12"));
    // Rounded half to even.
    EXPECT_EQ(weeks.GetAsString(2), QStringLiteral("20"));
    EXPECT_EQ(weeks.GetCellText(2), QStringLiteral("20"));
    EXPECT_EQ(weeks.GetDisplayText(3), QString());
    EXPECT_EQ(weeks.GetAsInteger(1), 12);
    EXPECT_EQ(weeks.GetAsInteger(3), MissingInt);
    EXPECT_EQ(weeks.GetAsInteger(4), BlankInt);
    // A stored MissingInt reads as missing, its raw value as MissingValue.
    EXPECT_TRUE(weeks.IsMissing(5));
    EXPECT_EQ(weeks.GetRawValue(5), MissingValue);
    EXPECT_EQ(weeks.GetRawValue(4), BlankValue);
    // A case without a number passes its marker on as the angle, and no error is raised as it is
    // for week 0.
    EXPECT_EQ(weeks.GetAngle(5), MissingValue);
    EXPECT_EQ(weeks.GetAngle(4), BlankValue);

    weeks.SetFilterValueRaw(12.5);
    EXPECT_EQ(weeks.GetFilterValueText(), QStringLiteral("12"));
    weeks.SetFilterValueRaw(MissingValue);
    // The filter value is formatted as a plain number; the missing marker gets no text of its own
    // here.
    EXPECT_EQ(weeks.GetFilterValueText(), QStringLiteral("3.4E38"));

    weeks.SetFileText(6, QStringLiteral("7"));
    EXPECT_EQ(weeks.GetRawValue(6), 7);
    weeks.SetFileText(6, QStringLiteral("."));
    EXPECT_TRUE(weeks.IsMissing(6));
    // A number out of range raises here, whereas SetAsString stores missing for the same text.
    // Both refused writes aim at row 7, and Count staying 6 shows that neither added a case.
    EXPECT_THROW(weeks.SetFileText(7, QStringLiteral("54")), EConvertError);
    EXPECT_THROW(weeks.SetAsInteger(7, 60), EConvertError);
    EXPECT_EQ(weeks.GetCount(), 6);
}

TEST_F(VexYearNumbersTest, WeeksFromOtherKinds)
{
    // The pinned clock stands in 2025: 1 February 2025 lies in ISO week 5,
    // 1 December in week 49, 1 January in week 1.
    TVexMOY months(nullptr, QString(), 0, services());
    // Months are held as angles at the centres of 30-degree sectors: 15 is January, 45 February
    // and 345 December. Each counts as its first day.
    FillValues(months, {45, 15, 345});
    TVexDOY days(nullptr, QString(), 0, services());
    // Day 182 has the angle 181.5 * 360 / 365 = 179.0; divided by the 6.92 degrees of a week that
    // is 25.9, so it lies in the 26th sector.
    FillValues(days, {1, 365, 182});
    TVexDate dates(nullptr, QString(), 0, services());
    // Python: date(2024, 12, 30) is in ISO week 1 of 2025; date(2024, 2, 29) in week 9.
    FillValues(dates, {45656, 45351});
    TVexAngles angles(nullptr, QString(), 0, services());
    // 360 is the same direction as 0 and so falls in week 1, not 52. For 100 the division 100 /
    // (360 / 52) gives 14.4, hence week 15.
    FillValues(angles, {360, 100});
    const struct
    {
        const char *name;
        const TVexVariable *source;
        std::vector<double> weeks;
    } cases[] = {
        {"months", &months, {5, 1, 49}},
        // The sectors of 52 weeks that the days' angles fall in.
        {"days", &days, {1, 52, 26}},
        {"dates", &dates, {1, 9}},
        {"angles", &angles, {1, 15}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TVexWOY v(nullptr, QString(), 0, services());
        v.Assign(*c.source);
        ASSERT_EQ(v.GetCount(), std::int32_t(c.weeks.size()));
        for (size_t k = 0; k < c.weeks.size(); ++k)
            EXPECT_EQ(v.GetRawValue(std::int32_t(k + 1)), c.weeks[k]) << k;
    }
    EXPECT_TRUE(host.ui().messages().isEmpty());
}

TEST_F(VexYearNumbersTest, DaysFromOtherKinds)
{
    // Days of the year 2001: 1 March is day 60.
    TVexMOY months(nullptr, QString(), 0, services());
    FillValues(months, {75, 15});
    // A week becomes the day of its angle (centre of the week, 365 days)
    // less 7, wrapped into the year; in a year of 53 weeks less 6. Values
    // from the sector arithmetic done in Python: week n has the angle
    // (n - 1/2) 360/W, day d = round-half-away((a + w/2) / w), w = 360/365.
    TVexWOY shortYear(nullptr, QString(), 0, services());
    // Week 1 lies at 3.46 degrees, which is day 4; less 7 gives -3, and adding 365 wraps it to
    // 362. Week 2 is day 11 and needs no wrapping: 11 - 7 = 4.
    FillValues(shortYear, {1, 2, 10, 52});
    TVexWOY longYear(nullptr, QString(), 0, services());
    // The 53 among the cases selects the long year for all of them. Week 1 is again day 4, but
    // less 6 it becomes -2 and then 363, one day later than in the short year.
    FillValues(longYear, {1, 10, 52, 53});
    // Dates use their own year, so the last day of 2024 gives 366, although months are taken in a
    // year of 365 days.
    TVexDate dates(nullptr, QString(), 0, services());
    // Python: date(2024, 12, 31).timetuple().tm_yday == 366.
    FillValues(dates, {45657});
    TVexAngles angles(nullptr, QString(), 0, services());
    FillValues(angles, {90});
    const struct
    {
        const char *name;
        const TVexVariable *source;
        std::vector<double> days;
    } cases[] = {
        {"months", &months, {60, 1}},
        {"weeks of a 52-week year", &shortYear, {362, 4, 60, 355}},
        {"weeks of a 53-week year", &longYear, {363, 60, 349, 356}},
        {"dates", &dates, {366}},
        // 90 degrees: (90 + w/2) / w = 91.75, day 92.
        {"angles", &angles, {92}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TVexDOY v(nullptr, QString(), 0, services());
        v.Assign(*c.source);
        ASSERT_EQ(v.GetCount(), std::int32_t(c.days.size()));
        for (size_t k = 0; k < c.days.size(); ++k)
            EXPECT_EQ(v.GetRawValue(std::int32_t(k + 1)), c.days[k]) << k;
    }
    EXPECT_TRUE(host.ui().messages().isEmpty());
}

TEST_F(VexYearNumbersTest, NumbersOutsideTheRangeBecomeMissingWithTheirWarning)
{
    const struct
    {
        TVexVarType type;
        double inRange;
        double above;
        const char *what;
    } cases[] = {
        {vtWeekOfYear, 20.5, 54, "weeks of the year"},
        {vtDayOfYear, 366, 367, "days of the year"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The host gathers messages across rounds, so they are cleared to let each round compare
        // the exact list.
        host.ui().clearMessages();
        TVexFloat linear(nullptr, QStringLiteral("Raw"), 0, services());
        // Row 2 is too high, row 3 too low and row 4 missing to begin with. The two replaced
        // values lead to one warning for the whole assignment.
        FillValues(linear, {c.inRange, c.above, -1, std::nullopt});
        auto v = Make(c.type);
        v->Assign(linear);
        // Stored as it is, not rounded.
        EXPECT_EQ(v->GetRawValue(1), c.inRange);
        EXPECT_TRUE(v->IsMissing(2));
        EXPECT_TRUE(v->IsMissing(3));
        EXPECT_TRUE(v->IsMissing(4));
        // Named like the linear variable, so that both assignments give the same message and the
        // expected list is one text twice. Texts are converted case by case: "abc" becomes
        // missing, "7" is kept.
        TTextVariableStub texts(services(), QStringLiteral("Raw"));
        texts.setCases({QStringLiteral("abc"), QStringLiteral("7")});
        auto w = Make(c.type);
        w->Assign(texts);
        EXPECT_TRUE(w->IsMissing(1));
        EXPECT_EQ(w->GetRawValue(2), 7);
        EXPECT_EQ(messages(), QStringList(2, QStringLiteral("Error converting data\r\n\r\nSome data in variable "
                                                            "'Raw' could not be converted to valid %1. These have "
                                                            "been replaced with missing values. Choose Edit|Undo if "
                                                            "this is not acceptable. ")
                                                 .arg(QLatin1String(c.what))));
    }
}

// Week and day 0 are numbers these kinds hold but have no angle: a
// conversion into angles makes them missing and goes on with the next case.
TEST_F(VexYearNumbersTest, WeekAndDayZeroHaveNoAngleAndTheConversionGoesOn)
{
    TVexWOY weeks(nullptr, QStringLiteral("Weeks"), 0, services());
    FillValues(weeks, {0, 1});
    // Sectors count from 1, so 0 has none and GetAngle raises. Assign has to deal with that for
    // the single case rather than let it end the conversion.
    EXPECT_THROW(weeks.GetAngle(1), EConvertError);
    TVexAngles angles(nullptr, QString(), 0, services());
    ASSERT_NO_THROW(angles.Assign(weeks));
    EXPECT_TRUE(angles.IsMissing(1));
    // Case 2 shows that the conversion went on: week 1 lies half a sector from zero, 360 / 52 / 2
    // = 360 / 104 = 3.46.
    EXPECT_ANGLE_NEAR(angles.GetRawValue(2), 360.0 / 104, 1e-12);
    TVexDOY days(nullptr, QStringLiteral("Days"), 0, services());
    FillValues(days, {0, 1});
    TVexTime times(nullptr, QString(), 0, services());
    ASSERT_NO_THROW(times.Assign(days));
    EXPECT_TRUE(times.IsMissing(1));
    EXPECT_ANGLE_NEAR(times.GetRawValue(2), 360.0 / 730, 1e-12);
    // An ASSERT, because the next lines index the list.
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("'Weeks' are outside the range (0-360)")));
    EXPECT_TRUE(messages()[1].contains(QStringLiteral("'Days' could not be converted to valid times")));
}

TEST_F(VexYearNumbersTest, SameKindIsCopiedWhole)
{
    TVexDOY source(nullptr, QString(), 8, services());
    // Copying between equal kinds takes the store over as it stands: spare capacity, the unrounded
    // 0.5 and the blank case survive, and the copied 366 makes the year long in the copy too.
    FillValues(source, {366, 0.5, BlankValue});
    TVexDOY v(nullptr, QString(), 0, services());
    v.Assign(source);
    EXPECT_EQ(v.GetCapacity(), 8);
    EXPECT_EQ(v.GetRawValue(1), 366);
    EXPECT_EQ(v.GetRawValue(2), 0.5);
    EXPECT_TRUE(v.IsBlank(3));
    EXPECT_EQ(v.GetDaysInYear(), 366);
}

} // namespace
