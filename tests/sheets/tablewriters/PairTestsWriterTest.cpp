#include "tablewriters/PairTestsWriter.h"

#include <gtest/gtest.h>

#include "../../stats/correlation/CorrelationSamples.h"
#include "WriterFixture.h"

#include "base/MissingMarkers.h"
#include "distributions/VonMises.h"
#include "interaction/StatusCtrls.h"
#include "lists/PairTestList.h"
#include "lists/StatsList.h"
#include "multisample/MultisampleTests.h"
#include "values/NumberText.h"
#include "variables/VexFloat.h"
#include "variables/VexGroup.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

// tests/oracle/table_pages_reference.txt: Zar 2010, Example 26.5, and a second sample.
const std::vector<double> Zar = {45, 55, 81, 96, 110, 117, 132, 154};
const std::vector<double> Second = {120, 135, 148, 162, 170, 182, 195, 210};
const std::vector<double> East = {80, 85, 90, 95, 100, 70, 110, 88, 92, 97, 83, 101};
const std::vector<double> South = {170, 175, 180, 185, 200, 160, 190, 178, 186, 194, 165, 181};
const std::vector<double> West = {250, 255, 260, 275, 280, 290, 265, 268, 272, 286, 262, 277};
// Spread nearly evenly: the pooled concentration is far below 1.
const std::vector<double> Wide1 = {0, 40, 100, 150, 200, 230, 290, 330, 20, 120, 250, 310};
const std::vector<double> Wide2 = {10, 70, 130, 160, 210, 260, 300, 350, 50, 180, 240, 320};

// 400 angles 0.9 degrees apart: against 3 angles, C(403, 3) > 10^7 splits,
// too many for the exact Mardia-Watson-Wheeler test of a small sample.
std::vector<double> Spread400()
{
    std::vector<double> values;
    for (int i = 0; i < 400; ++i)
        values.push_back(0.5 + 0.9 * i);
    return values;
}

const QString LowConcentration1 =
    QStringLiteral("    Warning: values with a line through them may be unreliable");
const QString MeansDiffer1 =
    QStringLiteral("    Warning: estimated overall means with a line through them may be ");

class PairTestsWriterTest : public WriterTest
{
protected:
    const TVexVariable &Var(const std::vector<double> &Values, const QString &Name,
                            bool Axial = false)
    {
        vars.push_back(MakeAngleVar(Values, Axial));
        vars.back()->SetName(Name);
        return *vars.back();
    }

    // One result of Type over Variables filed at (Row, Col) of a matrix of
    // MatrixSize samples; Row -1 files nothing (a test over all samples).
    void Add(TPairTestList &List, std::initializer_list<const TVexVariable *> Variables,
             int Row = -1, int Col = 0, const TVexVariable *Group = nullptr,
             const QString &Label = {})
    {
        TStatsList samples;
        for (const TVexVariable *v : Variables)
            samples.Add(MakeSample(*v, Group, Label));
        List.AddTest(samples, Row, Col, 0);
    }

    void Write(const TPairTestList &List) { WritePairTests(out, List, nullptr); }

    // The row of the heading "Variables (& observations)".
    int HeadingRow() { return FindLabel(QStringLiteral("Variables (& observations)")); }

    std::vector<std::unique_ptr<TVexAngles>> vars;
};

} // namespace

// Watson's U² of Zar's angles and the second sample, at three decimals.
TEST_F(PairTestsWriterTest, TwoSampleU2PageShowsRsStatisticAndBothSizes)
{
    TPairTestList list(PairTestWatsonU2);
    list.Matrix().SetSize(2, -1, 1);
    Add(list, {&Var(Zar, "Zar"), &Var(Second, "Second")}, 0, 1);
    Write(list);

    EXPECT_EQ(Text(1, 1), QStringLiteral("WATSON'S U\u00B2 TESTS"));
    const int heading = HeadingRow();
    ASSERT_GT(heading, 0);
    EXPECT_EQ(Text(2, heading), QStringLiteral("U\u00B2"));
    EXPECT_EQ(Text(5, heading), QStringLiteral("df2"));
    EXPECT_TRUE(Bold(3, heading));
    const int row = heading + 1;
    EXPECT_EQ(Text(1, row), QStringLiteral("Zar & Second (8 & 8)"));
    // Rscript table_pages_reference.R: watson.two.test(zar, second) U2 0.203125
    EXPECT_EQ(Text(2, row), QStringLiteral("0.203"));
    EXPECT_EQ(Text(3, row), list.GetItem(1).ProbText());
    EXPECT_FALSE(Text(3, row).isEmpty());
    EXPECT_EQ(Text(4, row), QStringLiteral("8"));
    EXPECT_EQ(Text(5, row), QStringLiteral("8"));

    // The matrix: "-----" on the diagonal, the score below, the p text above.
    const int matrix = FindLabel(QStringLiteral("Results in matrix format"));
    ASSERT_GT(matrix, row);
    EXPECT_EQ(Text(1, matrix + 1),
              QStringLiteral("U\u00B2 scores (lower half) and probabilities (upper half)"));
    EXPECT_EQ(Text(2, matrix + 2), QStringLiteral("Zar"));
    EXPECT_EQ(Text(3, matrix + 2), QStringLiteral("Second"));
    EXPECT_EQ(Text(1, matrix + 3), QStringLiteral("Zar"));
    EXPECT_EQ(Text(2, matrix + 3), QStringLiteral("-----"));
    EXPECT_EQ(Text(3, matrix + 3), list.GetItem(1).ProbText());
    EXPECT_EQ(Text(2, matrix + 4), QStringLiteral("0.203"));
    EXPECT_EQ(Text(3, matrix + 4), QStringLiteral("-----"));
    EXPECT_EQ(FindLabel(kGroupedFootnote), 0);
    EXPECT_EQ(page.PageSheet().UpdateLockCount(), 0);
    EXPECT_TRUE(StatusCtrls->MessageStack().isEmpty());
}

// Watson-Williams of the same two samples: the means differ (p < 0.05), so
// the estimated common mean is struck out and the means footnote follows.
TEST_F(PairTestsWriterTest, SignificantWatsonWilliamsStrikesTheEstimatedMean)
{
    TPairTestList list(PairTestFTest);
    list.Matrix().SetSize(2, -1, 1);
    Add(list, {&Var(Zar, "Zar"), &Var(Second, "Second")}, 1, 0);
    Write(list);

    const auto &t = dynamic_cast<const TFTestResult &>(list.GetItem(1));
    // Rscript table_pages_reference.R: watson.williams F 15.6197923663987,
    // kappa.all 2.10093949084317 (R's factor 1 + 3/(8 kappa) taken out, the
    // program's put in, as tests/stats/multisample does).
    double sumR = 0;
    for (const auto &s : t.Samples())
        sumR += static_cast<double>(std::hypot(s->SumCos(), s->SumSin()));
    const double kappa = KappaFromR(16, sumR / 16);
    const double expectedF =
        15.6197923663987 / (1 + 3 / (8 * 2.10093949084317)) * (1 + 3 / (8 * kappa));
    ASSERT_TRUE(t.KappaOK());

    const int row = HeadingRow() + 1;
    EXPECT_EQ(Text(1, row), QStringLiteral("Zar & Second (8 & 8)"));
    EXPECT_EQ(Text(2, row), FormatResultValue(3, false, expectedF, PinnedFormats::English()));
    EXPECT_FALSE(StruckOut(2, row));
    EXPECT_EQ(Text(4, row), QStringLiteral("1"));
    EXPECT_EQ(Text(5, row), QStringLiteral("14"));
    EXPECT_EQ(Text(6, row), FormatResultValue(3, false, t.MeanAngle(), PinnedFormats::English()));
    EXPECT_TRUE(StruckOut(6, row));
    const int note = FindLabel(MeansDiffer1);
    ASSERT_EQ(note, row + 2);
    EXPECT_TRUE(Italic(1, note));
    EXPECT_EQ(Text(1, note + 1),
              QStringLiteral("    unreliable because the means are significantly different."));
    EXPECT_EQ(FindLabel(LowConcentration1), 0);
}

// Data grouped wider than 10 degrees give F and p of -998: the mean is not
// struck out and no "significantly different" footnote appears.
TEST_F(PairTestsWriterTest, EstimatedMeanStruckOutOnlyForComputedSignificantProbability)
{
    std::vector<std::unique_ptr<TVexAngles>> grouped;
    for (const auto &values :
         {std::vector<double>{60, 90, 90, 120, 90, 60, 120, 90, 90, 120, 90, 90},
          std::vector<double>{90, 120, 120, 150, 120, 90, 150, 120, 120, 150, 120, 120}}) {
        grouped.push_back(MakeAngleVar(values));
        grouped.back()->SetGroupWidth(30);
    }
    TPairTestList list(PairTestFTest);
    Add(list, {grouped[0].get(), grouped[1].get()});
    ASSERT_EQ(list.GetItem(1).Prob(), GroupedInvalidValue);
    Write(list);

    const int row = HeadingRow() + 1;
    EXPECT_EQ(Text(2, row), QStringLiteral("-----"));
    EXPECT_EQ(Text(3, row), QStringLiteral("-----"));
    EXPECT_FALSE(StruckOut(6, row));
    EXPECT_EQ(FindLabel(MeansDiffer1), 0);
    const int note = FindLabel(kGroupedFootnote);
    EXPECT_GT(note, row + 1);
    EXPECT_TRUE(Italic(1, note));
}

// Low concentration strikes F and p through and adds the two-line warning,
// two empty rows below the table when no ***** footnote stands before it.
TEST_F(PairTestsWriterTest, LowConcentrationStrikesThroughWithWarning)
{
    TPairTestList list(PairTestFTest);
    Add(list, {&Var(Wide1, "W1"), &Var(Wide2, "W2")});
    ASSERT_FALSE(dynamic_cast<const TFTestResult &>(list.GetItem(1)).KappaOK());
    Write(list);

    const int row = HeadingRow() + 1;
    EXPECT_TRUE(StruckOut(2, row));
    EXPECT_TRUE(StruckOut(3, row));
    EXPECT_EQ(FindLabel(LowConcentration1), row + 3);
    EXPECT_EQ(Text(1, row + 4),
              QStringLiteral("    because of low concentration (i.e. uniform distribution)."));
}

// A chi-squared run with many small expected counts: values struck through,
// the four-line footnote and the class width as an angle.
TEST_F(PairTestsWriterTest, ChiSquaredWithSmallExpectedCountsShowsFourLineFootnote)
{
    TPairTestList list(PairTestChiSquare);
    list.SetClassWidth(10);
    Add(list, {&Var(East, "E"), &Var(South, "S")});
    ASSERT_TRUE(dynamic_cast<const TChiTestResult &>(list.GetItem(1)).SmallExpected());
    Write(list);

    const int heading = HeadingRow();
    EXPECT_EQ(Text(2, heading), QStringLiteral("Chi-Squared"));
    EXPECT_EQ(Text(5, heading), QStringLiteral("Class width"));
    EXPECT_EQ(
        FindLabel(QStringLiteral("Any classes with no data will be dropped from the analysis.")),
        0);
    const int row = heading + 1;
    EXPECT_TRUE(StruckOut(2, row));
    EXPECT_TRUE(StruckOut(3, row));
    EXPECT_EQ(Text(4, row), QString::number(list.GetItem(1).Df1()));
    EXPECT_EQ(Text(5, row), QStringLiteral("10\u00B0"));
    const int note = FindLabel(LowConcentration1);
    ASSERT_EQ(note, row + 3);
    EXPECT_EQ(Text(1, note + 1),
              QStringLiteral("    because >20% of classes have frequencies less than 5."));
    EXPECT_EQ(Text(1, note + 2),
              QStringLiteral("    Try using larger sample sizes, increasing class width, or "));
    EXPECT_EQ(Text(1, note + 3), QStringLiteral("    dropping classes with no observations."));
}

// Dropping empty classes is announced above the heading row.
TEST_F(PairTestsWriterTest, ChiSquaredDroppingEmptyClassesSaysSoFirst)
{
    TPairTestList list(PairTestChiSquare);
    list.DropZero = true;
    list.SetClassWidth(90);
    Add(list, {&Var(East, "E"), &Var(South, "S")});
    Write(list);

    const int drop =
        FindLabel(QStringLiteral("Any classes with no data will be dropped from the analysis."));
    ASSERT_GT(drop, 0);
    EXPECT_EQ(HeadingRow(), drop + 2);
    EXPECT_EQ(Text(5, drop + 3), QStringLiteral("90\u00B0"));
}

// Three samples: "Multi-sample test using:", a row per sample, the values on
// the last; no matrix section for a test over all samples.
TEST_F(PairTestsWriterTest, MultisampleRunListsEverySampleWithValuesOnTheLast)
{
    TPairTestList list(PairTestFTest);
    Add(list, {&Var(East, "A"), &Var(South, "B"), &Var(West, "C")});
    Write(list);

    const int first = HeadingRow() + 1;
    EXPECT_EQ(Text(1, first), QStringLiteral("Multi-sample test using:"));
    EXPECT_EQ(Text(1, first + 1), QStringLiteral("A (12)"));
    EXPECT_EQ(Text(1, first + 2), QStringLiteral("B (12)"));
    EXPECT_EQ(Text(1, first + 3), QStringLiteral("C (12)"));
    for (int r = first; r < first + 3; ++r)
        EXPECT_TRUE(Text(2, r).isEmpty()) << r;
    EXPECT_FALSE(Text(2, first + 3).isEmpty());
    EXPECT_EQ(Text(4, first + 3), QStringLiteral("2"));
    EXPECT_EQ(Text(5, first + 3), QStringLiteral("33"));
    EXPECT_EQ(FindLabel(QStringLiteral("Results in matrix format")), 0);
}

// A Mardia-Watson-Wheeler page says when tied angles were given their mean
// rank, in an italic two-line footnote after an empty row; untied samples
// raise no such footnote.
TEST_F(PairTestsWriterTest, MardiaWatsonWheelerTiesAreNotedUnderTheTable)
{
    const struct
    {
        const char *name;
        std::vector<double> second;
        bool ties;
    } cases[] = {
        // Untied first: each page is written below the one before.
        {"East against South", South, false},
        {"East against itself", East, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TPairTestList list(PairTestMWW);
        Add(list, {&Var(East, "E"), &Var(c.second, "S")});
        ASSERT_EQ(dynamic_cast<const TMWWTestResult &>(list.GetItem(1)).TiesPresent(), c.ties);
        const int start = out.Row();
        Write(list);

        const int row = FindLabel(QStringLiteral("Variables (& observations)"), start) + 1;
        ASSERT_GT(row, start);
        EXPECT_EQ(Text(1, row), QStringLiteral("E & S (12 & 12)"));
        const int note = FindLabel(
            QStringLiteral("    Ties were present; tied angles were given their mean rank"), row);
        if (!c.ties) {
            EXPECT_EQ(note, 0);
            continue;
        }
        ASSERT_EQ(note, row + 2);
        EXPECT_TRUE(Text(1, row + 1).isEmpty());
        EXPECT_TRUE(Italic(1, note));
        EXPECT_EQ(Text(1, note + 1), QStringLiteral("    (the mean of their uniform scores)."));
        EXPECT_TRUE(Italic(1, note + 1));
    }
}

// Two samples of 8: W and its exact p stand in the row and in the matrix,
// with no "*****".
TEST_F(PairTestsWriterTest, MardiaWatsonWheelerOfSmallSamplesShowsWAndExactP)
{
    TPairTestList list(PairTestMWW);
    list.Matrix().SetSize(2, -1, 1);
    Add(list, {&Var(Zar, "Zar"), &Var(Second, "Second")}, 1, 0);
    Write(list);

    const int row = HeadingRow() + 1;
    ASSERT_GT(row, 1);
    EXPECT_EQ(Text(1, row), QStringLiteral("Zar & Second (8 & 8)"));
    // Rscript mww_small_samples.R (R 4.2.2, circular 0.4.95): watson.wheeler.test W 6.58813077386798
    // times 16/15 = 7.02733949212585
    EXPECT_EQ(Text(2, row), QStringLiteral("7.027"));
    // Rscript mww_small_samples.R: exact p 0.0298368298368298 over the 12870 splits (combn)
    EXPECT_EQ(Text(3, row), QStringLiteral("0.03"));
    const int matrix = FindLabel(QStringLiteral("Results in matrix format"));
    ASSERT_GT(matrix, row);
    EXPECT_EQ(Text(3, matrix + 3), QStringLiteral("0.03"));
    EXPECT_EQ(Text(2, matrix + 4), QStringLiteral("7.027"));
    for (int r = 1; r <= Shown().MaxRows(); ++r)
        for (int c = 1; c <= 5; ++c)
            EXPECT_NE(Text(c, r), QStringLiteral("*****")) << r << "," << c;
    // The footnote says the p is exact, after an empty row.
    const int note =
        FindLabel(QStringLiteral("    Samples under 10: p is exact, from every split of the uniform scores."), row);
    ASSERT_EQ(note, row + 2);
    EXPECT_TRUE(Text(1, row + 1).isEmpty());
    EXPECT_TRUE(Italic(1, note));
}

// A Mardia-Watson-Wheeler run that dropped a small sample writes its warning
// under its row, after an empty row.
TEST_F(PairTestsWriterTest, DroppedSmallSampleWarningStandsUnderItsRow)
{
    TPairTestList list(PairTestMWW);
    Add(list, {&Var(East, "A"), &Var(South, "B"), &Var(West, "C"), &Var({10, 20, 30}, "Small")});
    const QString warning = list.GetItem(1).Warning();
    ASSERT_FALSE(warning.isEmpty());
    Write(list);

    const int last = FindLabel(QStringLiteral("C (12)"));
    ASSERT_GT(last, 0);
    EXPECT_FALSE(Text(2, last).isEmpty());
    EXPECT_TRUE(Text(1, last + 1).isEmpty());
    EXPECT_EQ(Text(1, last + 2), warning);
}

// A result with an error code shows its message in column 2 and no value.
TEST_F(PairTestsWriterTest, ErrorCodesShowTheirMessages)
{
    const struct
    {
        const char *name;
        std::uint8_t type;
        std::vector<double> a;
        bool axialA;
        std::vector<double> b;
        const char *message;
    } cases[] = {
        {"empty sample",
         PairTestFTest,
         East,
         false,
         {},
         "One or both samples does not have any data"},
        {"MWW fewer than 10, too many splits to test exactly", PairTestMWW, {10, 20, 30}, false, Spread400(),
         "Can't calculate; one or more samples have fewer than 10 observations"},
        {"U2 fewer than 5",
         PairTestWatsonU2,
         {10, 20, 30},
         false,
         Second,
         "Can't calculate; one or more samples have fewer than 5 observations"},
        {"axial and vectorial", PairTestFTest, East, true, South,
         "Can't calculate; the samples are a mixture of axial and vectorial types"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TStandaloneResultsPage casePage(3, false);
        TResultsOutput caseOut(casePage, PinnedFormats::English(), PinnedClock);
        TPairTestList list(c.type);
        Add(list, {&Var(c.a, "A", c.axialA), &Var(c.b, "B")});
        WritePairTests(caseOut, list, nullptr);
        TSheetModel &sheet = casePage.PageSheet();
        int row = 0;
        for (int r = 1; r <= sheet.MaxRows() && row == 0; ++r) {
            if (sheet.GetData(1, r).startsWith(QStringLiteral("A & B")))
                row = r;
        }
        ASSERT_GT(row, 0);
        EXPECT_EQ(sheet.GetData(2, row), QString::fromUtf8(c.message));
        EXPECT_TRUE(sheet.GetData(3, row).isEmpty());
        EXPECT_FALSE(sheet.Font(2, row).strikeOut());
        // No value was struck through, so no warning about one.
        for (int r = row + 1; r <= sheet.MaxRows(); ++r)
            EXPECT_NE(sheet.GetData(1, r), LowConcentration1) << r;
    }
}

// Paired tests and correlations label a row by the pair and its count of
// pairs; under a subgrouping each name carries its subgroup label.
TEST_F(PairTestsWriterTest, PairedAndSubgroupRowsNameBothSidesAndTheCount)
{
    const TVexVariable &heading =
        Var({10, 20, 30, 40, 50, 60, 100, 110, 120, 130, 140, 150}, "Heading");
    const TVexVariable &track = Var({15, 28, 33, 49, 52, 61, 95, 118, 122, 139, 141, 160}, "Track");
    TVexGroup group(nullptr, QStringLiteral("Side"));
    for (int i = 1; i <= 12; ++i)
        group.SetAsString(i, i <= 6 ? QStringLiteral("East") : QStringLiteral("West"));
    const auto linear = MakeLinearVar({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    linear->SetName(QStringLiteral("Depth"));

    const struct
    {
        const char *name;
        std::uint8_t type;
        bool subgroups;
        const char *label;
    } cases[] = {
        {"paired", PairTestHotellingPaired, false, "Heading & Track (12)"},
        {"paired subgroups", PairTestMoorePaired, true, "Heading-East & Track-East (6)"},
        {"two samples subgroups", PairTestWatsonU2, true, "Heading-East & Track-East (6 & 6)"},
        {"circular-linear", PairTestCircLinCorr, false, "Heading & Depth (12)"},
        {"circular-linear subgroups", PairTestCircLinCorr, true, "Heading-East & Depth-East (6)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TStandaloneResultsPage casePage(3, false);
        TResultsOutput caseOut(casePage, PinnedFormats::English(), PinnedClock);
        TPairTestList list(c.type);
        TStatsList samples;
        const TVexVariable *g = c.subgroups ? &group : nullptr;
        const QString label = c.subgroups ? QStringLiteral("East") : QString();
        if (c.type == PairTestCircLinCorr) {
            samples.Add(MakeSample(heading, g, label));
            list.AddCircLinTest(samples, *linear, -1, 0, 0, false);
        } else {
            samples.Add(MakeSample(heading, g, label));
            samples.Add(MakeSample(track, g, label));
            list.AddTest(samples, -1, 0, 0);
        }
        ASSERT_EQ(list.Count(), 1);
        WritePairTests(caseOut, list, nullptr);
        TSheetModel &sheet = casePage.PageSheet();
        bool found = false;
        for (int r = 1; r <= sheet.MaxRows() && !found; ++r)
            found = sheet.GetData(1, r) == QString::fromUtf8(c.label);
        EXPECT_TRUE(found);
    }
}

TEST_F(PairTestsWriterTest, EmptyListWritesHeaderAndNoStatisticsAndClosesTheBracket)
{
    TPairTestList list(PairTestMWW);
    Write(list);
    EXPECT_EQ(Text(1, 1), QStringLiteral("MARDIA-WATSON-WHEELER TESTS"));
    const int note = FindLabel(kNoStatisticsText);
    ASSERT_GT(note, 1);
    EXPECT_TRUE(Text(1, note + 1).isEmpty());
    EXPECT_EQ(HeadingRow(), 0);
    EXPECT_EQ(page.PageSheet().UpdateLockCount(), 0);
    EXPECT_TRUE(StatusCtrls->MessageStack().isEmpty());
}

// A symmetric 3 × 3 matrix of one test: "-----" on the diagonal, scores
// below, p texts above, flagged cells struck out, a black outline round the
// values; a circular-linear (not symmetric) one: values everywhere.
TEST_F(PairTestsWriterTest, MatrixSectionShowsDiagonalAndHalves)
{
    TPairwiseMatrix m;
    m.SetSize(3, -1, 1);
    m.RowNames = m.ColNames = QStringList{"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (i != j)
                m.SetCell(i, j, 0, 1.5 + i + j, QStringLiteral("p%1%2").arg(i).arg(j), i + j == 3);
        }
    }
    WritePairwiseMatrix(out, m, PairTestMWW);

    EXPECT_EQ(Text(1, 1), QStringLiteral("Results in matrix format"));
    EXPECT_TRUE(Bold(1, 1));
    EXPECT_EQ(Text(1, 2), QStringLiteral("W scores (lower half) and probabilities (upper half)"));
    EXPECT_EQ(Text(3, 3), QStringLiteral("B"));
    const char *expected[3][3] = {
        {"-----", "p01", "p02"}, {"2.5", "-----", "p12"}, {"3.5", "4.5", "-----"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Text(1, 4 + i), m.RowNames[i]);
        for (int j = 0; j < 3; ++j) {
            SCOPED_TRACE(testing::Message() << i << "," << j);
            EXPECT_EQ(Text(2 + j, 4 + i), QString::fromLatin1(expected[i][j]));
            EXPECT_EQ(StruckOut(2 + j, 4 + i), i + j == 3);
        }
    }
    const auto borders = page.PageSheet().Borders();
    ASSERT_EQ(borders.size(), 1U);
    EXPECT_EQ(borders[0].Range, (TCellRange{2, 4, 4, 6}));
    EXPECT_EQ(borders[0].Sides, bsOutline);
    EXPECT_EQ(borders[0].Color, QColor(Qt::black));

    TStandaloneResultsPage linearPage(3, false);
    TResultsOutput linearOut(linearPage, PinnedFormats::English(), PinnedClock);
    m.SetSymmetric(false);
    WritePairwiseMatrix(linearOut, m, PairTestCircLinCorr);
    EXPECT_EQ(linearPage.PageSheet().GetData(1, 2), QStringLiteral("Circular-Linear correlation"));
    EXPECT_EQ(linearPage.PageSheet().GetData(3, 4), QStringLiteral("2.5"));
    EXPECT_EQ(linearPage.PageSheet().GetData(2, 4), QStringLiteral("0"));
}

// A test per subgroup: one sheet row per test, the test name before each
// value, markers for values not computed.
TEST_F(PairTestsWriterTest, MatrixOfSeveralTestsNamesEachValue)
{
    TPairwiseMatrix m;
    m.SetSize(2, -1, 2);
    m.RowNames = m.ColNames = QStringList{"Heading", "Track"};
    m.TestNames = QStringList{"East", "West"};
    m.SetCell(1, 0, 0, 0.25, QStringLiteral("0.5"), false);
    m.SetCell(0, 1, 0, 0.25, QStringLiteral("0.5"), false);
    m.SetCell(1, 0, 1, NotComputedValue, QStringLiteral("*****"), false);
    m.SetCell(0, 1, 1, NotComputedValue, QStringLiteral("*****"), false);
    WritePairwiseMatrix(out, m, PairTestCircCircCorr);

    EXPECT_EQ(Text(1, 4), QStringLiteral("Heading"));
    EXPECT_TRUE(Text(1, 5).isEmpty());
    EXPECT_EQ(Text(1, 6), QStringLiteral("Track"));
    EXPECT_EQ(Text(2, 4), QStringLiteral("-----"));
    EXPECT_EQ(Text(3, 4), QStringLiteral("0.5"));
    EXPECT_EQ(Text(3, 5), QStringLiteral("*****"));
    EXPECT_EQ(Text(2, 6), QStringLiteral("East: 0.25"));
    EXPECT_EQ(Text(2, 7), QStringLiteral("West: *****"));
    EXPECT_EQ(Text(3, 7), QStringLiteral("-----"));
}

TEST_F(PairTestsWriterTest, MatrixOfOneRowOrColumnIsNotWritten)
{
    TPairwiseMatrix m;
    m.SetSize(1, 3, 1);
    WritePairwiseMatrix(out, m, PairTestCircLinCorr);
    EXPECT_TRUE(Text(1, 1).isEmpty());
    EXPECT_EQ(page.GetOutputRow(), 1);
}
