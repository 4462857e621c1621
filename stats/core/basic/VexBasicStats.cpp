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

    // The copies start empty: Assign sizes them as it copies, so that no
    // buffer is filled first only to be replaced (every page of a large one
    // is a page fault).
    const auto *source = dynamic_cast<const TVexCircular *>(&Variable);
    std::unique_ptr<TVexVariable> copy;
    if (source)
        copy = CreateVariableOfClass(QString::fromLatin1(Variable.ClassName()), nullptr, Variable.GetName());
    if (!copy || !dynamic_cast<TVexCircular *>(copy.get()))
        throw Variable.AccessError(QStringLiteral("circular"));
    m_sampleVar.reset(static_cast<TVexCircular *>(copy.release()));
    m_sampleVar->Assign(Variable);

    const TVexFloat *pair = source->GetPairedVariable();
    if (pair) {
        m_weights = std::make_unique<TVexFloat>(nullptr, pair->GetName());
        m_weights->Assign(*pair);
    }
    SelectCases(GroupLabel);

    m_subgroupLabel = GroupLabel;
    m_groupLabel = GroupLabel == MissingSubgroupLabel() ? NoGroupLabel : GroupLabel;
    m_sampleName = m_sampleVar->GetName();
    Compute(Options);
}

TVexBasicStats::~TVexBasicStats() = default;

// Keeps the cases of the sample, in order, in place: every case that has a
// value and, under a subgrouping with a label, belongs to that subgroup. A
// weight travels with its case, missing or not.
void TVexBasicStats::SelectCases(const QString &GroupLabel)
{
    const TVexVariable *group = GroupLabel.isEmpty() ? nullptr : m_groupVariable;
    // The "No group" sample takes the cases whose subgroup is missing or
    // blank, as every other use of the label does (CaseInSubgroup).
    const TSubgroupMatcher inSubgroup(group, GroupLabel);
    auto inSample = [&](std::int32_t i) { return !m_sampleVar->IsMissingOrBlank(i) && inSubgroup(i); };

    const std::int32_t count = m_sampleVar->GetCount();
    double *values = m_sampleVar->Values().Data();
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
    m_sampleVar->Resize(kept, kept);
    m_sampleVar->SetAllMissingDirty(true);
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
    m_sumCos = m_sumSin = m_sumWeightedX = m_sumWeightedY = 0;
    m_sumAbsWeight = 0;
    const bool axial = m_sampleVar->IsAxial();
    const std::int32_t count = m_sampleVar->GetCount();
    std::unique_ptr<TVexFloat> xs;
    std::unique_ptr<TVexFloat> ys;
    if (m_weights) {
        xs = std::make_unique<TVexFloat>(nullptr, QString(), count);
        ys = std::make_unique<TVexFloat>(nullptr, QString(), count);
    }
    // The deviation ellipse is set also when an invalid angle stops the sums.
    auto setEllipse = [&] {
        if (!m_weights)
            return;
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
                throw EVexError(QStringLiteral("Invalid angle encountered (%1)")
                                    .arg(FormatGeneral(a, VariableText::FileFormats())));
            const double theta = (axial ? DoubleAngle(a) : a) * ToRadians;
            const double c = std::cos(theta);
            const double s = std::sin(theta);
            m_sumCos += c;
            m_sumSin += s;
            if (m_weights) {
                const double w = m_weights->IsMissingOrBlank(i) ? 1.0 : m_weights->GetRawValue(i);
                m_sumWeightedX += w * c;
                m_sumWeightedY += w * s;
                m_sumAbsWeight += std::fabs(w);
                xs->AppendFloat(w * c);
                ys->AppendFloat(w * s);
            }
        }
    } catch (...) {
        m_n = count;
        setEllipse();
        throw;
    }
    m_n = count;
    setEllipse();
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
        angles->Assign(*m_sampleVar);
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
