#include "secondorder/Vex2nd2SampStats.h"

#include "secondorder/PairedTest.h"
#include "secondorder/SubgroupCases.h"
#include "secondorder/TwoSampleU2.h"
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

namespace {

std::unique_ptr<TVexAngles> MakeMeans(bool Axial)
{
    if (Axial)
        return std::make_unique<TVexAxial>(nullptr, QStringLiteral("Means"));
    return std::make_unique<TVexAngles>(nullptr, QStringLiteral("Means"));
}

// Appends the directions of Mean and the lengths of R of the cases of
// subgroup Label, missing values included; returns the number appended.
std::int32_t AppendSet(TVexAngles &Means, TVexFloat &Rs, const TVexCircular &Mean, const TVexFloat &R,
                       const TVexVariable *GroupVariable, const QString &Label)
{
    std::int32_t appended = 0;
    Means.SetCapacity(std::max(Means.GetCapacity(), Means.GetCount() + Mean.GetCount()));
    Rs.SetCapacity(std::max(Rs.GetCapacity(), Rs.GetCount() + Mean.GetCount()));
    for (std::int32_t i = 1; i <= Mean.GetCount(); ++i) {
        if (!CaseInSubgroup(GroupVariable, Label, i))
            continue;
        if (Mean.IsMissingOrBlank(i))
            Means.AppendFloat(Mean.IsMissing(i) ? MissingValue : BlankValue);
        else
            Means.AppendFloat(Mean.GetAngle(i));
        if (i > R.GetCount() || R.IsMissing(i))
            Rs.AppendFloat(MissingValue);
        else
            Rs.AppendFloat(R.GetRawValue(i));
        ++appended;
    }
    return appended;
}

// The vector of case I, or false when its direction or length is missing or blank.
bool VectorAt(const TVexAngles &Means, const TVexFloat &Rs, bool Axial, std::int32_t I, double &X, double &Y)
{
    if (Means.IsMissingOrBlank(I) || I > Rs.GetCount() || Rs.IsMissingOrBlank(I))
        return false;
    const double stored = Means.GetRawValue(I);
    const double theta = (Axial ? DoubleAngle(stored) : stored) * std::numbers::pi / 180;
    const double l = Rs.GetRawValue(I);
    X = l * std::cos(theta);
    Y = l * std::sin(theta);
    return true;
}

} // namespace

TVex2nd2SampStats::TVex2nd2SampStats(bool Axial)
    : m_axial(Axial)
    , m_rs2(std::make_unique<TVexFloat>(nullptr, QStringLiteral("Rs")))
    , m_rs1(std::make_unique<TVexFloat>(nullptr, QStringLiteral("Rs")))
    , m_pairedF(NotComputedValue)
    , m_hotellingF(NotComputedValue)
    , m_means2(MakeMeans(Axial))
    , m_means1(MakeMeans(Axial))
    , m_u2(NotComputedValue)
    , m_pairedP(NotComputedValue)
    , m_hotellingP(NotComputedValue)
    , m_mooreR(NotComputedValue)
{
}

TVex2nd2SampStats::~TVex2nd2SampStats() = default;

void TVex2nd2SampStats::AddSamples(const TVexCircular &Mean1, const TVexCircular &Mean2, const TVexFloat &R1,
                                   const TVexFloat &R2, const TVexVariable *GroupVariable, const QString &Label1,
                                   const QString &Label2)
{
    m_n1 = AppendSet(*m_means1, *m_rs1, Mean1, R1, GroupVariable, Label1);
    m_n2 = AppendSet(*m_means2, *m_rs2, Mean2, R2, GroupVariable, Label2);
    m_means1Name = Mean1.GetName();
    m_means2Name = Mean2.GetName();
    m_rs1Name = R1.GetName();
    m_rs2Name = R2.GetName();
    m_groupVariable = GroupVariable;
    m_sameSubgroup = GroupVariable == nullptr || Label1 == Label2;
    m_label = Label1 + QStringLiteral(" & ") + Label2;
}

void TVex2nd2SampStats::Compute()
{
    const TVectorSums sums1 = ComputeVectorSums(*m_means1, *m_rs1);
    const TVectorSums sums2 = ComputeVectorSums(*m_means2, *m_rs2);
    if (sums1.N == 0 || sums2.N == 0)
        return;
    m_n1 = sums1.N;
    m_n2 = sums2.N;

    // Hotelling's two-sample test (Zar 2010, ch. 27):
    // F = (N − 3)/(2(1/n₁ + 1/n₂)) · dᵀ W⁻¹ d with W the pooled sums of squares
    // and products, 2 and N − 3 degrees of freedom; N = 3 leaves none.
    const std::int32_t N = m_n1 + m_n2;
    if (N > 3) {
        const double Q = HotellingQuadraticForm(sums1.MeanX - sums2.MeanX, sums1.MeanY - sums2.MeanY,
                                                sums1.SSx + sums2.SSx, sums1.SSy + sums2.SSy,
                                                sums1.SPxy + sums2.SPxy);
        if (Q >= 0) {
            m_hotellingF = Q * (N - 3) / (2 * (1.0 / m_n1 + 1.0 / m_n2));
            m_hotellingP = FUpperTailProb(2, N - 3, m_hotellingF);
        }
    }
    ComputeNonparametric();
    ComputePaired();
}

void TVex2nd2SampStats::CentredDirections(std::vector<double> &First, std::vector<double> &Second) const
{
    First.clear();
    Second.clear();
    // The valid vectors of each set, computed once for the grand mean and the centring.
    struct TXY {
        double X;
        double Y;
    };
    const auto components = [this](const TVexAngles &Means, const TVexFloat &Rs) {
        std::vector<TXY> out;
        out.reserve(static_cast<std::size_t>(Means.GetCount()));
        double x;
        double y;
        for (std::int32_t i = 1; i <= Means.GetCount(); ++i) {
            if (VectorAt(Means, Rs, m_axial, i, x, y))
                out.push_back({x, y});
        }
        return out;
    };
    const std::vector<TXY> first = components(*m_means1, *m_rs1);
    const std::vector<TXY> second = components(*m_means2, *m_rs2);
    const std::size_t n = first.size() + second.size();
    if (n == 0)
        return;
    double sumX = 0;
    double sumY = 0;
    for (const std::vector<TXY> *set : {&first, &second}) {
        for (const TXY &v : *set) {
            sumX += v.X;
            sumY += v.Y;
        }
    }
    const double meanX = sumX / static_cast<double>(n);
    const double meanY = sumY / static_cast<double>(n);
    const double meanLength = std::hypot(meanX, meanY);
    const auto centre = [&](const std::vector<TXY> &Set, std::vector<double> &Out) {
        Out.reserve(Set.size());
        for (const TXY &v : Set) {
            const double cx = v.X - meanX;
            const double cy = v.Y - meanY;
            // A vector at the grand mean has no direction about it; rounding
            // leaves it a few ulps long, pointing anywhere.
            if (std::hypot(cx, cy) <= 1e-12 * std::max(std::hypot(v.X, v.Y), meanLength))
                continue;
            Out.push_back(ArcTan2Degrees(cy, cx));
        }
    };
    centre(first, First);
    centre(second, Second);
}

// The nonparametric two-sample test of Batschelet (1981, ch. 7; Zar 2010,
// ch. 27): Watson's U² on the directions of the vectors about the grand mean
// of both sets. Axial vectors are taken doubled, as for the grand mean.
void TVex2nd2SampStats::ComputeNonparametric()
{
    std::vector<double> first;
    std::vector<double> second;
    CentredDirections(first, second);
    const auto n1 = static_cast<int>(first.size());
    const auto n2 = static_cast<int>(second.size());
    // The table of the two-sample test starts at five observations a sample.
    if (n1 < 5 || n2 < 5) {
        m_u2 = NotComputedValue;
        m_u2PText = NotComputedText;
        return;
    }
    m_u2 = WatsonTwoSampleU2(std::move(first), std::move(second));
    m_u2PText = WatsonTwoSamplePLevelText(n1, n2, m_u2);
}

void TVex2nd2SampStats::ComputePaired()
{
    // Two different subgroups hold different cases: there is nothing to pair.
    if (!m_sameSubgroup) {
        m_moorePText = NotComputedText;
        return;
    }
    const TPairedSSCP paired = ComputePairedTest(*m_means1, *m_means2, m_rs1.get(), m_rs2.get());
    m_pairedF = paired.F;
    m_pairedP = paired.FProb;
    m_pairedN = paired.N;
    m_mooreR = paired.MooreR;
    m_moorePText = paired.MoorePText;
}
