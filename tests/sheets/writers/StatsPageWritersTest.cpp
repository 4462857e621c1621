/*
 * Checks the pages that WriteBasicStats and WriteSecondOrderStats lay out, with labels in column 1
 * and one sample per column from column 2 on. A test fills a data set, turns its variables into
 * statistics through MakeList or TMeansData, lets the writer put them on a page, and finds a row
 * by its label to read the values beside it. The lookups read the fixture's page unless Inspected
 * points to another sheet, so a test with a page of its own sets Inspected after writing and
 * clears it before that page goes away. Expected texts are fixed strings where the result is
 * known, and otherwise the computed statistic passed through FormatResultValue.
 */
#include "WriterFixture.h"

#include "base/MissingMarkers.h"
#include "basic/VexBasicStats.h"
#include "cycles/LunarPhase.h"
#include "dataset/VexDataSet.h"
#include "lists/StatsList.h"
#include "options/AnalysisOptions.h"
#include "secondorder/Vex2nd2SampStats.h"
#include "secondorder/Vex2ndStats.h"
#include "values/CircularUnits.h"
#include "values/NumberRoutines.h"
#include "values/NumberText.h"
#include "variables/VexCircular.h"
#include "variables/VexFloat.h"
#include "variables/VexGroup.h"
#include "writers/StatsPageWriters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <cmath>
#include <numbers>
#include <set>
#include <stdexcept>

namespace {

constexpr double Pi = std::numbers::pi;

// Zar 2010, Example 26.5, and a second sample of eight angles (degrees).
const std::vector<double> Zar = {45, 55, 81, 96, 110, 117, 132, 154};
const std::vector<double> Second = {120, 135, 148, 162, 170, 182, 195, 210};

// A variable of the data set holding the values as cases 1..n.
TVexFloat *AddVariable(TVex2Dat &Data, int Type, const QString &Name,
                       const std::vector<double> &Values)
{
    // static_cast checks nothing at run time, so Type must be one whose variable really is a
    // TVexFloat.
    auto *v =
        static_cast<TVexFloat *>(Data.AddVariable(Type, Name, -1, std::int32_t(Values.size())));
    // Cases are counted from 1 and the vector from 0, so Values[0] becomes case 1.
    for (std::int32_t i = 1; i <= std::int32_t(Values.size()); ++i)
        v->SetRawValue(i, Values[size_t(i - 1)]);
    return v;
}

// Makes one item per variable, or one per variable and label when labels are given, with the
// variables in the outer loop: two variables and labels A and B give v1 A, v1 B, v2 A, v2 B. That
// order is the order of the sample columns on the page. Options is also handed over by address,
// and the callers here keep it in a variable that outlives the list.
std::unique_ptr<TStatsList> MakeList(const TStatOptions &Options,
                                     const std::vector<const TVexVariable *> &Variables,
                                     const TVexVariable *Group = nullptr,
                                     const QStringList &Labels = {})
{
    auto list = std::make_unique<TStatsList>();
    for (const TVexVariable *v : Variables) {
        if (Labels.isEmpty()) {
            list->Add(std::make_unique<TVexBasicStats>(*v, Group, QString(), Options.ExpMean,
                                                       std::uint8_t(Options.WatsonDist), &Options,
                                                       0));
        }
        for (const QString &label : Labels) {
            list->Add(std::make_unique<TVexBasicStats>(
                *v, Group, label, Options.ExpMean, std::uint8_t(Options.WatsonDist), &Options, 0));
        }
    }
    return list;
}

// Clears the sixteen switches that StatBoxes lists and leaves the other options at their defaults,
// so a test can turn on just the rows it looks at. A new switch belongs here, in AllBoxes and in
// StatBoxes; otherwise the alignment test never tries it alone.
TStatOptions NoBoxes()
{
    TStatOptions o;
    o.MeanAng = o.LenVect = o.Conc = o.Variance = o.StdDev = o.StdErr = o.ConfInt = o.MedianAng =
        false;
    o.Rayl = o.VTest = o.RaoSpace = o.WatsonsU2 = o.Kuipers = o.ChiSq = o.Hotellings = o.Moores =
        false;
    return o;
}

TStatOptions AllBoxes()
{
    TStatOptions o;
    o.MeanAng = o.LenVect = o.Conc = o.Variance = o.StdDev = o.StdErr = o.ConfInt = o.MedianAng =
        true;
    o.Rayl = o.VTest = o.RaoSpace = o.WatsonsU2 = o.Kuipers = o.ChiSq = o.Hotellings = o.Moores =
        true;
    // The V test measures against an expected direction, so one is fixed along with the switches.
    // MakeList passes it on to the statistics.
    o.ExpMean = 90;
    return o;
}

struct TStatBox
{
    const char *name;
    // A pointer to member lets a loop pick the switch: o.*box.box reads as o.*(box.box), because
    // the dot binds tighter than the .* operator.
    bool TStatOptions::*box;
};

const TStatBox StatBoxes[] = {
    {"MeanAng", &TStatOptions::MeanAng},
    {"LenVect", &TStatOptions::LenVect},
    {"Conc", &TStatOptions::Conc},
    {"Variance", &TStatOptions::Variance},
    {"StdDev", &TStatOptions::StdDev},
    {"StdErr", &TStatOptions::StdErr},
    {"ConfInt", &TStatOptions::ConfInt},
    {"MedianAng", &TStatOptions::MedianAng},
    {"Rayl", &TStatOptions::Rayl},
    {"VTest", &TStatOptions::VTest},
    {"RaoSpace", &TStatOptions::RaoSpace},
    {"WatsonsU2", &TStatOptions::WatsonsU2},
    {"Kuipers", &TStatOptions::Kuipers},
    {"ChiSq", &TStatOptions::ChiSq},
    {"Hotellings", &TStatOptions::Hotellings},
    {"Moores", &TStatOptions::Moores},
};

// Clears the nine switches named in SecondBoxes, so that each can be tried alone.
TSecondStatsOptions NoSecondBoxes()
{
    TSecondStatsOptions o;
    o.GrandMeanAng = o.GrandR = o.ConfInt = o.Hotellings1Samp = o.Moores1 = false;
    o.Hotellings2Samp = o.Mardia2samp = o.HotellingsPairedSamp = o.Moores = false;
    return o;
}

struct TSecondBox
{
    const char *name;
    // Works like the member pointer in TStatBox, for the second-order options.
    bool TSecondStatsOptions::*box;
};

const TSecondBox SecondBoxes[] = {
    {"GrandMeanAng", &TSecondStatsOptions::GrandMeanAng},
    {"GrandR", &TSecondStatsOptions::GrandR},
    {"ConfInt", &TSecondStatsOptions::ConfInt},
    {"Hotellings1Samp", &TSecondStatsOptions::Hotellings1Samp},
    {"Moores1", &TSecondStatsOptions::Moores1},
    {"Hotellings2Samp", &TSecondStatsOptions::Hotellings2Samp},
    {"Mardia2samp", &TSecondStatsOptions::Mardia2samp},
    {"HotellingsPairedSamp", &TSecondStatsOptions::HotellingsPairedSamp},
    {"Moores", &TSecondStatsOptions::Moores},
};

// Mean vectors (directions in degrees, lengths) of two sets of samples, with
// a subgroup variable A/B over the cases.
struct TMeansData
{
    // Gives out the variables that the pointers below refer to. A copied TMeansData would still
    // point at the variables of the first one, so pass it by reference.
    TVex2Dat data;
    TVexFloat *means1 = nullptr;
    TVexFloat *rs1 = nullptr;
    TVexFloat *means2 = nullptr;
    TVexFloat *rs2 = nullptr;
    TVexGroup *group = nullptr;

    // Directions and lengths belong together by case: case 1 of the first set is a mean vector at
    // 20° with length 0.8. All four variables and the group have ten cases, so the two sets can
    // also be compared as pairs.
    TMeansData()
    {
        means1 = AddVariable(data, vtAngles, QStringLiteral("Means1"),
                             {20, 35, 50, 10, 40, 25, 60, 30, 45, 15});
        rs1 = AddVariable(data, vtLinear, QStringLiteral("Rs1"),
                          {0.8, 0.6, 0.7, 0.9, 0.5, 0.75, 0.65, 0.85, 0.55, 0.7});
        means2 = AddVariable(data, vtAngles, QStringLiteral("Means2"),
                             {80, 95, 70, 110, 85, 100, 75, 90, 105, 65});
        rs2 = AddVariable(data, vtLinear, QStringLiteral("Rs2"),
                          {0.7, 0.8, 0.6, 0.9, 0.75, 0.5, 0.85, 0.65, 0.8, 0.7});
        group =
            static_cast<TVexGroup *>(data.AddVariable(vtSubgroup, QStringLiteral("Site"), -1, 10));
        group->Labels() = {QStringLiteral("A"), QStringLiteral("B")};
        // Label indexes count from 0 while cases count from 1: cases 1 to 5 get index 0, site A,
        // and cases 6 to 10 get index 1, site B.
        for (int i = 1; i <= 10; ++i)
            group->SetLabelIndex(i, i <= 5 ? 0 : 1);
    }

    // Without Subgroups a null group is passed and the whole variable forms the sample. The
    // variables go in first, and Compute must follow before any result is read.
    std::unique_ptr<TVex2ndStats> OneSample(bool Subgroups, const QString &Label = {}) const
    {
        auto s = std::make_unique<TVex2ndStats>(false);
        // The means are held as TVexFloat pointers, but AddVariables wants a circular variable.
        // The cast is valid because they were added as vtAngles.
        s->AddVariables(*static_cast<TVexCircular *>(means1), *rs1, Subgroups ? group : nullptr,
                        Label);
        s->Compute();
        return s;
    }

    // With Subgroups both samples take site A. Their labels would be joined as "A & A", the text a
    // later test searches for.
    std::unique_ptr<TVex2nd2SampStats> TwoSample(bool Subgroups) const
    {
        auto s = std::make_unique<TVex2nd2SampStats>(false);
        if (Subgroups) {
            s->AddSamples(*static_cast<TVexCircular *>(means1),
                          *static_cast<TVexCircular *>(means2), *rs1, *rs2, group,
                          QStringLiteral("A"), QStringLiteral("A"));
        } else {
            s->AddSamples(*static_cast<TVexCircular *>(means1),
                          *static_cast<TVexCircular *>(means2), *rs1, *rs2);
        }
        s->Compute();
        return s;
    }
};

// An ungrouped sample leaves its group-width row empty.
const std::set<QString> UngroupedWidth = {QStringLiteral("Group Width (& Number of Groups)")};

// The helpers read cells through Text, FindLabel and Italic and so follow Inspected.
// ExpectBracketClosed is the exception: it looks at the fixture's own page and at the host, so the
// lock of a separate page has to be checked by the test itself.
class StatsPageTest : public WriterTest
{
protected:
    // The value of sample column Col beside the first label row reading Label.
    QString ValueOf(const QString &Label, int Col = 2, int From = 1)
    {
        // FindLabel returns 0 for a missing label, which no real row can be since rows start at 1.
        // EXPECT is used because googletest's ASSERT macros need a function returning void; the
        // empty string then stands for the missing value.
        const int row = FindLabel(Label, From);
        EXPECT_NE(row, 0) << Label.toStdString();
        return row ? Text(Col, row) : QString();
    }

    // The alignment rule over the rows First..Last and the sample columns
    // 2..LastCol: a labelled row (other than a heading, or a row that only
    // some samples fill) has a value in every sample column; an unlabelled
    // row has none, except the upper limit of a confidence interval right
    // below its label.
    void ExpectAligned(int First, int Last, int LastCol, const std::set<QString> &Headings,
                       const std::set<QString> &Optional = {})
    {
        // The checks run in a fixed order. A heading must have no values, an optional row is
        // skipped, a labelled row or an interval's second row must be filled, and whatever is left
        // must be empty. A value written one row too low therefore fails twice: once at its label
        // and once where it landed.
        for (int row = First; row <= Last; ++row) {
            const QString label = Text(1, row);
            const bool heading = Headings.count(label) > 0;
            // An interval takes two rows with the label on the first: if row 20 reads "95%
            // Confidence Interval", row 21 holds the upper limit and has no label. The test on row
            // > 1 keeps the lookup from asking for row 0.
            const bool intervalRow =
                label.isEmpty() && row > 1 &&
                Text(1, row - 1).contains(QLatin1String("Confidence Interval"));
            for (int col = 2; col <= LastCol; ++col) {
                // The trace names the cell, since the failing line alone would not tell which pass
                // of the two loops went wrong.
                SCOPED_TRACE(QStringLiteral("row %1 (%2), column %3")
                                 .arg(row)
                                 .arg(label)
                                 .arg(col)
                                 .toStdString());
                const QString value = Text(col, row);
                if (heading)
                    EXPECT_TRUE(value.isEmpty()) << value.toStdString();
                else if (Optional.count(label) > 0)
                    continue;
                else if (!label.isEmpty() || intervalRow)
                    EXPECT_FALSE(value.isEmpty());
                else
                    EXPECT_TRUE(value.isEmpty()) << value.toStdString();
            }
        }
    }

    // The last row of the block that starts at First: the row before the
    // first row whose label is one of Ends or is italic (a footnote).
    int BlockEnd(int First, const std::set<QString> &Ends)
    {
        // Uses the inspected sheet, the same one that Text and Italic read, so the row limit fits
        // the page being searched.
        TSheetModel &sheet = Shown();
        for (int row = First; row <= sheet.MaxRows(); ++row) {
            if (Ends.count(Text(1, row)) > 0 || Italic(1, row))
                return row - 1;
        }
        // With no end found the block runs to the bottom of the sheet. Unwritten rows there have
        // neither label nor value, which ExpectAligned accepts.
        return sheet.MaxRows();
    }

    // Looks for what an open bracket would leave behind: a held update lock, the status text, or a
    // message still on the stack.
    void ExpectBracketClosed()
    {
        EXPECT_EQ(page.PageSheet().UpdateLockCount(), 0);
        EXPECT_TRUE(host.ui().statusText().isEmpty());
        EXPECT_TRUE(host.status().MessageStack().isEmpty());
    }
};

} // namespace

// ---- Basic statistics page -------------------------------------------------

TEST_F(StatsPageTest, BasicPageAgreesWithR)
{
    TVex2Dat data;
    const auto *zar = AddVariable(data, vtAngles, QStringLiteral("Zar"), Zar);
    const auto *second = AddVariable(data, vtAngles, QStringLiteral("Second"), Second);
    const TStatOptions options; // the dialog's defaults
    // The order of the variables sets the columns: Zar is in column 2 and Second in column 3.
    auto list = MakeList(options, {zar, second});

    WriteBasicStats(out, options, *list, &data);

    EXPECT_EQ(ValueOf(QStringLiteral("Variable"), 2), QStringLiteral("Zar"));
    EXPECT_EQ(ValueOf(QStringLiteral("Variable"), 3), QStringLiteral("Second"));
    EXPECT_EQ(ValueOf(QStringLiteral("Number of Observations"), 2), QStringLiteral("8"));
    // tests/oracle/stats_pages_reference.R (R 4.2.2, circular 0.4.95), at 3
    // decimals: mean.circular, rho.circular, 1 - rho, sqrt(-2 log rho) in
    // degrees, rayleigh.test (Z = n rho^2).
    EXPECT_EQ(ValueOf(QStringLiteral("Mean Vector (µ)"), 2), QStringLiteral("98.988°"));
    EXPECT_EQ(ValueOf(QStringLiteral("Mean Vector (µ)"), 3), QStringLiteral("165.283°"));
    EXPECT_EQ(ValueOf(QStringLiteral("Length of Mean Vector (r)"), 2), QStringLiteral("0.825"));
    EXPECT_EQ(ValueOf(QStringLiteral("Length of Mean Vector (r)"), 3), QStringLiteral("0.882"));
    EXPECT_EQ(ValueOf(QStringLiteral("Circular Variance"), 2), QStringLiteral("0.175"));
    EXPECT_EQ(ValueOf(QStringLiteral("Circular Variance"), 3), QStringLiteral("0.118"));
    EXPECT_EQ(ValueOf(QStringLiteral("Circular Standard Deviation"), 2), QStringLiteral("35.515°"));
    EXPECT_EQ(ValueOf(QStringLiteral("Circular Standard Deviation"), 3), QStringLiteral("28.748°"));
    // For Zar, n is 8 and r is 0.8252, so Z = 8 x 0.68098 = 5.448.
    EXPECT_EQ(ValueOf(QStringLiteral("Rayleigh Test (Z)"), 2), QStringLiteral("5.448"));
    EXPECT_EQ(ValueOf(QStringLiteral("Rayleigh Test (Z)"), 3), QStringLiteral("6.219"));
    // rayleigh.test p.value 0.00164419739511717 and 0.000373090965745452.
    EXPECT_EQ(ValueOf(QStringLiteral("Rayleigh Test (p)"), 2), QStringLiteral("0.002"));
    // Below 10^-3 and therefore in exponent form, while 0.00164 in the other column is still
    // written with decimals.
    EXPECT_EQ(ValueOf(QStringLiteral("Rayleigh Test (p)"), 3), QStringLiteral("3.73E-4"));

    // The grand mean vector of the two mean vectors (Zar 2010, eq. 27.1-27.3),
    // from the same R values.
    const double m1 = 98.9877519503965 * Pi / 180;
    const double m2 = 165.282831866799 * Pi / 180;
    const double r1 = 0.825217744820045;
    const double r2 = 0.881723007021065;
    // Each mean vector is taken as the point (r cos m, r sin m). The average of the two points
    // gives the grand mean: its angle is the direction and its distance from the origin the
    // length.
    const double x = (r1 * std::cos(m1) + r2 * std::cos(m2)) / 2;
    const double y = (r1 * std::sin(m1) + r2 * std::sin(m2)) / 2;
    const FormatSettings fs = PinnedFormats::English();
    // The lookups below start at this heading, so that a row of the first-order block cannot be
    // taken for one of the grand mean.
    const int block = FindLabel(QStringLiteral("Second Order Statistics"));
    ASSERT_NE(block, 0);
    // Both directions lie between 90 and 180 degrees, so y is positive and atan2 gives a positive
    // angle that needs no turn of 360.
    EXPECT_EQ(ValueOf(QStringLiteral("Grand Mean Vector (GM)"), 2, block),
              FormatResultValue(3, false, std::atan2(y, x) * 180 / Pi, fs) + QStringLiteral("°"));
    EXPECT_EQ(ValueOf(QStringLiteral("Length of Grand Mean Vector (r)"), 2, block),
              FormatResultValue(3, false, std::hypot(x, y), fs));
    EXPECT_EQ(ValueOf(QStringLiteral("Number of Means"), 2, block), QStringLiteral("2"));
    ExpectBracketClosed();
}

TEST_F(StatsPageTest, PageIsWrittenWithoutRepaints)
{
    TVex2Dat data;
    const auto *zar = AddVariable(data, vtAngles, QStringLiteral("Zar"), Zar);
    const auto *second = AddVariable(data, vtAngles, QStringLiteral("Second"), Second);
    const TStatOptions options = AllBoxes();
    auto list = MakeList(options, {zar, second});
    // The spies are attached after the statistics are built and just before the write, so they
    // count signals of the write alone.
    QSignalSpy repaints(&page.PageSheet(), &TSheetModel::repaintNeeded);
    QSignalSpy layouts(&page.PageSheet(), &TSheetModel::layoutChanged);
    WriteBasicStats(out, options, *list, &data);
    // Only the end of the update bracket shows the page, once.
    EXPECT_LE(repaints.count(), 1);
    EXPECT_LE(layouts.count(), 1);
}

TEST_F(StatsPageTest, BasicPageValuesStandBesideTheirLabels)
{
    TVex2Dat data;
    auto *a = AddVariable(data, vtAngles, QStringLiteral("Zar"), Zar);
    auto *b = AddVariable(data, vtAngles, QStringLiteral("Second"), Second);
    AddVariable(data, vtLinear, QStringLiteral("LenA"), {1, 2, 3, 2, 1, 2, 3, 2});
    AddVariable(data, vtLinear, QStringLiteral("LenB"), {2, 1, 2, 3, 2, 1, 2, 2});
    // Variables are counted from 1: LenA is the third and LenB the fourth. Pairing the angles with
    // these lengths is what gives the page its weighted rows.
    a->SetPairIndex(3);
    b->SetPairIndex(4);

    // Holds 21 option sets: the sixteen switches one at a time, then five mixed sets. A row that
    // is skipped must take its label and its values with it, and single switches show a slip that
    // a full page may hide.
    std::vector<std::pair<std::string, TStatOptions>> sets;
    for (const TStatBox &box : StatBoxes) {
        TStatOptions o = NoBoxes();
        o.*box.box = true;
        sets.emplace_back(box.name, o);
    }
    sets.emplace_back("NoBox", NoBoxes());
    sets.emplace_back("Defaults", TStatOptions());
    sets.emplace_back("AllBoxes", AllBoxes());
    TStatOptions allButMean = AllBoxes();
    allButMean.MeanAng = false;
    sets.emplace_back("AllButMean", allButMean);
    TStatOptions weightedTests = NoBoxes();
    weightedTests.MeanAng = weightedTests.Hotellings = weightedTests.Moores = true;
    sets.emplace_back("WeightedTests", weightedTests);

    const std::set<QString> headings = {QStringLiteral("Weighted Statistics"),
                                        QStringLiteral("One Sample Tests")};
    for (const auto &[name, options] : sets) {
        SCOPED_TRACE(name);
        // A new page for each set keeps rows written for an earlier one from satisfying a lookup.
        TStandaloneResultsPage fresh;
        TResultsOutput freshOut(fresh, PinnedFormats::English(), PinnedClock);
        auto list = MakeList(options, {a, b});
        WriteBasicStats(freshOut, options, *list, &data);
        Inspected = &fresh.PageSheet();
        const int first = FindLabel(QStringLiteral("Variable"));
        ASSERT_NE(first, 0);
        const int last = BlockEnd(first, {QStringLiteral("Second Order Statistics")});
        ExpectAligned(first, last, 3, headings, UngroupedWidth);
        // The weighted block depends on the mean switch: its heading must be there when MeanAng is
        // on and missing when it is off, whatever else is chosen.
        EXPECT_EQ(FindLabel(QStringLiteral("Weighted Statistics")) != 0, options.MeanAng);
        // The page is destroyed at the end of this pass, and the pointer must not outlive it.
        Inspected = nullptr;
    }
}

TEST_F(StatsPageTest, CalendarPageValuesStandBesideTheirLabels)
{
    // Weekday samples: the group rows hold the day of the mean and the median.
    TVex2Dat data;
    // Weekdays are stored as the centre angles of their sectors.
    const auto dayAngles = [](std::initializer_list<int> Days) {
        // Turns day numbers into the angles the variable stores, so the samples can be written as
        // days.
        std::vector<double> angles;
        for (const int d : Days)
            angles.push_back(DayOfWeekToAngle(d));
        return angles;
    };
    const auto *days =
        AddVariable(data, vtDayOfWeek, QStringLiteral("Days"), dayAngles({1, 2, 2, 3, 3, 3, 4, 5}));
    const auto *more =
        AddVariable(data, vtDayOfWeek, QStringLiteral("More"), dayAngles({5, 6, 6, 7, 7, 7, 1, 6}));
    const TStatOptions options = AllBoxes();
    auto list = MakeList(options, {days, more});
    WriteBasicStats(out, options, *list, &data);
    const int first = FindLabel(QStringLiteral("Variable"));
    ExpectAligned(first, BlockEnd(first, {QStringLiteral("Second Order Statistics")}), 3,
                  {QStringLiteral("One Sample Tests")}, UngroupedWidth);
    const int meanRow = FindLabel(QStringLiteral("Mean Vector (µ)"));
    // The group row comes directly below the mean it names; on a calendar page it is an extra
    // labelled row that must not shift the values under it.
    EXPECT_EQ(FindLabel(QStringLiteral("Mean Group")), meanRow + 1);
    // The mean of days 1, 2, 2, 3, 3, 3, 4, 5 lies in Wednesday's sector.
    EXPECT_EQ(ValueOf(QStringLiteral("Mean Group"), 2), QStringLiteral("Wednesday"));
    // Two samples give a second-order block, and its grand mean is named by a day as well.
    EXPECT_NE(FindLabel(QStringLiteral("Grand Mean Group")), 0);
}

TEST_F(StatsPageTest, LunarSamplesShowTheirTimeZone)
{
    TVex2Dat data;
    // Given in minutes: 90 / 60 is the +1.5 hours expected on the page.
    data.SetLunarTimeZone(90);
    // Dates of early June 2024 (date serials), around the new moon of 6 June.
    std::vector<double> dates;
    // Serials 45446 to 45453 are 3 to 10 June 2024, so the new moon falls inside the sample.
    for (int d = 0; d < 8; ++d)
        dates.push_back(45446 + d);
    const auto *moon = AddVariable(data, vtLunar, QStringLiteral("Moon"), dates);
    const auto *zar = AddVariable(data, vtAngles, QStringLiteral("Zar"), Zar);
    const TStatOptions options;
    auto list = MakeList(options, {moon, zar});
    // The program makes the phase labels' object at start.
    const bool ownPhases = LunarPhaseObj() == nullptr;
    if (ownPhases)
        CreateLunarPhaseObj();
    WriteBasicStats(out, options, *list, &data);
    // Must be read before the object is freed below. The text is kept and compared with the page
    // afterwards.
    const QString phase = LunarPhaseObj()->GetPhaseLabel(list->GetItem(1).MeanAngle());
    if (ownPhases)
        FreeLunarPhaseObj();
    const int zone = FindLabel(QStringLiteral("Time zone (hours from UTC)"));
    // If both labels were missing this would compare 0 with 1 and still fail.
    ASSERT_EQ(zone, FindLabel(QStringLiteral("Data Type")) + 1);
    EXPECT_EQ(Text(2, zone), QStringLiteral("+1.5"));
    // The row exists because of the lunar sample; the angles beside it have no time zone and leave
    // their cell empty.
    EXPECT_EQ(Text(3, zone), QString());
    // The lunar sample's mean has a phase; the angles have no group.
    const int group = FindLabel(QStringLiteral("Mean Group"));
    ASSERT_NE(group, 0);
    EXPECT_FALSE(phase.isEmpty());
    EXPECT_EQ(Text(2, group), phase);
    EXPECT_EQ(Text(3, group), QString());
}

TEST_F(StatsPageTest, EmptyListWritesHeaderAndOneLine)
{
    TStatsList list;
    WriteBasicStats(out, TStatOptions(), list, nullptr);
    EXPECT_EQ(Text(1, 1), QStringLiteral("BASIC STATISTICS"));
    EXPECT_EQ(Text(1, 4), QStringLiteral("No statistics were calculated"));
    // Nothing may follow the message. Without a data set the title, the start line and a blank row
    // come before it, which puts it in row 4.
    EXPECT_EQ(page.PageSheet().UsedRange().Row2, 4);
    ExpectBracketClosed();
}

TEST_F(StatsPageTest, EachPageStartsWithoutTheFlagsOfThePageBefore)
{
    // One output writes two pages, as the results window's does.
    TVex2Dat data;
    // Three angles spread this widely give a mean that is both unreliable and without a standard
    // error, so one sample raises both flags.
    const auto *spread = AddVariable(data, vtAngles, QStringLiteral("Spread"), {0, 100, 200});
    const auto *zar = AddVariable(data, vtAngles, QStringLiteral("Zar"), Zar);
    TStatOptions options = NoBoxes();
    options.StdErr = true;
    auto first = MakeList(options, {spread});
    WriteBasicStats(out, options, *first, &data);
    // The checks after the second page mean something only if the first page really raised the
    // flags, hence ASSERT.
    ASSERT_TRUE(out.Flags().NotComputed);
    ASSERT_TRUE(out.Flags().StruckOut);

    auto second = MakeList(options, {zar});
    WriteBasicStats(out, options, *second, &data);
    EXPECT_FALSE(out.Flags().NotComputed);
    EXPECT_FALSE(out.Flags().StruckOut);
    // Searching from row 2 skips the title of the first page, which is in row 1 and reads the
    // same.
    const int secondPage = FindLabel(QStringLiteral("BASIC STATISTICS"), 2);
    ASSERT_NE(secondPage, 0);
    // Starts at the second page, because the first one does carry this footnote.
    EXPECT_EQ(
        FindLabel(QStringLiteral("    ***** indicates that a result could not be calculated."),
                  secondPage),
        0);
}

namespace {

// A page whose grid fails at the given cell written, as a failing grid would.
class TFailingAtCellPage : public TStandaloneResultsPage
{
public:
    // FailAt is counted from 1: with 20, the twentieth call of SetChanged throws.
    explicit TFailingAtCellPage(int FailAt)
        : m_failAt(FailAt)
    {}
    // The comparison is for equality, so exactly one call throws and later ones pass. Whatever the
    // writer still does on its way out is then not hit by a second failure. The base method is not
    // called, so this page does not note the change there.
    void SetChanged() override
    {
        if (++m_cells == m_failAt)
            throw std::runtime_error("grid failure");
    }

private:
    int m_failAt;
    int m_cells = 0;
};

} // namespace

TEST_F(StatsPageTest, WritersCloseTheBracketWhenAStepFails)
{
    TVex2Dat data;
    const auto *zar = AddVariable(data, vtAngles, QStringLiteral("Zar"), Zar);
    const auto *second = AddVariable(data, vtAngles, QStringLiteral("Second"), Second);
    const TStatOptions options;
    auto list = MakeList(options, {zar, second});
    // Late enough that the header and the "Variable" label are already written, which the checks
    // below rely on, and still well before the end of the page.
    TFailingAtCellPage failing(20);
    TResultsOutput failingOut(failing, PinnedFormats::English(), PinnedClock);
    EXPECT_THROW(WriteBasicStats(failingOut, options, *list, &data), std::runtime_error);
    // The lock belongs to the failing page, so it is read from there; ExpectBracketClosed further
    // down covers the host.
    EXPECT_EQ(failing.PageSheet().UpdateLockCount(), 0);
    EXPECT_TRUE(failing.PageSheet().ReDraw());
    // The page stays as far as it was written.
    Inspected = &failing.PageSheet();
    EXPECT_EQ(Text(1, 1), QStringLiteral("BASIC STATISTICS"));
    EXPECT_NE(FindLabel(QStringLiteral("Variable")), 0);
    Inspected = nullptr;
    ExpectBracketClosed();

    const TMeansData means;
    T2ndOrderStatsList list2;
    list2.Add(means.OneSample(false));
    // The same check for the second-order writer, stopped earlier, at its eighth call.
    TFailingAtCellPage failing2(8);
    TResultsOutput failingOut2(failing2, PinnedFormats::English(), PinnedClock);
    EXPECT_THROW(WriteSecondOrderStats(failingOut2, TSecondStatsOptions(), list2,
                                       T2ndOrder2SampStatsList(), nullptr),
                 std::runtime_error);
    EXPECT_EQ(failing2.PageSheet().UpdateLockCount(), 0);
    ExpectBracketClosed();
}

TEST_F(StatsPageTest, OneSampleHasNoSecondOrderBlock)
{
    TVex2Dat data;
    const auto *zar = AddVariable(data, vtAngles, QStringLiteral("Zar"), Zar);
    const TStatOptions options;
    auto list = MakeList(options, {zar});
    WriteBasicStats(out, options, *list, &data);
    EXPECT_EQ(FindLabel(QStringLiteral("Second Order Statistics")), 0);
    // One sample gives a single mean, so the list has nothing to summarise in a second order and
    // holds no object for it.
    EXPECT_EQ(list->SecondOrder(), nullptr);
}

TEST_F(StatsPageTest, FrequencyVariableAndSubgroupRows)
{
    TVex2Dat data;
    const auto *angles =
        AddVariable(data, vtAngles, QStringLiteral("Dir"), {10, 20, 30, 40, 200, 210, 220, 230});
    auto *group =
        static_cast<TVexGroup *>(data.AddVariable(vtSubgroup, QStringLiteral("Site"), -1, 8));
    group->Labels() = {QStringLiteral("North"), QStringLiteral("South")};
    // Cases 1 to 4, the angles 10 to 40, go to North, and cases 5 to 8, the angles 200 to 230, go
    // to South.
    for (int i = 1; i <= 8; ++i)
        group->SetLabelIndex(i, i <= 4 ? 0 : 1);
    const TStatOptions options;
    auto list =
        MakeList(options, {angles}, group, {QStringLiteral("North"), QStringLiteral("South")});
    // The title of the list appears on the page as the name of the frequency variable.
    list->SetTitle(QStringLiteral("Count"));
    WriteBasicStats(out, options, *list, &data);

    EXPECT_NE(FindLabel(QStringLiteral("Frequency variable: Count")), 0);
    const int variable = FindLabel(QStringLiteral("Variable"));
    // The subgroup row follows the variable row directly. One variable with two labels makes two
    // samples, so North is in column 2 and South in column 3.
    EXPECT_EQ(FindLabel(QStringLiteral("Subgroup")), variable + 1);
    EXPECT_EQ(Text(2, variable + 1), QStringLiteral("North"));
    EXPECT_EQ(Text(3, variable + 1), QStringLiteral("South"));
    EXPECT_TRUE(Bold(3, variable + 1));
    // Column 1 and the rows down to the subgroup row stay in view.
    EXPECT_EQ(page.PageSheet().FrozenCols(), 1);
    // The freeze depends on where the subgroup row ends up, not on a fixed row number, so it moves
    // with the length of the header.
    EXPECT_EQ(page.PageSheet().FrozenRows(), variable + 1);
}

TEST_F(StatsPageTest, UncomputableIntervalsShowMarkersAndFootnote)
{
    // Three spread angles: the 95% half-width passes 360 degrees, so the
    // standard error and both intervals are not computed.
    TVex2Dat data;
    const auto *spread = AddVariable(data, vtAngles, QStringLiteral("Spread"), {0, 100, 200});
    TStatOptions options = NoBoxes();
    options.StdErr = options.ConfInt = true;
    auto list = MakeList(options, {spread});
    // Makes sure the sample really has no standard error before the page is judged by it.
    ASSERT_EQ(list->GetItem(1).StdError(), NotComputedValue);
    WriteBasicStats(out, options, *list, &data);
    const int row95 = FindLabel(QStringLiteral("95% Confidence Interval (-/+) for µ"));
    ASSERT_NE(row95, 0);
    // Two intervals of two rows each, lower limit then upper limit, make four rows from the first
    // label on.
    for (int row = row95; row < row95 + 4; ++row)
        EXPECT_EQ(Text(2, row), QStringLiteral("*****"));
    EXPECT_NE(
        FindLabel(QStringLiteral("    ***** indicates that a result could not be calculated.")), 0);
}

TEST_F(StatsPageTest, LowConcentrationStrikesOutErrorAndIntervals)
{
    // 40 angles evenly round the circle and 8 more at 0 degrees: r = 8/48,
    // a concentration near 0.3.
    std::vector<double> angles;
    // Forty steps of 9 degrees go round the circle exactly, so these vectors cancel out. Only the
    // eight added at 0 degrees are left, which gives r = 8/48 = 0.167, and for such a small r the
    // concentration is about 2r = 0.33.
    for (int i = 0; i < 40; ++i)
        angles.push_back(i * 9.0);
    angles.insert(angles.end(), 8, 0.0);
    TVex2Dat data;
    const auto *weak = AddVariable(data, vtAngles, QStringLiteral("Weak"), angles);
    TStatOptions options = NoBoxes();
    options.StdErr = options.ConfInt = options.Conc = true;
    auto list = MakeList(options, {weak});
    const TVexBasicStats &s = list->GetItem(1);
    ASSERT_TRUE(s.KappaTooSmall());
    ASSERT_NEAR(s.Kappa(), 0.3, 0.1);
    // The error is computed but unreliable. This is the other case from the markers: the number is
    // shown with a line through it.
    ASSERT_NE(s.StdError(), NotComputedValue);
    WriteBasicStats(out, options, *list, &data);

    // The concentration is what makes the other values doubtful; it is not itself doubtful and
    // stays plain.
    EXPECT_FALSE(StruckOut(2, FindLabel(QStringLiteral("Concentration"))));
    const int se = FindLabel(QStringLiteral("Standard Error of Mean"));
    EXPECT_TRUE(StruckOut(2, se));
    const int row95 = FindLabel(QStringLiteral("95% Confidence Interval (-/+) for µ"));
    for (int row = row95; row < row95 + 4; ++row)
        EXPECT_TRUE(StruckOut(2, row)) << row;
    const int warning =
        FindLabel(QStringLiteral("    Warning: values with a line through them may be unreliable"));
    ASSERT_NE(warning, 0);
    EXPECT_EQ(Text(1, warning + 1),
              QStringLiteral("    because of low concentration (i.e. uniform distribution)."));
}

TEST_F(StatsPageTest, GroupedSamplesShowGroupedMarkers)
{
    TVex2Dat data;
    auto *a =
        AddVariable(data, vtAngles, QStringLiteral("A"), {10, 20, 20, 30, 40, 40, 50, 60, 60, 70});
    auto *b = AddVariable(data, vtAngles, QStringLiteral("B"),
                          {100, 110, 120, 120, 130, 140, 150, 150, 160, 170});
    // The width has to be declared before MakeList, which builds the statistics from the variable.
    static_cast<TVexCircular *>(a)->SetGroupWidth(10);
    static_cast<TVexCircular *>(b)->SetGroupWidth(10);
    TStatOptions options = NoBoxes();
    options.RaoSpace = options.WatsonsU2 = options.Kuipers = true;
    auto list = MakeList(options, {a, b});
    WriteBasicStats(out, options, *list, &data);

    EXPECT_EQ(ValueOf(QStringLiteral("Data Grouped?"), 2), QStringLiteral("Yes"));
    // The number of groups is the circle divided by the width: 360 / 10 = 36.
    EXPECT_EQ(ValueOf(QStringLiteral("Group Width (& Number of Groups)"), 2),
              QStringLiteral("10° (36)"));
    // These three tests give no result for grouped data, so the grouped marker stands in both
    // sample columns instead of a number.
    for (const QString &label : {QStringLiteral("Rao's Spacing Test (U)"),
                                 QStringLiteral("Watson's U² Test (Uniform, U²)"),
                                 QStringLiteral("Kuiper's Test (Uniform, V)")}) {
        SCOPED_TRACE(label.toStdString());
        EXPECT_EQ(ValueOf(label, 2), QStringLiteral("-----"));
        EXPECT_EQ(ValueOf(label, 3), QStringLiteral("-----"));
    }
    EXPECT_NE(FindLabel(QStringLiteral(
                  "    ----- indicates that a result could not be calculated because the data "
                  "are grouped.")),
              0);
}

TEST_F(StatsPageTest, ConfidenceLimitsWrapRoundZero)
{
    // Symmetric about 350 degrees.
    TVex2Dat data;
    const auto *north =
        AddVariable(data, vtAngles, QStringLiteral("North"), {320, 330, 340, 350, 350, 0, 10, 20});
    TStatOptions options = NoBoxes();
    options.MeanAng = options.ConfInt = true;
    auto list = MakeList(options, {north});
    const TVexBasicStats &s = list->GetItem(1);
    ASSERT_NEAR(s.MeanAngle(), 350, 1e-9);
    // The half-width w must be above 10 for the upper limit to pass 360. The limit is then 350 + w
    // - 360 = w - 10, the value expected further down.
    ASSERT_GT(s.ConfInt95(), 10);
    WriteBasicStats(out, options, *list, &data);
    const FormatSettings fs = PinnedFormats::English();
    const int row95 = FindLabel(QStringLiteral("95% Confidence Interval (-/+) for µ"));
    EXPECT_EQ(Text(2, row95),
              FormatResultValue(3, false, 350 - s.ConfInt95(), fs) + QStringLiteral("°"));
    // The upper limit passes 360 and comes back on the circle.
    EXPECT_EQ(Text(2, row95 + 1),
              FormatResultValue(3, false, s.ConfInt95() - 10, fs) + QStringLiteral("°"));
    // 350 ± 20 gives 330 and 10.
    out.WriteValue(3, vtAngles, false, 0, ModFloat(360, 350 - 20.0));
    // ModFloat takes the length of the circle first and the angle second: 330 stays as it is, and
    // 370 comes back as 10.
    out.NextRow(1);
    out.WriteValue(3, vtAngles, false, 0, ModFloat(360, 350 + 20.0));
    // Column 3 is used because the page has one sample, in column 2, so no result is overwritten.
    EXPECT_EQ(Text(3, out.Row() - 1), QStringLiteral("330°"));
    EXPECT_EQ(Text(3, out.Row()), QStringLiteral("10°"));
}

TEST_F(StatsPageTest, TimeAndProportionMeansShowTheirUnitsAndAngle)
{
    TVex2Dat data;
    // The values are stored as angles and lie evenly about 90, so the mean is 90 degrees for both
    // types. A quarter of the day is 06:00 and a quarter of the whole is 0.25.
    const auto *times = AddVariable(data, vtTime, QStringLiteral("Arrival"), {80, 85, 90, 95, 100});
    const auto *parts =
        AddVariable(data, vtCircProport, QStringLiteral("Part"), {80, 85, 90, 95, 100});
    TStatOptions options = NoBoxes();
    options.MeanAng = true;
    auto list = MakeList(options, {times, parts});
    ASSERT_NEAR(list->GetItem(1).MeanAngle(), 90, 1e-9);
    WriteBasicStats(out, options, *list, &data);
    EXPECT_EQ(ValueOf(QStringLiteral("Mean Vector (µ)"), 2), QStringLiteral("06:00 (90°)"));
    EXPECT_EQ(ValueOf(QStringLiteral("Mean Vector (µ)"), 3), QStringLiteral("0.25 (90°)"));
}

TEST_F(StatsPageTest, ZeroRayleighProbabilityReadsBelowLimit)
{
    std::vector<double> tight;
    // The 300 angles are 45, 45.1 and 45.2 degrees in turn, so r is almost 1 and Z almost 300. The
    // probability is then of the order of e^-300, far below the limit of 1E-12.
    for (int i = 0; i < 300; ++i)
        tight.push_back(45 + (i % 3) * 0.1);
    TVex2Dat data;
    const auto *v = AddVariable(data, vtAngles, QStringLiteral("Tight"), tight);
    TStatOptions options = NoBoxes();
    options.Rayl = true;
    auto list = MakeList(options, {v});
    ASSERT_LT(list->GetItem(1).RayleighP(), 1e-12);
    WriteBasicStats(out, options, *list, &data);
    EXPECT_EQ(ValueOf(QStringLiteral("Rayleigh Test (p)")), QStringLiteral("< 1E-12"));
}

TEST_F(StatsPageTest, GroupWidthMisfitIsReported)
{
    TVex2Dat data;
    // The gaps are all 15 degrees, so a width of 10 does not fit and 15 is suggested.
    auto *v = AddVariable(data, vtAngles, QStringLiteral("Odd"), {10, 25, 40, 55, 70});
    static_cast<TVexCircular *>(v)->SetGroupWidth(10);
    const TStatOptions options;
    auto list = MakeList(options, {v});
    WriteBasicStats(out, options, *list, &data);
    // The message is looked for by its beginning, since its row depends on how much the page holds
    // above it.
    const auto labels = Labels();
    const auto it = std::find_if(labels.begin(), labels.end(), [](const auto &l) {
        return l.second.startsWith(QStringLiteral("Confirm data grouping"));
    });
    ASSERT_NE(it, labels.end());
    // In the literal the line breaks are a backslash followed by an n, two characters, which
    // replace turns into the carriage return and line feed the page uses.
    EXPECT_EQ(it->second,
              QStringLiteral(
                  "Confirm data grouping\\n\\nThe data in variable \"Odd\" do not appear to fit "
                  "the requested group width of 10. A value of 15 seems to be a better fit.")
                  .replace(QLatin1String("\\n"), QLatin1String("\r\n")));
}

// A variable declared grouped whose values misfit the width gets one warning
// however many subgroup samples it gives, naming the variable; an estimate
// of 0 (data that look continuous) is no width to suggest.
TEST_F(StatsPageTest, GroupingWarningOncePerVariableAndNoZeroWidthSuggested)
{
    struct TCase
    {
        const char *name;
        // Six values, two for each of the three sites below, so that one variable gives three
        // samples.
        std::vector<double> values;
        // The text after the heading; the heading and its blank line are the same for both cases
        // and are added in the comparison.
        const char *expected;
    };
    const TCase cases[] = {
        {"continuous", {12.5, 47.3, 101.9, 200.2, 310.7, 15.1},
         "The data in variable \"Heading\" appear to be continuous, not grouped."},
        // 15 is the smallest gap between 10, 25, 40, 55 and 70, and every gap is a multiple of it.
        {"other width", {10, 25, 40, 55, 70, 10},
         "The data in variable \"Heading\" do not appear to fit the requested group width of 30. A value of "
         "15 seems to be a better fit."},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        TVex2Dat data;
        auto *v = AddVariable(data, vtAngles, QStringLiteral("Heading"), c.values);
        static_cast<TVexCircular *>(v)->SetGroupWidth(30);
        auto *group = static_cast<TVexGroup *>(data.AddVariable(vtSubgroup, QStringLiteral("Site"), -1, 6));
        group->Labels() = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        // Integer division pairs the cases: 1 and 2 go to A, 3 and 4 to B, 5 and 6 to C.
        for (int i = 1; i <= 6; ++i)
            group->SetLabelIndex(i, (i - 1) / 2);
        const TStatOptions options;
        auto list = MakeList(options, {v}, group, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        // Three samples of one variable are what could repeat the warning, so the test needs them
        // to exist.
        ASSERT_EQ(list->Count(), 3);
        TStandaloneResultsPage casePage(3, false);
        TResultsOutput caseOut(casePage, PinnedFormats::English(), PinnedClock);
        WriteBasicStats(caseOut, options, *list, &data);
        Inspected = &casePage.PageSheet();
        QStringList warnings;
        for (const auto &label : Labels())
            if (label.second.startsWith(QStringLiteral("Confirm data grouping")))
                warnings << label.second;
        Inspected = nullptr;
        // Comparing the whole list checks the number of warnings and their wording at once: a
        // repeated or a missing warning fails as well.
        EXPECT_EQ(warnings, QStringList{QStringLiteral("Confirm data grouping\r\n\r\n") + QLatin1String(c.expected)});
    }
}

TEST_F(StatsPageTest, GoldenBasicPage)
{
    TVex2Dat data;
    // The header shows the file name, so it is fixed here to keep the dump the same on every
    // machine.
    data.SetFileName(QStringLiteral("/data/zar.vex"));
    const auto *zar = AddVariable(data, vtAngles, QStringLiteral("Zar"), Zar);
    const auto *second = AddVariable(data, vtAngles, QStringLiteral("Second"), Second);
    const TStatOptions options = AllBoxes();
    auto list = MakeList(options, {zar, second});
    WriteBasicStats(out, options, *list, &data);

    // A picture of the page for a person to look at.
    QDir().mkpath(QStringLiteral(VEX_TEST_OUTPUT_DIR));
    // The picture is not compared with anything; the test only checks that it could be saved.
    EXPECT_TRUE(
        PagePicture(page.PageSheet()).save(QStringLiteral(VEX_TEST_OUTPUT_DIR "/basic_page.png")));

    const QString dump = DumpPage(page.PageSheet());
    const QString path = QStringLiteral(VEX_WRITERS_GOLDEN_DIR "/basic_page.txt");
    // With this variable set the stored page is replaced first and then read back, so the
    // comparison below cannot fail in that run. Look over the changed file, then run the test
    // again without the variable.
    if (qEnvironmentVariableIsSet("VEX_UPDATE_GOLDEN")) {
        // This object lives in the inner block. Its destructor closes the file, so the text is on
        // disk before the second QFile opens the same path for reading.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(dump.toUtf8());
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(dump, QString::fromUtf8(file.readAll()));
}

// ---- Second-order page -----------------------------------------------------

TEST_F(StatsPageTest, SecondOrderValuesStandBesideTheirLabels)
{
    const TMeansData means;
    std::vector<std::pair<std::string, TSecondStatsOptions>> sets;
    for (const TSecondBox &box : SecondBoxes) {
        TSecondStatsOptions o = NoSecondBoxes();
        o.*box.box = true;
        sets.emplace_back(box.name, o);
    }
    sets.emplace_back("NoBox", NoSecondBoxes());
    // The default options serve as the set with everything on.
    sets.emplace_back("AllBoxes", TSecondStatsOptions());
    TSecondStatsOptions noMean;
    noMean.GrandMeanAng = false;
    sets.emplace_back("AllButGrandMean", noMean);

    // Twelve option sets, each with and without subgroups, give 24 pages. The subgroup rows are
    // extra labelled rows that could push values away from their labels.
    for (const bool subgroups : {false, true}) {
        for (const auto &[name, options] : sets) {
            SCOPED_TRACE(name + (subgroups ? " with subgroups" : ""));
            T2ndOrderStatsList list;
            T2ndOrder2SampStatsList list2;
            // Two one-sample and two two-sample results are added, so that columns 2 and 3 are
            // filled in both blocks and can be checked with the same last column.
            list.Add(means.OneSample(subgroups, QStringLiteral("A")));
            list.Add(means.OneSample(subgroups, QStringLiteral("B")));
            list2.Add(means.TwoSample(subgroups));
            list2.Add(means.TwoSample(subgroups));
            TStandaloneResultsPage fresh;
            TResultsOutput freshOut(fresh, PinnedFormats::English(), PinnedClock);
            WriteSecondOrderStats(freshOut, options, list, list2, &means.data);
            Inspected = &fresh.PageSheet();
            const int first = FindLabel(QStringLiteral("Variable"));
            ASSERT_NE(first, 0);
            ExpectAligned(first,
                          BlockEnd(first, {QStringLiteral("Two sample second order statistics")}),
                          3, {});
            // The two-sample block is checked on its own, because its rows start with different
            // labels from those of the one-sample block above.
            const int two = FindLabel(QStringLiteral("1st sample means"));
            ASSERT_NE(two, 0);
            ExpectAligned(two, BlockEnd(two, {}), 3, {});
            EXPECT_EQ(fresh.PageSheet().UpdateLockCount(), 0);
            Inspected = nullptr;
        }
    }
}

TEST_F(StatsPageTest, SecondOrderLengthStandsBesideItsLabelWithoutGrandMean)
{
    const TMeansData means;
    T2ndOrderStatsList list;
    list.Add(means.OneSample(false));
    TSecondStatsOptions options = NoSecondBoxes();
    // With this switch alone the row of the grand mean is left out, and the length must move up
    // together with its label.
    options.GrandR = true;
    WriteSecondOrderStats(out, options, list, T2ndOrder2SampStatsList(), &means.data);
    const TVex2ndStats &s = list.GetItem(1);
    // The sample is named by both of its variables, the directions and the lengths.
    EXPECT_EQ(ValueOf(QStringLiteral("Variable")), QStringLiteral("Means1 & Rs1"));
    EXPECT_EQ(ValueOf(QStringLiteral("Number of Means")), QString::number(s.N()));
    EXPECT_EQ(ValueOf(QStringLiteral("Length of Grand Mean Vector (r)")),
              FormatResultValue(3, false, s.R(), PinnedFormats::English()));
    EXPECT_EQ(FindLabel(QStringLiteral("Grand Mean Vector (GM)")), 0);
}

TEST_F(StatsPageTest, TwoSampleSubgroupRowFollowsItsLabel)
{
    // One-sample results without a subgrouping, two-sample results with one:
    // neither the label nor the joined subgroup labels are written.
    const TMeansData means;
    T2ndOrderStatsList list;
    list.Add(means.OneSample(false));
    T2ndOrder2SampStatsList list2;
    // Made with subgroups, so a joined label exists that could be written, although the one-sample
    // result above has none.
    list2.Add(means.TwoSample(true));
    const TSecondStatsOptions options;
    WriteSecondOrderStats(out, options, list, list2, &means.data);
    QDir().mkpath(QStringLiteral(VEX_TEST_OUTPUT_DIR));
    EXPECT_TRUE(PagePicture(page.PageSheet()).save(QStringLiteral(VEX_TEST_OUTPUT_DIR "/second_order_page.png")));
    EXPECT_EQ(FindLabel(QStringLiteral("Subgroup")), 0);
    // Searches column 2, where the joined label would stand if it were written without a label of
    // its own in column 1.
    EXPECT_EQ(FindText(2, QStringLiteral("A & A")), 0);
    const int first = FindLabel(QStringLiteral("1st sample means"));
    // One two-sample result fills column 2 only, so the check stops there.
    ExpectAligned(first, BlockEnd(first, {}), 2, {});
    EXPECT_EQ(ValueOf(QStringLiteral("1st sample means")), QStringLiteral("Means1"));
    EXPECT_EQ(ValueOf(QStringLiteral("2nd sample vector lengths")), QStringLiteral("Rs2"));
    EXPECT_EQ(ValueOf(QStringLiteral("Number of pairs")),
              QString::number(list2.GetItem(1).PairedN()));
}

TEST_F(StatsPageTest, SecondOrderPageHeaderAndEmptyList)
{
    T2ndOrderStatsList list;
    WriteSecondOrderStats(out, TSecondStatsOptions(), list, T2ndOrder2SampStatsList(), nullptr);
    EXPECT_EQ(Text(1, 1), QStringLiteral("SECOND ORDER STATISTICS"));
    EXPECT_EQ(Text(1, 4), QStringLiteral("No statistics were calculated"));
    // The message is the last row used: an empty list writes no label column and no footnotes.
    EXPECT_EQ(page.PageSheet().UsedRange().Row2, 4);
    ExpectBracketClosed();
}

TEST_F(StatsPageTest, SecondOrderIntervalsWithoutLowerLimitAreMarkers)
{
    // Axial means have no confidence limits.
    T2ndOrderStatsList list;
    // The samples are given directly as mean and length, without a data set. They have to be in
    // place, and the type set, before Compute works out the limits.
    auto axial = std::make_unique<TVex2ndStats>(true);
    for (const double mean : {10.0, 20.0, 30.0, 15.0})
        axial->AddSample(false, mean, 0.8);
    axial->SetVarType(vtAxial);
    axial->Compute();
    // The lower limit carries the marker value itself, and the page must show it as a marker, not
    // as an angle.
    ASSERT_EQ(axial->ConfLow95(), NotComputedValue);
    list.Add(std::move(axial));
    TSecondStatsOptions options = NoSecondBoxes();
    options.ConfInt = true;
    WriteSecondOrderStats(out, options, list, T2ndOrder2SampStatsList(), nullptr);
    const int row95 = FindLabel(QStringLiteral("95% Confidence Interval (-/+) for GM"));
    // Four rows, two for each of the two intervals. The upper limits must read as markers too, not
    // as a sum made from the marker value.
    for (int row = row95; row < row95 + 4; ++row)
        EXPECT_EQ(Text(2, row), QStringLiteral("*****"));
    EXPECT_NE(
        FindLabel(QStringLiteral("    ***** indicates that a result could not be calculated.")), 0);
}
