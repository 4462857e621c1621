/*
 * Collects directions and lengths in two parallel variables and reduces them to a grand mean
 * vector with its tests and confidence limits. AddSample appends to both variables together, and
 * AddVariables goes through it, so case i of one belongs to case i of the other. Compute forms the
 * vector sums once, takes the grand mean from them and passes the same sums to Hotelling's test
 * and the limits. Moore's test goes back to the stored pairs, because it ranks the single lengths.
 * Results start at NotComputedValue, and an early return leaves the later ones there.
 */
#include "secondorder/Vex2ndStats.h"

#include "secondorder/ConfidenceLimits.h"
#include "secondorder/MooreRanks.h"
#include "secondorder/SubgroupCases.h"
#include "secondorder/VectorSums.h"

#include "base/MissingMarkers.h"
#include "probability/Distributions.h"
#include "tables/CriticalTables.h"
#include "values/CircularUnits.h"
#include "values/NumberRoutines.h"
#include "variables/VexAngles.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

TVex2ndStats::TVex2ndStats(bool Axial)
    : m_axial(Axial)
    , m_r(NotComputedValue)
    , m_meanAngle(NotComputedValue)
    , m_hotellingF(NotComputedValue)
    , m_hotellingP(NotComputedValue)
    , m_mooreR(NotComputedValue)
    , m_confLow95(NotComputedValue)
    , m_confHigh95(NotComputedValue)
    , m_confLow99(NotComputedValue)
    , m_confHigh99(NotComputedValue)
    , m_rsVar(std::make_unique<TVexFloat>(nullptr, QStringLiteral("Rs")))
{
    if (Axial)
        m_meansVar = std::make_unique<TVexAxial>(nullptr, QStringLiteral("Means"));
    else
        m_meansVar = std::make_unique<TVexAngles>(nullptr, QStringLiteral("Means"));
}

TVex2ndStats::~TVex2ndStats() = default;

void TVex2ndStats::AddSample(bool Grouped, double Mean, double Length)
{
    // The marker of a sample without a mean, compared exactly as stored.
    if (Mean == NotComputedValue)
        return;
    m_meansVar->AppendFloat(Mean);
    m_rsVar->AppendFloat(Length);
    ++m_n;
    if (Grouped)
        m_grouped = true;
}

void TVex2ndStats::AddVariables(const TVexCircular &MeanVar, const TVexFloat &RVar, const TVexVariable *GroupVariable,
                                const QString &Label)
{
    // MeanVar's full count is an upper bound, since cases may be skipped below. The max keeps a
    // further call from asking for less room than is already held.
    m_meansVar->SetCapacity(std::max(m_meansVar->GetCapacity(), m_meansVar->GetCount() + MeanVar.GetCount()));
    m_rsVar->SetCapacity(std::max(m_rsVar->GetCapacity(), m_rsVar->GetCount() + MeanVar.GetCount()));
    for (std::int32_t i = 1; i <= MeanVar.GetCount(); ++i) {
        if (!CaseInSubgroup(GroupVariable, Label, i))
            continue;
        // RVar may be shorter than MeanVar, so the count is tested before its length is read.
        if (MeanVar.IsMissingOrBlank(i) || i > RVar.GetCount() || RVar.IsMissingOrBlank(i))
            continue;
        AddSample(false, MeanVar.GetAngle(i), RVar.GetRawValue(i));
    }
    m_rVarName = RVar.GetName();
    m_meanVarName = MeanVar.GetName();
    m_groupVariable = GroupVariable;
    m_groupLabel = Label;
    // Names and subgrouping come from the latest call, but the first known type stays.
    if (m_varType == vtUnknown)
        m_varType = MeanVar.GetVarType();
}

void TVex2ndStats::Compute()
{
    if (m_n == 0)
        return;
    const TVectorSums sums = ComputeVectorSums(*m_meansVar, *m_rsVar);
    if (sums.N == 0)
        return;
    m_r = std::hypot(sums.MeanX, sums.MeanY);
    // Opposite vectors of equal length cancel only to rounding noise.
    if (m_r <= 1e-12 * sums.MeanLength) {
        // Directions 0 and 180 of length 1 leave about 6e-17 instead of 0. The return also avoids
        // the division by zero below, and covers vectors that all have length 0.
        m_r = 0;
        return;
    }
    m_meanAngle = ArcTan2Degrees(sums.MeanY / m_r, sums.MeanX / m_r);
    // The sums of axial data use doubled angles, so a mean of 300 stands for the axis at 150.
    if (m_axial)
        m_meanAngle /= 2;
    if (sums.N <= 1)
        return;
    ComputeHotelling(sums);
    ComputeMoore();
    if (!m_axial) {
        const TDirectionLimits limits95 = GrandMeanConfidenceLimits(sums, 0.95);
        m_confLow95 = limits95.Low;
        m_confHigh95 = limits95.High;
        // The 95% limits are tried from two vectors on, the 99% limits from five.
        if (sums.N > 4) {
            const TDirectionLimits limits99 = GrandMeanConfidenceLimits(sums, 0.99);
            m_confLow99 = limits99.Low;
            m_confHigh99 = limits99.High;
        }
    }
}

// Hotelling's one-sample test of a zero mean vector (Zar 2010, ch. 27):
// F = n(n − 2)/2 · x̄ᵀ SS⁻¹ x̄ with 2 and n − 2 degrees of freedom.
void TVex2ndStats::ComputeHotelling(const TVectorSums &Sums)
{
    if (m_grouped) {
        m_hotellingF = m_hotellingP = GroupedInvalidValue;
        return;
    }
    const std::int32_t n = Sums.N;
    // Two vectors leave the F distribution no degrees of freedom.
    if (n <= 2)
        return;
    const double Q = HotellingQuadraticForm(Sums.MeanX, Sums.MeanY, Sums.SSx, Sums.SSy, Sums.SPxy);
    // A negative form marks sums that give no usable result, so F and P stay not computed.
    if (Q < 0)
        return;
    // With n = 10 and Q = 0.2, F is 0.2 * 10 * 8 / 2 = 8, with 2 and 8 degrees of freedom.
    m_hotellingF = Q * n * (n - 2) / 2.0;
    m_hotellingP = FUpperTailProb(2, n - 2, m_hotellingF);
}

// Moore's test (Moore 1980; Zar 2010, ch. 27): the directions weighted by the
// ranks of their lengths. Axial directions are doubled, as for the grand mean,
// so that both ends of an axis count alike.
void TVex2ndStats::ComputeMoore()
{
    std::vector<TRankedVector> vectors;
    vectors.reserve(static_cast<std::size_t>(m_meansVar->GetCount()));
    for (std::int32_t i = 1; i <= m_meansVar->GetCount(); ++i) {
        if (m_meansVar->IsMissingOrBlank(i) || m_rsVar->IsMissingOrBlank(i))
            continue;
        const double stored = m_meansVar->GetRawValue(i);
        const double theta = (m_axial ? DoubleAngle(stored) : stored) * std::numbers::pi / 180;
        vectors.push_back({m_rsVar->GetRawValue(i), std::cos(theta), std::sin(theta)});
    }
    const auto n = static_cast<int>(vectors.size());
    m_mooreR = MooreRStar(vectors);
    m_moorePText = MoorePLevelText(n, m_mooreR);
}
