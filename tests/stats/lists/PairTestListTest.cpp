/*
 * Checks how a list of pair tests runs its tests and files them in a pairwise matrix of
 * statistics, p texts, flags and names. Raw angles become named variables, ListOf turns these into
 * samples, and AddTest computes a result, keeps it as a list item and files it under a row, a
 * column and a test index. The matrix must be sized before a test is added. In a symmetric matrix
 * a result is filed in both halves; circular-linear results go through AddCircLinTest into an
 * asymmetric one. The variables are owned by TVars or the test itself and must outlive the samples
 * made from them.
 */
#include "../correlation/CorrelationSamples.h"

#include "base/MissingMarkers.h"
#include "base/VexExceptions.h"
#include "correlation/CircCircCorrelation.h"
#include "correlation/CircLinCorrelation.h"
#include "lists/PairTestList.h"
#include "lists/StatsList.h"
#include "multisample/MultisampleTests.h"
#include "values/FormatSettings.h"
#include "values/NumberText.h"
#include "variables/VexGroup.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Three tight clusters, 70 to 110, 160 to 200 and 250 to 290 degrees. Each sample has twelve
// values, so two of them can also be paired case by case.
const std::vector<double> East = {80, 85, 90, 95, 100, 70, 110, 88, 92, 97, 83, 101};
const std::vector<double> South = {170, 175, 180, 185, 200, 160, 190, 178, 186, 194, 165, 181};
const std::vector<double> West = {250, 255, 260, 275, 280, 290, 265, 268, 272, 286, 262, 277};
// Spread nearly evenly: the pooled concentration is far below 1.
const std::vector<double> Wide1 = {0, 40, 100, 150, 200, 230, 290, 330, 20, 120, 250, 310};
const std::vector<double> Wide2 = {10, 70, 130, 160, 210, 260, 300, 350, 50, 180, 240, 320};

// The samples of a few variables, which outlive the lists in a test.
struct TVars {
    // Held by pointer, so the references handed out by Make stay valid when the vector grows and
    // moves its elements.
    std::vector<std::unique_ptr<TVexAngles>> Angles;

    // The name matters: the matrix takes its row and column names from it.
    const TVexAngles &Make(const std::vector<double> &Values, const QString &Name)
    {
        Angles.push_back(MakeAngleVar(Values));
        Angles.back()->SetName(Name);
        return *Angles.back();
    }
};

// Keeps the order of Variables, which counts in a pair test: the first sample names the row and
// the second the column. With Group given, the samples hold just the cases of subgroup Label.
std::unique_ptr<TStatsList> ListOf(std::initializer_list<const TVexVariable *> Variables,
                                   const TVexVariable *Group = nullptr, const QString &Label = {})
{
    auto list = std::make_unique<TStatsList>();
    for (const TVexVariable *v : Variables)
        list->Add(MakeSample(*v, Group, Label));
    return list;
}

// Each test type files its statistic, its p text (the formatted probability
// or the p-level text) and its flag, mirrored in a symmetric matrix.
TEST(PairTestList, FilesEachTestTypeIntoBothHalvesOfASymmetricMatrix)
{
    struct TCase {
        const char *Name;
        std::uint8_t Type;
        // Tells which p text is expected: the result's own ProbText when true, the formatted
        // probability when false.
        bool PLevelText;
    };
    const TCase cases[] = {{"F", PairTestFTest, false},        {"chi-squared", PairTestChiSquare, false},
                           {"MWW", PairTestMWW, false},        {"U2", PairTestWatsonU2, true},
                           {"rho_T", PairTestCircCircCorr, true}, {"Hotelling paired", PairTestHotellingPaired, false},
                           {"Moore paired", PairTestMoorePaired, true}};
    TVars vars;
    const TVexAngles &a = vars.Make(East, QStringLiteral("A"));
    const TVexAngles &c = vars.Make(West, QStringLiteral("C"));
    for (const TCase &t : cases) {
        SCOPED_TRACE(t.Name);
        TPairTestList list(t.Type);
        // Three rows, as many columns because of the -1, and one test per cell. Index 1 stays
        // unused, to show that other cells are left alone.
        list.Matrix().SetSize(3, -1, 1);
        const auto samples = ListOf({&c, &a});
        // Files C against A at row 2, column 0, test 0.
        list.AddTest(*samples, 2, 0, 0);
        // AddTest takes the samples out of the list it is given, so a caller cannot use that list
        // for a second test.
        EXPECT_EQ(samples->Count(), 0);
        ASSERT_EQ(list.Count(), 1);
        // Items count from 1, while the matrix indexes count from 0.
        const TPairTestResult &r = list.GetItem(1);

        double statistic = 0;
        // The statistic has a different accessor in each result class. The cast to a reference
        // throws if AddTest made a result of another class, so the type is checked too. The paired
        // Hotelling and Moore tests share a class and differ in the value read.
        switch (t.Type) {
        case PairTestFTest: statistic = dynamic_cast<const TFTestResult &>(r).F(); break;
        case PairTestChiSquare: statistic = dynamic_cast<const TChiTestResult &>(r).ChiSquare(); break;
        case PairTestMWW: statistic = dynamic_cast<const TMWWTestResult &>(r).W(); break;
        case PairTestWatsonU2: statistic = dynamic_cast<const TWatsonU2TestResult &>(r).U2(); break;
        case PairTestCircCircCorr: statistic = dynamic_cast<const TCircCircCorrTestResult &>(r).R(); break;
        case PairTestHotellingPaired: statistic = dynamic_cast<const THotellingMoorePairedTestResult &>(r).F(); break;
        default: statistic = dynamic_cast<const THotellingMoorePairedTestResult &>(r).MooreR(); break;
        }
        const TPairwiseMatrix &m = list.Matrix();
        EXPECT_EQ(m.Value(2, 0, 0), statistic);
        EXPECT_EQ(m.Value(0, 2, 0), statistic);
        const QString pText = t.PLevelText ? r.ProbText() : FormattedProb(r.Prob());
        EXPECT_FALSE(pText.isEmpty());
        EXPECT_EQ(m.PText(2, 0, 0), pText);
        EXPECT_EQ(m.PText(0, 2, 0), pText);
        EXPECT_EQ(m.RowNames[2], QStringLiteral("C"));
        EXPECT_EQ(m.ColNames[0], QStringLiteral("A"));
        // The names are mirrored with the values: A and C each label both a row and a column.
        EXPECT_EQ(m.RowNames[0], QStringLiteral("A"));
        EXPECT_EQ(m.ColNames[2], QStringLiteral("C"));
        // No subgroup label was given, so the test has no name.
        EXPECT_EQ(m.TestNames[0], QString());
        // Cells without a test keep a value of 0 and an empty p text.
        EXPECT_EQ(m.Value(1, 1, 0), 0);
        EXPECT_TRUE(m.PText(1, 2, 0).isEmpty());
    }
}

TEST(PairTestList, FlagsAnFTestOfLowConcentrationAndAChiSquaredOfSmallExpectedCounts)
{
    TVars vars;
    const TVexAngles &wide1 = vars.Make(Wide1, QStringLiteral("W1"));
    const TVexAngles &wide2 = vars.Make(Wide2, QStringLiteral("W2"));
    const TVexAngles &east = vars.Make(East, QStringLiteral("E"));
    const TVexAngles &south = vars.Make(South, QStringLiteral("S"));
    struct TCase {
        const char *Name;
        std::uint8_t Type;
        const TVexAngles *A;
        const TVexAngles *B;
        bool Flag;
    };
    // For chi-squared the expected count is the class total shared between two samples of 12.
    // Counted from 0 degrees, the class from 80 to 100 holds 8 angles of East and none of South,
    // so each sample expects 4 there, already below 5.
    const TCase cases[] = {{"F, concentrated", PairTestFTest, &east, &south, false},
                           {"F, spread", PairTestFTest, &wide1, &wide2, true},
                           // 18 classes of 20 degrees for 24 angles: most cells expect fewer than 5.
                           {"chi-squared, small counts", PairTestChiSquare, &east, &south, true}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TPairTestList list(c.Type);
        list.Matrix().SetSize(2, -1, 1);
        const auto samples = ListOf({c.A, c.B});
        list.AddTest(*samples, 1, 0, 0);
        EXPECT_EQ(list.Matrix().Flag(1, 0, 0), c.Flag);
        // The flag is mirrored like the value, so either half of the matrix can be read.
        EXPECT_EQ(list.Matrix().Flag(0, 1, 0), c.Flag);
    }
}

TEST(PairTestList, SubgroupLabelsJoinTheNamesOrNameTheTests)
{
    TVars vars;
    const TVexAngles &heading = vars.Make({10, 20, 30, 40, 50, 60, 100, 110, 120, 130, 140, 150},
                                          QStringLiteral("Heading"));
    const TVexAngles &track = vars.Make({15, 28, 33, 49, 52, 61, 95, 118, 122, 139, 141, 160},
                                        QStringLiteral("Track"));
    TVexGroup group(nullptr, QStringLiteral("Side"));
    // Cases 1 to 6 are East and 7 to 12 West, which splits both variables into halves of six.
    for (int i = 1; i <= 12; ++i)
        group.SetAsString(i, i <= 6 ? QStringLiteral("East") : QStringLiteral("West"));

    struct TCase {
        const char *Name;
        std::int32_t Tests;
        const char *RowName;
        const char *ColName;
        const char *TestName;
    };
    // The number of tests per cell decides where the label goes. With one test it joins the
    // variable names, as in "Heading - East"; with two, the names stay plain and "East" names test
    // 0.
    const TCase cases[] = {{"one test per cell", 1, "Heading - East", "Track - East", ""},
                           {"a test per subgroup", 2, "Heading", "Track", "East"}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TPairTestList list(PairTestCircCircCorr);
        list.Matrix().SetSize(2, -1, c.Tests);
        const auto samples = ListOf({&heading, &track}, &group, QStringLiteral("East"));
        list.AddTest(*samples, 0, 1, 0);
        EXPECT_EQ(list.Matrix().RowNames[0], QString::fromLatin1(c.RowName));
        EXPECT_EQ(list.Matrix().ColNames[1], QString::fromLatin1(c.ColName));
        // Track was filed as column 1 and, through the mirroring, names row 1 too.
        EXPECT_EQ(list.Matrix().RowNames[1], QString::fromLatin1(c.ColName));
        EXPECT_EQ(list.Matrix().TestNames[0], QString::fromLatin1(c.TestName));
        // Six pairs of the twelve: the West cases are left out.
        EXPECT_EQ(list.GetItem(1).TotalN(), 6);
    }
}

TEST(PairTestList, MultisampleTestComputesAndFilesNothing)
{
    TVars vars;
    const TVexAngles &a = vars.Make(East, QStringLiteral("A"));
    const TVexAngles &b = vars.Make(South, QStringLiteral("B"));
    const TVexAngles &c = vars.Make(West, QStringLiteral("C"));
    TPairTestList list(PairTestMWW);
    list.Matrix().SetSize(3, -1, 1);
    const auto samples = ListOf({&a, &b, &c});
    // A row of -1 asks for one test over all the samples in the list, here three, in place of a
    // pair test. Such a result belongs to no cell.
    list.AddTest(*samples, -1, 0, 0);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_TRUE(list.GetItem(1).Multisample());
    // The test was computed and kept as an item, although the matrix below stays empty.
    EXPECT_GT(dynamic_cast<const TMWWTestResult &>(list.GetItem(1)).W(), 0);
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(list.Matrix().Value(r, k, 0), 0);
            EXPECT_TRUE(list.Matrix().PText(r, k, 0).isEmpty());
        }
}

TEST(PairTestList, OtherTypesAddNothing)
{
    TVars vars;
    const TVexAngles &a = vars.Make(East, QStringLiteral("A"));
    const TVexAngles &b = vars.Make(South, QStringLiteral("B"));
    const auto linear = MakeLinearVar({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    // PairTestCircLinCorr is a known type but has its own method, AddCircLinTest, so AddTest must
    // ignore it just like 0 and 9.
    for (const std::uint8_t type : {std::uint8_t(0), std::uint8_t(PairTestCircLinCorr), std::uint8_t(9)}) {
        SCOPED_TRACE(int(type));
        TPairTestList list(type);
        list.Matrix().SetSize(2, -1, 1);
        const auto samples = ListOf({&a, &b});
        list.AddTest(*samples, 0, 1, 0);
        EXPECT_EQ(list.Count(), 0);
    }
    // The reverse case: AddCircLinTest on a list of another type adds nothing either.
    TPairTestList notCircLin(PairTestCircCircCorr);
    notCircLin.Matrix().SetSize(2, -1, 1);
    const auto samples = ListOf({&a});
    notCircLin.AddCircLinTest(*samples, *linear, 0, 0, 0, true);
    EXPECT_EQ(notCircLin.Count(), 0);
}

TEST(PairTestList, CircularLinearResultFillsOnlyItsOwnCellOfAnAsymmetricMatrix)
{
    TVars vars;
    // Ten directions, paired by position with the ten ozone values below: 327 goes with 28, 91
    // with 85.2 and so on.
    const std::vector<double> theta = {327, 91, 88, 305, 344, 270, 67, 21, 281, 8};
    const TVexAngles &wind = vars.Make(theta, QStringLiteral("Wind"));
    const auto ozone = MakeLinearVar({28, 85.2, 80.5, 4.7, 45.9, 12.7, 72.5, 56.6, 31.5, 112});
    ozone->SetName(QStringLiteral("Ozone"));
    TPairTestList list(PairTestCircLinCorr);
    // Asks for the probability, which the p text checked below is formatted from.
    list.CalcProb = true;
    list.Matrix().SetSymmetric(false);
    // Two rows for linear variables and one column for the circular one. The mirror of cell (1, 0)
    // would be (0, 1), which does not exist here.
    list.Matrix().SetSize(2, 1, 1);
    const auto samples = ListOf({&wind});
    list.AddCircLinTest(*samples, *ozone, 1, 0, 0, true);
    ASSERT_EQ(list.Count(), 1);
    const auto &r = dynamic_cast<const TCircLinCorrTestResult &>(list.GetItem(1));
    // Carries the last argument of AddCircLinTest.
    EXPECT_TRUE(r.ListOption());
    const TPairwiseMatrix &m = list.Matrix();
    EXPECT_EQ(m.Value(1, 0, 0), r.R());
    EXPECT_EQ(m.PText(1, 0, 0), FormattedProb(r.Prob()));
    // The linear variable names the row and the circular sample the column.
    EXPECT_EQ(m.RowNames[1], QStringLiteral("Ozone"));
    EXPECT_EQ(m.ColNames[0], QStringLiteral("Wind"));
    // Row 0 had no test, so its value and its name are untouched.
    EXPECT_EQ(m.Value(0, 0, 0), 0);
    EXPECT_TRUE(m.RowNames[0].isEmpty());
}

TEST(PairTestList, StoreResultMarksValuesNotComputed)
{
    const FormatSettings &fs = FormatSettings::System();
    struct TCase {
        const char *Name;
        QString PText;
        const char *Stored;
    };
    // The first two texts come from formatting the marker values and are stored as stars or
    // dashes. An ordinary p-level text is stored unchanged.
    const TCase cases[] = {{"not computed", FormatResultValue(3, false, NotComputedValue, fs), "*****"},
                           {"grouped", FormatResultValue(3, false, GroupedInvalidValue, fs), "-----"},
                           {"a level", QStringLiteral("< 0.05"), "< 0.05"}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TPairTestList list(PairTestFTest);
        list.Matrix().SetSize(2, -1, 1);
        // The statistic is NotComputedValue in all three cases, so the stored p text depends on
        // the text passed in and not on the statistic.
        list.StoreResult(0, 1, 0, QStringLiteral("R"), QStringLiteral("C"), QString(), NotComputedValue, c.PText,
                         false);
        EXPECT_EQ(list.Matrix().PText(0, 1, 0), QString::fromLatin1(c.Stored));
        EXPECT_EQ(list.Matrix().PText(1, 0, 0), QString::fromLatin1(c.Stored));
    }
}

TEST(PairwiseMatrix, SizesItsCellsAndRefusesCellsOutside)
{
    TPairwiseMatrix m;
    EXPECT_TRUE(m.Symmetric());
    // A column count of -1 makes the matrix square, here 3 by 3 with two tests per cell.
    m.SetSize(3, -1, 2);
    EXPECT_EQ(m.RowCount(), 3);
    EXPECT_EQ(m.ColCount(), 3);
    EXPECT_EQ(m.TestCount(), 2);
    EXPECT_EQ(m.RowNames.size(), 3);
    EXPECT_EQ(m.TestNames.size(), 2);
    m.SetCell(2, 1, 1, 4.5, QStringLiteral("p"), true);
    EXPECT_EQ(m.Value(2, 1, 1), 4.5);
    EXPECT_TRUE(m.Flag(2, 1, 1));
    // SetCell writes the one cell it is given, even in a symmetric matrix. The mirroring seen in
    // the list tests is done by TPairTestList.
    EXPECT_FALSE(m.Flag(1, 2, 1));
    // Test 0 of the same cell is separate from test 1, which holds the 4.5.
    EXPECT_EQ(m.Value(2, 1, 0), 0);
    // With three rows the valid indexes are 0 to 2, so row 3 is refused.
    EXPECT_THROW(m.Value(3, 0, 0), ERangeError);
    // With two tests the last index is 1. Writing is range checked just like reading.
    EXPECT_THROW(m.SetCell(0, 0, 2, 1, {}, false), ERangeError);
    // An explicit column count is used as given, though the matrix is still marked symmetric.
    // Columns are now 0 and 1, so column 2, valid before, is refused.
    m.SetSize(4, 2, 1);
    EXPECT_EQ(m.ColCount(), 2);
    EXPECT_THROW(m.Value(0, 2, 0), ERangeError);
}

} // namespace
