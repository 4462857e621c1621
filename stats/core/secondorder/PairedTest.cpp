#include "secondorder/PairedTest.h"

#include "secondorder/MooreRanks.h"
#include "secondorder/VectorSums.h"

#include "base/MissingMarkers.h"
#include "probability/Distributions.h"
#include "tables/CriticalTables.h"
#include "values/NumberRoutines.h"
#include "variables/VexCircular.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double Radians = std::numbers::pi / 180;

// A direction in radians from [0, 360) degrees. 360 is the direction 0, and
// sin 360° is not 0 in floating point: unreduced, equal directions would
// differ by a vector of 1e-16 whose direction Moore's test ranks as real.
double DirectionRadians(double Degrees)
{
    return (Degrees >= 0 && Degrees < 360 ? Degrees : ModFloat(360, Degrees)) * Radians;
}

} // namespace

TPairedSSCP ComputePairedTest(const TVexCircular &A, const TVexCircular &B, const TVexFloat *LA, const TVexFloat *LB)
{
    TPairedSSCP result{NotComputedValue, NotComputedValue, NotComputedValue, QString(), 0};
    const bool lengths = LA != nullptr && LB != nullptr;
    std::int32_t count = std::min(A.GetCount(), B.GetCount());
    if (lengths)
        count = std::min({count, LA->GetCount(), LB->GetCount()});

    std::vector<double> xs;
    std::vector<double> ys;
    std::vector<TRankedVector> ranked;
    xs.reserve(static_cast<std::size_t>(std::max(count, 0)));
    ys.reserve(xs.capacity());
    ranked.reserve(xs.capacity());
    for (std::int32_t j = 1; j <= count; ++j) {
        if (A.IsMissingOrBlank(j) || B.IsMissingOrBlank(j))
            continue;
        if (lengths && (LA->IsMissingOrBlank(j) || LB->IsMissingOrBlank(j)))
            continue;
        const double a = DirectionRadians(A.GetRawValue(j));
        const double b = DirectionRadians(B.GetRawValue(j));
        const double la = lengths ? LA->GetRawValue(j) : 1;
        const double lb = lengths ? LB->GetRawValue(j) : 1;
        const double x = lb * std::cos(b) - la * std::cos(a);
        const double y = lb * std::sin(b) - la * std::sin(a);
        const double d = std::hypot(x, y);
        xs.push_back(x);
        ys.push_back(y);
        ranked.push_back(d != 0 ? TRankedVector{d, x / d, y / d} : TRankedVector{0, 0, 0});
    }
    if (xs.empty())
        return result;
    const auto i = static_cast<std::int32_t>(xs.size());
    result.N = i;

    double meanX = 0;
    double meanY = 0;
    for (std::size_t k = 0; k < xs.size(); ++k) {
        meanX += xs[k];
        meanY += ys[k];
    }
    meanX /= i;
    meanY /= i;
    double Sxx = 0;
    double Syy = 0;
    double Sxy = 0;
    for (std::size_t k = 0; k < xs.size(); ++k) {
        Sxx += (xs[k] - meanX) * (xs[k] - meanX);
        Syy += (ys[k] - meanY) * (ys[k] - meanY);
        Sxy += (xs[k] - meanX) * (ys[k] - meanY);
    }
    // Fewer than three pairs leave the F distribution no degrees of freedom.
    const double Q = HotellingQuadraticForm(meanX, meanY, Sxx, Syy, Sxy);
    if (i >= 3 && Q >= 0) {
        result.F = Q * i * (i - 2) / 2.0;
        result.FProb = FUpperTailProb(2, i - 2, result.F);
    }

    // One pair has no row in the table of Moore's test.
    if (i < 2) {
        result.MoorePText = NotComputedText;
        return result;
    }
    result.MooreR = MooreRStar(ranked);
    result.MoorePText = MoorePLevelText(i, result.MooreR);
    return result;
}
