/*
 * Checks FillVariable and its wrap helpers by filling a one-variable data set and comparing what
 * is stored with written-out sequences, ranges or statistics. Most tests go through Fill, which
 * rebuilds the data set and returns its variable; Texts or Values then copies the cases out, and
 * Serials turns ISO dates into the same numbers. Because each Fill clears the shared data set, a
 * test reads one result before it asks for the next. Random fills run from a fixed seed, so their
 * statistical bounds give the same outcome on each run. The last two tests cover the status line
 * and refresh note, and a fill limited to some cases of an existing variable.
 */
#include "DataSetTestSupport.h"

#include "operations/VariableFill.h"
#include "variables/VexCircular.h"

#include "CircularAssert.h"
#include "distributions/RunTimeRandom.h"
#include "distributions/VonMises.h"
#include "values/NumberRoutines.h"

#include <boost/math/special_functions/bessel.hpp>

#include <QDate>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

class FillTest : public DataSetTest
{
protected:
    // Fills cases 1..Rows of a new variable of Type (the data set's first).
    TVexVariable *Fill(TVexVarType Type, TFillMode Mode, const QString &Start, const QString &Increment,
                       std::int32_t Rows, std::optional<quint32> Seed = 20240611u)
    {
        // Clearing first makes the new variable number 1, which VarIndex and the GetVariable call
        // below rely on. It also means that a pointer from an earlier Fill should not be used
        // after this.
        ds.Clear();
        ds.AddVariable(Type, QStringLiteral("F"), -1, -1);
        TFillDataParams p;
        p.FillMode = Mode;
        p.VarIndex = 1;
        p.StartRow = 1;
        p.EndRow = Rows;
        // The range starts at case 1, so the last row and the number of rows are the same.
        p.NumRows = Rows;
        // The two texts change meaning with the mode: start and step for stepped fills, the two
        // bounds for fmRandom, mean and kappa for fmVonMisesRandom.
        p.StartValue = Start;
        p.Increment = Increment;
        // With the default seed a random fill repeats exactly; the seed has no bearing on the
        // stepped modes' expected values.
        FillVariable(ds, p, Seed);
        return ds.GetVariable(1);
    }

    // Names for the named kinds (weekdays, months, compass points, labels),
    // the shortest number text for the others.
    static QStringList Texts(const TVexVariable &V)
    {
        const TVexVarType type = V.GetVarType();
        const bool named = type == vtDayOfWeek || type == vtMonthOfYear || type == vtCompass || type == vtLabel
                           || type == vtSubgroup;
        QStringList texts;
        // Cases count from 1. QString::number keeps six significant digits, so tiny rounding
        // errors from repeated steps do not show in the text.
        for (std::int32_t i = 1; i <= V.GetCount(); ++i)
            texts << (named ? V.GetAsString(i) : QString::number(V.GetAsFloat(i)));
        return texts;
    }

    // The date serials of ISO dates.
    static std::vector<double> Serials(const QStringList &IsoDates)
    {
        // Day 0 is 1899-12-30, so 2024-01-31 becomes 45322. QDate::daysTo gives 0 for an invalid
        // date, so a mistyped ISO text would turn up as serial 0.
        std::vector<double> serials;
        for (const QString &iso : IsoDates)
            serials.push_back(double(QDate(1899, 12, 30).daysTo(QDate::fromString(iso, Qt::ISODate))));
        return serials;
    }

    // Returns a copy in case order, case 1 at index 0, which stays valid when a later Fill clears
    // the data set.
    static std::vector<double> Values(const TVexVariable &V)
    {
        std::vector<double> values;
        for (std::int32_t i = 1; i <= V.GetCount(); ++i)
            values.push_back(V.GetAsFloat(i));
        return values;
    }
};

// One stepped fill with its full result. The first expected text is the start value itself,
// spelled out where the start was abbreviated ("Sat" gives "Saturday").
struct TStepCase
{
    const char *Name;
    TVexVarType Type;
    TFillMode Mode;
    const char *Start;
    const char *Increment;
    QStringList Expected;
};

TEST_F(FillTest, IdenticalAndIncrementingFillsWrapBothWays)
{
    // Up, 350 + 20 = 370 becomes 10, while a percentage of exactly 100 stays and only 110 becomes
    // 10. Down, 10 - 20 = -10 becomes 350. Named and counted kinds have no zero: compass point NNE
    // is 2 of 16, so two steps down reach 0, which is NNW. Weeks wrap at 52 and days at 365, so
    // day 1 - 2 = -1 becomes 364.
    const TStepCase cases[] = {
        {"AnglesUp", vtAngles, fmIncrementing, "350", "20", {"350", "10", "30", "50"}},
        {"PercentKeepsTop", vtCircPercent, fmIncrementing, "90", "10", {"90", "100", "10", "20"}},
        {"LinearNeverWraps", vtLinear, fmIncrementing, "1", "0.5", {"1", "1.5", "2", "2.5"}},
        {"AnglesDown", vtAngles, fmIncrementing, "10", "-20", {"10", "350", "330", "310"}},
        {"ProportionDown", vtCircProport, fmIncrementing, "0.25", "-0.5", {"0.25", "0.75", "0.25", "0.75"}},
        {"IdenticalRepeats", vtAngles, fmIdentical, "45", "0", {"45", "45", "45"}},
        {"WeekdayUp", vtDayOfWeek, fmIncrementing, "Sat", "1", {"Saturday", "Sunday", "Monday"}},
        {"WeekdayDown", vtDayOfWeek, fmIncrementing, "Mon", "-1", {"Monday", "Sunday", "Saturday"}},
        {"MonthDown", vtMonthOfYear, fmIncrementing, "February", "-1", {"February", "January", "December"}},
        {"MonthUp", vtMonthOfYear, fmIncrementing, "Nov", "1", {"November", "December", "January"}},
        {"CompassDown", vtCompass, fmIncrementing, "NNE", "-1", {"NNE", "N", "NNW", "NW"}},
        {"CompassUp", vtCompass, fmIncrementing, "NW", "2", {"NW", "N", "NE"}},
        {"WeekDown", vtWeekOfYear, fmIncrementing, "2", "-1", {"2", "1", "52", "51"}},
        {"WeekUp", vtWeekOfYear, fmIncrementing, "51", "1", {"51", "52", "1"}},
        {"DayOfYearDown", vtDayOfYear, fmIncrementing, "1", "-2", {"1", "364", "362"}},
        {"LabelNumber", vtLabel, fmIncrementing, "Var09", "1", {"Var09", "Var10", "Var11"}},
        {"LabelRepeats", vtLabel, fmIdentical, "Var09", "0", {"Var09", "Var09"}},
        {"LabelLetters", vtLabel, fmIncrementing, "Y", "1", {"Y", "Z", "AA"}},
        {"SubgroupRepeats", vtSubgroup, fmIncrementing, "North", "1", {"North", "North"}},
    };
    for (const TStepCase &row : cases) {
        SCOPED_TRACE(row.Name);
        // The number of expected texts sets how many cases are filled, so a longer list tests more
        // steps without another field.
        const TVexVariable *v =
            Fill(row.Type, row.Mode, QString::fromLatin1(row.Start), QString::fromLatin1(row.Increment),
                 std::int32_t(row.Expected.size()));
        EXPECT_EQ(Texts(*v), row.Expected);
    }
}

TEST_F(FillTest, TimeStepsWrapAtMidnight)
{
    const TVexVariable *v = Fill(vtTime, fmIncrementing, QStringLiteral("22:00"), QStringLiteral("1:30"), 3);
    const auto *time = dynamic_cast<const TVexCircular *>(v);
    // 22:00 is 330 degrees, 1:30 is 22.5 degrees.
    EXPECT_ANGLE_NEAR(time->GetAngle(1), 330, 1e-9);
    EXPECT_ANGLE_NEAR(time->GetAngle(2), 352.5, 1e-9);
    // 352.5 + 22.5 = 375 degrees, which wraps to 15, or 01:00.
    EXPECT_ANGLE_NEAR(time->GetAngle(3), 15, 1e-9);
}

TEST(FillWrap, CountersWrapBothWaysAndUpwardResultsStay)
{
    // Upward a value loses whole cycles only while above the top, so the top itself stays.
    EXPECT_DOUBLE_EQ(WrapCircular(360, 360), 360);
    EXPECT_DOUBLE_EQ(WrapCircular(370, 360), 10);
    // One cycle off 720 leaves 360, which is no longer above the top, so the result is 360 and not
    // 0.
    EXPECT_DOUBLE_EQ(WrapCircular(720, 360), 360);
    EXPECT_DOUBLE_EQ(WrapCircular(-10, 360), 350);
    // Downward, cycles are added only until the value is no longer negative, so -360 ends at 0 and
    // not at the top.
    EXPECT_DOUBLE_EQ(WrapCircular(-360, 360), 0);
    EXPECT_DOUBLE_EQ(WrapCircular(0, 360), 0);
    // The expected value is 310. Doubles near 1e12 lie about 1.2e-4 apart, hence the wider
    // tolerance.
    EXPECT_NEAR(WrapCircular(1e12 + 30, 360), ModFloat(360, 1e12 + 30), 1e-3);
    EXPECT_EQ(WrapUnitNumber(8, 7), 1);
    EXPECT_EQ(WrapUnitNumber(7, 7), 7);
    // Unit numbers run from 1 to the cycle, so 0 stands for the last unit.
    EXPECT_EQ(WrapUnitNumber(0, 7), 7);
    // -13 + 2 * 12 = 11.
    EXPECT_EQ(WrapUnitNumber(-13, 12), 11);
    // 4000000000 does not fit a signed 32-bit integer, so the count has to be wrapped in 64 bits;
    // the result is 16.
    EXPECT_EQ(WrapUnitNumber(4000000000LL, 16), int((4000000000LL - 1) % 16 + 1));
}

TEST_F(FillTest, WeekdayStepsSkipWeekendsInBothDirections)
{
    // 2025-03-07 is a Friday, 2025-03-10 a Monday.
    const TVexVariable *up = Fill(vtDate, fmWeekday, QStringLiteral("3/7/2025"), QStringLiteral("1"), 4);
    EXPECT_EQ(Values(*up), Serials({"2025-03-07", "2025-03-10", "2025-03-11", "2025-03-12"}));
    const TVexVariable *down = Fill(vtDate, fmWeekday, QStringLiteral("3/10/2025"), QStringLiteral("-1"), 4);
    EXPECT_EQ(Values(*down), Serials({"2025-03-10", "2025-03-07", "2025-03-06", "2025-03-05"}));
    const TVexVariable *two = Fill(vtDate, fmWeekday, QStringLiteral("3/12/2025"), QStringLiteral("-2"), 3);
    // A step counts calendar days and then moves off the weekend in its own direction: Monday the
    // 10th less 2 is Saturday the 8th, which moves on to Friday the 7th. Counting two weekdays
    // would give Thursday the 6th.
    EXPECT_EQ(Values(*two), Serials({"2025-03-12", "2025-03-10", "2025-03-07"}));
}

TEST_F(FillTest, DayWeekAndYearSteps)
{
    EXPECT_EQ(Values(*Fill(vtDate, fmDay, QStringLiteral("12/30/2024"), QStringLiteral("1"), 3)),
              Serials({"2024-12-30", "2024-12-31", "2025-01-01"}));
    EXPECT_EQ(Values(*Fill(vtDate, fmWeek, QStringLiteral("1/1/2025"), QStringLiteral("-1"), 3)),
              Serials({"2025-01-01", "2024-12-25", "2024-12-18"}));
    // A vtLunar variable takes the same date texts and stores the same serials as vtDate.
    EXPECT_EQ(Values(*Fill(vtLunar, fmYear, QStringLiteral("6/15/2023"), QStringLiteral("1"), 3)),
              Serials({"2023-06-15", "2024-06-15", "2025-06-15"}));
}

struct TMonthCase
{
    const char *Start;
    const char *Step;
    QStringList Expected;
};

// Each date is reckoned from the start, not from the date before it, so a clipped day comes back:
// January 31 gives February 28 and then March 31. Stepping from the clipped date would give March
// 28.
TEST_F(FillTest, MonthStepsClipAtMonthEndsAsRelativedelta)
{
    // tests/oracle/fill_month_steps.py (python-dateutil 2.9.0.post0):
    // start + relativedelta(months=k * step), k = 0, 1, ...
    const TMonthCase cases[] = {
        {"2025-01-31", "1", {"2025-01-31", "2025-02-28", "2025-03-31", "2025-04-30", "2025-05-31", "2025-06-30"}},
        {"2024-01-31", "1", {"2024-01-31", "2024-02-29", "2024-03-31", "2024-04-30", "2024-05-31", "2024-06-30"}},
        {"2024-12-31", "2", {"2024-12-31", "2025-02-28", "2025-04-30", "2025-06-30", "2025-08-31", "2025-10-31"}},
        {"2025-05-31", "-1", {"2025-05-31", "2025-04-30", "2025-03-31", "2025-02-28", "2025-01-31", "2024-12-31"}},
        {"2025-03-30", "-1", {"2025-03-30", "2025-02-28", "2025-01-30", "2024-12-30"}},
        {"2024-08-31", "-3", {"2024-08-31", "2024-05-31", "2024-02-29", "2023-11-30", "2023-08-31", "2023-05-31"}},
        {"2024-02-29", "12", {"2024-02-29", "2025-02-28", "2026-02-28", "2027-02-28", "2028-02-29"}},
        {"2025-01-15", "5", {"2025-01-15", "2025-06-15", "2025-11-15", "2026-04-15"}},
    };
    for (const TMonthCase &row : cases) {
        SCOPED_TRACE(row.Start);
        // The table holds ISO dates for Serials, but the start value is entered as month/day/year,
        // so it is converted here.
        const QString start = QDate::fromString(QString::fromLatin1(row.Start), Qt::ISODate).toString(QStringLiteral("M/d/yyyy"));
        const TVexVariable *v =
            Fill(vtDate, fmMonth, start, QString::fromLatin1(row.Step), std::int32_t(row.Expected.size()));
        EXPECT_EQ(Values(*v), Serials(row.Expected));
    }
}

TEST_F(FillTest, UniformWholeRangeUnlessTypedWithDecimals)
{
    // The bounds come in descending order on purpose; both ends must still be drawn.
    const TVexVariable *whole = Fill(vtLinear, fmRandom, QStringLiteral("6"), QStringLiteral("1"), 600);
    std::set<double> seen;
    for (double x : Values(*whole))
        seen.insert(x);
    EXPECT_EQ(seen, (std::set<double>{1, 2, 3, 4, 5, 6}));

    // The decimal point in "1.0" alone switches the fill from whole numbers to real ones, though
    // the value is whole.
    const TVexVariable *real = Fill(vtLinear, fmRandom, QStringLiteral("1.0"), QStringLiteral("6"), 600);
    int fractional = 0;
    for (double x : Values(*real)) {
        EXPECT_GT(x, 1);
        EXPECT_LT(x, 6);
        fractional += IsIntegral(x) ? 0 : 1;
    }
    EXPECT_EQ(fractional, 600);

    // Circular bounds clamped into the scale; weekdays between two names.
    for (double x : Values(*Fill(vtCircPercent, fmRandom, QStringLiteral("-50"), QStringLiteral("150"), 300))) {
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 100);
    }
    // Friday to Tuesday is taken as the range between the two day numbers, not onward through the
    // weekend, so Saturday, Sunday and Monday must not appear.
    for (const QString &day : Texts(*Fill(vtDayOfWeek, fmRandom, QStringLiteral("Fri"), QStringLiteral("Tue"), 200)))
        EXPECT_TRUE(QStringList({"Tuesday", "Wednesday", "Thursday", "Friday"}).contains(day)) << day.toStdString();
    // A label has no random fill: the call returns without an exception and leaves the variable
    // without cases.
    EXPECT_EQ(Fill(vtLabel, fmRandom, QStringLiteral("a"), QStringLiteral("b"), 5)->GetCount(), 0);
}

TEST_F(FillTest, SameSeedGivesSameFill)
{
    const std::vector<double> first = Values(*Fill(vtAngles, fmVonMisesRandom, QStringLiteral("90"), QStringLiteral("30"), 50, 77u));
    const std::vector<double> second = Values(*Fill(vtAngles, fmVonMisesRandom, QStringLiteral("90"), QStringLiteral("30"), 50, 77u));
    EXPECT_EQ(first, second);
    // The values are those of single draws from the same seed.
    SetRandSeed(77u);
    for (size_t i = 0; i < first.size(); ++i) {
        // The comparison is exact, so the order of operations matters: draw in radians about zero,
        // add the mean, reduce to one turn, and only then convert to degrees.
        const double expected = ModFloat(2 * M_PI, VonMisesRandom(30) + 90 * 0.017453292519943295769) * 57.295779513082320877;
        EXPECT_EQ(first[i], expected) << i;
    }
}

// One von Mises fill: the mean as entered in the variable's own unit, and again in degrees for the
// check. For example, 50 percent times 3.6 is 180 degrees.
struct TVonMisesCase
{
    const char *Name;
    TVexVarType Type;
    const char *Mean;
    double MeanDegrees;
    double Kappa;
    // Stored value times this is the angle in degrees.
    double ToDegrees;
};

// A1(kappa) = I1 / I0, the expected mean resultant length (Boost.Math cyl_bessel_i).
double A1(double kappa)
{
    return double(boost::math::cyl_bessel_i(1, static_cast<long double>(kappa))
                  / boost::math::cyl_bessel_i(0, static_cast<long double>(kappa)));
}

TEST_F(FillTest, VonMisesFillHasRequestedMeanAndConcentration)
{
    constexpr int N = 20000;
    const TVonMisesCase cases[] = {
        {"AnglesKappa2", vtAngles, "90", 90, 2, 1},
        {"AnglesKappa30NearZero", vtAngles, "350", 350, 30, 1},
        // Percentages: the direction in degrees divided by 3.6.
        {"Percent", vtCircPercent, "50", 180, 5, 3.6},
        {"Proportion", vtCircProport, "0.25", 90, 10, 360},
        {"Time", vtTime, "6:00", 90, 4, 1},
    };
    for (const TVonMisesCase &row : cases) {
        SCOPED_TRACE(row.Name);
        const TVexVariable *v = Fill(row.Type, fmVonMisesRandom, QString::fromLatin1(row.Mean), QString::number(row.Kappa), N);
        ASSERT_EQ(v->GetCount(), N);
        // Directions are averaged as unit vectors, because a plain average of values on both sides
        // of zero, as with mean 350, would point the wrong way.
        double c = 0, s = 0;
        for (double x : Values(*v)) {
            ASSERT_GE(x, 0);
            ASSERT_LE(x * row.ToDegrees, 360);
            const double rad = x * row.ToDegrees * 0.017453292519943295769;
            c += std::cos(rad);
            s += std::sin(rad);
        }
        c /= N;
        s /= N;
        const double rBar = std::hypot(c, s);
        // atan2 gives -180 to 180, so a mean of 350 comes out near -10 and has to be compared on
        // the circle.
        const double mean = std::atan2(s, c) * 57.295779513082320877;
        const double a1 = A1(row.Kappa);
        // Mardia and Jupp 2000, §5.3: the mean resultant length has variance
        // (1 - A1/kappa - A1^2) / N, the mean direction 1 / (N kappa A1) (radians^2).
        EXPECT_NEAR(rBar, a1, 3 * std::sqrt((1 - a1 / row.Kappa - a1 * a1) / N));
        // Three standard errors, turned into degrees. For kappa 2, A1 is about 0.698, which allows
        // about 1.03 degrees.
        EXPECT_ANGLE_NEAR(mean, row.MeanDegrees, 3 * 57.295779513082320877 / std::sqrt(N * row.Kappa * a1));
    }
}

TEST_F(FillTest, WeekAndDayOfYearVonMisesStoreNumbers)
{
    for (double x : Values(*Fill(vtWeekOfYear, fmVonMisesRandom, QStringLiteral("60"), QStringLiteral("5"), 500))) {
        EXPECT_TRUE(IsIntegral(x));
        EXPECT_GE(x, 1);
        // Random weeks may reach 53 and random days 366, one more than the cycles at which stepped
        // fills wrap.
        EXPECT_LE(x, 53);
    }
    for (double x : Values(*Fill(vtDayOfYear, fmVonMisesRandom, QStringLiteral("200"), QStringLiteral("5"), 500))) {
        EXPECT_TRUE(IsIntegral(x));
        EXPECT_GE(x, 1);
        EXPECT_LE(x, 366);
    }
}

TEST_F(FillTest, StatusAndRefreshAlsoWhenTheFillFails)
{
    Fill(vtAngles, fmIdentical, QStringLiteral("10"), QStringLiteral("0"), 2500);
    EXPECT_TRUE(host.ui().statusHistory().contains(QStringLiteral("Filling with data...")));
    EXPECT_EQ(notes.Entries.count(QStringLiteral("REFRESHDATA")), 1);
    EXPECT_FALSE(StatusCtrls->Busy());

    // Emptied so that the exact comparison below sees only what the failing fill adds.
    notes.Entries.clear();
    EXPECT_THROW(Fill(vtAngles, fmIncrementing, QStringLiteral("ten"), QStringLiteral("1"), 3), EConvertError);
    // The refresh note must come exactly once even though the exception leaves FillVariable.
    EXPECT_EQ(notes.Entries, QStringList{QStringLiteral("REFRESHDATA")});
    EXPECT_FALSE(StatusCtrls->Busy());
    EXPECT_EQ(StatusCtrls->ProgressPercent(), 0);
}

TEST_F(FillTest, RangeWithinExistingCasesOnly)
{
    TVexVariable *v = ds.AddVariable(vtLinear, QStringLiteral("L"), -1, 5);
    TFillDataParams p;
    p.FillMode = fmIdentical;
    p.VarIndex = 1;
    p.StartRow = 2;
    p.EndRow = 3;
    p.NumRows = 2;
    p.StartValue = QStringLiteral("7");
    p.Increment = QStringLiteral("0");
    FillVariable(ds, p);
    // Cases outside rows 2 to 3 stay missing, shown as ".".
    EXPECT_EQ(Column(1), (QStringList{".", "7", "7", ".", "."}));
    // An end before the start is an empty range: nothing changes, although NumRows still says 2.
    p.EndRow = 1;
    FillVariable(ds, p);
    EXPECT_EQ(Column(1), (QStringList{".", "7", "7", ".", "."}));
    p.VarIndex = 2;
    // The data set has one variable, so index 2 is refused even though the row range is still
    // empty.
    EXPECT_THROW(FillVariable(ds, p), EVexInvalidVarAccess);
    EXPECT_EQ(v->GetCount(), 5);
}

} // namespace
