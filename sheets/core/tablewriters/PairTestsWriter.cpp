/*
 * Writes the results page for a list of pair tests: headings, a block of rows per result,
 * footnotes and a matrix. WritePairTests sets the order. It passes one TPageFlags through the
 * WriteResult calls, where unreliable values, differing means, ties and exact probabilities are
 * recorded, and hands it to WriteFootnotes after the last result. Statistics are fetched by
 * casting a result to the class that its test type implies. Output goes to a current row, so each
 * step must leave that row where the next step expects it.
 */
#include "tablewriters/PairTestsWriter.h"

#include "tablewriters/PairTestTexts.h"

#include "writers/ResultsOutput.h"

#include "base/MissingMarkers.h"
#include "correlation/CircCircCorrelation.h"
#include "correlation/CircLinCorrelation.h"
#include "grid/SheetModel.h"
#include "interaction/StatusCtrls.h"
#include "lists/PairTestList.h"
#include "multisample/MultisampleTests.h"
#include "values/DRVFont.h"
#include "values/NumberRoutines.h"

#include <QColor>

namespace {

const QString kDropZeroText =
    QStringLiteral("Any classes with no data will be dropped from the analysis.");
const QString kSmallExpectedFootnote1 =
    QStringLiteral("    Warning: values with a line through them may be unreliable");
const QString kSmallExpectedFootnote2 =
    QStringLiteral("    because >20% of classes have frequencies less than 5.");
const QString kSmallExpectedFootnote3 =
    QStringLiteral("    Try using larger sample sizes, increasing class width, or ");
const QString kSmallExpectedFootnote4 =
    QStringLiteral("    dropping classes with no observations.");
const QString kMeansFootnote1 =
    QStringLiteral("    Warning: estimated overall means with a line through them may be ");
const QString kMeansFootnote2 =
    QStringLiteral("    unreliable because the means are significantly different.");
const QString kTiesFootnote1 =
    QStringLiteral("    Ties were present; tied angles were given their mean rank");
const QString kTiesFootnote2 = QStringLiteral("    (the mean of their uniform scores).");
const QString kExactFootnote =
    QStringLiteral("    Samples under 10: p is exact, from every split of the uniform scores.");

// The statistic Get of a result of class T; NotComputedValue for a result of
// another class than its list's test type makes.
template <class T, class TGet> double StatisticOf(const TPairTestResult &Result, TGet Get)
{
    // A pointer cast gives null for the wrong class, where a reference cast would throw; the
    // caller then gets the marker as its value.
    const auto *r = dynamic_cast<const T *>(&Result);
    return r != nullptr ? (r->*Get)() : NotComputedValue;
}

// The statistic of a result: F, chi-squared, W, U², r, R or R*.
double Statistic(const TPairTestResult &Result, int TestType)
{
    switch (TestType) {
    case PairTestFTest:
        return StatisticOf<TFTestResult>(Result, &TFTestResult::F);
    case PairTestChiSquare:
        return StatisticOf<TChiTestResult>(Result, &TChiTestResult::ChiSquare);
    case PairTestMWW:
        return StatisticOf<TMWWTestResult>(Result, &TMWWTestResult::W);
    case PairTestWatsonU2:
        return StatisticOf<TWatsonU2TestResult>(Result, &TWatsonU2TestResult::U2);
    case PairTestCircCircCorr:
        return StatisticOf<TCircCircCorrTestResult>(Result, &TCircCircCorrTestResult::R);
    case PairTestCircLinCorr:
        return StatisticOf<TCircLinCorrTestResult>(Result, &TCircLinCorrTestResult::R);
    // Hotelling's and Moore's tests share one result class, so only the test type tells which
    // statistic to take.
    case PairTestHotellingPaired:
        return StatisticOf<THotellingMoorePairedTestResult>(Result,
                                                            &THotellingMoorePairedTestResult::F);
    case PairTestMoorePaired:
        return StatisticOf<THotellingMoorePairedTestResult>(
            Result, &THotellingMoorePairedTestResult::MooreR);
    default:
        return NotComputedValue;
    }
}

// Low concentration (Watson-Williams) or many small expected counts
// (chi-squared) make a result's values unreliable.
bool Unreliable(const TPairTestResult &Result, int TestType)
{
    // Both the result's class and the list's test type must match; other tests are never struck
    // out as unreliable.
    if (const auto *f = dynamic_cast<const TFTestResult *>(&Result);
        f != nullptr && TestType == PairTestFTest)
        return !f->KappaOK();
    if (const auto *chi = dynamic_cast<const TChiTestResult *>(&Result);
        chi != nullptr && TestType == PairTestChiSquare)
        return chi->SmallExpected();
    return false;
}

// Gathered over all results of one page. A flag is only ever raised, so one affected result is
// enough for its footnote.
struct TPageFlags
{
    // Also raised by chi-squared results with small expected counts; WriteFootnotes picks the
    // wording by test type.
    bool LowConcentration = false;
    bool MeansDiffer = false;
    // A Mardia-Watson-Wheeler result ranked tied angles.
    bool Ties = false;
    // A Mardia-Watson-Wheeler result of a small sample has an exact p.
    bool Exact = false;
};

// Fills columns 2 onwards of the open row in the order of PairTestHeadings. The row stays open,
// and WriteResult ends it.
void WriteValues(TResultsOutput &Output, const TPairTestResult &Result, int TestType,
                 TFontStyles Style, TPageFlags &Flags)
{
    Output.WriteValue(2, vtUnknown, false, Style, Statistic(Result, TestType));
    // These three types take p from ProbText, so it goes out as right-aligned text and not as a
    // number.
    if (TestType == PairTestWatsonU2 || TestType == PairTestCircCircCorr ||
        TestType == PairTestMoorePaired)
        Output.WriteText(3, Result.ProbText(), false, Style, resRight);
    else
        Output.WriteValue(3, vtLinear, false, Style, Result.Prob());
    switch (TestType) {
    case PairTestFTest: {
        Output.WriteInteger(4, Result.Df1(), false);
        Output.WriteInteger(5, Result.Df2(), false);
        // Only a computed probability below 0.05 means the means differ; the
        // markers of a test that was not computed strike nothing.
        TFontStyles meanStyle = Style;
        // The strike-out is added to Style, so a mean already struck as unreliable stays struck,
        // but only differing means raise this flag.
        if (EstimatedMeanStruckOut(Result.Prob())) {
            meanStyle |= fsStrikeOut;
            Flags.MeansDiffer = true;
        }
        Output.WriteValue(6, vtUnknown, false, meanStyle,
                          StatisticOf<TFTestResult>(Result, &TFTestResult::MeanAngle));
        break;
    }
    case PairTestChiSquare:
        Output.WriteInteger(4, Result.Df1(), false);
        Output.WriteValue(
            5, vtAngles, false, Style,
            RoundToDecimals(Output.Host().Decimals(),
                            StatisticOf<TChiTestResult>(Result, &TChiTestResult::ClassWidth)));
        break;
    case PairTestWatsonU2:
        Output.WriteInteger(4, Result.Df1(), false);
        Output.WriteInteger(5, Result.Df2(), false);
        break;
    default:
        break;
    }
}

void WriteResult(TResultsOutput &Output, const TPairTestResult &Result, int TestType,
                 TPageFlags &Flags)
{
    const QStringList labels = PairTestRowLabels(Result);
    // Every label ends its row except the last, which stays open so that the values land beside
    // it: a test of three samples has four labels, and its values stand on the fourth row.
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const bool last = i + 1 == labels.size();
        Output.WriteText(1, labels[i], !last);
        // A label that ended its row is now one row above Row().
        Output.NoteLabelWidth(last ? Output.Row() : Output.Row() - 1);
    }
    // The error message takes the statistic's column, and the columns after it are not written.
    if (Result.ErrorCode() != PairTestNoError) {
        Output.WriteText(2, PairTestErrorText(Result.ErrorCode()), false);
    } else {
        // Only values that are written can be struck through, so a result
        // that shows its error message raises no low-concentration footnote.
        TFontStyles style = 0;
        if (Unreliable(Result, TestType)) {
            style = fsStrikeOut;
            Flags.LowConcentration = true;
        }
        WriteValues(Output, Result, TestType, style, Flags);
        if (const auto *mww = dynamic_cast<const TMWWTestResult *>(&Result);
            mww != nullptr && TestType == PairTestMWW) {
            // Joined with the old value so that a later result without ties cannot clear what an
            // earlier one raised.
            Flags.Ties = Flags.Ties || mww->TiesPresent();
            Flags.Exact = Flags.Exact || mww->ExactProb();
        }
    }
    Output.NextRow();
    if (!Result.Warning().isEmpty()) {
        // The row of the values has already ended, so this leaves an empty row above the warning.
        Output.NextRow();
        Output.WriteText(1, Result.Warning(), true);
    }
}

// Must run after the last result, when Flags is complete. Flags holds what the results of this
// page raised, flags what Output itself reports. The notes that check written add a gap only if no
// note came before them.
void WriteFootnotes(TResultsOutput &Output, int TestType, const TPageFlags &Flags)
{
    const TResultFlags &flags = Output.Flags();
    // The first footnote is set apart from the table by an empty row (two
    // before the low-concentration warning).
    bool written = false;
    if (flags.NotComputed) {
        Output.NextRow();
        Output.WriteText(1, kNotComputedFootnote, true, fsItalic);
        written = true;
    }
    if (flags.Grouped) {
        if (!written)
            Output.NextRow();
        Output.WriteText(1, kGroupedFootnote, true, fsItalic);
        written = true;
    }
    if (Flags.LowConcentration) {
        if (!flags.NotComputed)
            Output.NextRow(2);
        if (TestType == PairTestChiSquare) {
            for (const QString &line : {kSmallExpectedFootnote1, kSmallExpectedFootnote2,
                                        kSmallExpectedFootnote3, kSmallExpectedFootnote4})
                Output.WriteText(1, line, true, fsItalic);
        } else {
            Output.WriteText(1, kLowConcentrationFootnote1, true, fsItalic);
            Output.WriteText(1, kLowConcentrationFootnote2, true, fsItalic);
        }
        written = true;
    }
    if (Flags.MeansDiffer) {
        if (!written)
            Output.NextRow();
        Output.WriteText(1, kMeansFootnote1, true, fsItalic);
        Output.WriteText(1, kMeansFootnote2, true, fsItalic);
        written = true;
    }
    if (Flags.Ties) {
        if (!written)
            Output.NextRow();
        Output.WriteText(1, kTiesFootnote1, true, fsItalic);
        Output.WriteText(1, kTiesFootnote2, true, fsItalic);
        written = true;
    }
    if (Flags.Exact) {
        if (!written)
            Output.NextRow();
        Output.WriteText(1, kExactFootnote, true, fsItalic);
    }
}

// A matrix cell of several tests: its value at the result decimals, or the
// marker of a value that was not computed.
QString MatrixValueText(TResultsOutput &Output, double Value)
{
    // The markers are stored exactly; comparing them exactly is deliberate.
    if (Value == NotComputedValue)
        return kNotComputedText;
    if (Value == GroupedInvalidValue)
        return kGroupedText;
    // The text goes into a text cell whatever its kind, so kind is not read after the call.
    int kind = rcText;
    return Output.FormatValue(vtUnknown, Value, kind);
}

} // namespace

void WritePairTests(TResultsOutput &Output, const TPairTestList &List, const TVex2Dat *DataSet)
{
    TResultsWriteBracket bracket(Output);
    const int type = List.TestType();
    const QString title = PairTestTitle(type);
    if (!title.isEmpty())
        Output.WriteAnalysisHeader(title, DataSet);
    // GetItem counts from 1, so an empty list must leave here before the first item is asked for
    // below. No headings, footnotes or matrix follow.
    if (List.Count() == 0) {
        Output.WriteText(1, kNoStatisticsText, true);
        return;
    }

    if (type == PairTestChiSquare) {
        const auto *chi = dynamic_cast<const TChiTestResult *>(&List.GetItem(1));
        if (chi != nullptr && chi->DropZero()) {
            Output.WriteText(1, kDropZeroText, true);
            Output.NextRow();
        }
    }
    const QStringList headings = PairTestHeadings(type);
    for (qsizetype c = 0; c < headings.size(); ++c)
        Output.WriteText(static_cast<int>(c) + 1, headings[c], false, fsBold);
    // The heading row is still open, so Row() is the row to measure; NextRow must come after this
    // call.
    Output.NoteLabelWidth(Output.Row());
    Output.NextRow();

    TPageFlags flags;
    for (std::int32_t i = 1; i <= List.Count(); ++i) {
        if (i % 100 == 0 && StatusCtrls != nullptr)
            StatusCtrls->Idle();
        WriteResult(Output, List.GetItem(i), type, flags);
    }
    // Labels longer than the header made column 1 keep their column.
    if (Output.WidestLabel() > Output.Sheet().ColWidth(1))
        Output.ApplyLabelWidth();

    WriteFootnotes(Output, type, flags);
    Output.NextRow(2);
    WritePairwiseMatrix(Output, List.Matrix(), type);
}

// Puts the row names in column 1 and matrix column j in sheet column j + 2. Each matrix row takes
// one sheet row per test, so 3 rows and 2 tests fill 6 sheet rows. A symmetric matrix shows the
// statistic below the diagonal and the probability above it; any other matrix shows a value in
// every cell.
void WritePairwiseMatrix(TResultsOutput &Output, const TPairwiseMatrix &Matrix, int TestType)
{
    const int rows = Matrix.RowCount();
    const int cols = Matrix.ColCount();
    const int tests = Matrix.TestCount();
    // A matrix with a single row or column writes nothing, not even its heading.
    if (rows <= 1 || cols <= 1 || tests < 1)
        return;
    const bool symmetric = Matrix.Symmetric();
    Output.WriteText(1, QStringLiteral("Results in matrix format"), true, fsBold);
    Output.WriteText(1, PairTestMatrixCaption(TestType, symmetric), true);
    for (int j = 0; j < cols; ++j)
        Output.WriteText(j + 2, Matrix.ColNames.value(j), false, 0, resRight);
    Output.NextRow();

    TSheetModel &sheet = Output.Sheet();
    // Read after the row of column names has ended, so this is the first data row. With first 10,
    // 3 rows and 2 tests, last is 15.
    const int first = Output.Row();
    const int last = first + rows * tests - 1;
    // The sheet is enlarged before the border and cells are written, and never shrunk. A last row
    // of 15 asks for at least 16 rows; 3 matrix columns reach sheet column 4 and ask for at least
    // 5.
    if (sheet.MaxRows() <= last)
        sheet.SetMaxRows(last + 1);
    if (sheet.MaxCols() < cols + 2)
        sheet.SetMaxCols(cols + 2);
    // The outline encloses the data cells only; the names in column 1 and in the row above stay
    // outside.
    sheet.SetBorderRange(2, first, cols + 1, last, bsOutline, TBorderStyle::Solid,
                         QColor(Qt::black));

    const QString diagonal = kGroupedText;
    for (int i = 0; i < rows; ++i) {
        for (int t = 0; t < tests; ++t) {
            Output.WriteText(1, t == 0 ? Matrix.RowNames.value(i) : QString(), false);
            for (int j = 0; j < cols; ++j) {
                const int col = j + 2;
                const double value = Matrix.Value(i, j, t);
                if (tests == 1) {
                    // The style is looked up for each cell separately. In a symmetric matrix i =
                    // 2, j = 0 shows the statistic and i = 0, j = 2 the probability text.
                    const TFontStyles style = Matrix.Flag(i, j, t) ? fsStrikeOut : 0;
                    if (!symmetric || j < i)
                        Output.WriteValue(col, vtUnknown, false, style, value);
                    else if (j == i)
                        Output.WriteText(col, diagonal, false, style, resRight);
                    else
                        Output.WriteText(col, Matrix.PText(i, j, t), false, style, resRight);
                } else {
                    // Several tests share one matrix row, so each value carries its test's name
                    // and is written as text; the probabilities above the diagonal go without the
                    // name.
                    const QString prefix = Matrix.TestNames.value(t) + QStringLiteral(": ");
                    if (!symmetric || j < i)
                        Output.WriteText(col, prefix + MatrixValueText(Output, value), false, 0,
                                         resRight);
                    else if (j == i)
                        Output.WriteText(col, diagonal, false, 0, resRight);
                    else
                        Output.WriteText(col, Matrix.PText(i, j, t), false, 0, resRight);
                }
            }
            Output.NextRow();
        }
    }
}
