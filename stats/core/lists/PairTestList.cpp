/*
 * Makes the results of one test type, keeps them in an owning list and files their statistic,
 * probability text and flag in the pairwise matrix. AddTest passes through MakeResult, FileResult
 * and EntryOf to StoreResult; AddCircLinTest builds its own result and joins at StoreResult. The
 * type given at construction picks both the class made and the cast that reads it, so the switches
 * in MakeResult and EntryOf must agree. The matrix has to be sized, and its symmetry set, before
 * anything is filed.
 */
#include "lists/PairTestList.h"

#include "lists/ResultSettings.h"
#include "lists/StatsList.h"

#include "correlation/CircCircCorrelation.h"
#include "correlation/CircLinCorrelation.h"
#include "multisample/MultisampleTests.h"

#include "base/MissingMarkers.h"
#include "values/FormatSettings.h"
#include "values/NumberText.h"
#include "variables/VexVariable.h"

namespace {

const QString NameSeparator = QStringLiteral(" - ");
const QString NotComputedText = QStringLiteral("*****");
const QString GroupedInvalidText = QStringLiteral("-----");

// The statistic, p text and flag a result files into the matrix.
struct TMatrixEntry {
    double Value;
    QString PText;
    bool Flag;
};

// The casts are unchecked: Result must have been made by MakeResult for this same TestType. Tests
// whose result holds a numeric probability get it formatted here; the others supply their own
// text.
TMatrixEntry EntryOf(std::uint8_t TestType, const TPairTestResult &Result)
{
    switch (TestType) {
    case PairTestFTest: {
        const auto &r = static_cast<const TFTestResult &>(Result);
        // The flag strikes the cell through, here when the result's kappa condition does not hold.
        return {r.F(), FormattedProb(r.Prob()), !r.KappaOK()};
    }
    case PairTestChiSquare: {
        const auto &r = static_cast<const TChiTestResult &>(Result);
        return {r.ChiSquare(), FormattedProb(r.Prob()), r.SmallExpected()};
    }
    case PairTestMWW:
        return {static_cast<const TMWWTestResult &>(Result).W(), FormattedProb(Result.Prob()), false};
    case PairTestWatsonU2:
        return {static_cast<const TWatsonU2TestResult &>(Result).U2(), Result.ProbText(), false};
    case PairTestCircCircCorr:
        return {static_cast<const TCircCircCorrTestResult &>(Result).R(), Result.ProbText(), false};
    // Both paired types share one result class and differ only in which statistic and probability
    // text are read from it.
    case PairTestHotellingPaired:
        return {static_cast<const THotellingMoorePairedTestResult &>(Result).F(), FormattedProb(Result.Prob()),
                false};
    case PairTestMoorePaired:
        return {static_cast<const THotellingMoorePairedTestResult &>(Result).MooreR(), Result.ProbText(), false};
    default:
        return {NotComputedValue, NotComputedText, false};
    }
}

} // namespace

QString FormattedProb(double Prob)
{
    return FormatResultValue(ResultDecimals(), true, Prob, FormatSettings::System());
}

TPairTestList::TPairTestList(std::uint8_t TestType) : m_testType(TestType) {}

TPairTestList::~TPairTestList() = default;

std::unique_ptr<TPairTestResult> TPairTestList::MakeResult(TPairTestSamples Samples) const
{
    // DropZero, the class width and CalcProb are read at this moment, so they must be set before
    // the test is added; later changes do not reach results already made.
    switch (m_testType) {
    case PairTestFTest:
        return std::make_unique<TFTestResult>(std::move(Samples));
    case PairTestChiSquare:
        return std::make_unique<TChiTestResult>(DropZero, std::move(Samples), m_classWidth);
    case PairTestMWW:
        return std::make_unique<TMWWTestResult>(std::move(Samples));
    case PairTestWatsonU2:
        return std::make_unique<TWatsonU2TestResult>(std::move(Samples));
    case PairTestCircCircCorr:
        return std::make_unique<TCircCircCorrTestResult>(std::move(Samples), CalcProb);
    case PairTestHotellingPaired:
    case PairTestMoorePaired:
        return std::make_unique<THotellingMoorePairedTestResult>(std::move(Samples));
    default:
        return nullptr;
    }
}

void TPairTestList::AddTest(TStatsList &Samples, std::int32_t Row, std::int32_t Col, std::int32_t Test)
{
    // The samples leave the list before the type is checked, so a type that makes no result uses
    // them up as well.
    std::unique_ptr<TPairTestResult> made = MakeResult(Samples.TakeSamples());
    if (!made)
        return;
    // The list stores pointers, so this reference stays valid when the list grows. The result is
    // added before it is filed and therefore remains in the list if filing raises a range error.
    const TPairTestResult &result = m_items.Add(std::move(made));
    if (Row < 0)
        return;
    FileResult(result, Row, Col, Test);
}

void TPairTestList::FileResult(const TPairTestResult &Result, std::int32_t Row, std::int32_t Col, std::int32_t Test)
{
    QString rowName, colName, testName;
    if (Result.SampleCount() >= 1) {
        const TVexBasicStats &first = Result.Sample(1);
        rowName = first.SampleName();
        // With a single test layer the subgroup has no other place to appear, so it joins the
        // names: sample "A" of subgroup "x" becomes "A - x". With two or more layers the subgroup
        // names the layer instead.
        const bool nameWithSubgroup = Result.Subgroups() && m_matrix.TestCount() == 1;
        if (nameWithSubgroup)
            rowName += NameSeparator + first.GroupLabel();
        if (Result.SampleCount() >= 2) {
            const TVexBasicStats &second = Result.Sample(2);
            colName = second.SampleName();
            if (nameWithSubgroup)
                colName += NameSeparator + second.GroupLabel();
        }
        if (m_matrix.TestCount() >= 2)
            testName = first.GroupLabel();
    }
    const TMatrixEntry entry = EntryOf(m_testType, Result);
    StoreResult(Row, Col, Test, rowName, colName, testName, entry.Value, entry.PText, entry.Flag);
}

void TPairTestList::AddCircLinTest(TStatsList &Samples, const TVexVariable &LinearVar, std::int32_t Row,
                                   std::int32_t Col, std::int32_t Test, bool RowsAreLinear)
{
    // Checked before TakeSamples, so a list of another type leaves Samples untouched.
    if (m_testType != PairTestCircLinCorr)
        return;
    const auto &result = static_cast<const TCircLinCorrTestResult &>(
        m_items.Add(std::make_unique<TCircLinCorrTestResult>(Samples.TakeSamples(), CalcProb, LinearVar)));
    if (Row < 0)
        return;
    const QString sampleName = result.SampleCount() >= 1 ? result.Sample(1).SampleName() : QString();
    const QString linearName = LinearVar.GetName();
    const QString testName = result.SampleCount() >= 1 && result.Subgroups() ? result.Sample(1).GroupLabel()
                                                                             : QString();
    // The result carries its probability as a number (its text only marks
    // one not computed), so the matrix shows it formatted as the other
    // numeric probabilities are.
    const QString pText = result.ProbText().isEmpty() ? FormattedProb(result.Prob()) : result.ProbText();
    // Only the names are swapped by RowsAreLinear. Row and Col are used as given, so the caller
    // must already have them in the matching orientation.
    StoreResult(Row, Col, Test, RowsAreLinear ? linearName : sampleName, RowsAreLinear ? sampleName : linearName,
                testName, result.R(), pText, false);
}

void TPairTestList::StoreResult(std::int32_t Row, std::int32_t Col, std::int32_t Test, const QString &RowName,
                                const QString &ColName, const QString &TestName, double Value, const QString &PText,
                                bool Flag)
{
    const int decimals = ResultDecimals();
    const FormatSettings &fs = FormatSettings::System();
    QString text = PText;
    // Only text arrives here, so a marker is recognised by formatting it at the current decimals
    // and comparing the strings. Text that matches neither marker is stored unchanged.
    if (PText == FormatResultValue(decimals, false, NotComputedValue, fs))
        text = NotComputedText;
    else if (PText == FormatResultValue(decimals, false, GroupedInvalidValue, fs))
        text = GroupedInvalidText;

    // A matrix is symmetric unless told otherwise, so one with different rows and columns must
    // have that cleared first. Otherwise cell (0, 4) of a 2 × 5 table would also be written to (4,
    // 0), which is out of range.
    const bool mirror = m_matrix.Symmetric();
    // The cells come before the names because SetCell checks the indices; the name lists are then
    // indexed without a check of their own.
    m_matrix.SetCell(Row, Col, Test, Value, text, Flag);
    if (mirror)
        m_matrix.SetCell(Col, Row, Test, Value, text, Flag);
    m_matrix.RowNames[Row] = RowName;
    m_matrix.ColNames[Col] = ColName;
    // Filing "B" against "A" at row 1, column 0 names row 1 and column 1 "B", and row 0 and column
    // 0 "A".
    if (mirror) {
        m_matrix.RowNames[Col] = ColName;
        m_matrix.ColNames[Row] = RowName;
    }
    m_matrix.TestNames[Test] = TestName;
}
