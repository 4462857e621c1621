#include "basic/VexBasicStats.h"

#include "basic/CircularMedian.h"

#include "base/MissingMarkers.h"
#include "base/VexExceptions.h"
#include "distributions/VonMises.h"
#include "options/AnalysisOptions.h"
#include "secondorder/SubgroupCases.h"
#include "secondorder/Vex2ndStats.h"
#include "tables/CriticalTables.h"
#include "values/CircularUnits.h"
#include "values/NumberRoutines.h"
#include "values/NumberText.h"
#include "variables/VariableFactory.h"
#include "variables/VexAngles.h"
#include "variables/VexCircular.h"
#include "variables/VexFloat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double ToRadians = std::numbers::pi / 180;
constexpr double ToDegrees = 180 / std::numbers::pi;

// Grouped data are corrected for grouping from this class width on (degrees).
constexpr double GroupingCorrectionMinWidth = 30;

// z quantiles of the two-sided 95% and 99% intervals.
constexpr double Z95 = 1.9604;
constexpr double Z99 = 2.5762;

const QString NoGroupLabel = QStringLiteral("No group");

[[noreturn]] void ThrowInvalidAngle(double Angle)
{
    throw EVexError(
        QStringLiteral("Invalid angle encountered (%1)").arg(FormatGeneral(Angle, VariableText::FileFormats())));
}

// The stored double of a case is its angle (GetAngle): not so for weeks
// and days of the year, which store numbers, nor for lunar dates.
bool StoresAngles(const TVexCircular &Variable)
{
    const TVexVarType type = Variable.GetVarType();
    return type != vtWeekOfYear && type != vtDayOfYear && type != vtLunar;
}

// A copy made by Assign reports the group width of Variable: Assign takes it
// over for these kinds, compass points compute it from their cases, and
// every other kind keeps the width of its own making (weekdays and months
// their sectors), which Variable may have left.
bool CopyKeepsGroupWidth(const TVexCircular &Variable)
{
    const TVexVarType type = Variable.GetVarType();
    if ((type >= vtAngles && type <= vtTime) || type == vtLunar || type == vtCompass)
        return true;
    const auto made = CreateVariableOfClass(QString::fromLatin1(Variable.ClassName()));
    const auto *circular = dynamic_cast<const TVexCircular *>(made.get());
    // Exact: a width stored, not computed.
    return circular && circular->GetGroupWidth() == Variable.GetGroupWidth();
}

} // namespace

TVexBasicStats::TVexBasicStats(const TVexVariable &Variable, const TVexVariable *GroupVariable,
                               const QString &GroupLabel, double ExpectedMean, std::uint8_t DistIndex,
                               const TStatOptions *Options, std::uint8_t ForceMedian)
    : m_variable(&Variable)
    , m_groupVariable(GroupVariable)
    , m_expectedMean(ExpectedMean)
    , m_distIndex(DistIndex)
    , m_forceMedian(ForceMedian != 0)
{
    ResetResults();

    const auto *source = dynamic_cast<const TVexCircular *>(&Variable);
    if (!source)
        throw Variable.AccessError(QStringLiteral("circular"));
    m_subgroupLabel = GroupLabel;
    // A sample of every case reads the variable in place: a copy of 10^7
    // angles costs as much as their sums. ComputeSums copies after all when
    // it meets a case without a value.
    if (source->GetPairedVariable() || (!GroupLabel.isEmpty() && GroupVariable) || !CopyKeepsGroupWidth(*source))
        CopyCases();
    else
        m_sampleVar = source;

    m_groupLabel = GroupLabel == MissingSubgroupLabel() ? NoGroupLabel : GroupLabel;
    m_sampleName = m_sampleVar->GetName();
    Compute(Options);
}

TVexBasicStats::~TVexBasicStats() = default;

void TVexBasicStats::CopyCases()
{
    // The copies start empty: Assign sizes them as it copies, so that no
    // buffer is filled first only to be replaced (every page of a large one
    // is a page fault).
    const auto &source = static_cast<const TVexCircular &>(*m_variable);
    std::unique_ptr<TVexVariable> copy =
        CreateVariableOfClass(QString::fromLatin1(source.ClassName()), nullptr, source.GetName());
    if (!copy || !dynamic_cast<TVexCircular *>(copy.get()))
        throw source.AccessError(QStringLiteral("circular"));
    m_sampleCopy.reset(static_cast<TVexCircular *>(copy.release()));
    m_sampleCopy->Assign(source);
    m_sampleVar = m_sampleCopy.get();

    if (const TVexFloat *pair = source.GetPairedVariable()) {
        m_weights = std::make_unique<TVexFloat>(nullptr, pair->GetName());
        m_weights->Assign(*pair);
    }
    SelectCases();
}

// Keeps the cases of the sample, in order, in place: every case that has a
// value and, under a subgrouping with a label, belongs to that subgroup. A
// weight travels with its case, missing or not.
void TVexBasicStats::SelectCases()
{
    const TVexVariable *group = m_subgroupLabel.isEmpty() ? nullptr : m_groupVariable;
    // The "No group" sample takes the cases whose subgroup is missing or
    // blank, as every other use of the label does (CaseInSubgroup).
    const TSubgroupMatcher inSubgroup(group, m_subgroupLabel);
    TVexCircular &sample = *m_sampleCopy;
    auto inSample = [&](std::int32_t i) { return !sample.IsMissingOrBlank(i) && inSubgroup(i); };

    const std::int32_t count = sample.GetCount();
    double *values = sample.Values().Data();
    double *weights = m_weights ? m_weights->Values().Data() : nullptr;
    const std::int32_t weightCount = m_weights ? m_weights->GetCount() : 0;
    std::int32_t kept = 0;
    for (std::int32_t i = 1; i <= count; ++i) {
        if (!inSample(i))
            continue;
        values[kept] = values[i - 1];
        if (weights)
            weights[kept] = i <= weightCount ? weights[i - 1] : MissingValue;
        ++kept;
    }
    sample.Resize(kept, kept);
    sample.SetAllMissingDirty(true);
    if (m_weights) {
        m_weights->Resize(kept, kept);
        m_weights->SetAllMissingDirty(true);
    }
}

void TVexBasicStats::ResetResults()
{
    for (double *field : {&m_meanAngle, &m_r, &m_kappa, &m_circVariance, &m_circStdDev, &m_stdError, &m_confInt95,
                          &m_confInt99, &m_medianAngle, &m_rayleighZ, &m_rayleighP, &m_vTestV, &m_vTestU, &m_vTestP,
                          &m_raoU, &m_watsonU2, &m_kuiperV, &m_chiSquare, &m_chiSquareP, &m_weightedMeanAngle,
                          &m_weightedR, &m_weightedRScaled, &m_weightMean, &m_weightStdDev, &m_weightMax,
                          &m_ellipseX, &m_ellipseY})
        *field = NotComputedValue;
    for (QString *text : {&m_raoPText, &m_watsonPText, &m_kuiperPText})
        *text = NotComputedText;
}

void TVexBasicStats::ComputeSums()
{
    if (!m_weights) {
        if (SumAngles())
            return;
        // In place, a case without a value turned up: the sample is a copy
        // without it after all.
        CopyCases();
        SumAngles();
        return;
    }
    m_sumCos = m_sumSin = m_sumWeightedX = m_sumWeightedY = 0;
    m_sumAbsWeight = 0;
    const bool axial = m_sampleVar->IsAxial();
    const std::int32_t count = m_sampleVar->GetCount();
    auto xs = std::make_unique<TVexFloat>(nullptr, QString(), count);
    auto ys = std::make_unique<TVexFloat>(nullptr, QString(), count);
    // The deviation ellipse is set also when an invalid angle stops the sums.
    auto setEllipse = [&] {
        if (axial) {
            m_ellipseX = xs->GetStdDev();
            m_ellipseY = ys->GetStdDev();
        } else {
            m_ellipseX = ys->GetStdDev();
            m_ellipseY = xs->GetStdDev();
        }
    };
    try {
        for (std::int32_t i = 1; i <= count; ++i) {
            const double a = m_sampleVar->GetAngle(i);
            if (a > 360)
                ThrowInvalidAngle(a);
            const double theta = (axial ? DoubleAngle(a) : a) * ToRadians;
            const double c = std::cos(theta);
            const double s = std::sin(theta);
            m_sumCos += c;
            m_sumSin += s;
            const double w = m_weights->IsMissingOrBlank(i) ? 1.0 : m_weights->GetRawValue(i);
            m_sumWeightedX += w * c;
            m_sumWeightedY += w * s;
            m_sumAbsWeight += std::fabs(w);
            xs->AppendFloat(w * c);
            ys->AppendFloat(w * s);
        }
    } catch (...) {
        m_n = count;
        setEllipse();
        throw;
    }
    m_n = count;
    setEllipse();
}

bool TVexBasicStats::SumAngles()
{
    const bool axial = m_sampleVar->IsAxial();
    const bool inPlace = !m_sampleCopy;
    const std::int32_t count = m_sampleVar->GetCount();
    // The cosines and sines go in blocks: those of a block first, then its
    // sums, so that the long double sums stay in registers instead of being
    // stored and loaded again around every call of sincos. The additions are
    // those of the cases one by one, in the same order and precision.
    constexpr std::int32_t Block = 128;
    double cosines[Block];
    double sines[Block];
    long double sumCos = 0;
    long double sumSin = 0;
    auto sumBlock = [&](std::int32_t n) {
        for (std::int32_t k = 0; k < n; ++k) {
            sumCos += cosines[k];
            sumSin += sines[k];
        }
    };
    auto put = [&](std::int32_t k, double a) {
        const double theta = (axial ? DoubleAngle(a) : a) * ToRadians;
        cosines[k] = std::cos(theta);
        sines[k] = std::sin(theta);
    };
    // Case I holds A above 360: every marker of a case without a value lies
    // there, and so do the invalid angles.
    auto stop = [&](std::int32_t I, double A) {
        if (inPlace && m_sampleVar->IsMissingOrBlank(I))
            return false;
        m_sumCos = sumCos;
        m_sumSin = sumSin;
        m_n = count;
        ThrowInvalidAngle(A);
    };
    const bool stored = StoresAngles(*m_sampleVar);
    const double *values = stored ? m_sampleVar->Values().Data() : nullptr;
    for (std::int32_t first = 0; first < count; first += Block) {
        const std::int32_t size = std::min(Block, count - first);
        std::int32_t k = 0;
        double a = 0;
        if (stored) {
            for (; k < size; ++k) {
                a = values[first + k];
                if (a > 360)
                    break;
                put(k, a);
            }
        } else {
            for (; k < size; ++k) {
                const std::int32_t i = first + k + 1;
                if (inPlace && m_sampleVar->IsMissingOrBlank(i))
                    return false;
                if ((a = m_sampleVar->GetAngle(i)) > 360)
                    break;
                put(k, a);
            }
        }
        sumBlock(k);
        if (k < size)
            return stop(first + k + 1, a);
    }
    m_sumCos = sumCos;
    m_sumSin = sumSin;
    m_sumWeightedX = m_sumWeightedY = 0;
    m_sumAbsWeight = 0;
    m_n = count;
    return true;
}

bool TVexBasicStats::ZeroMeanVector() const
{
    return std::fabs(m_r) <= MeanVectorZeroTolerance;
}

void TVexBasicStats::Compute(const TStatOptions *Options)
{
    ResetResults();
    ComputeSums();
    if (m_n == 0)
        return;

    const bool axial = m_sampleVar->IsAxial();
    const long double cBar = m_sumCos / m_n;
    const long double sBar = m_sumSin / m_n;
    m_r = double(std::sqrt(cBar * cBar + sBar * sBar));
    if (ZeroMeanVector())
        return;
    m_meanAngle = ArcTan2Degrees(double(sBar / m_r), double(cBar / m_r));
    if (axial)
        m_meanAngle /= 2;

    ComputeWeighted();

    const double width = m_sampleVar->GetGroupWidth();
    if (m_sampleVar->IsGrouped() && width >= GroupingCorrectionMinWidth) {
        // Axial data are analysed doubled, so their classes are twice as wide.
        const double c = (axial ? 2 * width : width) * ToRadians;
        m_r = std::min(m_r * (c / 2) / std::sin(c / 2), 1.0);
    }

    m_kappa = KappaFromR(m_n, m_r);
    if (ZeroMeanVector())
        return;

    const double halve = axial ? 0.5 : 1.0;
    if (m_kappa != NotComputedValue) { // exact: the marker as returned
        m_circVariance = (1 - m_r) * halve;
        m_circStdDev = std::sqrt(-2 * std::log(m_r)) * ToDegrees * halve;
    }
    if (m_kappa > 0) {
        m_stdError = ToDegrees / std::sqrt(m_n * m_r * m_kappa) * halve;
        m_confInt95 = Z95 * m_stdError;
        m_confInt99 = Z99 * m_stdError;
        if (m_confInt95 > 360)
            m_stdError = m_confInt95 = m_confInt99 = NotComputedValue;
    }

    if (m_forceMedian || (Options && Options->MedianAng))
        ComputeMedian(axial);

    if (!Options)
        return;
    if (Options->Rayl)
        RayleighTest();
    if (Options->VTest)
        VTest();
    if (Options->RaoSpace)
        RaoSpacingTest();
    if (Options->WatsonsU2)
        WatsonU2Test(m_distIndex);
    if (Options->Kuipers)
        KuiperTest(m_distIndex);
    if (Options->ChiSq)
        ChiSquareTest();
}

void TVexBasicStats::ComputeWeighted()
{
    if (!m_weights)
        return;
    m_weightMean = m_weights->GetMean();
    const long double xBar = m_sumWeightedX / m_n;
    const long double yBar = m_sumWeightedY / m_n;
    const double length = double(std::sqrt(xBar * xBar + yBar * yBar));
    // The weighted vector is measured against the mean size of the weights,
    // so that its zero test does not depend on their units.
    const double scale = double(m_sumAbsWeight / m_n);
    if (m_weightMean == NotComputedValue || length <= MeanVectorZeroTolerance * scale) {
        m_weightedMeanAngle = m_weightedR = m_ellipseX = m_ellipseY = NotComputedValue;
        return;
    }
    m_weightStdDev = m_weights->GetStdDev();
    m_weightMax = m_weights->GetMaxValue();
    m_weightedR = length;
    // A largest weight of 0 leaves nothing to scale by.
    m_weightedRScaled = m_weightMax == 0 ? NotComputedValue : length / m_weightMax; // exact zero divisor
    m_weightedMeanAngle = ArcTan2Degrees(double(yBar / length), double(xBar / length));
    if (m_sampleVar->IsAxial())
        m_weightedMeanAngle /= 2;
    ComputeWeightedTests();
}

void TVexBasicStats::ComputeWeightedTests()
{
    TVex2ndStats second(m_sampleVar->IsAxial());
    second.AddVariables(*m_sampleVar, *m_weights);
    second.Compute();
    if (second.N() >= 1) {
        m_hotellingF = second.HotellingF();
        m_hotellingP = second.HotellingP();
        m_mooreR = second.MooreR();
        m_moorePText = second.MoorePText();
    }
}

void TVexBasicStats::ComputeMedian(bool Axial)
{
    const TVexAngles &sorted = Angles();
    m_medianAngle = CircularMedian(sorted.Values().Data(), sorted.GetCount(), Axial);
}

const TVexAngles &TVexBasicStats::Angles() const
{
    if (!m_angles) {
        auto angles = std::make_unique<TVexAngles>(nullptr, m_sampleVar->GetName());
        if (StoresAngles(*m_sampleVar)) {
            // The cases alone: a variable read in place may have spare room.
            const std::int32_t n = m_sampleVar->GetCount();
            angles->Values().AssignItems(m_sampleVar->Values().Data(), n);
            angles->Resize(n, n);
        } else {
            angles->Assign(*m_sampleVar);
        }
        double *values = angles->Values().Data();
        const std::int32_t count = angles->GetCount();
        if (m_sampleVar->IsAxial()) {
            for (std::int32_t i = 0; i < count; ++i)
                values[i] = DoubleAngle(values[i]);
            angles->SetAllMissingDirty(true);
        }
        // The order SortValues gives (equal doubles are alike), in less time.
        std::sort(values, values + count);
        m_angles = std::move(angles);
    }
    return *m_angles;
}

double TVexBasicStats::GetAngle(std::int32_t I) const
{
    return Angles().GetAngle(I);
}

TVexVarType TVexBasicStats::GetVarType() const
{
    return m_sampleVar->GetVarType();
}

bool TVexBasicStats::IsAxial() const
{
    return m_sampleVar->IsAxial();
}

bool TVexBasicStats::IsGrouped() const
{
    return m_sampleVar->IsGrouped();
}

QString TVexBasicStats::GetDistName() const
{
    return m_distIndex == 0 ? QStringLiteral("Uniform") : QStringLiteral("von Mises");
}

bool TVexBasicStats::KappaTooSmall() const
{
    return m_kappa < 0.4 || (m_kappa < 1 && m_n < 25) || (m_kappa < 1.5 && m_n < 15) || (m_kappa < 2 && m_n < 10);
}
