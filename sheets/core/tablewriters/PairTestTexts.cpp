/*
 * Supplies the wording of a pair-test page: title, column headings, matrix caption and row labels,
 * chosen by the test type or by the shape of the result. Nothing is written to a sheet here; the
 * functions return strings, or a yes or no for EstimatedMeanStruckOut. A type outside the switches
 * gets empty text rather than an error. The order of the headings fixes the columns, so code that
 * writes the values must follow it.
 */
#include "tablewriters/PairTestTexts.h"

#include "lists/PairTestList.h"
#include "multisample/PairTestResult.h"
#include "variables/VexVariable.h"

QString PairTestTitle(int TestType)
{
    switch (TestType) {
    case PairTestFTest:
        return QStringLiteral("Watson-Williams F-Tests");
    case PairTestChiSquare:
        return QStringLiteral("Chi-squared Tests");
    case PairTestMWW:
        return QStringLiteral("Mardia-Watson-Wheeler Tests");
    case PairTestWatsonU2:
        return QStringLiteral("Watson's U\u00B2 Tests");
    case PairTestCircCircCorr:
        return QStringLiteral("Circular-Circular Correlation");
    case PairTestCircLinCorr:
        return QStringLiteral("Circular-Linear Correlation");
    case PairTestHotellingPaired:
        return QStringLiteral("Hotelling's Paired Test");
    case PairTestMoorePaired:
        return QStringLiteral("Moore's Paired Test");
    default:
        return {};
    }
}

namespace {

QString StatisticHeading(int TestType)
{
    switch (TestType) {
    case PairTestFTest:
    case PairTestHotellingPaired:
        return QStringLiteral("F");
    case PairTestChiSquare:
        return QStringLiteral("Chi-Squared");
    case PairTestMWW:
        return QStringLiteral("W");
    case PairTestWatsonU2:
        return QStringLiteral("U\u00B2");
    case PairTestCircCircCorr:
    case PairTestCircLinCorr:
        return QStringLiteral("r");
    case PairTestMoorePaired:
        return QStringLiteral("R'");
    default:
        return {};
    }
}

} // namespace

QStringList PairTestHeadings(int TestType)
{
    // The statistic keeps column 2 even when its heading is empty, so p stays in column 3.
    QStringList headings{QStringLiteral("Variables (& observations)"), StatisticHeading(TestType),
                         QStringLiteral("p")};
    // Extra columns begin at 4, in the order in which WriteValues fills them: the F-test has df in
    // 4, df2 in 5 and the mean in 6.
    switch (TestType) {
    case PairTestFTest:
        headings << QStringLiteral("df") << QStringLiteral("df2") << QStringLiteral("Est. Mean");
        break;
    case PairTestChiSquare:
        headings << QStringLiteral("df") << QStringLiteral("Class width");
        break;
    case PairTestWatsonU2:
        headings << QStringLiteral("df") << QStringLiteral("df2");
        break;
    default:
        break;
    }
    return headings;
}

QString PairTestMatrixCaption(int TestType, bool Symmetric)
{
    QString caption;
    switch (TestType) {
    case PairTestFTest:
    case PairTestHotellingPaired:
        caption = QStringLiteral("F scores");
        break;
    case PairTestChiSquare:
        caption = QStringLiteral("Chi-Squared scores");
        break;
    case PairTestMWW:
        caption = QStringLiteral("W scores");
        break;
    case PairTestWatsonU2:
        caption = QStringLiteral("U\u00B2 scores");
        break;
    case PairTestCircCircCorr:
        caption = QStringLiteral("Circular-Circular correlation");
        break;
    case PairTestCircLinCorr:
        caption = QStringLiteral("Circular-Linear correlation");
        break;
    case PairTestMoorePaired:
        caption = QStringLiteral("R' scores");
        break;
    default:
        break;
    }
    // The note describes the layout that WritePairwiseMatrix uses for a symmetric matrix.
    if (Symmetric)
        caption += QStringLiteral(" (lower half) and probabilities (upper half)");
    return caption;
}

// The cases are tried in order: a pair with a linear variable, a multisample test, any other pair,
// then two independent samples. The first must stay first, since such a result would also match
// the later paired case.
QStringList PairTestRowLabels(const TPairTestResult &Result)
{
    // One pass of arg() per label, so that a name holding "%1" stays as it is.
    const bool subgroups = Result.Subgroups();
    const TVexBasicStats &first = Result.Sample(1);
    const QString totalN = QString::number(Result.TotalN());
    // The linear side reuses the first sample's group label: Dir and Speed in group A with 20
    // observations give "Dir-A & Speed-A (20)".
    if (Result.Paired() && Result.LinearVariable() != nullptr) {
        const QString linear = Result.LinearVariable()->GetName();
        if (subgroups)
            return {QStringLiteral("%1-%2 & %3-%4 (%5)")
                        .arg(first.SampleName(), first.GroupLabel(), linear, first.GroupLabel(),
                             totalN)};
        return {QStringLiteral("%1 & %2 (%3)").arg(first.SampleName(), linear, totalN)};
    }
    if (Result.Multisample()) {
        // Three samples give four rows: this heading and one row per sample with that sample's own
        // count.
        QStringList rows{QStringLiteral("Multi-sample test using:")};
        for (std::int32_t i = 1; i <= Result.SampleCount(); ++i) {
            const TVexBasicStats &s = Result.Sample(i);
            const QString n = QString::number(s.GetCount());
            rows << (subgroups ? QStringLiteral("%1-%2 (%3)").arg(s.SampleName(), s.GroupLabel(), n)
                               : QStringLiteral("%1 (%2)").arg(s.SampleName(), n));
        }
        return rows;
    }
    // A result with fewer than two samples names its first sample twice instead of asking for a
    // second one.
    const TVexBasicStats &second = Result.Sample(Result.SampleCount() >= 2 ? 2 : 1);
    if (Result.Paired()) {
        if (subgroups)
            return {QStringLiteral("%1-%2 & %3-%4 (%5)")
                        .arg(first.SampleName(), first.GroupLabel(), second.SampleName(),
                             second.GroupLabel(), totalN)};
        return {
            QStringLiteral("%1 & %2 (%3)").arg(first.SampleName(), second.SampleName(), totalN)};
    }
    // Independent samples can differ in size, so both counts are shown, as in "A & B (12 & 15)";
    // the pairs above show one total.
    const QString n1 = QString::number(first.GetCount());
    const QString n2 = QString::number(second.GetCount());
    if (subgroups)
        return {QStringLiteral("%1-%2 & %3-%4 (%5 & %6)")
                    .arg(first.SampleName(), first.GroupLabel(), second.SampleName(),
                         second.GroupLabel(), n1, n2)};
    return {
        QStringLiteral("%1 & %2 (%3 & %4)").arg(first.SampleName(), second.SampleName(), n1, n2)};
}

bool EstimatedMeanStruckOut(double Prob)
{
    // 0.049 is struck out and 0.05 is not; a NaN fails the comparisons and strikes nothing.
    return Prob >= 0.0 && Prob < 0.05;
}
